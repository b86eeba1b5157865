// The signals that ask the program to stop, as events of the main thread.
#include "platform/StopSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quenta {

namespace {
int g_pipe[2] = {-1, -1};

void onSignal(int signalNumber) {
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // Nothing else is safe here; a full pipe already holds pending signals.
    [[maybe_unused]] const ssize_t ignored = ::write(g_pipe[1], &byte, 1);
}
} // namespace

StopSignals::StopSignals(std::initializer_list<int> signalNumbers, QObject *parent)
    : QObject(parent) {
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking read (a question waiting for input) ends at once.
    action.sa_flags = 0;
    for (const int number : signalNumbers) {
        if (count_ == int(std::size(signals_)))
            break;
        signals_[count_++] = number;
        sigaction(number, &action, nullptr);
    }
    notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &StopSignals::drain);
}

StopSignals::~StopSignals() {
    if (!notifier_)
        return;
    for (int i = 0; i < count_; ++i)
        signal(signals_[i], SIG_DFL);
    delete notifier_;
    notifier_ = nullptr;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

int StopSignals::descriptor() const {
    return notifier_ ? g_pipe[0] : -1;
}

void StopSignals::drain() {
    unsigned char buffer[16];
    ssize_t got = 0;
    while ((got = ::read(g_pipe[0], buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < got; ++i)
            Q_EMIT received(int(buffer[i]));
    }
}

} // namespace quenta
