// Advertises the simulated printer as an IPP service through the Avahi daemon.
#include "SimAdvertiser.h"

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/thread-watch.h>
#include <cstdio>

namespace printersim {

// Registers an _ipp._tcp service with the Avahi daemon and keeps it registered from a background
// event loop. start creates the loop and the client; when the client reports that the daemon is
// running, clientChanged calls publish, which fills and commits an entry group. groupChanged then
// reports success or, on a name collision, picks another name and publishes again. Once the loop
// runs, name_ and group_ belong to its callbacks.
SimAdvertiser::SimAdvertiser(std::string name, int port, std::vector<std::string> txt, bool verbose)
    : name_(std::move(name)), port_(port), txt_(std::move(txt)), verbose_(verbose) {}

// The loop is stopped first so that no callback runs during the teardown, and freed last because
// the client is attached to it. The null checks cover a start that failed or was never called.
SimAdvertiser::~SimAdvertiser() {
    if (poll_)
        avahi_threaded_poll_stop(poll_);
    if (client_)
        avahi_client_free(client_); // frees the entry group too
    if (poll_)
        avahi_threaded_poll_free(poll_);
}

// Call it once per object. True means only that the event loop runs; registration happens later,
// and its errors go to standard error. After a failure the destructor releases what was already
// created.
bool SimAdvertiser::start(std::string &error) {
    poll_ = avahi_threaded_poll_new();
    if (!poll_) {
        error = "cannot create the Avahi event loop";
        return false;
    }
    int err = 0;
    client_ = avahi_client_new(
        avahi_threaded_poll_get(poll_), AvahiClientFlags(0),
        [](AvahiClient *c, AvahiClientState s, void *self) { clientChanged(c, int(s), self); },
        this, &err);
    if (!client_) {
        error = std::string("cannot reach the Avahi daemon: ") + avahi_strerror(err);
        return false;
    }
    if (avahi_threaded_poll_start(poll_) < 0) {
        error = "cannot start the Avahi event loop";
        return false;
    }
    return true;
}

void SimAdvertiser::clientChanged(AvahiClient *client, int state, void *selfPtr) {
    auto *self = static_cast<SimAdvertiser *>(selfPtr);
    if (state == AVAHI_CLIENT_S_RUNNING) {
        // Passes the callback's client on, because Avahi may call back before avahi_client_new has
        // returned and client_ is set.
        self->publish(client);
    } else if (state == AVAHI_CLIENT_S_COLLISION || state == AVAHI_CLIENT_S_REGISTERING) {
        if (self->group_)
            avahi_entry_group_reset(self->group_);
    } else if (state == AVAHI_CLIENT_FAILURE) {
        std::fprintf(stderr, "printer-sim: Avahi client failed: %s\n",
                     avahi_strerror(avahi_client_errno(client)));
    }
}

void SimAdvertiser::groupChanged(AvahiEntryGroup *group, int state, void *selfPtr) {
    auto *self = static_cast<SimAdvertiser *>(selfPtr);
    if (state == AVAHI_ENTRY_GROUP_COLLISION) {
        char *alt = avahi_alternative_service_name(self->name_.c_str());
        self->name_ = alt;
        avahi_free(alt);
        // Without the reset the group would still hold entries, and publish would return early.
        avahi_entry_group_reset(group);
        self->publish(avahi_entry_group_get_client(group));
    } else if (state == AVAHI_ENTRY_GROUP_ESTABLISHED && self->verbose_) {
        std::fprintf(stderr, "printer-sim: advertised as \"%s\"\n", self->name_.c_str());
    }
}

void SimAdvertiser::publish(AvahiClient *client) {
    if (!group_) {
        group_ = avahi_entry_group_new(
            client,
            [](AvahiEntryGroup *g, AvahiEntryGroupState s, void *self) {
                groupChanged(g, int(s), self);
            },
            this);
        if (!group_)
            return;
    }
    if (!avahi_entry_group_is_empty(group_))
        return;
    AvahiStringList *list = nullptr;
    // avahi_string_list_add puts each entry at the front, so walking backwards keeps the order of
    // txt_.
    for (auto it = txt_.rbegin(); it != txt_.rend(); ++it)
        list = avahi_string_list_add(list, it->c_str());
    int rc = avahi_entry_group_add_service_strlst(group_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                                                  AvahiPublishFlags(0), name_.c_str(), "_ipp._tcp",
                                                  nullptr, nullptr, uint16_t(port_), list);
    avahi_string_list_free(list);
    if (rc == AVAHI_ERR_COLLISION) {
        groupChanged(group_, AVAHI_ENTRY_GROUP_COLLISION, this);
        return;
    }
    if (rc < 0 || avahi_entry_group_commit(group_) < 0)
        std::fprintf(stderr, "printer-sim: cannot advertise: %s\n", avahi_strerror(rc));
}

} // namespace printersim
