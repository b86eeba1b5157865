// Where quenta writes: results on standard output (text or JSON), messages, questions and
// progress on standard error (bars on a terminal, plain lines otherwise, JSON lines with --json).
#pragma once

#include <QJsonObject>
#include <QString>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace quenta {

class CliOutput {
public:
    CliOutput(bool json, FILE *out = stdout, FILE *err = stderr);

    bool json() const { return json_; }
    // Whether events (progress, questions, alerts) go to standard output as JSON lines; when not,
    // they go to standard error for a person even with --json, so that standard output holds the
    // one result object.
    bool jsonEvents() const { return json_ && events_; }
    void setJsonEvents(bool events) { events_ = events; }
    bool errIsTerminal() const { return errTty_; }
    // The width of the terminal on standard error in columns, 0 when it is not known.
    int errColumns() const;
    // How many times something other than rawError() has been written, to either stream: a
    // block redrawn in place with rawError() has moved when this has changed.
    quint64 writes() const { return writes_.load(); }

    // A result line for a person (text mode only).
    void result(const QString &text);
    // Text as it stands on standard output, in every mode.
    void raw(const QString &text);
    // One JSON object as one line on standard output, with the context's fields added.
    void jsonLine(const QJsonObject &object);
    // Fields that every later JSON line carries (for example the printer an update is for); a
    // line's own field of the same name wins.
    void setJsonContext(const QJsonObject &context) { context_ = context; }
    // Bytes as they stand on standard error (terminal control sequences).
    void rawError(const QByteArray &bytes);
    // A message for a person on standard error.
    void message(const QString &text);
    // An error in plain words on standard error ("quenta: " first).
    void error(const QString &text);
    // Bytes others wrote for standard error (ErrorRelay), from any thread: they begin after an
    // open progress bar's line has been ended.
    void foreignError(const char *data, std::size_t size);

    // Progress of one task (a label such as "search", "download", "transfer"), 0 to 100; a
    // negative percent shows activity without a value. Bars on a terminal are redrawn in place;
    // plain lines are written only when the value moves by a step; with JSON events every change
    // is one {"event":"progress"} line on standard output.
    void progress(const QString &task, double percent);
    // Ends the task's progress (the bar's line is finished).
    void progressDone(const QString &task);

private:
    void endBarLine();

    bool json_;
    bool events_ = true;
    QJsonObject context_;
    FILE *out_;
    FILE *err_;
    bool errTty_;
    QString barTask_;
    int barPercent_ = -2;
    QString lastTask_;
    int lastStep_ = -1;
    int lastJsonPercent_ = -1;
    std::atomic<quint64> writes_{0};
    // Held by every public call that writes: foreignError() comes from another thread.
    std::recursive_mutex lock_;
};

} // namespace quenta
