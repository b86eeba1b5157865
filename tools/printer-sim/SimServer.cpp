// The simulator's listening sockets and its HTTP connections.
#include "SimServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace printersim {

namespace {

// Returns the listening socket, or -1 with a message and the failure's errno in failure.
int bindOne(const std::string &address, int port, std::string &error, int &failure) {
    failure = 0;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // The address must be numeric: a host name makes getaddrinfo fail without any DNS lookup. That
    // failure is reported as EINVAL, so listen() never mistakes it for a port in use.
    hints.ai_flags = AI_NUMERICHOST | AI_PASSIVE;
    addrinfo *res = nullptr;
    std::string service = std::to_string(port);
    int rc = getaddrinfo(address.c_str(), service.c_str(), &hints, &res);
    if (rc != 0) {
        error = "cannot use listen address " + address + ": " + gai_strerror(rc);
        failure = EINVAL;
        return -1;
    }
    int fd = socket(res->ai_family, res->ai_socktype | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        // errno is saved first because later calls may overwrite it, and listen() decides on a
        // retry by this value.
        failure = errno;
        error = "socket: " + std::string(std::strerror(failure));
        freeaddrinfo(res);
        return -1;
    }
    int one = 1;
    // Lets a port be bound again while earlier connections on it are still in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Keeps an IPv6 wildcard socket from also claiming the IPv4 port, which would make a separate
    // IPv4 listener on that port fail.
    if (res->ai_family == AF_INET6)
        setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
    if (bind(fd, res->ai_addr, res->ai_addrlen) != 0 || ::listen(fd, 64) != 0) {
        failure = errno;
        error = "cannot listen on " + address + " port " + service + ": " + std::strerror(failure);
        close(fd);
        freeaddrinfo(res);
        return -1;
    }
    freeaddrinfo(res);
    return fd;
}

// Asks the kernel which port the socket really has, which is how a request for port 0 becomes a
// usable number. The result is in host byte order, or -1 on failure.
int boundPort(int fd) {
    sockaddr_storage ss{};
    socklen_t len = sizeof ss;
    if (getsockname(fd, reinterpret_cast<sockaddr *>(&ss), &len) != 0)
        return -1;
    if (ss.ss_family == AF_INET)
        return ntohs(reinterpret_cast<sockaddr_in *>(&ss)->sin_port);
    return ntohs(reinterpret_cast<sockaddr_in6 *>(&ss)->sin6_port);
}

bool writeResponse(http_t *http, http_status_t code, const char *type, const std::string &body,
                   bool close) {
    httpClearFields(http);
    if (close)
        httpSetKeepAlive(http, HTTP_KEEPALIVE_OFF);
    if (type)
        httpSetField(http, HTTP_FIELD_CONTENT_TYPE, type);
    // The length goes out with the headers, so it has to be set before httpWriteResponse.
    httpSetLength(http, body.size());
    if (httpWriteResponse(http, code) < 0)
        return false;
    if (!body.empty() && httpWrite2(http, body.data(), body.size()) < 0)
        return false;
    return httpFlushWrite(http) >= 0;
}

} // namespace

SimServer::SimServer(SimPrinter &printer, std::vector<std::string> addresses, int port,
                     bool verbose)
    : printer_(printer), addresses_(std::move(addresses)), port_(port), verbose_(verbose) {}

SimServer::~SimServer() {
    for (int fd : listeners_)
        close(fd);
}

bool SimServer::listen(std::string &error) {
    if (addresses_.empty()) {
        // Remembered in a member because addresses_ is no longer empty when moveTo() calls this
        // again, and a missing ::1 must still be tolerated then.
        defaultAddresses_ = true;
        addresses_ = {"127.0.0.1", "::1"};
    }
    const bool defaults = defaultAddresses_;
    // With port 0 the first address picks the port and the others must get the same one;
    // when another program holds it there, try again with a new port.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Sockets from a failed attempt or from before a move are closed first, so the same port
        // can be bound again.
        for (int fd : listeners_)
            close(fd);
        listeners_.clear();
        int port = port_;
        bool ok = true;
        bool retry = false;
        for (std::size_t i = 0; i < addresses_.size(); ++i) {
            std::string e;
            int failure = 0;
            int fd = bindOne(addresses_[i], port, e, failure);
            if (fd < 0) {
                // Machines without IPv6 loopback still serve the IPv4 one.
                if (defaults && addresses_[i] == "::1" && failure != EADDRINUSE)
                    continue;
                if (i > 0 && port_ == 0 && failure == EADDRINUSE) {
                    retry = true;
                } else {
                    error = e;
                }
                ok = false;
                break;
            }
            if (i == 0)
                port = boundPort(fd);
            listeners_.push_back(fd);
        }
        if (ok) {
            port_ = port;
            printer_.setPort(port);
            return true;
        }
        if (!retry)
            return false;
    }
    error = "no port free on every listen address";
    return false;
}

