// The face that the search and update flows talk to: the window implements it with panels and
// alerts, the command line with prompts and progress lines. The flows hold the sequence, the
// flags and the notifications; an implementation only asks, shows and reports back.
#pragma once

#include <QString>
#include <QVariantMap>

#include <cstdint>

namespace quenta {

class FlowPrompter {
public:
    enum class AlertStyle { Informational, Warning, Critical };

    // A modal alert with one button.
    struct Alert {
        AlertStyle style = AlertStyle::Informational;
        QString message;
        QString informativeText;
        QString buttonTitle;
        // What exactly went wrong (an address, an HTTP status, a path), for a details area or the
        // terminal; may be empty.
        QString detail;
    };

    // A modal question with a default and another button.
    struct Question {
        AlertStyle style = AlertStyle::Informational;
        QString message;
        QString informativeText;
        QString defaultButtonTitle;
        QString otherButtonTitle;
    };

    // The confirmation of one update. With fromWeb the window shows the release-note panel in
    // update mode (title, question and buttons from question, the note and the two versions);
    // otherwise the plain confirmation alert made of question.
    struct UpdateConfirmation {
        bool fromWeb = false;
        QString productName;
        QString machineName;
        QString locationName;
        QString releaseNote;
        QString currentVersion;
        QString newVersion;
        QString currentVersionLabel;
        QString newVersionLabel;
        QString releaseNoteLabel;
        Question question;
    };

    // Kinds of download: catalog, release-note file, firmware file.
    enum DownloadKind { CatalogDownload = 0, ReleaseNoteDownload = 1, FirmwareDownload = 2 };
    enum class DownloadEnd { Finished, Cancelled, Failed };

    virtual ~FlowPrompter() = default;

    // Questions; true means the default button. Every call runs on the main thread and may block
    // it (a modal dialog, a terminal prompt) while the flow's worker waits.
    virtual bool askUpdateConfirmation(const UpdateConfirmation &confirmation) = 0;
    virtual bool askUseExistingFile(const Question &question, const QString &path) = 0;
    virtual void showAlert(const Alert &alert) = 0;
    // The alert that tells how an update ended (showUpdateMessage: of the main window). The
    // window shows it as any alert; the terminal says it once, as the command's last words.
    virtual void showUpdateMessage(const Alert &alert) { showAlert(alert); }
    // The download server asks for credentials for url; false declines (the download then
    // fails). The credentials serve this request only.
    virtual bool askCredentials(const QString &url, const QString &realm, QString &user,
                                QString &password) {
        return false;
    }

    // The search: the progress panel opens with searchStarted (message shown as searchMessage),
    // its bar follows searchProgress (0 to 100); searchCancelling swaps the message and starts
    // the busy indicator; searchEnded closes it (a completed search shows 100 and the window
    // pauses half a second); searchAborted takes it off the screen before an error alert.
    virtual void searchStarted(const QString &searchMessage) {}
    virtual void searchProgress(double percent) {}
    virtual void searchCancelling(const QString &cancelMessage) {}
    virtual void searchEnded(bool cancelled) {}
    virtual void searchAborted() {}

    // A download: knownSize is 0 when unknown; expected is the size the bar is measured against
    // (0: unknown, the bar only spins). The window's Cancel button calls the flow's
    // cancelDownload().
    virtual void downloadStarted(int kind, const QString &url, const QString &destination,
                                 int64_t knownSize) {}
    virtual void downloadProgress(int kind, int64_t received, int64_t expected) {}
    virtual void downloadEnded(int kind, DownloadEnd how) {}

    // Sending the firmware to the printer: the modal progress panel from transferStarted until
    // transferEnded; percent runs 0 to 100.
    virtual void transferStarted() {}
    virtual void transferProgress(int percent) {}
    virtual void transferEnded(bool succeeded) {}

    // The check after a finished transfer that the printer runs the new firmware: statusText
    // is the row's status while it runs, newVersion the version the printer must report.
    virtual void verificationStarted(const QString &statusText, const QString &newVersion) {}
    virtual void verificationEnded(bool verified) {}

    // The window's list and controls (UpdateListDelegate): enable or disable the main window,
    // and a status change of the printer being updated ("kStatusTypeDict", "kIconDict", a
    // missing key reads as 0).
    virtual void changeEnableInView(bool enabled) {}
    virtual void updatePrinterStatus(const QVariantMap &statusDictionary) {}
};

} // namespace quenta
