// DNS-SD discovery of IPP printers through the Avahi daemon, bounded in time.
#include "DnsSdBrowser.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/simple-watch.h>
#include <cups/http.h>
#include <net/if.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "IppClient.h"
#include "SystemLibraries.h"

namespace tunnix {

namespace {

using Clock = std::chrono::steady_clock;

// How long the other address family of a service may take once one has answered.
constexpr auto kOtherFamilyGrace = std::chrono::milliseconds(1000);

// Finds IPP services through Avahi and turns their addresses into printer URIs, with a deadline on
// the waiting. browse starts a browser per service type, whose callback starts resolvers for what
// it reports; resolve starts resolvers directly for a known instance. The callbacks run inside
// runUntil's poll loop and share one BrowseState on the caller's stack, collecting results and
// counting outstanding work so that the loop can stop early. That state must outlive the Avahi
// client, and the client must be freed before its poll object. byService finally merges the
// addresses of the same service.
struct BrowseState {
    AvahiClient *client = nullptr;
    std::vector<BrowsedPrinter> found;
    int pendingResolvers = 0;
    int browsersDone = 0;
    int browsers = 0;
};

std::string schemeFor(const std::string &type) {
    return type.rfind("_ipps.", 0) == 0 ? "ipps" : "ipp";
}

// Removes trailing dots so that the stored type has one spelling, which byService compares.
std::string normalisedType(std::string type) {
    while (!type.empty() && type.back() == '.') {
        type.pop_back();
    }
    return type;
}

// The URI of a resolved service: its address (with the interface for link-local IPv6), port
// and the "rp" resource path.
std::string uriFor(const std::string &type, const AvahiAddress *address, uint16_t port,
                   AvahiStringList *txt, AvahiIfIndex interface) {
    char text[AVAHI_ADDRESS_STR_MAX];
    avahi().avahi_address_snprint(text, sizeof text, address);
    std::string host = text;
    // A link-local address is valid on one link only, so the interface name is added, as in
    // "fe80::1%eth0". If the index has no name, the address is used without it.
    if (address->proto == AVAHI_PROTO_INET6 && host.rfind("fe80:", 0) == 0) {
        char name[IF_NAMESIZE];
        if (if_indextoname(static_cast<unsigned>(interface), name) != nullptr) {
            host += "%";
            host += name;
        }
    }
    return serviceUri(type, host, port, resourceFromTxt(txt));
}

// Handles the one answer taken from a resolver, success or failure alike: it lowers the pending
// count and frees the resolver, so no further event can count it twice.
void onResolved(AvahiServiceResolver *resolver, AvahiIfIndex interface, AvahiProtocol,
                AvahiResolverEvent event, const char *name, const char *type, const char *domain,
                const char *, const AvahiAddress *address, uint16_t port, AvahiStringList *txt,
                AvahiLookupResultFlags, void *userdata) {
    auto *state = static_cast<BrowseState *>(userdata);
    if (event == AVAHI_RESOLVER_FOUND && address != nullptr) {
        std::string uri = uriFor(type, address, port, txt, interface);
        // An empty URI means it could not be assembled; the service is then dropped for this
        // address.
        if (!uri.empty()) {
            state->found.push_back(
                BrowsedPrinter{name, normalisedType(type), domain, std::move(uri), {}});
        }
    }
    --state->pendingResolvers;
    avahi().avahi_service_resolver_free(resolver);
}

// One resolver per address family: a resolver asked for any family answers with one address
// only, which may be the one the printer does not answer on.
void startResolvers(BrowseState *state, AvahiIfIndex interface, AvahiProtocol protocol,
                    const char *name, const char *type, const char *domain) {
    for (const AvahiProtocol family : {AVAHI_PROTO_INET, AVAHI_PROTO_INET6}) {
        if (avahi().avahi_service_resolver_new(state->client, interface, protocol, name, type,
                                               domain, family, static_cast<AvahiLookupFlags>(0),
                                               onResolved, state) != nullptr) {
            // Only resolvers that were created are counted, since a failed creation brings no
            // callback and would keep the count above zero until the deadline.
            ++state->pendingResolvers;
        }
    }
}

// One entry per service, its first address in uri and the others after it.
std::vector<BrowsedPrinter> byService(const std::vector<BrowsedPrinter> &found) {
    std::vector<BrowsedPrinter> out;
    for (const auto &f : found) {
        // Name, type and domain together identify a service, so the same printer offered as _ipp
        // and as _ipps stays two entries.
        auto same = std::find_if(out.begin(), out.end(), [&](const BrowsedPrinter &o) {
            return o.instanceName == f.instanceName && o.type == f.type && o.domain == f.domain;
        });
        if (same == out.end()) {
            out.push_back(f);
        } else if (same->uri != f.uri && std::find(same->otherUris.begin(), same->otherUris.end(),
                                                   f.uri) == same->otherUris.end()) {
            same->otherUris.push_back(f.uri);
        }
    }
    return out;
}

// Starts resolvers for each new service and counts a browser as done when it has listed what is
// known or has failed. Counting failures keeps browse from waiting for a browser that will report
// nothing more. Services that disappear are ignored, so their entries stay in the result.
void onBrowse(AvahiServiceBrowser *, AvahiIfIndex interface, AvahiProtocol protocol,
              AvahiBrowserEvent event, const char *name, const char *type, const char *domain,
              AvahiLookupResultFlags, void *userdata) {
    auto *state = static_cast<BrowseState *>(userdata);
    switch (event) {
    case AVAHI_BROWSER_NEW:
        startResolvers(state, interface, protocol, name, type, domain);
        break;
    case AVAHI_BROWSER_ALL_FOR_NOW:
    case AVAHI_BROWSER_FAILURE:
        ++state->browsersDone;
        break;
    default:
        break;
    }
}

// State changes need no action, as the wait loops are bounded by their deadline in any case.
void onClientState(AvahiClient *, AvahiClientState, void *) {}

// Runs the poll loop until the deadline or until done() says there is nothing left to wait for.
template <typename Done>
void runUntil(AvahiSimplePoll *poll, Clock::time_point deadline, Done done) {
    while (!done()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            break;
        }
        // Waits at most 100 ms at a time so that done() is asked again even when no event arrives,
        // which the grace periods depend on. With 250 ms left and no events, the waits are about
        // 100, 100 and 50 ms. A nonzero result means the loop has quit or failed.
        if (avahi().avahi_simple_poll_iterate(
                poll, static_cast<int>(std::min<long long>(left.count(), 100))) != 0) {
            break;
        }
    }
}

Clock::time_point deadlineAfter(double seconds) {
    return Clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
}

} // namespace

