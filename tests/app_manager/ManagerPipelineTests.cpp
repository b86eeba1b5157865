// The update manager's search pipeline and update evaluation against the fake I/O library:
// notifications and their order, progress values, cancel points, reuse of the firmware list,
// every status id of an update, the transfer percentage and the downgrade candidates.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "FakeIOS.h"
#include "FirmwareFormat.h"
#include "TestSupport.h"
#include "firmware/DownloadFileManager.h"
#include "firmware/FirmAnalyzer.h"
#include "manager/QuentaManager.h"
#include "manager/QuentaManagerTestHooks.h"
#include "platform/NotificationCenter.h"
#include "printers/IOSWrapControllerTestHooks.h"

using namespace std::chrono_literals;

namespace quenta::test {
namespace {

constexpr const char *kModel = "QX-100";
constexpr const char *kOtherModel = "QX-200";

// Each test gets a reset fake library, a temporary folder of its own and a manager built on both.
// A test first adds printers and chooses a firmware source, then calls the manager on the test's
// own thread, and finally compares the notifications, the records and the fake library's call
// counts.
class ManagerTest : public ::testing::Test {
protected:
    // The resets come first because creating the manager already starts the fake library, and a
    // printer or failure left over from an earlier test would reach it. The hooks shorten the
    // waits so that a search pauses 20 ms and a download is polled every 2 ms. A failed ASSERT
    // here keeps the test body from running, so tests can use manager_ without checking it.
    void SetUp() override {
        FakeIOS_Reset();
        QuentaManagerTestHooks::reset();
        QuentaManagerTestHooks::setSearchPause(20ms);
        QuentaManagerTestHooks::setDownloadPollInterval(2ms);
        testhooks::setIOSWrapControllerSleep([](std::chrono::milliseconds) {});
        ASSERT_TRUE(dir_.isValid());
        manager_ = QuentaManager::create();
        ASSERT_TRUE(manager_) << "the manager could not start the fake I/O library";
    }

    // The manager goes first, while the shortened waits are still in force. The download folder is
    // not part of dir_, so it is removed by hand. Otherwise a firmware file kept by one update
    // would be found by the next test.
    void TearDown() override {
        manager_.reset();
        testhooks::setIOSWrapControllerSleep({});
        QuentaManagerTestHooks::reset();
        QDir(DownloadFileManager::DownloadFilePath()).removeRecursively();
    }

    QString path(const QString &name) const { return dir_.filePath(name); }

    // A printer of the model with firmware version.revision, online unless told otherwise.
    int addPrinter(const char *connection, const char *model, int version, int revision,
                   bool online = true, const char *machine = nullptr) {
        const int p = FakeIOS_AddPrinter(connection, model);
        FakeIOS_SetString(p, "ostrel.ComponentModel", model);
        FakeIOS_SetSInt32(p, "ostrel.FirmVersion", versionWord(version, revision));
        FakeIOS_SetBoolean(p, "ostrel.PrinterOnline", online ? 1 : 0);
        FakeIOS_SetSInt32(p, "ostrel.PrinterStateAndReason", 0x00030000);
        FakeIOS_SetSInt32(p, "ostrel.PrinterDetailCode", 0);
        // Without a name the attribute is left unset, which is enough for tests with one printer
        // that do not look at names.
        if (machine)
            FakeIOS_SetString(p, "ostrel.DeviceName", machine);
        return p;
    }

    // Firmware from a file chosen by the user.
    QString useLocalFirmware(const QStringList &models, int version, int revision,
                             qint64 payload = 4096) {
        const QString file = path(QStringLiteral("chosen.jdl"));
        // EXPECT is used because ASSERT needs a function that returns nothing, and this one
        // returns the path. The path lets a test delete the file later or compare it with the
        // bytes sent.
        EXPECT_GT(writeFirmware(file, models, version, revision, payload), 0);
        manager_->setFirmLocationType(0);
        manager_->setFirmPath(file);
        return file;
    }

    // Firmware from a catalog read the way the search flow has it read.
    void useCatalog(const std::vector<CatalogItem> &items,
                    const std::vector<std::pair<QString, QString>> &notes) {
        // Both files are on disk before the manager is given their paths, and the catalog is
        // analyzed here because searchPrinters() does not get the catalog path from the test in
        // any other way. A failed ASSERT leaves only this helper, and the calling test goes on.
        writeCatalog(path(QStringLiteral("catalog.xml")), items);
        writeReleaseNotes(path(QStringLiteral("notes.xml")), notes);
        manager_->setFirmLocationType(1);
        manager_->setXmlPath(path(QStringLiteral("catalog.xml")));
        ASSERT_TRUE(manager_->analyzePrinterXML());
        manager_->setHistoryPath(path(QStringLiteral("notes.xml")));
    }