// Joins connection threads: just those that have set done, or each one when all is true. The
// latter blocks until they end, so their sockets must be shut down beforehand.
void SimServer::reapFinished(bool all) {
    for (auto it = connections_.begin(); it != connections_.end();) {
        if (all || it->done->load()) {
            it->thread.join();
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
}

// Opens the new listeners before cutting the old connections; if listening fails, open connections
// are left alone. They are only shut down here, since the serving thread owns each socket and
// closes it once its read or wait returns.
bool SimServer::moveTo(int port, std::string &error) {
    port_ = port;
    if (!listen(error))
        return false;
    std::lock_guard lock(fdMutex_);
    for (int fd : openFds_)
        shutdown(fd, SHUT_RDWR);
    return true;
}

void SimServer::run(int stopFd) {
    std::vector<pollfd> fds;
    // Slot 0 is the stop descriptor and the listeners follow. This must run again whenever
    // listeners_ changes, or poll would watch closed descriptors.
    const auto watch = [&] {
        fds.clear();
        fds.push_back({stopFd, POLLIN, 0});
        for (int fd : listeners_)
            fds.push_back({fd, POLLIN, 0});
    };
    watch();
    while (true) {
        // poll may leave revents untouched when it fails, so after EINTR the checks below must
        // find them cleared.
        for (auto &p : fds)
            p.revents = 0;
        // The 200 ms timeout lets finished threads be joined and a port move be noticed even when
        // no client connects.
        int n = poll(fds.data(), fds.size(), 200);
        reapFinished(false);
        int newPort = 0;
        if (printer_.takePortMove(newPort)) {
            std::string error;
            if (moveTo(newPort, error)) {
                if (moved_)
                    moved_(port_);
            } else {
                // The printer stays away, as a real one whose new address cannot be reached.
                std::fprintf(stderr, "printer-sim: cannot move: %s\n", error.c_str());
            }
            // The results in fds belong to the old listeners, so they are thrown away and polling
            // starts afresh.
            watch();
            continue;
        }
        if (n < 0 && errno != EINTR)
            break;
        if (fds[0].revents)
            break;
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & POLLIN))
                continue;
            http_t *http = httpAcceptConnection(fds[i].fd, 1);
            if (!http)
                continue;
            if (printer_.refusesConnections()) {
                httpClose(http);
                continue;
            }
            {
                // Registered before the thread starts, so that serve() cannot erase the descriptor
                // before it was inserted and leave a stale number in the set.
                std::lock_guard lock(fdMutex_);
                openFds_.insert(httpGetFd(http));
            }
            auto done = std::make_shared<std::atomic<bool>>(false);
            connections_.push_back({std::thread(&SimServer::serve, this, http, done), done});
        }
    }
    // Set before the shutdown, so a thread woken by it sees the flag and leaves its loop.
    stopping_ = true;
    {
        std::lock_guard lock(fdMutex_);
        for (int fd : openFds_)
            shutdown(fd, SHUT_RDWR);
    }
    reapFinished(true);
}

void SimServer::serve(http_t *http, std::shared_ptr<std::atomic<bool>> done) {
    while (!stopping_ && serveOne(http)) {
    }
    {
        // Erasing and closing share one lock. Otherwise the descriptor number could be reused in
        // between, and a shutdown loop in run() or moveTo() would hit the wrong socket.
        std::lock_guard lock(fdMutex_);
        openFds_.erase(httpGetFd(http));
        shutdown(httpGetFd(http), SHUT_RDWR);
        httpClose(http);
    }
    // Comes last, so that joining a thread marked done hardly waits.
    done->store(true);
}