// An "rp" of "ipp/print" gives "/ipp/print". A missing key, or one without a value, leaves "/".
std::string resourceFromTxt(AvahiStringList *txt) {
    std::string resource = "/";
    if (AvahiStringList *rp = avahi().avahi_string_list_find(txt, "rp")) {
        char *key = nullptr;
        char *value = nullptr;
        if (avahi().avahi_string_list_get_pair(rp, &key, &value, nullptr) == 0 &&
            value != nullptr) {
            resource = std::string("/") + value;
        }
        // The pair's key and value are copies allocated by Avahi and must go back through its own
        // free function.
        avahi().avahi_free(key);
        avahi().avahi_free(value);
    }
    return resource;
}

std::string serviceUri(const std::string &type, const std::string &host, int port,
                       const std::string &resource) {
    char uri[1024];
    if (cups().httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, schemeFor(type).c_str(),
                               nullptr, host.c_str(), port,
                               resource.c_str()) < HTTP_URI_STATUS_OK) {
        return {};
    }
    // A resource path the printer announces can make an address that does not read back as the
    // same printer (control characters, escapes that normalise differently); such a printer is
    // left out rather than listed under an address that names it unstably.
    const auto target = parseIppUri(uri);
    if (!target) {
        return {};
    }
    const std::string normalised = normalisedIppUri(*target);
    const auto again = parseIppUri(normalised);
    if (!again || normalisedIppUri(*again) != normalised) {
        return {};
    }
    return uri;
}

double defaultBrowseSeconds() {
    const char *text = std::getenv("BRIVO_BROWSE_SECONDS");
    if (text != nullptr && *text != '\0') {
        char *end = nullptr;
        const double value = std::strtod(text, &end);
        // The whole text must be a number of zero or more: "5s", "-1" and "nan" fall through to 3,
        // while "45" is cut to 30.
        if (end != text && *end == '\0' && value >= 0.0) {
            return value > 30.0 ? 30.0 : value;
        }
    }
    return 3.0;
}

