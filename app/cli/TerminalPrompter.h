// The terminal's way of asking and showing for the shared search and update flows: questions on
// standard error answered on standard input (or by --yes), alerts as messages, progress as bars
// or lines.
#pragma once

#include <QString>

#include <optional>

#include "cli/CliOutput.h"
#include "manager/FlowPrompter.h"

namespace quenta {

class TerminalPrompter : public FlowPrompter {
public:
    // Answers are read from the descriptor input (standard input by default).
    TerminalPrompter(CliOutput &output, bool assumeDefault, int input = 0);

    bool askUpdateConfirmation(const UpdateConfirmation &confirmation) override;
    bool askUseExistingFile(const Question &question, const QString &path) override;
    void showAlert(const Alert &alert) override;
    // Kept, not shown: the command ends with it (updateMessage()).
    void showUpdateMessage(const Alert &alert) override;
    bool askCredentials(const QString &url, const QString &realm, QString &user,
                        QString &password) override;

    void searchStarted(const QString &searchMessage) override;
    void searchProgress(double percent) override;
    void searchCancelling(const QString &cancelMessage) override;
    void searchEnded(bool cancelled) override;
    void searchAborted() override;

    void downloadStarted(int kind, const QString &url, const QString &destination,
                         int64_t knownSize) override;
    void downloadProgress(int kind, int64_t received, int64_t expected) override;
    void downloadEnded(int kind, DownloadEnd how) override;

    void transferStarted() override;
    void transferProgress(int percent) override;
    void transferEnded(bool succeeded) override;
    void verificationStarted(const QString &statusText, const QString &newVersion) override;

    // A question of a command of its own (not of a flow), with extra lines under its texts:
    // true for the default button.
    bool askQuestion(const Question &question, const QString &extra = QString()) {
        return ask(question, extra);
    }

    // A descriptor that becomes readable on an interrupt; a question waiting for an answer then
    // ends as refused.
    void setInterruptDescriptor(int fd) { interruptFd_ = fd; }
    // Quiet mode: no progress and no search messages (used while only the result matters).
    void setQuietProgress(bool quiet) { quiet_ = quiet; }
    // How the last update ended, as its outcome alert says it; none when it has no alert.
    std::optional<Alert> updateMessage() const { return updateMessage_; }
    void clearUpdateMessage() { updateMessage_.reset(); }
    // An alert as a person reads it: message, explanation and detail, each on its own lines.
    static QString alertText(const Alert &alert);
    // True when a question was ended by an interrupt.
    bool interrupted() const { return interrupted_; }

private:
    bool ask(const Question &question, const QString &extra);
    // One line from standard input; nullopt at its end or on an interrupt.
    std::optional<QString> readAnswer();

    CliOutput &out_;
    bool assumeDefault_;
    int input_;
    int interruptFd_ = -1;
    bool quiet_ = false;
    bool interrupted_ = false;
    std::optional<Alert> updateMessage_;
};

} // namespace quenta
