// The terminal's way of asking and showing for the shared search and update flows.
#include "cli/TerminalPrompter.h"

#include <QJsonObject>

#include "cli/CliTexts.h"
#include "platform/AddressText.h"

#include <cerrno>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace quenta {

namespace {
// Carries out the questions, alerts and progress reports of the flows through one CliOutput and
// one input descriptor. Questions of every kind end in ask(), which takes the default at once or
// reads lines with readAnswer(); askCredentials() uses the same reader with the echo off for the
// password. An interrupt or the end of input counts as a refusal. In JSON mode events are written
// as well as, or in place of, the messages, and quiet mode holds back search progress and the
// verification notice. The outcome of an update is only stored, for the command to fetch later.
QString styleName(FlowPrompter::AlertStyle style) {
    switch (style) {
    case FlowPrompter::AlertStyle::Informational:
        return QStringLiteral("informational");
    case FlowPrompter::AlertStyle::Warning:
        return QStringLiteral("warning");
    case FlowPrompter::AlertStyle::Critical:
        return QStringLiteral("critical");
    }
    return QString();
}

// Restores the terminal's echo when a password prompt ends, however it ends.
class EchoOff {
public:
    explicit EchoOff(int fd) : fd_(fd) {
        // On input that is not a terminal nothing is changed. active_ becomes true only once the
        // new settings are in force, so the destructor restores only what was really altered.
        if (isatty(fd_) && tcgetattr(fd_, &saved_) == 0) {
            termios quiet = saved_;
            // Only the echo bit is cleared. The terminal's line handling stays as it was, so Enter
            // still ends the answer.
            quiet.c_lflag &= tcflag_t(~ECHO);
            active_ = tcsetattr(fd_, TCSANOW, &quiet) == 0;
        }
    }
    ~EchoOff() {
        if (active_)
            tcsetattr(fd_, TCSANOW, &saved_);
    }
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;

private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};
} // namespace

TerminalPrompter::TerminalPrompter(CliOutput &output, bool assumeDefault, int input)
    : out_(output), assumeDefault_(assumeDefault), input_(input) {}

