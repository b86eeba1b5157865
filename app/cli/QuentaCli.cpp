// The commands of quenta on the update manager and the shared search and update flows.
#include "cli/QuentaCli.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <csignal>

#include "binding/ACSIOSWrapInterface.h"
#include "cli/CliTexts.h"
#include "cli/DisplayWidth.h"
#include "cli/FirmwareFileReport.h"
#include "cli/SearchReport.h"
#include "cli/ShownText.h"
#include "firmware/DownloadFileManager.h"
#include "firmware/FirmAnalyzer.h"
#include "manager/FlowTexts.h"
#include "manager/QuentaManager.h"
#include "platform/AddressText.h"
#include "platform/OperationQueue.h"
#include "platform/StopSignals.h"

namespace quenta {

namespace {
// Runs one command from start to exit code. run handles what needs no printer library, then
// creates the manager with its flows; most commands go on through startSearch, which keeps a
// continuation that onSearchFinished calls once the search completes. Updates end in
// onUpdateFinished or onFleetFinished, and every path closes through finish, directly or by way of
// fail. A helper that returns null or false has already reported the failure or set the report
// going, so its caller just returns. Signals enter through onInterrupt, which stops whatever is
// running at that moment.
QString connectionText(int portType) {
    if (portType == 1)
        return QStringLiteral("USB");
    if (portType == 2)
        return FlowTexts::text(QStringLiteral("WID211"));
    return QString();
}

// The key names the text that stands in for an empty value. JSON output does without it, so that a
// program can tell an empty field from a real name.
QString orPlaceholder(const QString &text, const char *key) {
    return text.isEmpty() ? FlowTexts::text(QString::fromLatin1(key)) : text;
}

// The version check's fields of an update's last JSON line: what the printer reports, in words.
struct UpdateCheckReport {
    bool verified = false;
    QString version;
    QString reason;
};

// A verification that took place outranks the noVerify option. Without one, an installed but
// unchecked update is told apart from one that was not installed.
UpdateCheckReport updateCheckReport(const UpdateFlow::Result &result, bool noVerify) {
    if (result.verification)
        return {result.verification->verified(), result.verification->version,
                result.verification->reason};
    if (result.success && noVerify)
        return {false, QString(), cliText("quenta.verify.notChecked")};
    return {false, QString(), cliText("quenta.verify.notInstalled")};
}

// The update permission of the printer list: none of "up to date", "failed", "finished".
bool isEnabledUpdate(uint32_t statusType) {
    // Any one of the masked bits is enough to refuse, even when the status carries other bits as
    // well.
    return !StatusFlags::fromInt(statusType).testAnyFlags(kStatusNoUpdate);
}
} // namespace

// Nothing is started here; the work begins with start(), so the caller can connect to finished
// first.
QuentaCli::QuentaCli(const CliOptions &options, FILE *out, FILE *err, int input, QObject *parent)
    : QObject(parent), options_(options), out_(options.json, out, err),
      prompter_(out_, options.yes, input) {
    // Only the update commands report their steps on standard output; the others print one
    // result object there.
    out_.setJsonEvents(options.command == CliOptions::Command::Update ||
                       options.command == CliOptions::Command::Downgrade);
}

QuentaCli::~QuentaCli() {
    // The survey and the flows go before the manager they use.
    surveyQueue_.reset();
    // The fleet was given a reference to fleetConsole_, which is not reset here and so is still
    // there while the fleet is taken down.
    fleet_.reset();
    updateFlow_.reset();
    searchFlow_.reset();
    manager_.reset();
    if (stopSignals_) {
        // The prompter lives on after this body, so it gives up the descriptor before the owner of
        // that descriptor is destroyed.
        prompter_.setInterruptDescriptor(-1);
        stopSignals_.reset();
    }
}

void QuentaCli::start() {
    installInterruptHandler();
    // The command starts from the event loop, not inside this call, so finished cannot be emitted
    // before the caller gets control back.
    QTimer::singleShot(0, this, [this] { run(); });
}

// The first call decides the exit code; later ones are ignored, so a late callback cannot emit
// finished twice.
void QuentaCli::finish(int code) {
    if (finished_)
        return;
    finished_ = true;
    exitCode_ = code;
    // Like the window when it quits: the downloaded catalog and release notes go.
    if (manager_) {
        QStringList downloaded;
        for (const QString &path : {manager_->xmlPath(), manager_->historyPath()}) {
            // A path is empty when there is nothing of that kind to delete.
            if (!path.isEmpty())
                downloaded << path;
        }
        DownloadFileManager::deleteXML(downloaded);
    }
    // Comes last, after the exit code is stored and the downloads are removed, because a receiver
    // may end the program.
    Q_EMIT finished(code);
}

// The message goes to standard error in both modes. With --json the same text is also part of an
// object on standard output, so a program reading that stream gets a result for a failure too.
void QuentaCli::fail(int code, const QString &message, const QJsonObject &extra) {
    out_.error(message);
    if (options_.json) {
        QJsonObject object{{QStringLiteral("success"), false},
                           {QStringLiteral("error"), message},
                           {QStringLiteral("message"), message},
                           {QStringLiteral("exitCode"), code}};
        // Fields in extra replace standard ones of the same name, since insert overwrites. The two
        // command-specific fields below are set afterwards and win over extra.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            object.insert(it.key(), it.value());
        // A failed search keeps the shape of a successful one, with an empty list of printers.
        if (options_.command == CliOptions::Command::Search)
            object.insert(QStringLiteral("printers"), QJsonArray());
        // The update commands' last line always has the fields of an update's outcome.
        if (options_.command == CliOptions::Command::Update ||
            options_.command == CliOptions::Command::Downgrade)
            object.insert(QStringLiteral("statusType"), 0);
        out_.jsonLine(object);
    }
    finish(code);
}

void QuentaCli::installInterruptHandler() {
    // A closed terminal or a dropped session (SIGHUP) is one more way of asking to stop; none
    // of them may break off a transfer. Output to a terminal or pipe that has gone fails with
    // EIO or EPIPE and is dropped, so SIGPIPE must not end the program either.
    signal(SIGPIPE, SIG_IGN);
    stopSignals_ =
        std::make_unique<StopSignals>(std::initializer_list<int>{SIGINT, SIGTERM, SIGHUP});
    // If the handlers could not be installed, the prompter is not given a descriptor and the
    // signals are not connected.
    if (!stopSignals_->isInstalled())
        return;
    prompter_.setInterruptDescriptor(stopSignals_->descriptor());
    connect(stopSignals_.get(), &StopSignals::received, this, [this](int) { onInterrupt(); });
}

// The order of the questions matters: a transfer is looked at first, since it must not be broken
// off, and work that can be cancelled comes after it. Most branches only ask the work to stop; the
// command then ends through that work's own finished signal, which sets the exit code.
void QuentaCli::onInterrupt() {
    interrupted_ = true;
    // A single transfer goes on after a notice, and the interrupt stops nothing else.
    if (updateFlow_ && updateFlow_->isTransferring()) {
        out_.message(cliText("quenta.interrupt.duringTransfer"));
        return;
    }
    // A fleet is told to stop even while it transfers. The notice comes before the stop, while
    // isTransferring still describes what is going on.
    if (fleet_ && fleet_->isRunning()) {
        if (fleet_->isTransferring())
            out_.message(cliText("quenta.interrupt.duringFleetTransfer"));
        fleet_->stop();
        return;
    }
    if (updateFlow_ && updateFlow_->isVerifying()) {
        updateFlow_->stopVerification();
        return;
    }
    if (updateFlow_ && updateFlow_->isDownloading()) {
        updateFlow_->cancelDownload();
        return;
    }
    if (searchFlow_ && searchFlow_->isDownloading()) {
        searchFlow_->cancelDownload();
        return;
    }
    if (searchFlow_ && searchFlow_->isSearchRunning()) {
        // A second interrupt during the same search must not cancel it again; the outcome of the
        // first is already on its way.
        if (!searchFlow_->isCancel())
            searchFlow_->cancelSearching();
        return;
    }
    // A running update ends through its own steps (a question refused, a download cancelled).
    if (updateRunning_ || (manager_ && manager_->isFirmUpdating()))
        return;
    // Nothing is left that would end the command by itself, for example while failNoPrinter's
    // survey runs. The survey's late answer then finds finished_ set and is dropped.
    fail(ExitCancelled, QStringLiteral("interrupted"));
}

// On failure the command has already been ended with a reason, so the caller must not touch
// manager_ or the flows.
bool QuentaCli::createManager() {
    int32_t started = 0;
    // The second argument receives the library's error code, which selects the text below when no
    // manager comes back.
    manager_ = QuentaManager::create(nullptr, &started);
    if (!manager_) {
        const QString path = QString::fromUtf8(ACS_IOSFrameworkPath());
        QString why;
        // Two codes have their own explanation; any other is shown as a number, so that it can
        // still be looked up.
        if (started == kACS_ErrNoFramework)
            why = cliText("quenta.library.cannotLoad").arg(path);
        else if (started == kACS_ErrMissingFunction)
            why = cliText("quenta.library.missingFunction").arg(path);
        else
            why = cliText("quenta.library.notStarted").arg(path).arg(started);
        fail(ExitFailed, why);
        return false;
    }
    // The flows are given a reference to the manager, so they are created after it and destroyed
    // before it.
    searchFlow_ = std::make_unique<SearchFlow>(*manager_, prompter_);
    connect(searchFlow_.get(), &SearchFlow::finished, this, &QuentaCli::onSearchFinished);
    updateFlow_ = std::make_unique<UpdateFlow>(*manager_, prompter_);
    updateFlow_->setVerifyAfterUpdate(!options_.noVerify);
    // The console must exist before the fleet, whose constructor takes a reference to it.
    fleetConsole_ = std::make_unique<FleetConsole>(out_, prompter_);
    fleet_ = std::make_unique<FleetUpdate>(*manager_, prompter_, *fleetConsole_);
    fleet_->setJobs(options_.jobs);
    fleet_->setVerifyAfterUpdate(!options_.noVerify);
    connect(fleet_.get(), &FleetUpdate::finished, this, &QuentaCli::onFleetFinished);
    connect(updateFlow_.get(), &UpdateFlow::finished, this, &QuentaCli::onUpdateFinished);
    return true;
}

// The order of the steps lets help, version and analyze work without the printer library. The
// catalog base is set before any manager or search exists, so a bad address ends the command at
// once.
void QuentaCli::run() {
    if (options_.help) {
        // The usage text is written raw because it is for a person even with --json.
        out_.raw(CliOptions::usage());
        finish(ExitDone);
        return;
    }
    if (options_.version) {
        const QString text =
            cliText("quenta.version")
                .arg(QStringLiteral(QUENTA_VERSION_STRING), QStringLiteral(QUENTA_BUILD_VERSION));
        if (options_.json)
            out_.jsonLine({{QStringLiteral("version"), QStringLiteral(QUENTA_VERSION_STRING)},
                           {QStringLiteral("build"), QStringLiteral(QUENTA_BUILD_VERSION)}});
        else
            out_.result(text);
        finish(ExitDone);
        return;
    }
    // A refused base is quoted without its user information, so that a password in the address
    // does not end up on the screen or in a log.
    if (!options_.catalogBase.isEmpty() &&
        !DownloadFileManager::setCatalogBase(options_.catalogBase)) {
        fail(ExitUsage,
             cliText("quenta.catalog.badBase").arg(addressWithoutUserInfo(options_.catalogBase)));
        return;
    }
    if (options_.command == CliOptions::Command::Analyze) {
        runAnalyzeCommand();
        return;
    }
    if (!createManager())
        return;
    switch (options_.command) {
    case CliOptions::Command::Search:
        startSearch([this] { printPrinters(); });
        break;
    case CliOptions::Command::Update:
        // --all or more than one printer takes the fleet path; a single printer keeps the simpler
        // flow with its own messages and its own JSON fields.
        if (options_.all || options_.printers.size() > 1) {
            startSearch([this] { startFleet(); });
            break;
        }
        startSearch([this] {
            // A null printer means that choosePrinter has already dealt with the failure.
            if (const PrinterInfoPtr printer = choosePrinter(options_.printer))
                startUpdate(printer);
        });
        break;
    case CliOptions::Command::Downgrade:
        runDowngradeCommand();
        break;
    case CliOptions::Command::Candidates:
        runCandidatesCommand();
        break;
    case CliOptions::Command::History:
        runHistoryCommand();
        break;
    case CliOptions::Command::Trust:
        runTrustCommand();
        break;
    default:
        fail(ExitUsage, cliText("quenta.option.noCommand"));
    }
}

// Keeps the continuation, chooses where the firmware comes from and starts the search. The
// function returns while the search goes on; what comes next belongs in the continuation, not
// after the call.
void QuentaCli::startSearch(std::function<void()> then) {
    afterSearch_ = std::move(then);
    // Type 2 is set by the downgrade command, which has already put its own firmware list into the
    // manager. Choosing web (1) or file (0) here would take the search away from that list.
    if (manager_->firmLocationType() != 2) {
        if (options_.web) {
            manager_->setFirmLocationType(1);
            // Without a catalog address a web search has nothing to download, so the command ends
            // as a usage error before it starts.
            if (searchFlow_->catalogURL().isEmpty()) {
                fail(ExitUsage, cliText("quenta.catalog.noAddress"));
                return;
            }
        } else {
            manager_->setFirmLocationType(0);
            // The path is made absolute, so that it no longer depends on the current directory
            // when it is used later.
            manager_->setFirmPath(QFileInfo(options_.firmwareFile).absoluteFilePath());
        }
    }
    // One search per run: the window's first search, with the downloads of the web catalog.
    searchFlow_->startSearching(true);
}

// Only a completed search reaches the continuation. Each other outcome ends the command with its
// own text, and the two cancelled ones share an exit code.
void QuentaCli::onSearchFinished(SearchFlow::Outcome outcome) {
    switch (outcome) {
    case SearchFlow::Outcome::Completed:
        if (afterSearch_)
            afterSearch_();
        return;
    case SearchFlow::Outcome::Cancelled:
        fail(ExitCancelled, cliText("quenta.search.cancelled"));
        return;
    case SearchFlow::Outcome::DownloadCancelled:
        fail(ExitCancelled, cliText("quenta.catalog.downloadCancelled"));
        return;
    case SearchFlow::Outcome::DownloadFailed:
        fail(ExitFailed,
             cliText("quenta.catalog.downloadFailed").arg(searchFlow_->downloadError()));
        return;
    // The search says only that the file is unusable, so the file is analyzed once more to find
    // the reason. The message shows the path as the user typed it, while the analysis uses the one
    // given to the manager.
    case SearchFlow::Outcome::FirmError:
        fail(ExitFailed, cliText("quenta.firmware.unusable")
                             .arg(options_.firmwareFile,
                                  FirmwareFileReport::analyze(manager_->firmPath()).reason));
        return;
    // Code 2 has a text of its own; other codes appear as numbers in a general message.
    case SearchFlow::Outcome::XMLError:
        fail(ExitFailed,
             searchFlow_->xmlErrorCode() == 2
                 ? cliText("quenta.catalog.newerFormat")
                 : cliText("quenta.catalog.unreadable").arg(searchFlow_->xmlErrorCode()));
        return;
    case SearchFlow::Outcome::AlreadySearching:
        fail(ExitFailed, cliText("quenta.search.alreadyRunning"));
        return;
    }
}

// The ten cells stand in the order of the headings in printPrinters; a column added here needs its
// heading there at the same place.
QStringList QuentaCli::printerColumns(const PrinterInfo &printer) {
    // Shown as they will be printed, so that the columns are measured on the escaped texts.
    QStringList columns{QString::number(printer.printerIdx()),
                        orPlaceholder(printer.machineName(), "WID137"),
                        printer.statusTypeStr(),
                        printer.productName(),
                        FlowTexts::versionText(printer.printerVerNo(), printer.printerRevNo()),
                        FlowTexts::versionText(printer.firmVerNo(), printer.firmRevNo()),
                        connectionText(printer.portType()),
                        orPlaceholder(printer.locationName(), "WID136"),
                        orPlaceholder(printer.adminName(), "WID136"),
                        orPlaceholder(printer.deviceURI(), "WID136")};
    for (QString &column : columns)
        column = shownText(column);
    // The cells are already escaped, which is why printPrinters can pass them straight to
    // alignedLines.
    return columns;
}

// Gives the raw values where the table shows placeholders. Unsigned numbers are cast to qint64,
// because QJsonValue has no constructor for them and the conversion would be ambiguous.
// updateEnabled uses the same test that startUpdate applies before an update.
QJsonObject QuentaCli::printerJson(const PrinterInfo &printer) {
    return {{QStringLiteral("index"), qint64(printer.printerIdx())},
            {QStringLiteral("machineName"), printer.machineName()},
            {QStringLiteral("productName"), printer.productName()},
            {QStringLiteral("printerUniqId"), printer.printerUniqId()},
            {QStringLiteral("uri"), printer.deviceURI()},
            {QStringLiteral("statusType"), qint64(printer.statusType())},
            {QStringLiteral("statusText"), printer.statusTypeStr()},
            {QStringLiteral("iconId"), qint64(printer.iconId())},
            {QStringLiteral("currentVersion"),
             FlowTexts::versionText(printer.printerVerNo(), printer.printerRevNo())},
            {QStringLiteral("updateVersion"),
             FlowTexts::versionText(printer.firmVerNo(), printer.firmRevNo())},
            {QStringLiteral("portType"), printer.portType()},
            {QStringLiteral("connection"), connectionText(printer.portType())},
            {QStringLiteral("location"), printer.locationName()},
            {QStringLiteral("admin"), printer.adminName()},
            {QStringLiteral("hasHistory"), printer.hasHistory()},
            {QStringLiteral("isFromWeb"), printer.isFromWeb()},
            {QStringLiteral("updateEnabled"), isEnabledUpdate(printer.statusType())}};
}

void QuentaCli::printPrinters() {
    const auto printers = listedPrinters();
    // An empty list is handed to failNoPrinter, which first asks which printers answer at all and
    // ends the command later.
    if (printers.isEmpty()) {
        failNoPrinter();
        return;
    }
    if (options_.json) {
        QJsonArray list;
        for (const auto &printer : printers)
            list.append(printerJson(*printer));
        out_.jsonLine({{QStringLiteral("printers"), list}});
    } else {
        QList<QStringList> rows;
        // The headings are measured together with the cells, so a heading longer than its values
        // widens the column.
        rows << QStringList{cliText("quenta.column.index"),
                            FlowTexts::text(QStringLiteral("WID118")),
                            FlowTexts::text(QStringLiteral("WID119")),
                            FlowTexts::text(QStringLiteral("WID120")),
                            FlowTexts::text(QStringLiteral("WID121")),
                            FlowTexts::text(QStringLiteral("WID122")),
                            FlowTexts::text(QStringLiteral("WID123")),
                            FlowTexts::text(QStringLiteral("WID124")),
                            FlowTexts::text(QStringLiteral("WID125")),
                            cliText("quenta.column.address")};
        for (const auto &printer : printers)
            rows << printerColumns(*printer);
        // Aligned by terminal columns: a Japanese character takes two.
        for (const QString &line : alignedLines(rows))
            out_.result(line);
    }
    finish(ExitDone);
}

// Gives back one printer, or several candidates, or neither. A single match is taken out of the
// candidates, so a caller that finds a printer need not look at the list.
QuentaCli::PrinterChoice QuentaCli::findPrinter(const QString &wanted) const {
    const auto printers = listedPrinters();
    PrinterChoice choice;
    bool isNumber = false;
    const uint number = wanted.toUInt(&isNumber);
    // A number is tried as an index first, so "3" means the printer with index 3 even if another
    // one is named "3". When no index fits, the text goes on to the name comparison, so a machine
    // named "2024" can still be found.
    if (isNumber) {
        for (const auto &printer : printers) {
            if (printer->printerIdx() == number) {
                choice.printer = printer;
                return choice;
            }
        }
    }
    // The address, the unique id and the machine name as they stand; then, only when that finds
    // nothing, the same without regard to case. A name that several printers answer to is
    // refused: a unique id may be no more than the machine name, so it proves nothing.
    for (const Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (const auto &printer : printers) {
            // The three fields are joined in one condition, so a printer whose id equals its
            // machine name is added once and does not look ambiguous.
            if (printer->deviceURI().compare(wanted, sensitivity) == 0 ||
                printer->printerUniqId().compare(wanted, sensitivity) == 0 ||
                printer->machineName().compare(wanted, sensitivity) == 0)
                choice.candidates << printer;
        }
        if (choice.candidates.size() == 1) {
            choice.printer = choice.candidates.takeFirst();
            return choice;
        }
        // Several exact matches end the search here, since ignoring case could only add more. With
        // machines "Lab" and "LAB", asking for "Lab" finds one in the first pass, while "lab"
        // finds none there and both in the second, so it is refused.
        if (!choice.candidates.isEmpty())
            return choice;
    }
    return choice;
}

// Null means that the failure has been dealt with: an ambiguous or unknown name has ended the
// command, and an empty list has started the survey that will end it.
PrinterInfoPtr QuentaCli::choosePrinter(const QString &wanted) {
    const PrinterChoice choice = findPrinter(wanted);
    if (choice.printer) {
        // Every line of an update says which printer it is about.
        if (out_.jsonEvents())
            out_.setJsonContext(
                {{QStringLiteral("index"), qint64(choice.printer->printerIdx())},
                 {QStringLiteral("printerUniqId"), choice.printer->printerUniqId()}});
        return choice.printer;
    }
    if (!choice.candidates.isEmpty()) {
        // The index comes first on each candidate's line, because it is what the user can type
        // instead of the shared name.
        QStringList lines{
            cliText("quenta.printer.ambiguous").arg(wanted).arg(choice.candidates.size())};
        QJsonArray candidates;
        for (const auto &printer : choice.candidates) {
            lines << QStringLiteral("  %1  %2  %3")
                         .arg(printer->printerIdx())
                         .arg(orPlaceholder(printer->machineName(), "WID137"),
                              orPlaceholder(printer->deviceURI(), "WID136"));
            candidates.append(
                QJsonObject{{QStringLiteral("index"), qint64(printer->printerIdx())},
                            {QStringLiteral("machineName"), printer->machineName()},
                            {QStringLiteral("printerUniqId"), printer->printerUniqId()},
                            {QStringLiteral("uri"), printer->deviceURI()}});
        }
        // The candidates travel as extra fields, so a program can choose one without taking the
        // message apart.
        fail(ExitUsage, lines.join(QLatin1Char('\n')),
             {{QStringLiteral("candidates"), candidates}});
        return nullptr;
    }
    const auto printers = listedPrinters();
    // With no printers listed, the wanted name is not the problem, so the general report is given
    // instead of "not found".
    if (printers.isEmpty()) {
        failNoPrinter();
        return nullptr;
    }
    fail(ExitNoPrinter, cliText("quenta.printer.notFound").arg(wanted).arg(printers.size()));
    return nullptr;
}

// Returns at once and fails later, when the survey has answered, so callers must return without
// finishing the command themselves.
void QuentaCli::failNoPrinter() {
    surveyQueue_ = std::make_unique<OperationQueue>(QStringLiteral("survey"));
    QuentaManager *manager = manager_.get();
    // The survey runs on the queue and uses the manager meanwhile. That is why the destructor
    // resets the queue before anything else.
    surveyQueue_->addOperation([this, manager] {
        const QList<PrinterInfoPtr> answered = manager->surveyPrinters();
        // The answer is posted back to this object's thread, where the output and the command's
        // state are handled. Since this object is the context, Qt drops the call if the object is
        // gone by then.
        QMetaObject::invokeMethod(
            this,
            [this, answered] {
                // An interrupt may have ended the command meanwhile.
                if (finished_)
                    return;
                const SearchReport report =
                    SearchReport::make(manager_->AllFirmDataArray(), answered);
                fail(ExitNoPrinter, report.text(), report.json());
            },
            Qt::QueuedConnection);
    });
}

QList<PrinterInfoPtr> QuentaCli::listedPrinters() const {
    // A record matched with two firmware entries is in the manager's list twice; it is one
    // printer. The list is shown in the order of its index, so that INDEX reads top to bottom.
    QList<PrinterInfoPtr> printers;
    for (const auto &printer : manager_->PrinterInfoArray()) {
        // The pointers are compared, not the names, so two printers with equal names both stay in
        // the list.
        if (!printers.contains(printer))
            printers << printer;
    }
    // A stable sort keeps the manager's order among printers that have the same index.
    std::stable_sort(printers.begin(), printers.end(), [](const auto &a, const auto &b) {
        return a->printerIdx() < b->printerIdx();
    });
    return printers;
}

// Refuses a printer whose status rules out an update before any question is asked; otherwise the
// flow takes over and reports to onUpdateFinished. choosePrinter must have run before, since it
// sets the index and id that the JSON lines carry.
void QuentaCli::startUpdate(const PrinterInfoPtr &printer) {
    if (!isEnabledUpdate(printer->statusType())) {
        const QString message =
            cliText("quenta.update.notNeeded")
                .arg(orPlaceholder(printer->machineName(), "WID137"), printer->statusTypeStr());
        out_.message(message);
        // This ending has its own exit code and the printer's real status, so it does not go
        // through fail, which would write a statusType of 0.
        if (options_.json)
            out_.jsonLine({{QStringLiteral("success"), false},
                           {QStringLiteral("statusType"), qint64(printer->statusType())},
                           {QStringLiteral("message"), message},
                           {QStringLiteral("exitCode"), ExitNothingToDo}});
        finish(ExitNothingToDo);
        return;
    }
    // Without this, onUpdateFinished could pick up an outcome message left over from before this
    // update.
    prompter_.clearUpdateMessage();
    updateRunning_ = updateFlow_->startFirmUpdating(printer);
    if (!updateRunning_)
        fail(ExitFailed, updateFlow_->startRefusal());
}

// Derives the exit code and one closing message from the flow's result. A verification decides if
// there was one, then success, then the status. The code starts as ExitFailed, so a case that
// matches nothing cannot pass for success.
void QuentaCli::onUpdateFinished(const UpdateFlow::Result &result) {
    updateRunning_ = false;
    int code = ExitFailed;
    QString message;
    // The outcome that the prompter kept is used as the message; the branches below replace it
    // where the update was cancelled or did not start.
    if (const auto outcome = prompter_.updateMessage())
        message = TerminalPrompter::alertText(*outcome);
    // What the printer reports afterwards counts for more than the transfer: another version is a
    // failure, and a printer that does not come back gives ExitUnverified instead of a failure.
    if (result.verification) {
        switch (result.verification->outcome) {
        case UpdateVerifier::Outcome::Verified:
            code = ExitDone;
            break;
        case UpdateVerifier::Outcome::OtherVersion:
            code = ExitFailed;
            break;
        case UpdateVerifier::Outcome::NotBack:
            code = ExitUnverified;
            break;
        case UpdateVerifier::Outcome::Stopped:
            code = ExitCancelled;
            break;
        }
    } else if (result.success) {
        code = ExitDone;
    } else if (result.statusType == statusBits(StatusFlag::UpdatePossible)) {
        // The status is exactly "update possible", so the update has not changed it. Either the
        // user refused or cancelled the download, or the flow could not start; any further bit in
        // the status would lead to the branches below.
        if (result.declined || result.downloadCancelled) {
            code = ExitCancelled;
            message = result.declined ? cliText("quenta.update.cancelled")
                                      : cliText("quenta.update.downloadCancelled");
        } else {
            code = ExitFailed;
            // The flow's own detail is added when there is one.
            message = result.failureDetail.isEmpty()
                          ? cliText("quenta.update.notStarted")
                          : cliText("quenta.update.notStartedBecause").arg(result.failureDetail);
        }
    } else if (StatusFlags::fromInt(result.statusType)
                   .testAnyFlags(StatusFlag::UpdateFailed | StatusFlag::NotReachable)) {
        // Unreachable printer, missing firmware file, or a failed transfer.
        code = ExitFailed;
    } else {
        // The printer's own status: up to date, stopped, offline.
        code = ExitNothingToDo;
    }
    if (message.isEmpty())
        message = cliText("quenta.update.endedWithStatus").arg(result.statusType, 0, 16);
    // Said once, with its line breaks: on standard output when the update was done.
    if (code == ExitDone)
        out_.result(message);
    else
        out_.error(message);
    if (options_.json) {
        const UpdateCheckReport check = updateCheckReport(result, options_.noVerify);
        // Success is the flow's answer, while exitCode also takes the verification into account.
        // The two can differ, for example when an update is installed but the printer is not seen
        // again.
        out_.jsonLine({{QStringLiteral("success"), result.success},
                       {QStringLiteral("statusType"), qint64(result.statusType)},
                       {QStringLiteral("message"), message},
                       {QStringLiteral("exitCode"), code},
                       {QStringLiteral("verified"), check.verified},
                       {QStringLiteral("version"), check.version},
                       {QStringLiteral("reason"), check.reason}});
    }
    finish(code);
}

// Needs the manager but no search, so it prints and finishes within this call.
void QuentaCli::runCandidatesCommand() {
    const auto candidates = manager_->AllArrangedFirmDictArray();
    const QString folder = DownloadFileManager::DownloadDataDir();
    if (options_.json) {
        QJsonArray list;
        // The number shown is the entry's position, counted from 0. The downgrade command uses it
        // as an index into the list from the same manager call, so both must keep that list's
        // order.
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            const auto &entry = candidates[i];
            list.append(
                QJsonObject{{QStringLiteral("candidate"), qint64(i)},
                            {QStringLiteral("firmName"), entry.value(FM_FirmName).toString()},
                            {QStringLiteral("version"),
                             FlowTexts::versionText(entry.value(FM_FirmVersion).toInt(),
                                                    entry.value(FM_FirmRevision).toInt())},
                            {QStringLiteral("path"), entry.value(FM_FirmPath).toString()},
                            {QStringLiteral("size"), entry.value(FM_FirmSize).toLongLong()}});
        }
        out_.jsonLine({{QStringLiteral("folder"), folder}, {QStringLiteral("candidates"), list}});
    } else {
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            const auto &entry = candidates[i];
            // Version and revision are padded to two digits: version 3 with revision 7 is printed
            // as 03 and 07.
            out_.result(cliText("quenta.candidates.line")
                            .arg(i)
                            .arg(entry.value(FM_FirmName).toString())
                            .arg(entry.value(FM_FirmVersion).toInt(), 2, 10, QLatin1Char('0'))
                            .arg(entry.value(FM_FirmRevision).toInt(), 2, 10, QLatin1Char('0'))
                            .arg(entry.value(FM_FirmPath).toString()));
        }
    }
    // With --json the object with its empty list has already been written by now; the error goes
    // to standard error and the exit code says that there was nothing to do.
    if (candidates.isEmpty()) {
        out_.error(cliText("quenta.candidates.none").arg(folder));
        finish(ExitNothingToDo);
        return;
    }
    finish(ExitDone);
}