    // An empty list gives a failed expectation and a null pointer, so a caller that reads the
    // record has to check it first.
    PrinterInfoPtr onlyPrinter() {
        const auto printers = manager_->PrinterInfoArray();
        EXPECT_EQ(printers.size(), 1);
        return printers.isEmpty() ? nullptr : printers.first();
    }

    QTemporaryDir dir_;
    std::unique_ptr<QuentaManager> manager_;
};

// Cancels the search at the n-th post of a notification, as the main thread would.
class CancelAt {
public:
    // The observer holds this object and the manager by reference. The object must therefore stay
    // where it is and end before the manager does, which a local variable in a test body ensures,
    // as TearDown runs later.
    CancelAt(QuentaManager &manager, const QString &name, int occurrence) {
        id_ = NotificationCenter::defaultCenter().addObserver(
            name, [this, &manager, occurrence](const Notification &) {
                // Testing for equality sets the flag once, at the chosen post, and later posts
                // only count on.
                if (++seen_ == occurrence)
                    manager.setCancelSearching(true);
            });
    }
    ~CancelAt() { NotificationCenter::defaultCenter().removeObserver(id_); }

private:
    NotificationCenter::ObserverId id_ = 0;
    int seen_ = 0;
};

// The printers have 1.0 and the file has 1.10, so all four end with status 0x1. Three are on the
// network and one is local, which makes the order of the two passes visible in the list.
TEST_F(ManagerTest, SearchPostsStepsAndProgressInOrder) {
    for (const char *name : {"net-a", "net-b", "net-c"})
        addPrinter("Rendezvous", kModel, 1, 0, true, name);
    addPrinter("USB", kModel, 1, 0, true, "usb-a");
    useLocalFirmware({kModel}, 1, 10);
    NotificationRecorder recorder;

    manager_->searchPrinters();

    // The manager observes the per-printer notification before this recorder was added, so its
    // progress post is seen first.
    const QStringList expected = {
        StartSearchingNotification, SearchPrintersNotification, SearchPrintersNotification,
        SearchPrintersNotification, SearchDidInfoNotification,  SearchPrintersNotification,
        SearchDidInfoNotification,  SearchPrintersNotification, SearchDidInfoNotification,
        SearchPrintersNotification, SearchDidInfoNotification,  SearchEndNotification};
    EXPECT_EQ(recorder.names().join(' ').toStdString(), expected.join(' ').toStdString());
    std::vector<double> values;
    for (const auto &info : recorder.userInfos(SearchPrintersNotification)) {
        // Two of the six posts come from the search phase, before any printer is read, and carry
        // no index. Only the four that follow a read printer are collected.
        if (info.contains(SearchProgressIndexKey))
            values.push_back(info.value(SearchProgressIndexKey).toDouble());
    }
    // Reading the printers covers the range up to 50, shared equally: 50 / 4 = 12.5 for each.
    // These values are exact in binary, so comparing doubles for equality works here.
    EXPECT_EQ(values, (std::vector<double>{12.5, 25.0, 37.5, 50.0}));
    // Two network searches and one local search.
    EXPECT_EQ(FakeIOS_CallCount("IOS_PrinterListCreate"), 3);
    const auto printers = manager_->PrinterInfoArray();
    ASSERT_EQ(printers.size(), 4);
    // Network printers first, then the local one numbered after them.
    EXPECT_EQ(printers[3]->portType(), 1);
    EXPECT_EQ(printers[3]->printerIdx(), 3u);
    for (const auto &printer : printers)
        EXPECT_EQ(printer->statusType(), 0x1u) << printer->machineName().toStdString();
    EXPECT_FALSE(manager_->isSearching());
    // Despite its name, the flag is true after a completed search and means that the next search
    // keeps the firmware list.
    EXPECT_TRUE(QuentaManager::isFirstLaunch());
}

struct CancelCase {
    const char *name;
    // A pointer to the shared constant, followed only when the test runs.
    const QString *notification;
    int occurrence;
    // A search that is not cancelled creates three lists, so 2 means that the local search was
    // left out.
    int listCreates;
    // Each printer read opens the printer once, so this number tells how many reads had begun when
    // the cancel took effect.
    int adminOpens;
    int printersLeft;
    // False makes the next search load the firmware list again, true keeps it.
    bool firstLaunchAfter;
    // QUENTA_SEARCH_CONCURRENCY; null: not set (every printer read at once).
    const char *concurrency = "1";
};

class SearchCancelTest : public ManagerTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(SearchCancelTest, EndsAtTheNextCheckWithTheEndNotification) {
    const CancelCase &c = GetParam();
    // The variable belongs to the whole process and has to be set before the search begins. The
    // checks below are EXPECTs, so the unsetenv at the end is reached even when one fails and the
    // value does not leak into other tests.
    if (c.concurrency)
        setenv("QUENTA_SEARCH_CONCURRENCY", c.concurrency, 1);
    else
        unsetenv("QUENTA_SEARCH_CONCURRENCY");
    addPrinter("Rendezvous", kModel, 1, 0, true, "net-a");
    addPrinter("Rendezvous", kModel, 1, 0, true, "net-b");
    addPrinter("USB", kModel, 1, 0, true, "usb-a");
    useLocalFirmware({kModel}, 1, 10);
    NotificationRecorder recorder;
    CancelAt cancel(*manager_, *c.notification, c.occurrence);

