// The simulator's listening sockets and its HTTP connections, one thread per connection.
#pragma once

#include "SimPrinter.h"

#include <atomic>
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

private:
    struct Connection {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void serve(http_t *http, std::shared_ptr<std::atomic<bool>> done);
    bool serveOne(http_t *http);
    void reapFinished(bool all);

    SimPrinter &printer_;
    std::vector<std::string> addresses_;
    int port_;
    bool verbose_;
    std::vector<int> listeners_;
    std::atomic<bool> stopping_{false};
    std::mutex fdMutex_; // guards openFds_ against a connection closing while shutdown runs
    std::set<int> openFds_;
    std::vector<Connection> connections_;
};

} // namespace printersim