// Settles on one stored firmware before any search, puts it in place as the firmware to install
// and then takes the same path as an update of one printer.
void QuentaCli::runDowngradeCommand() {
    const auto candidates = manager_->AllArrangedFirmDictArray();
    if (candidates.isEmpty()) {
        fail(ExitNothingToDo,
             cliText("quenta.downgrade.none").arg(DownloadFileManager::DownloadDataDir()));
        return;
    }
    int chosen = 0;
    if (options_.candidate) {
        chosen = *options_.candidate;
        // Candidates count from 0, so with three of them the highest number accepted is 2 and 3 is
        // refused.
        if (chosen >= candidates.size()) {
            fail(ExitUsage,
                 cliText("quenta.downgrade.noSuchCandidate").arg(chosen).arg(candidates.size()));
            return;
        }
    } else if (candidates.size() > 1 && !options_.yes) {
        // Several candidates need a choice by the user. With --yes nobody is asked and the first
        // one, number 0, is taken.
        fail(ExitUsage, cliText("quenta.downgrade.chooseCandidate").arg(candidates.size()));
        return;
    }
    // This is a copy, so the downgrade mark goes onto the chosen entry and not into the list it
    // came from.
    QVariantMap choice = candidates.at(chosen);
    choice.insert(FM_Downgrade, true);
    // The choice is announced before the search, so the user sees which file will be used even
    // when only one was there.
    out_.message(cliText("quenta.downgrade.chosen")
                     .arg(choice.value(FM_FirmName).toString())
                     .arg(choice.value(FM_FirmVersion).toInt(), 2, 10, QLatin1Char('0'))
                     .arg(choice.value(FM_FirmRevision).toInt(), 2, 10, QLatin1Char('0'))
                     .arg(choice.value(FM_FirmPath).toString()));
    // Must come before startSearch: the search works on this list, and the location type set next
    // keeps startSearch from choosing another source.
    manager_->changeNewFirmDictArray(choice);
    // The downgrade search keeps the firmware list just set.
    manager_->setFirmLocationType(2);
    startSearch([this] {
        if (const PrinterInfoPtr printer = choosePrinter(options_.printer))
            startUpdate(printer);
    });
}

