// Helpers of the manager's tests.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include "FirmwareFormat.h"
#include "TestMain.h"

#include <cstdlib>

namespace {

// Downloads and downgrade files go under the user's data folder: the programs of these tests
// keep them out of the real home folder; and the binding loads the fake I/O library that they
// link, so both share its state.
const quentatest::MainSetUp ownFoldersAndFakeLibrary([] {
    // The environment is changed only after the user folders have been redirected; if that fails,
    // the lambda returns false and leaves both variables as they were.
    if (!quentatest::useOwnUserFolders()) {
        return false;
    }
    // The last argument of 1 replaces any value inherited from the shell, so the developer's own
    // language or library path cannot change the results.
    setenv("LANGUAGE", "en", 1);
    setenv("QUENTA_COMMONLIB_PATH", QUENTA_FAKE_IOS_PATH, 1);
    return true;
});

} // namespace

namespace quenta::test {

// Returns the size on disk of the finished file, or -1 when the writer fails; the error text is
// dropped. The payload is cast to unsigned, so it must not be negative.
qint64 writeFirmware(const QString &path, const QStringList &models, int version, int revision,
                     qint64 payload) {
    fwformat::FirmwareSpec firmware;
    for (const auto &model : models)
        firmware.models.push_back(model.toStdString());
    firmware.version = version;
    firmware.revision = revision;
    firmware.payloadSize = uint64_t(payload);
    std::string error;
    if (!fwformat::writeFirmwareFile(path.toStdString(), firmware, &error))
        return -1;
    return QFile(path).size();
}

// Replaces earlier content. A file that cannot be opened is skipped without a report, so the
// caller sees only its absence.
static void writeText(const QString &path, const QString &text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}

// Also escapes double quotes, which lets the result stand inside an attribute such as release_note
// as well as between tags.
static QString escaped(const QString &text) {
    return text.toHtmlEscaped();
}

void writeCatalog(const QString &path, const std::vector<CatalogItem> &items,
                  const QString &releaseNoteURL) {
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<update_info version=\"1.0\" release_note=\"%1\">\n")
                      .arg(escaped(releaseNoteURL));
    for (const auto &item : items) {
        // Both values go into one arg call, which substitutes them in a single pass. With chained
        // calls, a "%2" inside the models text would be taken for the version's placeholder.
        xml += QStringLiteral("  <update_data_item><model>%1</model><version>%2</version>")
                   .arg(escaped(item.models), escaped(item.version));
        if (!item.url.isEmpty())
            xml += QStringLiteral("<url>%1</url>").arg(escaped(item.url));
        // A negative size leaves the element out, while 0 is still written as a real size.
        if (item.size >= 0)
            xml += QStringLiteral("<size>%1</size>").arg(item.size);
        if (!item.filename.isEmpty())
            xml += QStringLiteral("<filename>%1</filename>").arg(escaped(item.filename));
        xml += QStringLiteral("</update_data_item>\n");
    }
    xml += QStringLiteral("</update_info>\n");
    writeText(path, xml);
}

void writeReleaseNotes(const QString &path, const std::vector<std::pair<QString, QString>> &notes) {
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<update_info version=\"1.0\">\n");
    for (const auto &[models, text] : notes)
        xml += QStringLiteral("  <update_data_item><model>%1</model>"
                              "<release_note_en>%2</release_note_en></update_data_item>\n")
                   .arg(escaped(models), escaped(text));
    xml += QStringLiteral("</update_info>\n");
    writeText(path, xml);
}

// Packs each decimal digit into its own four bits, from the top: version 12 and revision 34 give
// 0x12340000. Both numbers should stay within 0 to 99 to keep one digit per group. Versions from
// 80 up set the top bit, so the signed result is negative.
int32_t versionWord(int version, int revision) {
    const uint32_t word = (uint32_t(version / 10) << 28) | (uint32_t(version % 10) << 24) |
                          (uint32_t(revision / 10) << 20) | (uint32_t(revision % 10) << 16);
    return int32_t(word);
}