    manager_->searchPrinters();

    EXPECT_EQ(recorder.count(SearchEndNotification), 1);
    EXPECT_EQ(recorder.names().last(), SearchEndNotification);
    EXPECT_EQ(FakeIOS_CallCount("IOS_PrinterListCreate"), c.listCreates);
    EXPECT_EQ(FakeIOS_CallCount("IOS_AdminOpen"), c.adminOpens);
    EXPECT_EQ(manager_->PrinterInfoArray().size(), c.printersLeft);
    EXPECT_EQ(QuentaManager::isFirstLaunch(), c.firstLaunchAfter);
    EXPECT_FALSE(manager_->isSearching());
    unsetenv("QUENTA_SEARCH_CONCURRENCY");
}

// Printers are read network first, so with two of them the third SearchDidInfoNotification belongs
// to the USB printer. A cancel there finds three opens, drops the local printer and leaves two. A
// cancel at the first one, with one read at a time, finds a single open and leaves an empty list.
// The lambda turns the row's name into the test's name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    CancelPoints, SearchCancelTest,
    ::testing::Values(
        // The second network search still runs after a cancel in the pause.
        CancelCase{"DuringPause", &SearchPrintersNotification, 1, 2, 0, 0, false},
        CancelCase{"AfterLocalSearch", &SearchPrintersNotification, 2, 3, 0, 0, false},
        CancelCase{"DuringNetworkPass", &SearchDidInfoNotification, 1, 3, 1, 0, false},
        // Read at once, both network printers are being read when the first one ends; the
        // cancel starts no further read and leaves the list empty all the same.
        CancelCase{"DuringNetworkPassReadAtOnce", &SearchDidInfoNotification, 1, 3, 2, 0, false,
                   nullptr},
        CancelCase{"DuringLocalPassReadAtOnce", &SearchDidInfoNotification, 3, 3, 3, 2, true,
                   nullptr},
        // The network printers stay; the local pass was reached, so the list is not reloaded.
        CancelCase{"DuringLocalPass", &SearchDidInfoNotification, 3, 3, 3, 2, true}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(ManagerTest, CancelledSearchReloadsTheListNextTime) {
    addPrinter("Rendezvous", kModel, 1, 0);
    const QString file = useLocalFirmware({kModel}, 1, 10);
    {
        // The inner block removes the observer before the second search, which has to run without
        // a cancel.
        CancelAt cancel(*manager_, SearchPrintersNotification, 1);
        manager_->searchPrinters();
    }
    ASSERT_FALSE(QuentaManager::isFirstLaunch());
    // Deleting the file reveals whether the list is loaded again: a reload fails with an error,
    // while a kept list goes unnoticed.
    QFile::remove(file);
    NotificationRecorder recorder;
    manager_->searchPrinters();
    // The file is read again and is gone now.
    EXPECT_EQ(recorder.count(ShowFirmErrorNotification), 1);
    EXPECT_EQ(recorder.count(SearchEndNotification), 0);
}

// The counterpart of the cancelled search, with the same deleted file. No error and a normal end
// show that the list in memory was used, and the single record shows that printers are not added a
// second time.
TEST_F(ManagerTest, CompletedSearchKeepsTheListForTheNextSearch) {
    addPrinter("Rendezvous", kModel, 1, 0);
    const QString file = useLocalFirmware({kModel}, 1, 10);
    manager_->searchPrinters();
    ASSERT_TRUE(QuentaManager::isFirstLaunch());
    QFile::remove(file);
    NotificationRecorder recorder;
    manager_->searchPrinters();
    EXPECT_EQ(recorder.count(ShowFirmErrorNotification), 0);
    EXPECT_EQ(recorder.count(SearchEndNotification), 1);
    EXPECT_EQ(manager_->PrinterInfoArray().size(), 1);
}

struct ListErrorCase {
    const char *name;
    // Used only by rows without a catalog, since useCatalog() sets the type itself.
    int locationType;
    bool catalog;         // a catalog is read first
    bool notesReadable;   // the release-note file is there
    const QString *error; // the notification expected
    // 0 means that the notification's code is not checked.
    int xmlCode;
};

class FirmwareListErrorTest : public ManagerTest,
                              public ::testing::WithParamInterface<ListErrorCase> {};

// A printer is present, so zero created lists means that the search stopped before looking and not
// that it had nothing to find. The error takes the place of the end notification, so whoever waits
// for the end has to handle both.
TEST_P(FirmwareListErrorTest, StopsBeforeSearchingWithoutTheEndNotification) {
    const ListErrorCase &c = GetParam();
    addPrinter("Rendezvous", kModel, 1, 0);
    if (c.catalog) {
        useCatalog({{kModel, "01.10", "http://127.0.0.1:1/fw.jdl", 100, "fw.jdl"}}, {});
        // useCatalog() has just set a readable notes file, and this path replaces it. The catalog
        // itself stays good, so the notes are the only thing that can fail.
        if (!c.notesReadable)
            manager_->setHistoryPath(path(QStringLiteral("missing.xml")));
    } else {
        manager_->setFirmLocationType(uint32_t(c.locationType));
        manager_->setFirmPath(path(QStringLiteral("missing.jdl")));
    }
    NotificationRecorder recorder;
    manager_->searchPrinters();
    EXPECT_EQ(recorder.names(), (QStringList{StartSearchingNotification, *c.error}));
    if (c.xmlCode) {
        EXPECT_EQ(recorder.userInfos(*c.error).front().value(XMLErrorKey).toInt(), c.xmlCode);
    }
    EXPECT_FALSE(manager_->isSearching());
    EXPECT_EQ(FakeIOS_CallCount("IOS_PrinterListCreate"), 0);
}

INSTANTIATE_TEST_SUITE_P(Sources, FirmwareListErrorTest,
                         ::testing::Values(ListErrorCase{"ChosenFileMissing", 0, false, false,
                                                         &ShowFirmErrorNotification, 0},
                                           ListErrorCase{"ReleaseNotesMissing", 1, true, false,
                                                         &ShowXMLErrorNotification, 1}),
                         [](const auto &param) { return std::string(param.param.name); });

TEST_F(ManagerTest, CatalogErrorsArePostedWithTheirCode) {
    // The first catalog has version 2.0 and gives code 2. The second has version 1.0 but no
    // release_note attribute, and the third is not XML at all; both give code 1.
    const struct {
        const char *xml;
        int code;
    } cases[] = {
        {"<update_info version=\"2.0\" release_note=\"http://h/n.xml\"><update_data_item>"
         "<model>A</model><version>01.00</version></update_data_item></update_info>",
         2},
        {"<update_info version=\"1.0\"><update_data_item><model>A</model>"
         "<version>01.00</version></update_data_item></update_info>",
         1},
        {"not xml", 1},
    };
    for (const auto &c : cases) {
        QFile file(path(QStringLiteral("bad.xml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.xml);
        // The file is closed before the manager reads it, so that buffered text is on disk. The
        // next round truncates and reuses it.
        file.close();
        manager_->setXmlPath(file.fileName());
        // A new recorder for each round keeps the count at one post per catalog.
        NotificationRecorder recorder;
        EXPECT_FALSE(manager_->analyzePrinterXML()) << c.xml;
        const auto posted = recorder.userInfos(ShowXMLErrorNotification);
        ASSERT_EQ(posted.size(), 1u) << c.xml;
        EXPECT_EQ(posted.front().value(XMLErrorKey).toInt(), c.code) << c.xml;
    }
}

// An empty list is not an error. Unlike an unreadable source, it ends with the normal end
// notification, yet no printer is looked for.
TEST_F(ManagerTest, EmptyFirmwareListEndsWithoutSearching) {
    addPrinter("Rendezvous", kModel, 1, 0);
    manager_->setFirmLocationType(2);
    NotificationRecorder recorder;
    manager_->searchPrinters();
    EXPECT_EQ(recorder.names(), (QStringList{StartSearchingNotification, SearchEndNotification}));
    EXPECT_EQ(FakeIOS_CallCount("IOS_PrinterListCreate"), 0);
}

TEST_F(ManagerTest, ViewsFollowTheStatusTexts) {
    addPrinter("Rendezvous", kModel, 1, 0, true, "older");
    addPrinter("Rendezvous", kOtherModel, 2, 0, true, "current");
    // The first model has 1.0 against 01.10 in the catalog and needs the update. The other has 2.0
    // against 02.00 and counts as updated. Only the first has notes, so its record must report a
    // history.
    useCatalog({{kModel, "01.10", "http://127.0.0.1:1/a.jdl", 100, "a.jdl"},
                {kOtherModel, "02.00", "http://127.0.0.1:1/b.jdl", 100, "b.jdl"}},
               {{kModel, "Notes for A"}});
    manager_->searchPrinters();
    const auto all = manager_->PrinterInfoArray();
    ASSERT_EQ(all.size(), 2);
    const auto need = manager_->NeedUpdatePrinterInfoArray();
    const auto updated = manager_->UpdatedPrinterInfoArray();
    ASSERT_EQ(need.size(), 1);
    ASSERT_EQ(updated.size(), 1);
    EXPECT_EQ(need.first()->productName(), QString::fromLatin1(kModel));
    EXPECT_EQ(updated.first()->productName(), QString::fromLatin1(kOtherModel));
    EXPECT_EQ(manager_->UpdateHistory(QString::fromLatin1(kModel)), QStringLiteral("Notes for A"));
    EXPECT_TRUE(need.first()->hasHistory());
    EXPECT_TRUE(need.first()->isFromWeb());

    // A changed record replaces the one with its position number.
    auto changed = std::make_shared<PrinterInfo>(*need.first());
    changed->setStatusType(0x100);
    manager_->changePrinterInfoArray(changed);
    const auto after = manager_->PrinterInfoArray();
    // Shared pointers compare by address, so this finds the very object passed in and not merely
    // an equal record. The unchanged size shows that it was not appended.
    EXPECT_EQ(std::count(after.begin(), after.end(), changed), 1);
    EXPECT_EQ(after.size(), 2);
}

TEST_F(ManagerTest, JobProgressIndexFollowsTheFileSize) {
    // No file size known yet: always 0.
    for (uint32_t remaining : {0u, 100u, 200u})
        EXPECT_EQ(manager_->JobProgressIndex(remaining), 0);

    addPrinter("Rendezvous", kModel, 1, 0);
    const QString file = path(QStringLiteral("chosen.jdl"));
    fwformat::FirmwareSpec firmware;
    firmware.models = {kModel};
    firmware.version = 1;
    firmware.revision = 10;
    // A total of 200 bytes makes one percent two bytes, so the expected values are easy to work
    // out.
    firmware.totalSize = 200;
    ASSERT_TRUE(fwformat::writeFirmwareFile(file.toStdString(), firmware));
    manager_->setFirmLocationType(0);
    manager_->setFirmPath(file);
    manager_->searchPrinters();
    uint32_t id = 0;
    // After this update the manager knows the file size, and the same call that gave 0 above now
    // gives a percentage.
    ASSERT_TRUE(manager_->translateWithFirm(onlyPrinter(), id));
    // The percentage is the part already sent, rounded down. With 134 bytes left, 66 of 200 are
    // sent, which is 33. With 1 left it is 99.5 and shows as 99, so 100 appears only when nothing
    // remains.
    const struct {
        uint32_t remaining;
        int32_t percent;
    } cases[] = {{200, 0}, {134, 33}, {100, 50}, {1, 99}, {0, 100}};
    for (const auto &c : cases)
        EXPECT_EQ(manager_->JobProgressIndex(c.remaining), c.percent) << c.remaining;
}

TEST_F(ManagerTest, ProgressStepWithoutAddressRecordsPostsZero) {
    // No search has counted any address record yet: the step must not divide by zero.
    NotificationRecorder recorder;
    // Posting by hand runs the manager's own observer without a search. Each post must be answered
    // by exactly one progress post.
    NotificationCenter::defaultCenter().post(SearchDidInfoNotification);
    NotificationCenter::defaultCenter().post(SearchDidInfoNotification);
    const auto infos = recorder.userInfos(SearchPrintersNotification);
    ASSERT_EQ(infos.size(), 2u);
    for (const auto &info : infos) {
        ASSERT_TRUE(info.contains(SearchProgressIndexKey));
        const double value = info.value(SearchProgressIndexKey).toDouble();
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_EQ(value, 0.0);
    }
}

// This test does without the fixture, whose SetUp would shorten the pauses. Both are first set to
// 1 ms so that reset() has something to undo, and must then read 10 s and 1 s.
TEST(ManagerPauseTest, ProductPausesFollowTheManagersConstants) {
    QuentaManagerTestHooks::setSearchPause(1ms);
    QuentaManagerTestHooks::setDownloadPollInterval(1ms);
    QuentaManagerTestHooks::reset();
    EXPECT_EQ(QuentaManager::TRYCOUNT, 2);
    EXPECT_EQ(QuentaManager::SLEEPSEC, 10);
    EXPECT_EQ(QuentaManagerClock::searchPause(), std::chrono::seconds(QuentaManager::SLEEPSEC));
    EXPECT_EQ(QuentaManagerClock::downloadPollInterval(), 1s);
}

TEST_F(ManagerTest, DowngradeCandidatesAreOnePerFileAndMarked) {
    const QString folder = DownloadFileManager::DownloadFilePath() + QStringLiteral("/Data");
    ASSERT_TRUE(QDir().mkpath(folder));
    // This file serves two models but must appear as one candidate, since entries are counted per
    // file. The text file below must be passed over, which leaves two.
    ASSERT_GT(writeFirmware(folder + "/both.jdl", {kModel, kOtherModel}, 1, 0), 0);
    ASSERT_GT(writeFirmware(folder + "/one.jdl", {kModel}, 0, 90), 0);
    QFile notFirmware(folder + "/readme.txt");
    ASSERT_TRUE(notFirmware.open(QIODevice::WriteOnly));
    notFirmware.write("not firmware");
    notFirmware.close();

    const auto candidates = manager_->AllArrangedFirmDictArray();
    ASSERT_EQ(candidates.size(), 2);
    QStringList paths;
    for (const auto &entry : candidates) {
        EXPECT_TRUE(entry.value(FM_Downgrade).toBool());
        paths << QFileInfo(entry.value(FM_FirmPath).toString()).fileName();
    }
    // Sorting keeps the test independent of the order in which the folder is listed.
    paths.sort();
    EXPECT_EQ(paths, (QStringList{"both.jdl", "one.jdl"}));
}

// Every status id of an update, with what reaches the printer.
struct UpdateCase {
    const char *name;
    enum Source { Local, Web } source;
    // The one thing a row does differently. UpToDate and Offline shape the printer before the
    // search, the removed file and the job failures are set between search and update, and the
    // others act while the update waits at its check.
    enum Step {
        None,
        Succeed,
        UpToDate,
        Offline,
        RemoveChosenFile,
        DeclineAtCheck,
        DownloadFails,
        DownloadWrongSize,
        DownloadOtherModel,
        ReuseGoodFile,
        ReuseBadFile,
        OpenFails,
        SendFails,
        CloseFails,
    } step;
    uint32_t statusId;
    bool success;
    int checks;       // "kCheckUpdatingNotification" posted
    int jobs;         // jobs opened on the printer
    // -1 also skips the check for a row that does open a job, as CloseFails does.
    int jobEnd;       // 1 closed, 2 aborted, -1 no job
    bool bytesArrive; // the job holds exactly the file
    // Compared only for web rows, except the one whose download fails and writes no file.
    bool fileKept;    // the web file is still in the download folder afterwards
};

class UpdateStatusTest : public ManagerTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdateStatusTest, AnswersItsStatusId) {
    const UpdateCase &c = GetParam();
    // The firmware is 1.10, so a printer at 0.50 needs it and one already at 1.10 does not.
    const int version = c.step == UpdateCase::UpToDate ? 1 : 0;
    const int revision = c.step == UpdateCase::UpToDate ? 10 : 50;
    const int printer = addPrinter("Rendezvous", kModel, version, revision,
                                   c.step != UpdateCase::Offline, "target");
    const QString webFile = DownloadFileManager::DownloadFilePath(QStringLiteral("fw.jdl"));
    QString sentFile;
    qint64 webSize = 0;
    if (c.source == UpdateCase::Local) {
        sentFile = useLocalFirmware({kModel}, 1, 10, 70000);
    } else {
        // The catalog's size is that of the good file.
        const QString good = path(QStringLiteral("good.jdl"));
        // The returned size goes into the catalog, so a later download can be measured against it.
        webSize = writeFirmware(good, {kModel}, 1, 10, 70000);
        useCatalog({{kModel, "01.10", "http://127.0.0.1:1/fw.jdl", webSize, "fw.jdl"}},
                   {{kModel, "notes"}});
        sentFile = good;
    }
    manager_->searchPrinters();
    const PrinterInfoPtr record = onlyPrinter();
    ASSERT_TRUE(record);
    // The search has already opened the printer, so only opens beyond this number belong to the
    // update.
    const int opensBefore = FakeIOS_CallCount("IOS_AdminOpen");

    // These changes come after the search because it has to succeed and deliver the record that
    // the update starts from.
    switch (c.step) {
    case UpdateCase::RemoveChosenFile:
        QFile::remove(sentFile);
        break;
    case UpdateCase::OpenFails:
        FakeIOS_SetFailure(printer, "JobOpen", -1, 0, 0, -1);
        break;
    case UpdateCase::SendFails:
        FakeIOS_SetFailure(printer, "JobSend", 10510, 0, 1, -1);
        break;
    case UpdateCase::CloseFails:
        FakeIOS_SetFailure(printer, "JobClose", -1, 0, 0, -1);
        break;
    default:
        break;
    }

    // The update flow's part at the cancel point, played here on the worker's side.
    std::thread downloader;
    // The observer runs inside translateWithFirm(), when the update asks whether to go on. It
    // refers to local variables and is therefore removed right after that call.
    const auto id = NotificationCenter::defaultCenter().addObserver(
        CheckUpdatingNotification, [&](const Notification &) {
            // Local rows get this path too, although no file is put there. LocalSucceeds shows
            // that the chosen file is still the one sent.
            manager_->setFirmPath(webFile);
            switch (c.step) {
            case UpdateCase::DeclineAtCheck:
                // Clearing the flag is how a refusal reaches the waiting update, which then ends
                // with 0x1 and opens no job.
                manager_->setFirmUpdating(false);
                break;
            case UpdateCase::DownloadFails:
                // The flag is set before the observer returns, so the update finds a download
                // running and waits for it.
                manager_->setIsDownloadFirm(true);
                downloader = std::thread([this] {
                    std::this_thread::sleep_for(30ms);
                    // The error is set before the download is marked as over. In the reverse order
                    // the update could see a finished download without an error and go on to use a
                    // file that does not exist.
                    manager_->setIsExistDownloadErr(true);
                    manager_->setIsDownloadFirm(false);
                });
                break;
            case UpdateCase::DownloadWrongSize:
                writeFirmware(webFile, {kModel}, 1, 10, 60000);
                break;
            case UpdateCase::DownloadOtherModel:
                // Payload and version match the good file and the model names are equally long, so
                // the model is what must give this file away.
                writeFirmware(webFile, {kOtherModel}, 1, 10, 70000);
                break;
            case UpdateCase::ReuseBadFile:
                writeFirmware(webFile, {kModel}, 1, 10, 1000);
                // Skipping the download does not skip the checks: the kept file is far smaller
                // than the catalog says and must be refused.
                manager_->setIsSkipDownload(true);
                break;
            case UpdateCase::ReuseGoodFile:
                // QFile::copy does not overwrite, so this relies on TearDown having emptied the
                // download folder after the test before.
                QFile::copy(sentFile, webFile);
                manager_->setIsSkipDownload(true);
                break;
            default:
                if (c.source == UpdateCase::Web)
                    QFile::copy(sentFile, webFile);
                break;
            }
        });
    NotificationRecorder recorder;
    // No row expects this value, so an id that the update fails to set shows up at once.
    uint32_t statusId = 0xFFFF;
    const bool success = manager_->translateWithFirm(record, statusId);
    NotificationCenter::defaultCenter().removeObserver(id);
    // Only the failing download starts a thread. It must be joined before any check can leave the
    // test, because destroying a joinable std::thread ends the whole program.
    if (downloader.joinable())
        downloader.join();

    EXPECT_EQ(statusId, c.statusId);
    EXPECT_EQ(success, c.success);
    EXPECT_FALSE(manager_->isFirmUpdating());
    EXPECT_EQ(recorder.count(CheckUpdatingNotification), c.checks);
    if (c.step == UpdateCase::UpToDate) {
        EXPECT_EQ(FakeIOS_CallCount("IOS_AdminOpen"), opensBefore)
            << "an up-to-date printer is not read again";
    }
    // These three files arrive but fail the check, which posts one error. A download that itself
    // reports failure is not among them, and the manager posts no such error for it.
    const bool badDownload = c.step == UpdateCase::DownloadWrongSize ||
                             c.step == UpdateCase::DownloadOtherModel ||
                             c.step == UpdateCase::ReuseBadFile;
    EXPECT_EQ(recorder.count(DownloadFailErrorNotification), badDownload ? 1 : 0);
    EXPECT_EQ(FakeIOS_JobCount(printer), c.jobs);
    if (c.jobEnd >= 0 && c.jobs > 0) {
        EXPECT_EQ(FakeIOS_JobEnd(printer, 0), c.jobEnd);
    }
    if (c.jobs > 0) {
        QFile sent(sentFile);
        ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
        const QByteArray expected = sent.readAll();
        // The extra byte exposes a job that holds too much: with five surplus bytes the result is
        // cut to one more than expected and still differs.
        QByteArray got(int(expected.size()) + 1, '\0');
        const int length = FakeIOS_JobBytes(printer, 0, got.data(), int(got.size()));
        // The reported length can be negative or larger than the buffer, so it is limited to the
        // range that was filled.
        got.resize(std::max(0, std::min(length, int(got.size()))));
        EXPECT_EQ(got == expected, c.bytesArrive) << "job holds " << length << " bytes";
    }
    if (c.source == UpdateCase::Web && c.step != UpdateCase::DownloadFails) {
        // A file that was sent stays for later use, while a refused one must be gone.
        EXPECT_EQ(QFileInfo::exists(webFile), c.fileKept);
    }
    if (c.success) {
        // Start comes before the transfer, whose last notification reports the end state 64.
        const QStringList names = recorder.names();
        EXPECT_LT(names.indexOf(StartUpdatingNotification), names.indexOf(JobSendNotification));
        const auto sends = recorder.userInfos(JobSendNotification);
        ASSERT_FALSE(sends.empty());
        EXPECT_EQ(sends.back().value(JobSendSizeKey).toUInt(), 0u);
        EXPECT_EQ(sends.back().value(JobStateKey).toInt(), 64);
    }
}

using U = UpdateCase;
// Rows with 0 checks stop before the update asks to go on. SendFails has its job aborted with
// incomplete data, while CloseFails has delivered every byte and still ends with 0x80, so complete
// data alone does not make a success.
INSTANTIATE_TEST_SUITE_P(
    StatusIds, UpdateStatusTest,
    ::testing::Values(
        U{"LocalSucceeds", U::Local, U::Succeed, 0x100, true, 1, 1, 1, true, false},
        U{"UpToDate", U::Local, U::UpToDate, 0x2, false, 0, 0, -1, false, false},
        U{"OfflinePrinter", U::Local, U::Offline, 0x9, false, 0, 0, -1, false, false},
        U{"ChosenFileGone", U::Local, U::RemoveChosenFile, 0x400, false, 0, 0, -1, false, false},
        U{"DeclinedAtCheck", U::Local, U::DeclineAtCheck, 0x1, false, 1, 0, -1, false, false},
        U{"OpenFails", U::Local, U::OpenFails, 0x80, false, 1, 0, -1, false, false},
        U{"SendFails", U::Local, U::SendFails, 0x80, false, 1, 1, 2, false, false},
        U{"CloseFails", U::Local, U::CloseFails, 0x80, false, 1, 1, -1, true, false},
        U{"WebSucceeds", U::Web, U::Succeed, 0x100, true, 1, 1, 1, true, true},
        U{"WebDownloadFails", U::Web, U::DownloadFails, 0x1, false, 1, 0, -1, false, false},
        U{"WebWrongSize", U::Web, U::DownloadWrongSize, 0x1, false, 1, 0, -1, false, false},
        U{"WebOtherModel", U::Web, U::DownloadOtherModel, 0x1, false, 1, 0, -1, false, false},
        U{"WebReusesGoodFile", U::Web, U::ReuseGoodFile, 0x100, true, 1, 1, 1, true, true},
        U{"WebRefusesBadKeptFile", U::Web, U::ReuseBadFile, 0x1, false, 1, 0, -1, false, false}),
    [](const auto &param) { return std::string(param.param.name); });

} // namespace
} // namespace quenta::test
