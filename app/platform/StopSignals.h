// The signals that ask the program to stop (SIGINT, SIGTERM, SIGHUP), turned into events of the
// main thread's event loop.
#pragma once

#include <QObject>

#include <initializer_list>

class QSocketNotifier;

namespace quenta {

// Catches the given signals for as long as it lives: the handler only writes the signal's number
// into a pipe, and received() is emitted from the event loop. One instance at a time per process;
// the destructor puts the default dispositions back.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(std::initializer_list<int> signalNumbers, QObject *parent = nullptr);
    ~StopSignals() override;
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // False when the pipe could not be made (the signals then keep their dispositions).
    bool isInstalled() const { return notifier_ != nullptr; }
    // Readable while a caught signal waits to be delivered; for a blocking wait elsewhere (a
    // question on standard input) to end on it. -1 when not installed.
    int descriptor() const;

Q_SIGNALS:
    void received(int signalNumber);

private:
    void drain();

    QSocketNotifier *notifier_ = nullptr;
    int signals_[8] = {};
    int count_ = 0;
};

} // namespace quenta
