// The shared search and update flows with a scripted prompter: the first web search's catalog and
// release-note downloads from a local HTTP server, its progress and failures; one update's
// confirmation, free-space check, reuse of a kept file, download, transfer and outcome.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "FakeIOS.h"
#include "TestSupport.h"
#include "firmware/DownloadFileManager.h"
#include "manager/FlowDownload.h"
#include "manager/FlowTexts.h"
#include "manager/QuentaManager.h"
#include "manager/QuentaManagerTestHooks.h"
#include "manager/SearchFlow.h"
#include "manager/UpdateFlow.h"
#include "printers/IOSWrapControllerTestHooks.h"

using namespace std::chrono_literals;

namespace quenta::test {
namespace {

// Tests add this printer at 1.00 while the catalog offers 01.10, so it has an update waiting. The
// other model stands at 2.00 in both places and counts as current.
constexpr const char *kModel = "QX-100";
constexpr const char *kCurrentModel = "QX-200";
// The leading slash suits a request path. Tests drop it with mid(1) before joining it to the site
// folder, because QTemporaryDir::filePath does not accept absolute paths.
const QString kCatalogPath = QStringLiteral("/rmds/ij/ijs/lfp/quenta/mxml_quenta.xml");

// Fixture that joins a local web site, fake printers and a real manager. A test adds printers,
// usually calls serveCatalog, then calls runSearch, which leaves the printer records in the
// manager. It then passes one of them to runUpdate. Both flows report to the same prompter, so its
// event lists cover the search and the update together.
class FlowTest : public ::testing::Test {
protected:
    // The fakes and hooks are reset first, so that the short timings set next are not wiped and
    // nothing is left over from an earlier test. The manager is created last, with all of them
    // already in place.
    void SetUp() override {
        FakeIOS_Reset();
        QuentaManagerTestHooks::reset();
        QuentaManagerTestHooks::setSearchPause(20ms);
        QuentaManagerTestHooks::setDownloadPollInterval(2ms);
        testhooks::setIOSWrapControllerSleep([](std::chrono::milliseconds) {});
        ASSERT_TRUE(site_.isValid());
        ASSERT_TRUE(QDir().mkpath(site_.filePath(QStringLiteral("rmds/ij/ijs/lfp/quenta"))));
        ASSERT_TRUE(QDir().mkpath(site_.filePath(QStringLiteral("fw"))));
        manager_ = QuentaManager::create();
        ASSERT_TRUE(manager_);
    }

    // The flows go first because they work on the manager and the prompter. Leaving them to the
    // destructor would be too late for the prompter: it is declared after them and would be
    // destroyed before them.
    void TearDown() override {
        updateFlow_.reset();
        searchFlow_.reset();
        manager_.reset();
        server_.reset();
        DownloadFileManager::setCatalogBase(QString());
        testhooks::setIOSWrapControllerSleep({});
        QuentaManagerTestHooks::reset();
        // The download folder is shared by all tests of the run. A qx.jdl left in it would make
        // the next update offer the kept file instead of downloading.
        QDir(DownloadFileManager::DownloadFilePath()).removeRecursively();
    }

    // Returns the fake's handle for the printer, which the tests later use to read its jobs. The
    // version is passed as two numbers, so 1 and 0 stand for the 1.00 shown to the user.
    int addPrinter(const char *model, int version, int revision, const char *machine) {
        const int p = FakeIOS_AddPrinter("Rendezvous", model);
        FakeIOS_SetString(p, "ostrel.ComponentModel", model);
        FakeIOS_SetString(p, "ostrel.DeviceName", machine);
        FakeIOS_SetSInt32(p, "ostrel.FirmVersion", versionWord(version, revision));
        FakeIOS_SetBoolean(p, "ostrel.PrinterOnline", 1);
        FakeIOS_SetSInt32(p, "ostrel.PrinterStateAndReason", 0x00030000);
        FakeIOS_SetSInt32(p, "ostrel.PrinterDetailCode", 0);
        return p;
    }