// Reads one byte at a time so that nothing after the newline is taken from the descriptor. A user
// name and a password that arrive together thus reach their two separate calls.
std::optional<QString> TerminalPrompter::readAnswer() {
    QByteArray line;
    char c = 0;
    for (;;) {
        // An interrupt (Ctrl-C, on whichever thread the signal lands) ends the question as a
        // refusal; its byte stays in the pipe for the command's own handling.
        pollfd fds[2] = {{input_, POLLIN, 0}, {interruptFd_, POLLIN, 0}};
        // Waits without a time limit. The second entry is polled only when an interrupt descriptor
        // has been set.
        const int ready = ::poll(fds, interruptFd_ >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        // The interrupt is looked at before the input, so it wins even when typed bytes are
        // already waiting. A failed poll is treated the same way.
        if (ready < 0 || (interruptFd_ >= 0 && (fds[1].revents & POLLIN))) {
            interrupted_ = true;
            return std::nullopt;
        }
        const ssize_t got = ::read(input_, &c, 1);
        // A last line without a newline still counts as an answer. Only an end of input with
        // nothing read gives nullopt.
        if (got == 0)
            return line.isEmpty() ? std::nullopt : std::optional<QString>(QString::fromUtf8(line));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        // Pressing Enter alone gives an empty string, not nullopt. ask() relies on that
        // difference: the first accepts the default, the second refuses.
        if (c == '\n')
            return QString::fromUtf8(line).trimmed();
        line.append(c);
    }
}

bool TerminalPrompter::ask(const Question &question, const QString &extra) {
    QString text = question.message;
    if (!question.informativeText.isEmpty())
        text += QLatin1Char('\n') + question.informativeText;
    if (!extra.isEmpty())
        text += QLatin1Char('\n') + extra;
    out_.message(text);
    // Starts as a refusal, so no input, an interrupt and three unclear replies all end with the
    // other button.
    bool answer = false;
    QString how;
    // The question is still shown, with a note that it was accepted, but the input is never read.
    if (assumeDefault_) {
        answer = true;
        how = QStringLiteral("yes");
        out_.message(cliText("quenta.question.answeredYes").arg(question.defaultButtonTitle));
    } else {
        for (int tries = 0; tries < 3; ++tries) {
            out_.message(cliText("quenta.question.prompt")
                             .arg(question.defaultButtonTitle, question.otherButtonTitle));
            const auto reply = readAnswer();
            if (!reply) {
                how = interrupted_ ? QStringLiteral("interrupt") : QStringLiteral("no input");
                out_.message((interrupted_ ? cliText("quenta.question.answeredByInterrupt")
                                           : cliText("quenta.question.answeredByNoInput"))
                                 .arg(question.otherButtonTitle));
                break;
            }
            const QString r = reply->toLower();
            // The reply is compared in lower case, so "Y", "YES" and the button's own title all
            // work.
            if (r.isEmpty() || r == QLatin1String("y") || r == QLatin1String("yes") ||
                r == question.defaultButtonTitle.toLower()) {
                answer = true;
                how = QStringLiteral("user");
                break;
            }
            if (r == QLatin1String("n") || r == QLatin1String("no") ||
                r == question.otherButtonTitle.toLower()) {
                how = QStringLiteral("user");
                break;
            }
            out_.message(cliText("quenta.question.unclear")
                             .arg(question.defaultButtonTitle, question.otherButtonTitle));
            // Stays as the recorded reason only if the third try is unclear too; a later clear
            // reply or a missing one overwrites it.
            how = QStringLiteral("unclear");
        }
    }
    // Written once, after the answer is settled, so the event can say both what was chosen and
    // how.
    if (out_.jsonEvents()) {
        out_.jsonLine({{QStringLiteral("event"), QStringLiteral("question")},
                       {QStringLiteral("message"), question.message},
                       {QStringLiteral("informativeText"), question.informativeText},
                       {QStringLiteral("answer"),
                        answer ? question.defaultButtonTitle : question.otherButtonTitle},
                       {QStringLiteral("default"), answer},
                       {QStringLiteral("answeredBy"), how}});
    }
    return answer;
}

bool TerminalPrompter::askUpdateConfirmation(const UpdateConfirmation &confirmation) {
    // All six values go in with one arg() call, so a "%1" inside a machine name is not taken for a
    // placeholder.
    QString extra = QStringLiteral("%1 (%2): %3 %4 -> %5 %6")
                        .arg(confirmation.machineName, confirmation.productName,
                             confirmation.currentVersionLabel, confirmation.currentVersion,
                             confirmation.newVersionLabel, confirmation.newVersion);
    // Release notes are shown only for firmware from the web; an empty note gets a text saying
    // that there is none.
    if (confirmation.fromWeb) {
        extra += QStringLiteral("\n%1:\n%2")
                     .arg(confirmation.releaseNoteLabel, confirmation.releaseNote.isEmpty()
                                                             ? cliText("quenta.history.none")
                                                             : confirmation.releaseNote);
    }
    return ask(confirmation.question, extra);
}

bool TerminalPrompter::askUseExistingFile(const Question &question, const QString &path) {
    // Works on a copy, in which the path takes the place of the explanation. The JSON event
    // therefore carries the path as well.
    Question shown = question;
    shown.informativeText = path;
    return ask(shown, QString());
}

QString TerminalPrompter::alertText(const Alert &alert) {
    QString text = alert.message;
    // The line break goes in only after a message, so an alert with just an explanation does not
    // start with an empty line.
    if (!alert.informativeText.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + alert.informativeText;
    if (!alert.detail.isEmpty())
        text += QStringLiteral("\n(%1)").arg(alert.detail);
    return text;
}

void TerminalPrompter::showUpdateMessage(const Alert &alert) {
    // A later outcome replaces an earlier one, and the value stays until clearUpdateMessage() is
    // called.
    updateMessage_ = alert;
}

void TerminalPrompter::showAlert(const Alert &alert) {
    // The event comes in addition to the message below, not instead of it.
    if (out_.jsonEvents()) {
        out_.jsonLine({{QStringLiteral("event"), QStringLiteral("alert")},
                       {QStringLiteral("style"), styleName(alert.style)},
                       {QStringLiteral("message"), alert.message},
                       {QStringLiteral("informativeText"), alert.informativeText},
                       {QStringLiteral("detail"), alert.detail}});
    }
    out_.message(alertText(alert));
}

bool TerminalPrompter::askCredentials(const QString &url, const QString &realm, QString &user,
                                      QString &password) {
    // Credentials have no default to assume and must come from a person at a terminal. Otherwise
    // the request is declined without reading anything.
    if (assumeDefault_ || !isatty(input_)) {
        out_.message(cliText("quenta.credentials.cannotAsk").arg(addressWithoutUserInfo(url)));
        return false;
    }
    out_.message(cliText("quenta.credentials.ask").arg(addressWithoutUserInfo(url), realm));
    out_.message(cliText("quenta.credentials.user"));
    const auto name = readAnswer();
    if (!name || name->isEmpty())
        return false;
    out_.message(cliText("quenta.credentials.password"));
    std::optional<QString> secret;
    {
        // The block ends the object's life right after the read, so the echo is back before
        // anything else happens, on a refusal too.
        EchoOff quiet(input_);
        secret = readAnswer();
    }
    if (!secret)
        return false;
    // The caller's variables are set only once both answers are in; a refusal leaves them
    // untouched. An empty password is accepted, an empty user name is not.
    user = *name;
    password = *secret;
    return true;
}

void TerminalPrompter::searchStarted(const QString &searchMessage) {
    if (!quiet_ && !out_.jsonEvents())
        out_.message(searchMessage);
    if (!quiet_)
        out_.progress(QStringLiteral("search"), 0);
}

void TerminalPrompter::searchProgress(double percent) {
    if (!quiet_)
        out_.progress(QStringLiteral("search"), percent);
}

void TerminalPrompter::searchCancelling(const QString &cancelMessage) {
    // Quiet mode does not hold this back: a cancel is announced even when the search itself was
    // not.
    out_.progressDone(QStringLiteral("search"));
    out_.message(cancelMessage);
}

void TerminalPrompter::searchEnded(bool cancelled) {
    // A cancelled search is closed where it stood and is not shown as complete.
    if (!quiet_ && !cancelled)
        out_.progress(QStringLiteral("search"), 100);
    out_.progressDone(QStringLiteral("search"));
}

void TerminalPrompter::searchAborted() {
    out_.progressDone(QStringLiteral("search"));
}

void TerminalPrompter::downloadStarted(int kind, const QString &url, const QString &destination,
                                       int64_t knownSize) {
    // A kind that is neither the catalog nor a release note is worded as firmware. Both branches
    // strip user information from the address before it is shown.
    if (!out_.jsonEvents())
        out_.message(cliText(kind == CatalogDownload       ? "quenta.download.catalog"
                             : kind == ReleaseNoteDownload ? "quenta.download.releaseNotes"
                                                           : "quenta.download.firmware")
                         .arg(addressWithoutUserInfo(url)));
    else
        out_.jsonLine({{QStringLiteral("event"), QStringLiteral("download")},
                       {QStringLiteral("kind"), kind},
                       {QStringLiteral("url"), addressWithoutUserInfo(url)},
                       {QStringLiteral("destination"), destination},
                       {QStringLiteral("knownSize"), qint64(knownSize)}});
    out_.progress(QStringLiteral("download"), kind == FirmwareDownload ? 0.0 : -1.0);
}

void TerminalPrompter::downloadProgress(int kind, int64_t received, int64_t expected) {
    // Without a known, positive size no percentage can be given, and the test also prevents a
    // division by zero. 512 of 2048 bytes reports 25.
    if (expected > 0)
        out_.progress(QStringLiteral("download"), double(received) / double(expected) * 100.0);
}

void TerminalPrompter::downloadEnded(int kind, DownloadEnd how) {
    if (how == DownloadEnd::Finished && kind == FirmwareDownload)
        out_.progress(QStringLiteral("download"), 100);
    out_.progressDone(QStringLiteral("download"));
    // Only a cancel gets a message here. After a failure this method just closes the progress.
    if (how == DownloadEnd::Cancelled)
        out_.message(cliText(kind == CatalogDownload       ? "quenta.download.catalogCancelled"
                             : kind == ReleaseNoteDownload ? "quenta.download.releaseNotesCancelled"
                                                           : "quenta.download.firmwareCancelled"));
}

void TerminalPrompter::transferStarted() {
    if (!out_.jsonEvents())
        out_.message(cliText("quenta.transfer.started"));
    out_.progress(QStringLiteral("transfer"), 0);
}

void TerminalPrompter::transferProgress(int percent) {
    out_.progress(QStringLiteral("transfer"), percent);
}

void TerminalPrompter::transferEnded(bool succeeded) {
    // A failed transfer is closed at its last percentage, without a jump to 100.
    if (succeeded)
        out_.progress(QStringLiteral("transfer"), 100);
    out_.progressDone(QStringLiteral("transfer"));
}

void TerminalPrompter::verificationStarted(const QString &statusText, const QString &newVersion) {
    // Quiet mode drops the JSON event as well as the message.
    if (quiet_)
        return;
    if (out_.jsonEvents()) {
        out_.jsonLine({{QStringLiteral("event"), QStringLiteral("verify")},
                       {QStringLiteral("version"), newVersion}});
        return;
    }
    out_.message(cliText("quenta.verify.waiting").arg(statusText, newVersion));
}

} // namespace quenta