// Release notes come with the web catalog, so the web source is forced whatever the options say.
void QuentaCli::runHistoryCommand() {
    options_.web = true;
    startSearch([this] {
        const PrinterInfoPtr printer = choosePrinter(options_.printer);
        if (!printer)
            return;
        const QString current =
            FlowTexts::versionText(printer->printerVerNo(), printer->printerRevNo());
        const QString next = FlowTexts::versionText(printer->firmVerNo(), printer->firmRevNo());
        // The notes are looked up by product name, not by machine, so printers of the same model
        // share them.
        const QString note = manager_->UpdateHistory(printer->productName());
        if (options_.json) {
            out_.jsonLine({{QStringLiteral("machineName"), printer->machineName()},
                           {QStringLiteral("productName"), printer->productName()},
                           {QStringLiteral("currentVersion"), current},
                           {QStringLiteral("updateVersion"), next},
                           {QStringLiteral("hasHistory"), printer->hasHistory()},
                           {QStringLiteral("releaseNote"), note}});
        } else {
            out_.result(QStringLiteral("%1 (%2)").arg(
                orPlaceholder(printer->machineName(), "WID137"), printer->productName()));
            out_.result(
                QStringLiteral("%1: %2").arg(FlowTexts::text(QStringLiteral("WID121")), current));
            out_.result(
                QStringLiteral("%1: %2").arg(FlowTexts::text(QStringLiteral("WID307")), next));
            out_.result(QStringLiteral("%1:").arg(FlowTexts::text(QStringLiteral("WID306"))));
            out_.result(note);
        }
        // The versions have been printed by this point, even when there are no notes. The missing
        // notes then show in the error line and in the exit code.
        if (!printer->hasHistory() || note.isEmpty()) {
            out_.error(cliText("quenta.history.noReleaseNotes").arg(printer->productName()));
            finish(ExitNothingToDo);
            return;
        }
        finish(ExitDone);
    });
}