    // Serves a catalog for kModel (01.10, firmware "fw/qx.jdl" of catalogSize, or the file's size)
    // and kCurrentModel (02.00), with release notes; rules go to the server.
    void serveCatalog(qint64 catalogSize = -1, const QStringList &rules = {}, bool withUrl = true) {
        firmwareFile_ = site_.filePath(QStringLiteral("fw/qx.jdl"));
        // The firmware is written first because its real size goes into the catalog, unless the
        // caller passes another size of zero or more to provoke a mismatch.
        firmwareSize_ = writeFirmware(firmwareFile_, {kModel}, 1, 10, 70000);
        ASSERT_GT(firmwareSize_, 0);
        // The server has to run before the catalog is written, since the addresses inside the
        // catalog start with the server's base.
        server_ = std::make_unique<HttpServer>(site_.path(), rules);
        ASSERT_TRUE(server_->ok());
        const QString base = server_->base();
        // Without withUrl the first entry keeps its version, size and file name but has an empty
        // address. The file other.jdl is never written, as no test updates the second model.
        writeCatalog(site_.filePath(kCatalogPath.mid(1)),
                     {{kModel, "01.10", withUrl ? base + "/fw/qx.jdl" : QString(),
                       catalogSize >= 0 ? catalogSize : firmwareSize_, "qx.jdl"},
                      {kCurrentModel, "02.00", base + "/fw/other.jdl", 100, "other.jdl"}},
                     base + "/notes.xml");
        writeReleaseNotes(site_.filePath(QStringLiteral("notes.xml")),
                          {{kModel, "Faster drying."}, {kCurrentModel, "Nothing new."}});
        // Sends the manager's downloads to the local server. TearDown sets the base back to an
        // empty string.
        ASSERT_TRUE(DownloadFileManager::setCatalogBase(base));
    }

    // Location type 1 searches with the web catalog and 0 with the file set by setFirmPath. The
    // flow stays in the fixture afterwards, so a test can still question it, and a second call
    // replaces it.
    SearchFlow::Outcome runSearch(uint32_t locationType) {
        manager_->setFirmLocationType(locationType);
        searchFlow_ = std::make_unique<SearchFlow>(*manager_, prompter_);
        std::optional<SearchFlow::Outcome> outcome;
        // Connected before the start, so that an outcome reported early is not missed.
        QObject::connect(searchFlow_.get(), &SearchFlow::finished,
                         [&](SearchFlow::Outcome o) { outcome = o; });
        searchFlow_->startSearching(true);
        EXPECT_TRUE(waitFor([&] { return outcome.has_value(); }));
        // After a timeout this returns AlreadySearching, which no test expects, so the caller's
        // own check fails as well.
        return outcome.value_or(SearchFlow::Outcome::AlreadySearching);
    }

    // Finds the record by product name in the manager's current list, so it gives nullptr until a
    // search has found that printer.
    PrinterInfoPtr printerOf(const char *model) const {
        for (const auto &printer : manager_->PrinterInfoArray()) {
            if (printer->productName() == QLatin1String(model))
                return printer;
        }
        return nullptr;
    }

    // Runs one update to its end with whatever answers the prompter has been given. The wait is
    // longer than for a search because it covers the download and the transfer. After a timeout
    // the caller gets a default Result.
    UpdateFlow::Result runUpdate(const PrinterInfoPtr &printer) {
        updateFlow_ = std::make_unique<UpdateFlow>(*manager_, prompter_);
        std::optional<UpdateFlow::Result> result;
        QObject::connect(updateFlow_.get(), &UpdateFlow::finished,
                         [&](const UpdateFlow::Result &r) { result = r; });
        EXPECT_TRUE(updateFlow_->startFirmUpdating(printer));
        EXPECT_TRUE(waitFor([&] { return result.has_value(); }, 20000));
        return result.value_or(UpdateFlow::Result{});
    }

    QByteArray jobBytes(int printer, int job = 0) const {
        // The 16 spare bytes let a job that is longer than the firmware show up as longer. With a
        // buffer of the exact size, extra bytes at the end would be cut off and the comparison
        // would pass.
        QByteArray bytes(int(firmwareSize_) + 16, '\0');
        const int length = FakeIOS_JobBytes(printer, job, bytes.data(), int(bytes.size()));
        // Clamping turns a negative length into an empty array and keeps a length beyond the
        // buffer from growing the array with bytes that were never read.
        bytes.resize(std::clamp(length, 0, int(bytes.size())));
        return bytes;
    }

