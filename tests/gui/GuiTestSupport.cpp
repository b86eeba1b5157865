// Helpers of the window's tests: answering modal alerts and panels, screenshots, a served site.
#include "GuiTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include "FirmwareFormat.h"

namespace quenta::guitest {

// The limit is kept as a number of 20 ms polls: the default 20000 allows 1000 of them, a limit of
// 300 only 15. Watching begins here, so build the answerer before the call that opens the modal;
// that call's own event loop then drives the timer.
ModalAnswerer::ModalAnswerer(Chooser chooser, int timeoutMs)
    : chooser_(std::move(chooser)), remainingPolls_(timeoutMs / 20) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
}

ModalAnswerer::~ModalAnswerer() {
    timer_.stop();
}

void ModalAnswerer::poll() {
    // The budget is spent by looking, not by the clock: with 15 polls, the fifteenth still looks
    // and the sixteenth stops the timer, leaving answered_ false.
    if (answered_ || --remainingPolls_ < 0) {
        timer_.stop();
        return;
    }
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    QAbstractButton *button = chooser_(modal);
    // A button that is hidden or disabled counts as not there yet, and the next poll runs the
    // chooser again. A chooser that records things may therefore run more than once.
    if (!button || !button->isVisible() || !button->isEnabled())
        return;
    // The answer is settled and the timer stopped before the click, because the click may open
    // another modal whose event loop would otherwise poll here again. What was seen is copied
    // first as well, since the modal may be gone after the click.
    answered_ = true;
    timer_.stop();
    seen_.objectName = modal->objectName();
    seen_.title = modal->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        seen_.text = box->text();
        seen_.informativeText = box->informativeText();
    }
    seen_.pressed = button->text();
    if (beforePress_)
        beforePress_(modal);
    button->click();
}

ModalAnswerer::Chooser messageBoxButton(const QString &buttonText) {
    return [buttonText](QWidget *modal) -> QAbstractButton * {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return nullptr;
        for (QAbstractButton *button : box->buttons())
            if (button->text() == buttonText)
                return button;
        return nullptr;
    };
}

ModalAnswerer::Chooser panelButton(const QString &panelName, const QString &buttonName) {
    return [panelName, buttonName](QWidget *modal) -> QAbstractButton * {
        if (modal->objectName() != panelName)
            return nullptr;
        return modal->findChild<QAbstractButton *>(buttonName);
    };
}

QString screenshotFolder() {
    const QString folder = QStringLiteral(QUENTA_GUI_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    return folder;
}

void saveScreenshot(QWidget *widget, const QString &name) {
    if (!widget)
        return;
    widget->grab().save(screenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png"));
}

HttpServer::HttpServer(const QString &folder, const QStringList &extraArguments) {
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.start(QStringLiteral("python3"),
                   QStringList{QStringLiteral(QUENTA_HTTP_SERVER), folder, "--port", "0", "--bind",
                               "127.0.0.1"} +
                       extraArguments);
    // The server prints its port once it listens; a loaded machine may take seconds to start it.
    if (!process_.waitForStarted(30000))
        return;
    QElapsedTimer waited;
    waited.start();
    while (!process_.canReadLine() && process_.state() == QProcess::Running &&
           waited.elapsed() < 30000)
        process_.waitForReadyRead(100);
    if (!process_.canReadLine())
        return;
    // A first line that is no number gives 0, which ok() reports as a server that did not start.
    port_ = QString::fromUtf8(process_.readLine()).trimmed().toInt();
}

HttpServer::~HttpServer() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        // A server that ignores the polite request is killed after 3 seconds, so that a test's end
        // stays bounded.
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
}

QString HttpServer::base() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

qint64 writeFirmware(const QString &path, const QString &model, int version, int revision,
                     int payloadSize) {
    quenta::fwformat::FirmwareSpec spec;
    spec.models = {model.toStdString()};
    spec.version = version;
    spec.revision = revision;
    spec.payloadSize = std::uint64_t(payloadSize);
    if (!quenta::fwformat::writeFirmwareFile(path.toStdString(), spec, nullptr))
        return -1;
    return QFile(path).size();
}

bool writeText(const QString &path, const QString &text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Zero bytes written counts as success, so an empty text makes an empty file; only -1 is a
    // failure.
    return file.write(text.toUtf8()) >= 0;
}

} // namespace quenta::guitest
