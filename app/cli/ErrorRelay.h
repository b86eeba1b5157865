// Standard error of quenta on a terminal, passed on through a thread: what other parts of the
// process and the accessors it starts write there (their notices, Qt's warnings) then begins on
// a row of its own instead of after an open progress bar.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>

namespace quenta {

class ErrorRelay {
public:
    using Sink = std::function<void(const char *data, std::size_t size)>;

    ErrorRelay() = default;
    ErrorRelay(const ErrorRelay &) = delete;
    ErrorRelay &operator=(const ErrorRelay &) = delete;
    ~ErrorRelay() { stop(); }

    // When standard error is a terminal: makes descriptor 2 (which the accessors inherit) a pipe
    // and answers the terminal as a stream for the program's own writes. Null, with nothing
    // changed, otherwise.
    FILE *redirect();
    // Starts passing what arrives in the pipe to sink, on a thread of its own.
    void start(Sink sink);
    // From now on what arrives goes to the terminal as it is (the sink's owner is going away).
    void dropSink();
    // Gives descriptor 2 its terminal back and passes on what the pipe still holds.
    void stop();

private:
    void run();
    void pass(const char *data, std::size_t size);
    // Passes on what one read gives; false at the end of the pipe, or when it is empty.
    bool passSome();
    void drain();

    int terminal_ = -1;
    int readEnd_ = -1;
    int wake_[2] = {-1, -1};
    FILE *stream_ = nullptr;
    std::mutex sinkLock_; // guards sink_, which the thread calls
    Sink sink_;
    std::thread thread_;
};

} // namespace quenta
