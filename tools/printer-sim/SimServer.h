// The simulator's listening sockets and its HTTP connections, one thread per connection.
#pragma once

#include "SimPrinter.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace printersim {

class SimServer {
public:
    SimServer(SimPrinter &printer, std::vector<std::string> addresses, int port, bool verbose);
    ~SimServer();

    // Binds every address on one port (a free one when port is 0). False with a message.
    bool listen(std::string &error);
    int port() const { return port_; }

    // Serves until stopFd becomes readable, then closes every connection and returns.
    void run(int stopFd);
    // Called with the new port when the printer has moved to another port after a restart.
    void setMovedHandler(std::function<void(int)> handler) { moved_ = std::move(handler); }

private:
    struct Connection {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void serve(http_t *http, std::shared_ptr<std::atomic<bool>> done);
    bool serveOne(http_t *http);
    void reapFinished(bool all);
    // Listens on the port the printer moves to and drops the connections of the old one.
    bool moveTo(int port, std::string &error);

    SimPrinter &printer_;
    std::vector<std::string> addresses_;
    bool defaultAddresses_ = false;
    std::function<void(int)> moved_;
    int port_;
    bool verbose_;
    std::vector<int> listeners_;
    std::atomic<bool> stopping_{false};
    std::mutex fdMutex_; // guards openFds_ against a connection closing while shutdown runs
    std::set<int> openFds_;
    std::vector<Connection> connections_;
};

} // namespace printersim