// Works on files alone and is called before the manager is created, so neither a printer nor the
// library is needed.
void QuentaCli::runAnalyzeCommand() {
    bool allUsable = true;
    QJsonArray files;
    for (const QString &path : options_.files) {
        const FirmwareFileReport report = FirmwareFileReport::analyze(path);
        // One unusable file decides the exit code but does not stop the loop, so the user learns
        // about all the files in one run.
        allUsable = allUsable && report.usable;
        // JSON entries are collected and written as one object at the end, while text goes out
        // file by file, the unusable ones on standard error.
        if (options_.json)
            files.append(report.toJson());
        else if (report.usable)
            out_.result(report.toText());
        else
            out_.error(report.toText());
    }
    if (options_.json)
        out_.jsonLine({{QStringLiteral("files"), files}});
    finish(allUsable ? ExitDone : ExitFailed);
}

// Collects the printers, by status with --all or by name otherwise, and starts the fleet on them.
// Nothing is updated unless every given name can be resolved.
void QuentaCli::startFleet() {
    QList<PrinterInfoPtr> chosen;
    if (options_.all) {
        // Every printer whose status allows an update; with a file, the search found only the
        // printers that the file fits.
        for (const PrinterInfoPtr &printer : listedPrinters()) {
            if (printer->statusFlags().testFlag(StatusFlag::UpdatePossible))
                chosen << printer;
        }
    } else {
        for (const QString &wanted : options_.printers) {
            // The first name that is unknown or ambiguous ends the whole command before any
            // printer is touched.
            const PrinterInfoPtr printer = choosePrinter(wanted);
            if (!printer)
                return;
            // A printer given twice, for example once by index and once by name, takes part once.
            if (!chosen.contains(printer))
                chosen << printer;
        }
    }
    // choosePrinter has left the index and id of the last printer in the JSON context. They would
    // otherwise show up on lines about the whole fleet, such as the final results.
    out_.setJsonContext({});
    if (chosen.isEmpty()) {
        const QString message = cliText("quenta.fleet.noneUpdatable");
        out_.error(message);
        // The object has the empty results list that a finished fleet's report would fill, so a
        // reader can treat both alike.
        if (options_.json)
            out_.jsonLine({{QStringLiteral("success"), false},
                           {QStringLiteral("exitCode"), ExitNothingToDo},
                           {QStringLiteral("message"), message},
                           {QStringLiteral("results"), QJsonArray()}});
        finish(ExitNothingToDo);
        return;
    }
    updateRunning_ = fleet_->start(chosen);
    if (!updateRunning_)
        fail(ExitFailed, updateFlow_->startRefusal());
}

// A refusal at the confirmation ends as a cancelled command without a table. Otherwise the exit
// code is worked out from all results first, because the report prints it too, and finish comes
// last since it lets the program end.
void QuentaCli::onFleetFinished(const QList<FleetUpdate::MemberResult> &results, bool declined) {
    updateRunning_ = false;
    if (declined) {
        fail(ExitCancelled, cliText("quenta.update.cancelled"));
        return;
    }
    const int code = FleetUpdate::exitCodeFor(results);
    fleetConsole_->report(results, code, options_.noVerify);
    finish(code);
}

} // namespace quenta