// Handles one request and returns true when the connection can carry another; on false, serve()
// closes it.
bool SimServer::serveOne(http_t *http) {
    // An idle keep-alive connection is closed after a minute.
    if (!httpWait(http, 60000))
        return false;
    char resource[1024];
    http_state_t method = httpReadRequest(http, resource, sizeof resource);
    if (method == HTTP_STATE_WAITING)
        return !stopping_;
    if (method == HTTP_STATE_ERROR)
        return false;
    http_status_t status;
    // Each httpUpdate call reads more of the headers; CONTINUE means that they are not complete
    // yet.
    while ((status = httpUpdate(http)) == HTTP_STATUS_CONTINUE) {
    }
    if (status != HTTP_STATUS_OK) {
        writeResponse(http, HTTP_STATUS_BAD_REQUEST, "text/plain", "Bad request\n", true);
        return false;
    }
    // Checked again here because a restart may have begun while this kept-alive connection was
    // idle; run() checks only new ones.
    if (printer_.refusesConnections())
        return false;

    std::string host = httpGetField(http, HTTP_FIELD_HOST);
    std::string path = resource;
    if (method == HTTP_STATE_GET || method == HTTP_STATE_HEAD) {
        std::string body = method == HTTP_STATE_GET ? "printer-sim\n" : "";
        return writeResponse(http, HTTP_STATUS_OK, "text/plain", body, false);
    }
    if (method != HTTP_STATE_POST) {
        writeResponse(http, HTTP_STATUS_METHOD_NOT_ALLOWED, "text/plain", "Not allowed\n", true);
        return false;
    }
    // rfind at position 0 is a prefix test: "/ipp/print/7" passes, "/ipp/printer" does not.
    if (path != "/" && path != "/ipp/print" && path.rfind("/ipp/print/", 0) != 0) {
        writeResponse(http, HTTP_STATUS_NOT_FOUND, "text/plain", "Not found\n", true);
        return false;
    }
    std::string type = httpGetField(http, HTTP_FIELD_CONTENT_TYPE);
    if (type.rfind("application/ipp", 0) != 0) {
        writeResponse(http, HTTP_STATUS_BAD_REQUEST, "text/plain", "Not IPP\n", true);
        return false;
    }
    // Such a client holds back its body until it gets this interim answer, so it must go out
    // before ippRead.
    if (httpGetExpect(http) == HTTP_STATUS_CONTINUE) {
        if (httpWriteResponse(http, HTTP_STATUS_CONTINUE) < 0)
            return false;
    }

    ipp_t *request = ippNew();
    ipp_state_t state;
    // Stops at the end of the IPP attributes; any document data stays in the connection for the
    // body reader.
    while ((state = ippRead(http, request)) != IPP_STATE_DATA) {
        if (state == IPP_STATE_ERROR) {
            ippDelete(request);
            writeResponse(http, HTTP_STATUS_BAD_REQUEST, "text/plain", "Bad IPP request\n", true);
            return false;
        }
    }

    // A body that stops before its end (a dropped client) is a read error, not the end.
    BodyReader body = [http](char *buffer, std::size_t size) -> long {
        ssize_t n = httpRead2(http, buffer, size);
        if (n > 0)
            return long(n);
        if (n < 0)
            return -1;
        // libcups ends the body on a dropped connection as on a finished one, but notes the
        // error.
        if (httpError(http) != 0 || httpGetState(http) == HTTP_STATE_POST_RECV)
            return -1;
        return 0;
    };
    After after = After::Respond;
    ipp_t *response = printer_.handle(request, host, body, after);
    ippDelete(request);
    if (after == After::Drop) {
        ippDelete(response);
        return false;
    }
    // Whatever the handler left unread is drained, or it would be taken for the start of the next
    // request. RespondClose skips this, as the connection ends anyway.
    if (after == After::Respond && httpGetState(http) == HTTP_STATE_POST_RECV) {
        char sink[8192];
        while (httpRead2(http, sink, sizeof sink) > 0) {
        }
    }
    bool close = after == After::RespondClose;
    httpClearFields(http);
    if (close)
        httpSetKeepAlive(http, HTTP_KEEPALIVE_OFF);
    httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
    httpSetLength(http, ippLength(response));
    bool ok = httpWriteResponse(http, HTTP_STATUS_OK) >= 0;
    if (ok) {
        // ippWrite works as a state machine: it has to start from IDLE and has sent the whole
        // message once it reports DATA.
        ippSetState(response, IPP_STATE_IDLE);
        while ((state = ippWrite(http, response)) != IPP_STATE_DATA) {
            if (state == IPP_STATE_ERROR) {
                ok = false;
                break;
            }
        }
    }
    ippDelete(response);
    if (ok)
        ok = httpFlushWrite(http) >= 0;
    if (verbose_ && !ok)
        std::fprintf(stderr, "printer-sim: could not write a response\n");
    return ok && !close;
}

} // namespace printersim
