// Helpers of the window's tests: answering modal alerts and panels, screenshots, a served site.
#pragma once

#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QMessageBox;

namespace quenta::guitest {

// What a modal answerer saw.
struct SeenModal {
    QString objectName;
    QString title;
    QString text;
    QString informativeText;
    QString pressed;
};

// Watches for the next application-modal widget for which accept() returns a button to press,
// presses it (from a timer, as a user would) and records what it saw. The predicate gets the
// modal widget and returns the button to click, or nullptr to keep waiting.
class ModalAnswerer {
public:
    using Chooser = std::function<QAbstractButton *(QWidget *modal)>;
    explicit ModalAnswerer(Chooser chooser, int timeoutMs = 20000);
    ~ModalAnswerer();
    bool answered() const { return answered_; }
    const SeenModal &seen() const { return seen_; }
    // Called with the modal widget just before the button is pressed (for a screenshot).
    void setBeforePress(std::function<void(QWidget *)> hook) { beforePress_ = std::move(hook); }

private:
    void poll();
    Chooser chooser_;
    std::function<void(QWidget *)> beforePress_;
    QTimer timer_;
    int remainingPolls_;
    bool answered_ = false;
    SeenModal seen_;
};

// A chooser that presses the button titled buttonText of the next message box.
ModalAnswerer::Chooser messageBoxButton(const QString &buttonText);
// A chooser that presses the button named buttonName inside the modal widget named panelName.
ModalAnswerer::Chooser panelButton(const QString &panelName, const QString &buttonName);

// Saves widget's picture as <build>/gui-screenshots/<name>.png.
void saveScreenshot(QWidget *widget, const QString &name);
QString screenshotFolder();

// The local HTTP server of the tests on a free loopback port, serving folder.
class HttpServer {
public:
    HttpServer(const QString &folder, const QStringList &extraArguments = {});
    ~HttpServer();
    bool ok() const { return port_ > 0; }
    QString base() const;

private:
    QProcess process_;
    int port_ = 0;
};

// Writes a firmware file for model at version.revision; its size, or -1.
qint64 writeFirmware(const QString &path, const QString &model, int version, int revision,
                     int payloadSize = 90000);
bool writeText(const QString &path, const QString &text);

} // namespace quenta::guitest
