// Advertises the simulated printer as an IPP service through the Avahi daemon (only on request).
#pragma once

#include <string>
#include <vector>

struct AvahiThreadedPoll;
struct AvahiClient;
struct AvahiEntryGroup;

namespace printersim {

class SimAdvertiser {
public:
    SimAdvertiser(std::string name, int port, std::vector<std::string> txt, bool verbose);
    ~SimAdvertiser();
    SimAdvertiser(const SimAdvertiser &) = delete;
    SimAdvertiser &operator=(const SimAdvertiser &) = delete;

    // Connects to the daemon and registers the service; false with a message when no daemon.
    bool start(std::string &error);

private:
    static void clientChanged(AvahiClient *client, int state, void *self);
    static void groupChanged(AvahiEntryGroup *group, int state, void *self);
    void publish(AvahiClient *client);

    std::string name_;
    int port_;
    std::vector<std::string> txt_;
    bool verbose_;
    AvahiThreadedPoll *poll_ = nullptr;
    AvahiClient *client_ = nullptr;
    AvahiEntryGroup *group_ = nullptr;
};

} // namespace printersim