// Keeps the event loop of the calling thread running while it polls, so queued signals and process
// output can make the condition true. The condition is tested once more after the deadline, which
// catches a change made during the last round.
bool waitFor(const std::function<bool()> &done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// Port 0 lets the system pick a free port, which the script is expected to print as its first line
// on standard output. If the start or that line times out, port_ keeps its initial value.
HttpServer::HttpServer(const QString &folder, const QStringList &rules)
    : process_(std::make_unique<QProcess>()) {
    QStringList arguments{QStringLiteral(QUENTA_HTTP_SERVER), folder,
                          QStringLiteral("--port"),           QStringLiteral("0"),
                          QStringLiteral("--bind"),           QStringLiteral("127.0.0.1")};
    arguments << rules;
    process_->start(QStringLiteral("python3"), arguments);
    if (!process_->waitForStarted(5000))
        return;
    QDeadlineTimer deadline(10000);
    // Waiting for a whole line avoids parsing half a port number, and the short slices let the
    // deadline be checked again.
    while (!process_->canReadLine() && !deadline.hasExpired())
        process_->waitForReadyRead(100);
    if (process_->canReadLine())
        port_ = QString::fromUtf8(process_->readLine()).trimmed().toInt();
}

HttpServer::~HttpServer() {
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        // A polite stop gets three seconds before the process is killed.
        if (!process_->waitForFinished(3000)) {
            process_->kill();
            process_->waitForFinished(3000);
        }
    }
}

QString HttpServer::base() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

// Reading drains the process's buffer, so the text is gathered in log_ and every call returns the
// full history of GET lines. Output reaches that buffer while events are processed, for example
// inside waitFor.
QStringList HttpServer::requests() {
    log_ += QString::fromUtf8(process_->readAllStandardError());
    QStringList lines;
    for (const QString &line : log_.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("GET ")))
            lines << line;
    }
    return lines;
}

// The callback holds this object's address, so the registration must end before the object does;
// the destructor sees to that.
NotificationRecorder::NotificationRecorder() {
    id_ = NotificationCenter::defaultCenter().addObserver(QString(),
                                                          [this](const Notification &note) {
                                                              std::lock_guard guard(lock_);
                                                              seen_.push_back(note);
                                                          });
}

NotificationRecorder::~NotificationRecorder() {
    NotificationCenter::defaultCenter().removeObserver(id_);
}

// Returns a copy made under the lock, so the other readers can loop over it while new
// notifications keep arriving.
std::vector<Notification> NotificationRecorder::all() const {
    std::lock_guard guard(lock_);
    return seen_;
}

QStringList NotificationRecorder::names() const {
    QStringList result;
    for (const auto &note : all())
        result << note.name;
    return result;
}

std::vector<QVariantMap> NotificationRecorder::userInfos(const QString &name) const {
    std::vector<QVariantMap> result;
    for (const auto &note : all()) {
        if (note.name == name)
            result.push_back(note.userInfo);
    }
    return result;
}

// Counts one map per matching notification, including those whose map is empty.
int NotificationRecorder::count(const QString &name) const {
    return int(userInfos(name).size());
}

bool ScriptedPrompter::askUpdateConfirmation(const UpdateConfirmation &confirmation) {
    confirmations.push_back(confirmation);
    events << "confirm";
    return confirm;
}

bool ScriptedPrompter::askUseExistingFile(const Question &question, const QString &) {
    existingFileQuestions.push_back(question);
    events << "useExisting";
    return useExisting;
}

// The hook runs before the alert is recorded, so inside it alerts and events do not yet contain
// this one.
void ScriptedPrompter::showAlert(const Alert &alert) {
    if (onAlert)
        onAlert(alert);
    alerts.push_back(alert);
    events << QStringLiteral("alert:%1").arg(alert.message);
}

// Here the value is stored first, so the hook already finds it last in transferValues. Progress is
// not added to events.
void ScriptedPrompter::transferProgress(int percent) {
    transferValues.push_back(percent);
    if (onTransferProgress)
        onTransferProgress();
}

} // namespace quenta::test