std::vector<BrowsedPrinter> DnsSdBrowser::browse(double seconds) {
    // Zero seconds turns browsing off before anything is allocated. CUPS is needed as well as
    // Avahi because it assembles the URIs.
    if (seconds <= 0.0 || avahiApi() == nullptr || cupsApi() == nullptr) {
        return {};
    }
    AvahiSimplePoll *poll = avahi().avahi_simple_poll_new();
    if (poll == nullptr) {
        return {};
    }
    BrowseState state;
    int error = 0;
    // Without AVAHI_CLIENT_NO_FAIL the call fails at once when no daemon answers.
    state.client =
        avahi().avahi_client_new(avahi().avahi_simple_poll_get(poll),
                                 static_cast<AvahiClientFlags>(0), onClientState, nullptr, &error);
    if (state.client == nullptr) {
        avahi().avahi_simple_poll_free(poll);
        return {};
    }
    std::vector<AvahiServiceBrowser *> browsers;
    for (const char *type : {"_ipp._tcp", "_ipps._tcp"}) {
        if (AvahiServiceBrowser *b = avahi().avahi_service_browser_new(
                state.client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, type, nullptr,
                static_cast<AvahiLookupFlags>(0), onBrowse, &state)) {
            browsers.push_back(b);
            ++state.browsers;
        }
    }
    // Once every browser has reported what it knows, a family that does not answer is given a
    // short grace, not the whole browsing time.
    std::optional<Clock::time_point> grace;
    runUntil(poll, deadlineAfter(seconds), [&] {
        if (state.browsers == 0 || state.browsersDone < state.browsers) {
            return false;
        }
        // Set once, on the first check after the browsers are done, so resolvers started later do
        // not extend it. The overall deadline still applies if it comes sooner.
        if (!grace) {
            grace = Clock::now() + kOtherFamilyGrace;
        }
        return state.pendingResolvers == 0 || Clock::now() >= *grace;
    });
    // The browsers go first, while the client they belong to still exists.
    for (auto *b : browsers) {
        avahi().avahi_service_browser_free(b);
    }
    // Freeing the client frees resolvers still pending.
    avahi().avahi_client_free(state.client);
    avahi().avahi_simple_poll_free(poll);
    return byService(state.found);
}

std::vector<std::string> DnsSdBrowser::resolve(const std::string &instanceName,
                                               const std::string &type, const std::string &domain,
                                               double seconds) {
    if (avahiApi() == nullptr || cupsApi() == nullptr) {
        return {};
    }
    AvahiSimplePoll *poll = avahi().avahi_simple_poll_new();
    if (poll == nullptr) {
        return {};
    }
    BrowseState state;
    int error = 0;
    state.client =
        avahi().avahi_client_new(avahi().avahi_simple_poll_get(poll),
                                 static_cast<AvahiClientFlags>(0), onClientState, nullptr, &error);
    std::vector<std::string> uris;
    // Without a client the list stays empty, and only the poll object is left to free.
    if (state.client != nullptr) {
        // Over each transport: a daemon may publish a host's IPv6 address only over IPv6 (and
        // its IPv4 address only over IPv4).
        for (const AvahiProtocol transport : {AVAHI_PROTO_INET, AVAHI_PROTO_INET6}) {
            // Two transports with two address families each make up to four resolvers. If none can
            // be created, the pending count is 0 and the wait ends at once.
            startResolvers(&state, AVAHI_IF_UNSPEC, transport, instanceName.c_str(), type.c_str(),
                           domain.c_str());
        }
        std::optional<Clock::time_point> grace;
        runUntil(poll, deadlineAfter(seconds), [&] {
            // Here the grace starts with the first address found, not with the end of browsing.
            // Until then the full time may be used, so with 2 seconds and a first answer after 0.3
            // the wait ends at about 1.3 at the latest.
            if (!state.found.empty() && !grace) {
                grace = Clock::now() + kOtherFamilyGrace;
            }
            return state.pendingResolvers == 0 || (grace && Clock::now() >= *grace);
        });
        // Merging removes repeated addresses. The first one found leads the list and the others
        // follow.
        for (const auto &printer : byService(state.found)) {
            uris.push_back(printer.uri);
            uris.insert(uris.end(), printer.otherUris.begin(), printer.otherUris.end());
        }
        // Resolvers still pending are freed with the client, so none can call back into state
        // after this function returns.
        avahi().avahi_client_free(state.client);
    }
    avahi().avahi_simple_poll_free(poll);
    return uris;
}

} // namespace tunnix
