// Where quenta writes: results, messages, questions and progress.
#include "cli/CliOutput.h"

#include "cli/CliTexts.h"
#include "cli/DisplayWidth.h"
#include "cli/ShownText.h"

#include <QJsonDocument>

#include <cmath>
#include <sys/ioctl.h>
#include <unistd.h>

namespace quenta {

namespace {
// Every text line goes through shownText: texts from printers, the catalog and release notes reach
// the terminal without control characters or bidirectional overrides.
void writeLine(FILE *stream, const QString &text) {
    // The line break is written separately below, after the text has been through shownText.
    const QByteArray bytes = shownText(text).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}
// The task's name in the user's language; the JSON events keep the plain name.
QString taskLabel(const QString &task) {
    // Other task names are shown as they came.
    if (task == QLatin1String("search"))
        return cliText("quenta.task.search");
    if (task == QLatin1String("download"))
        return cliText("quenta.task.download");
    if (task == QLatin1String("transfer"))
        return cliText("quenta.task.transfer");
    return task;
}
} // namespace

// Only the error stream is tested for a terminal, since the progress bar is drawn there;
// redirecting the results does not turn the bar off.
CliOutput::CliOutput(bool json, FILE *out, FILE *err)
    : json_(json), out_(out), err_(err), errTty_(isatty(fileno(err)) == 1) {}

int CliOutput::errColumns() const {
    winsize size{};
    if (!errTty_ || ::ioctl(fileno(err_), TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

// A progress bar leaves the cursor on its own line, so the other writers call this first to avoid
// running into it. An empty barTask_ means no bar is open. The percent becomes -2, which no drawn
// bar has (they use -1 to 100).
void CliOutput::endBarLine() {
    if (barTask_.isEmpty())
        return;
    std::fputc('\n', err_);
    std::fflush(err_);
    barTask_.clear();
    barPercent_ = -2;
}

void CliOutput::result(const QString &text) {
    const std::lock_guard<std::recursive_mutex> lock(lock_);
    if (json_)
        return;
    ++writes_;
    endBarLine();
    writeLine(out_, text);
}

void CliOutput::raw(const QString &text) {
    const std::lock_guard<std::recursive_mutex> lock(lock_);
    ++writes_;
    endBarLine();
    const QByteArray bytes = shownText(text).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out_);
    std::fflush(out_);
}

void CliOutput::jsonLine(const QJsonObject &object) {
    const std::lock_guard<std::recursive_mutex> lock(lock_);
    ++writes_;
    endBarLine();
    QJsonObject line = object;
    for (auto it = context_.begin(); it != context_.end(); ++it) {
        if (!line.contains(it.key()))
            line.insert(it.key(), it.value());
    }
    const QByteArray bytes = shownJson(QJsonDocument(line).toJson(QJsonDocument::Compact));
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
}

void CliOutput::rawError(const QByteArray &bytes) {
    const std::lock_guard<std::recursive_mutex> lock(lock_);
    endBarLine();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), err_);
    std::fflush(err_);
}

void CliOutput::message(const QString &text) {
    const std::lock_guard<std::recursive_mutex> lock(lock_);
    ++writes_;
    endBarLine();
    writeLine(err_, text);
}

void CliOutput::error(const QString &text) {
    const std::lock_guard<std::recursive_mutex> lock(lock_);
    ++writes_;
    endBarLine();
    writeLine(err_, QStringLiteral("quenta: ") + text);
}

void CliOutput::foreignError(const char *data, std::size_t size) {
    const std::lock_guard<std::recursive_mutex> lock(lock_);
    endBarLine();
    ++writes_;
    std::fwrite(data, 1, size, err_);
    std::fflush(err_);
}

void CliOutput::progress(const QString &task, double percent) {
    const std::lock_guard<std::recursive_mutex> lock(lock_);
    const double clamped = percent < 0 ? -1.0 : std::min(100.0, percent);
    if (jsonEvents()) {
        const int whole = clamped < 0 ? -1 : int(std::floor(clamped));
        if (task == lastTask_ && whole == lastJsonPercent_)
            return;
        lastTask_ = task;
        lastJsonPercent_ = whole;
        QJsonObject event{{QStringLiteral("event"), QStringLiteral("progress")},
                          {QStringLiteral("task"), task}};
        if (whole >= 0)
            event.insert(QStringLiteral("percent"), whole);
        jsonLine(event);
        return;
    }
    if (errTty_) {
        const int whole = clamped < 0 ? -1 : int(std::floor(clamped));
        if (barTask_ == task && whole == barPercent_)
            return;
        if (barTask_ != task) {
            endBarLine();
            ++writes_;
        }
        barTask_ = task;
        barPercent_ = whole;
        constexpr int width = 30;
        QString bar;
        if (clamped < 0) {
            bar = QStringLiteral("[%1]   ...").arg(QString(width, QLatin1Char('.')));
        } else {
            const int filled = int(std::lround(clamped / 100.0 * width));
            bar = QStringLiteral("[%1%2] %3%")
                      .arg(QString(filled, QLatin1Char('#')),
                           QString(width - filled, QLatin1Char(' ')))
                      .arg(int(std::floor(clamped)), 3);
        }
        const QByteArray line =
            (QStringLiteral("\r%1 %2").arg(padToWidth(taskLabel(task), 9), bar)).toUtf8();
        std::fwrite(line.constData(), 1, size_t(line.size()), err_);
        std::fflush(err_);
        return;
    }
    // Plain lines: one per step of 10 percent, so a log stays short.
    const int step = clamped < 0 ? -1 : int(clamped) / 10;
    if (task == lastTask_ && step == lastStep_)
        return;
    lastTask_ = task;
    lastStep_ = step;
    if (clamped < 0)
        writeLine(err_, cliText("quenta.progress.working").arg(taskLabel(task)));
    else
        writeLine(
            err_,
            cliText("quenta.progress.percent").arg(taskLabel(task)).arg(int(std::floor(clamped))));
}

void CliOutput::progressDone(const QString &task) {
    const std::lock_guard<std::recursive_mutex> lock(lock_);
    if (barTask_ == task)
        endBarLine();
    if (lastTask_ == task) {
        lastTask_.clear();
        lastStep_ = -1;
        lastJsonPercent_ = -1;
    }
}

} // namespace quenta