    // A file that cannot be opened reads as empty, so a missing kept file does not compare equal
    // to real firmware.
    QByteArray fileBytes(const QString &path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Serves as the web root and also holds the files that a test picks as a local choice. It is
    // deleted together with the fixture.
    QTemporaryDir site_;
    std::unique_ptr<HttpServer> server_;
    std::unique_ptr<QuentaManager> manager_;
    std::unique_ptr<SearchFlow> searchFlow_;
    std::unique_ptr<UpdateFlow> updateFlow_;
    ScriptedPrompter prompter_;
    QString firmwareFile_;
    // Sets the buffer size in jobBytes. serveCatalog fills it in; a test that sends a local file
    // and reads the job back has to set it itself.
    qint64 firmwareSize_ = 0;
};

TEST_F(FlowTest, FirstWebSearchDownloadsCatalogAndNotesThenSearches) {
    addPrinter(kModel, 1, 0, "older");
    addPrinter(kCurrentModel, 2, 0, "current");
    serveCatalog();
    NotificationRecorder recorder;

    ASSERT_EQ(runSearch(1), SearchFlow::Outcome::Completed);

    // The number is the kind of download: 0 for the catalog, 1 for the release notes and, in the
    // update tests, 2 for the firmware. Both files have to be fetched before the search starts.
    EXPECT_EQ(prompter_.events.mid(0, 4), (QStringList{"downloadStarted(0)", "downloadStarted(1)",
                                                       "searchStarted", "searchEnded"}));
    // Two address steps, then one step per printer from 50 to 100.
    EXPECT_EQ(prompter_.searchValues, (std::vector<double>{25, 50, 75, 100}));
    // Each of the two files announces its start, but a single end notification closes the pair.
    EXPECT_EQ(recorder.count(StartXMLDownloadNotification), 2);
    EXPECT_EQ(recorder.count(EndDownloadNotification), 1);
    const QString folder = DownloadFileManager::DownloadFilePath();
    EXPECT_TRUE(QFileInfo::exists(folder + "/mxml_quenta.xml"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/firm_releaseinfo.xml"));
    const auto older = printerOf(kModel);
    const auto current = printerOf(kCurrentModel);
    ASSERT_TRUE(older && current);
    // 0x1 marks the printer at 1.00 that the catalog's 01.10 can update, and 0x2 the one that
    // already has the catalog's 02.00.
    EXPECT_EQ(older->statusType(), 0x1u);
    EXPECT_EQ(current->statusType(), 0x2u);
    // The text comes from the downloaded notes, so this also shows that they were read and matched
    // to the model.
    EXPECT_EQ(manager_->UpdateHistory(QString::fromLatin1(kModel)),
              QStringLiteral("Faster drying."));
}

// One way for the downloads before a search to fail. The rules go to the server as its arguments,
// and downloads is the number of files whose download was started before the flow gave up.
struct SearchFailureCase {
    const char *name;
    QStringList rules;
    const char *catalogText; // replaces the catalog when set
    SearchFlow::Outcome outcome;
    const char *alertKey;
    int downloads;
};

class SearchFailureTest : public FlowTest,
                          public ::testing::WithParamInterface<SearchFailureCase> {};

TEST_P(SearchFailureTest, ShowsItsAlertAndDoesNotSearch) {
    const SearchFailureCase &c = GetParam();
    addPrinter(kModel, 1, 0, "older");
    serveCatalog(-1, c.rules);
    // This has to follow serveCatalog, which writes a good catalog to the same path and would
    // overwrite the replacement.
    if (c.catalogText) {
        QFile file(site_.filePath(kCatalogPath.mid(1)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.catalogText);
    }
    NotificationRecorder recorder;
    EXPECT_EQ(runSearch(1), c.outcome);
    ASSERT_EQ(prompter_.alerts.size(), 1u);
    // Only WID316 is looked up by its key. Any other key in the table means the general download
    // failure alert, whose message is taken from FlowTexts.
    const QString expected = QString::fromLatin1(c.alertKey) == QLatin1String("WID316")
                                 ? FlowTexts::text(QStringLiteral("WID316"))
                                 : FlowTexts::downloadFailureAlert().message;
    EXPECT_EQ(prompter_.alerts.front().message, expected);
    EXPECT_EQ(prompter_.alerts.front().style, FlowPrompter::AlertStyle::Critical);
    EXPECT_EQ(recorder.count(ChangeSelectViewStatusNotification), 1);
    // The flow has to stop before the search proper: no start is announced and the printing system
    // is not asked for its printers.
    EXPECT_EQ(recorder.count(StartSearchingNotification), 0);
    EXPECT_EQ(FakeIOS_CallCount("IOS_PrinterListCreate"), 0);
    EXPECT_EQ(recorder.count(StartXMLDownloadNotification), c.downloads);
}

// A missing catalog stops the flow after one download, since the notes are not tried without it. A
// catalog of version 1.1 arrives but is refused when read, so the outcome is XMLError and the
// notes address inside it is not used. With a good catalog and failing notes, both downloads have
// started, which gives 2.
INSTANTIATE_TEST_SUITE_P(
    Failures, SearchFailureTest,
    ::testing::Values(SearchFailureCase{"CatalogNotFound",
                                        {"--status", "/rmds/*=404"},
                                        nullptr,
                                        SearchFlow::Outcome::DownloadFailed,
                                        "WID305",
                                        1},
                      SearchFailureCase{
                          "CatalogTooNew",
                          {},
                          "<update_info version=\"1.1\" release_note=\"http://127.0.0.1:1/n\">"
                          "<update_data_item><model>QX-100</model><version>01.10</version>"
                          "</update_data_item></update_info>",
                          SearchFlow::Outcome::XMLError,
                          "WID316",
                          1},
                      SearchFailureCase{"NotesNotFound",
                                        {"--status", "/notes.xml=500"},
                                        nullptr,
                                        SearchFlow::Outcome::DownloadFailed,
                                        "WID305",
                                        2}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(FlowTest, CancelledSearchEndsWithoutFillingTheBar) {
    addPrinter(kModel, 1, 0, "older");
    const QString chosen = site_.filePath(QStringLiteral("chosen.jdl"));
    ASSERT_GT(writeFirmware(chosen, {kModel}, 1, 10), 0);
    // A local file needs no catalog, so the first thing to move the bar is the search itself.
    manager_->setFirmPath(chosen);
    // The user presses Cancel when the bar first moves.
    struct CancellingPrompter : ScriptedPrompter {
        SearchFlow *flow = nullptr;
        void searchProgress(double percent) override {
            ScriptedPrompter::searchProgress(percent);
            // The base class has already stored the value, so the size is 1 only on the first call
            // and the cancel is given once.
            if (flow && searchValues.size() == 1)
                flow->cancelSearching();
        }
    } prompter;
    manager_->setFirmLocationType(0);
    SearchFlow flow(*manager_, prompter);
    // The flow needs the prompter when it is built, so the pointer back can only be set
    // afterwards. Until then the null check keeps the override from using it.
    prompter.flow = &flow;
    std::optional<SearchFlow::Outcome> outcome;
    QObject::connect(&flow, &SearchFlow::finished, [&](SearchFlow::Outcome o) { outcome = o; });
    flow.startSearching(true);
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, SearchFlow::Outcome::Cancelled);
    EXPECT_TRUE(flow.isCancel());
    EXPECT_TRUE(prompter.events.contains("searchCancelling"));
    EXPECT_TRUE(prompter.events.contains("searchEnded(cancelled)"));
    // A cancelled search leaves no printers behind, not even those it may have reached before the
    // cancel.
    EXPECT_TRUE(manager_->PrinterInfoArray().isEmpty());
    // The first launch counts as over even though the search was cancelled.
    EXPECT_FALSE(QuentaManager::isFirstLaunch());
}

TEST_F(FlowTest, FlowDestroyedDuringItsSearchEndsIt) {
    addPrinter(kModel, 1, 0, "older");
    const QString chosen = site_.filePath(QStringLiteral("chosen.jdl"));
    ASSERT_GT(writeFirmware(chosen, {kModel}, 1, 10), 0);
    manager_->setFirmPath(chosen);
    manager_->setFirmLocationType(0);
    // The pause is longer than the 3 seconds allowed below, so the test passes only if destroying
    // the flow breaks off the pause instead of waiting for it to end.
    QuentaManagerTestHooks::setSearchPause(5s);
    auto flow = std::make_unique<SearchFlow>(*manager_, prompter_);
    flow->startSearching(true);
    // Destroyed while its worker sits in the pause, with progress calls still queued.
    ASSERT_TRUE(waitFor([&] { return manager_->isSearching(); }));
    QElapsedTimer timer;
    timer.start();
    flow.reset();
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_FALSE(manager_->isSearching());
    // Nothing queued for the destroyed flow runs later.
    const auto seen = prompter_.events.size();
    // The condition never holds, so this uses up its whole time and gives leftover calls a chance
    // to arrive before the events are counted again.
    waitFor([] { return false; }, 100);
    EXPECT_EQ(prompter_.events.size(), seen);
}

TEST_F(FlowTest, CancelOutsideTheSearchDoesNotCutTheNextOneShort) {
    addPrinter(kModel, 1, 0, "older");
    const QString chosen = site_.filePath(QStringLiteral("chosen.jdl"));
    ASSERT_GT(writeFirmware(chosen, {kModel}, 1, 10), 0);
    manager_->setFirmPath(chosen);
    manager_->setFirmLocationType(0);

    // Destroyed at once, before its worker may have reached the searching state: the search is
    // still cancelled instead of sitting through the whole pause.
    QuentaManagerTestHooks::setSearchPause(20s);
    // Unlike the test above, this does not wait for isSearching, so the cancel can reach the
    // manager before the worker does. If it were lost, the destructor would sit through 20 seconds
    // and miss the limit of 10.
    auto flow = std::make_unique<SearchFlow>(*manager_, prompter_);
    flow->startSearching(true);
    QElapsedTimer timer;
    timer.start();
    flow.reset();
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_FALSE(manager_->isSearching());

    // A cancel given after a search has ended is not kept for the next search.
    QuentaManagerTestHooks::setSearchPause(20ms);
    // The same manager searches again after the cancelled run. Finding the printer shows that the
    // earlier cancel did not stick to it.
    ASSERT_EQ(runSearch(0), SearchFlow::Outcome::Completed);
    EXPECT_EQ(manager_->PrinterInfoArray().size(), 1);
    EXPECT_FALSE(searchFlow_->isSearchRunning());
    // With no search running the call is ignored, so isCancel stays false and the next search
    // completes with its printer.
    searchFlow_->cancelSearching();
    EXPECT_FALSE(searchFlow_->isCancel());
    ASSERT_EQ(runSearch(0), SearchFlow::Outcome::Completed);
    EXPECT_EQ(manager_->PrinterInfoArray().size(), 1);
}

TEST_F(FlowTest, WebUpdateDownloadsAndSendsTheFileUnchanged) {
    const int printer = addPrinter(kModel, 1, 0, "older");
    serveCatalog();
    ASSERT_EQ(runSearch(1), SearchFlow::Outcome::Completed);
    const auto record = printerOf(kModel);
    ASSERT_TRUE(record);

    const UpdateFlow::Result result = runUpdate(record);

    EXPECT_TRUE(result.success);
    // 0x100 is the status of a finished update. The tests in which an update fails or is declined
    // end with 0x1, the status the printer had after the search.
    EXPECT_EQ(result.statusType, 0x100u);
    ASSERT_EQ(prompter_.confirmations.size(), 1u);
    const auto &asked = prompter_.confirmations.front();
    EXPECT_TRUE(asked.fromWeb);
    EXPECT_EQ(asked.releaseNote, QStringLiteral("Faster drying."));
    // The user sees versions without the leading zero: the catalog's "01.10" becomes "1.10".
    EXPECT_EQ(asked.currentVersion, QStringLiteral("1.00"));
    EXPECT_EQ(asked.newVersion, QStringLiteral("1.10"));
    // The download folder has no qx.jdl yet, so there is nothing to offer for reuse.
    EXPECT_TRUE(prompter_.existingFileQuestions.empty());
    EXPECT_EQ(jobBytes(printer), fileBytes(firmwareFile_));
    EXPECT_EQ(FakeIOS_JobEnd(printer, 0), 1);
    // The downloaded file stays in the folder after the update under the catalog's file name,
    // where a later update can find it.
    const QString kept = DownloadFileManager::DownloadFilePath(QStringLiteral("qx.jdl"));
    EXPECT_EQ(fileBytes(kept), fileBytes(firmwareFile_));
    // Progress from the first chunk to 100, the transfer state, then the outcome.
    ASSERT_FALSE(prompter_.transferValues.empty());
    EXPECT_EQ(prompter_.transferValues.front(), 0);
    EXPECT_EQ(prompter_.transferValues.back(), 100);
    EXPECT_TRUE(std::is_sorted(prompter_.transferValues.begin(), prompter_.transferValues.end()));
    // Only the first two updates and the last are fixed: status 0x20 when the transfer starts,
    // 0x40 next and 0x100 at the end. Others may come in between.
    ASSERT_GE(prompter_.statusUpdates.size(), 3u);
    EXPECT_EQ(prompter_.statusUpdates[0].value(StatusTypeDictKey).toUInt(), 32u);
    EXPECT_EQ(prompter_.statusUpdates[0].value(IconDictKey).toUInt(), 128u);
    EXPECT_EQ(prompter_.statusUpdates[1].value(StatusTypeDictKey).toUInt(), 64u);
    EXPECT_EQ(prompter_.statusUpdates.back().value(StatusTypeDictKey).toUInt(), 0x100u);
    ASSERT_FALSE(prompter_.alerts.empty());
    EXPECT_EQ(prompter_.alerts.back().message, FlowTexts::text(QStringLiteral("WID186")));
    const QStringList order = prompter_.events;
    EXPECT_LT(order.indexOf("confirm"), order.indexOf("downloadStarted(2)"));
    EXPECT_LT(order.indexOf("downloadStarted(2)"), order.indexOf("transferStarted"));
    EXPECT_LT(order.indexOf("transferStarted"), order.indexOf("transferEnded(ok)"));
}

TEST_F(FlowTest, DownloadedFileOfTheWrongSizeIsRefusedAndDeleted) {
    const int printer = addPrinter(kModel, 1, 0, "older");
    // The catalog claims 12345 bytes, which is not the size of the file that the server sends. The
    // download itself succeeds, and the size check afterwards has to reject it.
    serveCatalog(12345);
    ASSERT_EQ(runSearch(1), SearchFlow::Outcome::Completed);
    const UpdateFlow::Result result = runUpdate(printerOf(kModel));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.statusType, 0x1u);
    EXPECT_TRUE(result.downloadFailed);
    // The rejected file has to go, or the next update would find it under the expected name and
    // offer it as a kept file.
    EXPECT_FALSE(
        QFileInfo::exists(DownloadFileManager::DownloadFilePath(QStringLiteral("qx.jdl"))));
    EXPECT_EQ(FakeIOS_JobCount(printer), 0);
    ASSERT_FALSE(prompter_.alerts.empty());
    EXPECT_EQ(prompter_.alerts.front().message, FlowTexts::downloadFailureAlert().message);
}

TEST_F(FlowTest, FailedFirmwareDownloadEndsTheUpdateOnlyAfterTheAlert) {
    const int printer = addPrinter(kModel, 1, 0, "older");
    // Only the firmware path fails, so the catalog and the notes still load and the search
    // completes.
    serveCatalog(-1, {"--status", "/fw/*=404"});
    ASSERT_EQ(runSearch(1), SearchFlow::Outcome::Completed);
    // While the failure alert is up, the manager must still see a running download without error,
    // so that its worker does not end the update underneath the alert.
    std::vector<std::pair<bool, bool>> flagsAtAlert;
    const QString failureMessage = FlowTexts::downloadFailureAlert().message;
    prompter_.onAlert = [&](const FlowPrompter::Alert &alert) {
        if (alert.message == failureMessage)
            flagsAtAlert.emplace_back(manager_->isExistDownloadErr(), manager_->isDownloadFirm());
    };
    const UpdateFlow::Result result = runUpdate(printerOf(kModel));
    // The callback refers to local variables of this test, while the prompter lives on in the
    // fixture, so it is removed before they go out of scope.
    prompter_.onAlert = nullptr;
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.statusType, 0x1u);
    EXPECT_TRUE(result.downloadFailed);
    EXPECT_EQ(FakeIOS_JobCount(printer), 0);
    ASSERT_EQ(flagsAtAlert.size(), 1u);
    EXPECT_FALSE(flagsAtAlert.front().first);
    EXPECT_TRUE(flagsAtAlert.front().second);
    // Once the alert has been closed the two flags have swapped: the error is set and the download
    // no longer counts as running.
    EXPECT_TRUE(manager_->isExistDownloadErr());
    EXPECT_FALSE(manager_->isDownloadFirm());
    ASSERT_FALSE(prompter_.downloadEnds.empty());
    EXPECT_EQ(prompter_.downloadEnds.back(), std::make_pair(int(FlowPrompter::FirmwareDownload),
                                                            FlowPrompter::DownloadEnd::Failed));
}

TEST_F(FlowTest, KeptFileIsOfferedAndSentWithoutDownload) {
    const int printer = addPrinter(kModel, 1, 0, "older");
    serveCatalog();
    ASSERT_EQ(runSearch(1), SearchFlow::Outcome::Completed);
    // QFile::copy does not overwrite, so this also confirms that the search left no qx.jdl behind.
    // The folder exists because the catalog was stored there.
    ASSERT_TRUE(QFile::copy(firmwareFile_,
                            DownloadFileManager::DownloadFilePath(QStringLiteral("qx.jdl"))));
    // Not enough space for a download: the kept file needs none.
    QuentaManagerTestHooks::setFreeSpaceReader([] { return std::optional<uint64_t>(0); });
    const int requestsBefore = int(server_->requests().size());
    const UpdateFlow::Result result = runUpdate(printerOf(kModel));
    EXPECT_TRUE(result.success);
    EXPECT_EQ(prompter_.existingFileQuestions.size(), 1u);
    EXPECT_FALSE(prompter_.events.contains("downloadStarted(2)"));
    // An unchanged request count proves that the update did not contact the server at all, not
    // even to check the file.
    EXPECT_EQ(int(server_->requests().size()), requestsBefore);
    EXPECT_EQ(jobBytes(printer), fileBytes(firmwareFile_));
}

// One case on each side of the limit. The margin is signed, so that it can also stand for a
// shortage.
struct SpaceCase {
    const char *name;
    int64_t margin; // free space minus (file size + 10 MiB)
    bool downloads;
};

class FreeSpaceTest : public FlowTest, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(FreeSpaceTest, DownloadNeedsTheFileAndTenMebibytes) {
    const SpaceCase &c = GetParam();
    const int printer = addPrinter(kModel, 1, 0, "older");
    serveCatalog();
    ASSERT_EQ(runSearch(1), SearchFlow::Outcome::Completed);
    // A margin of -1 becomes the largest uint64_t, and adding it wraps around to one less than the
    // sum before it. For a file of 70000 bytes plus 10 MiB, 10555760 bytes free is enough and
    // 10555759 is not.
    const uint64_t free =
        uint64_t(firmwareSize_) + UpdateFlow::downloadBufSize + uint64_t(c.margin);
    QuentaManagerTestHooks::setFreeSpaceReader([free] { return std::optional<uint64_t>(free); });
    const UpdateFlow::Result result = runUpdate(printerOf(kModel));
    EXPECT_EQ(result.success, c.downloads);
    EXPECT_EQ(prompter_.events.contains("downloadStarted(2)"), c.downloads);
    EXPECT_EQ(FakeIOS_JobCount(printer), c.downloads ? 1 : 0);
    if (!c.downloads) {
        // A lack of space leaves the printer at 0x1, so the update can be tried again later.
        EXPECT_EQ(result.statusType, 0x1u);
        ASSERT_FALSE(prompter_.alerts.empty());
        EXPECT_EQ(prompter_.alerts.front().message, FlowTexts::text(QStringLiteral("WID317")));
    }
}

INSTANTIATE_TEST_SUITE_P(Boundary, FreeSpaceTest,
                         ::testing::Values(SpaceCase{"Exact", 0, true},
                                           SpaceCase{"OneByteShort", -1, false}),
                         [](const auto &param) { return std::string(param.param.name); });

TEST_F(FlowTest, DeclinedUpdateSendsNothing) {
    const int printer = addPrinter(kModel, 1, 0, "older");
    serveCatalog();
    ASSERT_EQ(runSearch(1), SearchFlow::Outcome::Completed);
    // The prompter answers no to the confirmation, which comes before the download, so nothing may
    // be fetched or sent.
    prompter_.confirm = false;
    const UpdateFlow::Result result = runUpdate(printerOf(kModel));
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.declined);
    EXPECT_EQ(result.statusType, 0x1u);
    EXPECT_FALSE(prompter_.events.contains("downloadStarted(2)"));
    EXPECT_EQ(FakeIOS_JobCount(printer), 0);
    // Status 0x1 has no outcome alert.
    EXPECT_TRUE(prompter_.alerts.empty());
}

TEST_F(FlowTest, EntryWithoutAddressDoesNotSendAFileLeftFromBefore) {
    const int printer = addPrinter(kModel, 1, 0, "older");
    // The entry still offers 01.10, so the search marks the printer for an update, but there is no
    // address to fetch it from.
    serveCatalog(-1, {}, false);
    ASSERT_EQ(runSearch(1), SearchFlow::Outcome::Completed);
    // A good file from an earlier update still lies where the manager's path points.
    const QString earlier = DownloadFileManager::DownloadFilePath(QStringLiteral("qx.jdl"));
    ASSERT_TRUE(QFile::copy(firmwareFile_, earlier));
    // Sets the trap: if the flow went on with the manager's path after the missing address, it
    // would send this older file.
    manager_->setFirmPath(earlier);
    const UpdateFlow::Result result = runUpdate(printerOf(kModel));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.statusType, 0x1u);
    EXPECT_TRUE(result.downloadFailed);
    EXPECT_EQ(FakeIOS_JobCount(printer), 0);
    // Only the update fails. The earlier file was not fetched by it and has to stay.
    EXPECT_TRUE(QFileInfo::exists(earlier));
    ASSERT_FALSE(prompter_.alerts.empty());
    EXPECT_EQ(prompter_.alerts.front().message, FlowTexts::downloadFailureAlert().message);
}

TEST_F(FlowTest, LocalFileUpdateAsksWithTheAlertAndNeverDownloads) {
    const int printer = addPrinter(kModel, 1, 0, "older");
    const QString chosen = site_.filePath(QStringLiteral("chosen.jdl"));
    // Set by hand because serveCatalog is not called here; jobBytes would otherwise have room for
    // just 16 bytes and the comparison would fail.
    firmwareSize_ = writeFirmware(chosen, {kModel}, 1, 10, 50000);
    manager_->setFirmPath(chosen);
    ASSERT_EQ(runSearch(0), SearchFlow::Outcome::Completed);
    const UpdateFlow::Result result = runUpdate(printerOf(kModel));
    EXPECT_TRUE(result.success);
    ASSERT_EQ(prompter_.confirmations.size(), 1u);
    const auto &asked = prompter_.confirmations.front();
    EXPECT_FALSE(asked.fromWeb);
    // A local file has no release notes to show, so the question is put as an alert with its own
    // texts.
    EXPECT_EQ(asked.question.message, FlowTexts::text(QStringLiteral("WID200")));
    EXPECT_EQ(asked.question.informativeText, FlowTexts::text(QStringLiteral("WID201")));
    EXPECT_EQ(asked.question.defaultButtonTitle, FlowTexts::text(QStringLiteral("WID143")));
    EXPECT_FALSE(prompter_.events.contains("downloadStarted(2)"));
    EXPECT_EQ(jobBytes(printer), fileBytes(chosen));
    // A second start while the manager still runs an update does nothing.
    manager_->setIsFirmUpdating(true);
    EXPECT_FALSE(updateFlow_->startFirmUpdating(printerOf(kModel)));
    manager_->setIsFirmUpdating(false);
}

TEST(FlowDownloadTest, ExpectedSizeIsTheLargerKnownOne) {
    // The first number is the size known beforehand and the second the one the server announces.
    // With 1000 known, 900 changes nothing and 1200 wins. An unknown announcement leaves the known
    // size as it is, even when that is 0.
    const struct {
        int64_t known;
        int64_t announced;
        int64_t expected;
    } cases[] = {
        {1000, 900, 1000},
        {1000, 1200, 1200},
        {1000, FlowDownload::UNKNOWNSIZE, 1000},
        {0, FlowDownload::UNKNOWNSIZE, 0},
        {0, 500, 500},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FlowDownload::expectedSize(c.known, c.announced), c.expected)
            << c.known << " " << c.announced;
}

TEST(FlowTextsTest, OutcomeAlertFollowsTheFirstMatchingRow) {
    const auto text = [](const char *key) { return FlowTexts::text(QString::fromLatin1(key)); };
    const struct {
        bool success;
        uint32_t status;
        // No value means that no alert is shown at all, while an empty string means an alert with
        // only an explanation, as for the translating states.
        std::optional<QString> message;
        QString explanation;
        FlowPrompter::AlertStyle style = FlowPrompter::AlertStyle::Informational;
    } cases[] = {
        {true, 0x80, text("WID186"), text("WID188") + "\n\n" + text("WID216")},
        {false, 0x410, text("WID196"), text("WID197"), FlowPrompter::AlertStyle::Critical},
        {false, 0x120, QString(), QStringLiteral("Translating")},
        {false, 0x40, QString(), QStringLiteral("Completed to translate")},
        {false, 0x80, text("WID190"), text("WID191"), FlowPrompter::AlertStyle::Critical},
        {false, 0x100, text("WID186"), text("WID116")},
        {false, 0x200, text("WID182"), text("WID183"), FlowPrompter::AlertStyle::Critical},
        {false, 0x6, text("WID133"), text("WID116")},
        {false, 0x4, text("WID192"), text("WID193")},
        {false, 0x10, text("WID196"), text("WID197"), FlowPrompter::AlertStyle::Critical},
        {false, 0x8, text("WID128"), text("WID194") + "\n" + text("WID195")},
        {false, 0x1, std::nullopt, QString()},
        {false, 0x0, std::nullopt, QString()},
    };
    for (const auto &c : cases) {
        const auto alert = FlowTexts::updateOutcomeAlert(
            {{StatusTypeDictKey, c.status}, {UpdateMessageDictKey, c.success}});
        // Has to stop the test on a mismatch, because the lines below dereference both the alert
        // and the expected message.
        ASSERT_EQ(alert.has_value(), c.message.has_value()) << std::hex << c.status;
        if (!alert)
            continue;
        EXPECT_EQ(alert->message, *c.message) << std::hex << c.status;
        EXPECT_EQ(alert->informativeText, c.explanation) << std::hex << c.status;
        EXPECT_EQ(alert->buttonTitle, text("WID143"));
        EXPECT_EQ(int(alert->style), int(c.style)) << std::hex << c.status;
    }
    // An empty map, with neither a status nor a success flag, counts as nothing to report.
    EXPECT_FALSE(FlowTexts::updateOutcomeAlert({}).has_value());
}

} // namespace
} // namespace quenta::test
