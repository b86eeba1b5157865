// Tests of the firmware job: opening with retries, sending in chunks with progress, closing.
#include "PrinterTestSupport.h"
#include "VOK_Errors.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace quenta;
using quenta::testing::addPrinter;
using quenta::testing::firmEntry;
using quenta::testing::PrinterFixture;

// Drives a firmware job through its three steps, startUpdate, transferUpdate and endUpdate,
// against the fake I/O library, and compares what the caller sees with what the fake printer
// recorded. JobTest adds a printer and finds its record by a search, and its observer turns each
// JobSendNotification into a Progress entry, so progress_ mirrors the transfer in order. The fake
// supplies the received bytes, the send sizes, the call counts and how a job ended, while the
// sleep and clock hooks let tests check pauses and time limits without waiting. Failures are
// scripted on the fake printer before the step that should meet them.
struct Progress {
    uint32_t remaining;
    int32_t state;
    bool operator==(const Progress &) const = default;
};

// GoogleTest uses this to print entries when a comparison of progress lists fails.
std::ostream &operator<<(std::ostream &out, const Progress &p) {
    return out << "{" << p.remaining << "," << p.state << "}";
}

class JobTest : public PrinterFixture {
protected:
    // The base fixture goes first, since the search and the controller used here come from it. The
    // firmware entry has the printer's model with version 2.0 against the printer's 1.0, and the
    // search must return exactly this one record.
    void SetUp() override {
        PrinterFixture::SetUp();
        ASSERT_TRUE(dir_.isValid());
        printer_ = addPrinter("Rendezvous", "iPF-A", 1, 0, "x");
        const QList<QVariantMap> firm{firmEntry("iPF-A", 2, 0)};
        const auto found = search(true, firm);
        ASSERT_EQ(found.size(), 1);
        record_ = found[0];
        NotificationCenter::defaultCenter().addObserver(
            JobSendNotification,
            [this](const Notification &n) {
                // toUInt and toInt would quietly convert other types, so the types stored in the
                // notification are checked separately.
                EXPECT_EQ(n.userInfo.value(JobSendSizeKey).typeId(), QMetaType::UInt);
                EXPECT_EQ(n.userInfo.value(JobStateKey).typeId(), QMetaType::Int);
                progress_.push_back({n.userInfo.value(JobSendSizeKey).toUInt(),
                                     n.userInfo.value(JobStateKey).toInt()});
            },
            this);
    }
    // Each call overwrites the same file. The QFile closes as the function returns, so the content
    // is flushed before the caller uses the path.
    QString writeFile(const QByteArray &bytes) {
        const QString path = dir_.filePath("firm.jdl");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static QByteArray pattern(int size) {
        QByteArray bytes(size, '\0');
        // Multiplying by 7 alone would repeat every 256 bytes; adding i / 256 shifts each block by
        // one. Byte 0 is 0, byte 256 is 1 and byte 32768 is 128, so a repeated or swapped
        // neighbouring chunk shows up in the comparison.
        for (int i = 0; i < size; ++i)
            bytes[i] = char((i * 7 + i / 256) & 0xFF);
        return bytes;
    }
    QByteArray jobBytes(int job = 0) {
        // The first call passes no buffer and just asks for the size. A negative answer yields an
        // empty array.
        const int size = FakeIOS_JobBytes(printer_, job, nullptr, 0);
        QByteArray bytes(size < 0 ? 0 : size, '\0');
        FakeIOS_JobBytes(printer_, job, bytes.data(), size);
        return bytes;
    }
    int countSleeps(int ms) {
        const auto all = sleeps();
        return int(std::count(all.begin(), all.end(), ms));
    }

    QTemporaryDir dir_;
    // The fake library's handle for the printer, used to script its behaviour and to read back its
    // jobs.
    int printer_ = -1;
    PrinterInfoPtr record_;
    std::vector<Progress> progress_;
};

// A file size with the sends it must lead to: the bytes offered in each send and its end-of-job
// flag. The two lists run in parallel and must have the same length.
struct TransferCase {
    int size;
    std::vector<uint32_t> offered;
    std::vector<int> endOfJob;
};

// Short names in test listings.
void PrintTo(const TransferCase &c, std::ostream *out) {
    *out << c.size;
}

class TransferSizeTest : public JobTest, public ::testing::WithParamInterface<TransferCase> {};

TEST_P(TransferSizeTest, SendsTheFileInChunksWithProgress) {
    const TransferCase &c = GetParam();
    const QByteArray data = pattern(c.size);
    ASSERT_EQ(controller_->startUpdate(record_, false), 0);
    EXPECT_TRUE(controller_->isStartUpdate());
    EXPECT_EQ(controller_->transferUpdate(writeFile(data)), 0);
    // The update still counts as started after the last byte; it takes endUpdate to clear that
    // state and drop the job.
    EXPECT_TRUE(controller_->isStartUpdate());
    EXPECT_EQ(controller_->endUpdate(false), 0);
    EXPECT_FALSE(controller_->isStartUpdate());
    EXPECT_FALSE(controller_->hasJob());

    EXPECT_EQ(jobBytes(), data);
    // The fake reports 1 for a job that was closed and 2 for one that was aborted.
    EXPECT_EQ(FakeIOS_JobEnd(printer_, 0), 1);
    ASSERT_EQ(FakeIOS_JobSendCount(printer_, 0), int(c.offered.size()));
    std::vector<Progress> expected;
    uint32_t remaining = uint32_t(c.size);
    // An entry holds the bytes left before its send, not after it. For 65541 bytes the list is
    // 65541, 32773 and 5 with state 0, then the closing entry of 0 with state 64.
    for (size_t i = 0; i < c.offered.size(); ++i) {
        uint32_t offered = 0;
        // Starts at a value that is neither flag, so an answer the fake did not fill in fails the
        // check.
        int eoj = -1;
        FakeIOS_JobSendInfo(printer_, 0, int(i), &offered, &eoj);
        EXPECT_EQ(offered, c.offered[i]) << i;
        EXPECT_EQ(eoj, c.endOfJob[i]) << i;
        expected.push_back({remaining, 0});
        remaining -= offered;
    }
    // The closing entry comes even for an empty file, where it is the whole list because nothing
    // is sent.
    expected.push_back({0, 64});
    EXPECT_EQ(progress_, expected);
    // One pause follows each send, the last one included. The one-second pause belongs to retries
    // of the open and must not appear here.
    EXPECT_EQ(countSleeps(20), int(c.offered.size()));
    EXPECT_EQ(countSleeps(1000), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TransferSizeTest,
                         ::testing::Values(TransferCase{0, {}, {}}, TransferCase{1, {1}, {1}},
                                           TransferCase{32768, {32768}, {1}},
                                           TransferCase{32769, {32768, 1}, {0, 1}},
                                           TransferCase{65541, {32768, 32768, 5}, {0, 0, 1}}),
                         [](const auto &param) {
                             return "Bytes" + std::to_string(param.param.size);
                         });

// The real pause, without the recorded sleep: between the return of one send and the start of
// the next, and between the last send and the close, lie at least 20 ms by the clock the fake
// library notes its calls with. Both ways of sending go through the same loop: the window's,
// whose progress is a notification, and the fleet's, whose progress is a call of its own.
struct PauseCase {
    const char *label;
    int size;
    int zeroAccepts; // sends that take nothing at first (each is sent again after its pause)
    uint32_t sendLimit;
    bool ownProgress; // the job's own progress call (the fleet's) instead of the notification
};

void PrintTo(const PauseCase &c, std::ostream *out) {
    *out << c.label;
}

class TransferPauseTest : public JobTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(TransferPauseTest, AtLeastThePauseLiesBetweenOneSendAndTheNext) {
    const PauseCase &c = GetParam();
    // An empty function takes the recording sleep away, so the job really pauses and the clock can
    // measure it.
    testhooks::setIOSWrapControllerSleep({});
    FakeIOS_SetZeroAccepts(printer_, c.zeroAccepts);
    FakeIOS_SetSendLimit(printer_, c.sendLimit);
    const QByteArray data = pattern(c.size);
    const QString path = writeFile(data);
    int calls = 0;
    if (c.ownProgress) {
        // The job's state lives in this local object, which has to be handed to all three calls.
        // The controller's own job is not involved.
        FirmwareJob job;
        job.progress = [&calls](uint32_t, int32_t) { ++calls; };
        ASSERT_EQ(IOSWrapController::startUpdate(record_, false, job), 0);
        EXPECT_EQ(IOSWrapController::transferUpdate(path, job), 0);
        EXPECT_EQ(IOSWrapController::endUpdate(false, job), 0);
    } else {
        ASSERT_EQ(controller_->startUpdate(record_, false), 0);
        EXPECT_EQ(controller_->transferUpdate(path), 0);
        EXPECT_EQ(controller_->endUpdate(false), 0);
        calls = int(progress_.size());
    }
    EXPECT_EQ(jobBytes(), data);
    const int sends = FakeIOS_JobSendCount(printer_, 0);
    // With fewer than two sends there would be no gap to measure.
    ASSERT_GE(sends, 2);
    // One call for each send and a closing one. With 50000 bytes, two refusals and a limit of
    // 20000, the sends take 0, 0, 20000, 20000 and 10000 bytes, which makes five sends and six
    // calls.
    EXPECT_EQ(calls, sends + 1);
    constexpr int64_t kPauseNs = 20'000'000;
    int64_t previousReturn = 0;
    for (int i = 0; i < sends; ++i) {
        int64_t entered = 0, returned = 0;
        ASSERT_EQ(FakeIOS_JobSendTimes(printer_, 0, i, &entered, &returned), 0);
        ASSERT_GE(returned, entered) << i;
        // The gap runs from the return of one send to the entry of the next, so time spent inside
        // a send cannot stand in for the pause. The first send has no predecessor.
        if (i > 0) {
            EXPECT_GE(entered - previousReturn, kPauseNs) << "before send " << i;
        }
        previousReturn = returned;
    }
    EXPECT_GE(FakeIOS_JobCloseTime(printer_, 0) - previousReturn, kPauseNs) << "before the close";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransferPauseTest,
    ::testing::Values(PauseCase{"window_pieces", 4 * 32768 + 100, 0, 0, false},
                      PauseCase{"fleet_pieces", 4 * 32768 + 100, 0, 0, true},
                      PauseCase{"refused_then_partly_taken", 50000, 2, 20000, false},
                      PauseCase{"fleet_refused_then_partly_taken", 50000, 2, 20000, true}),
    [](const auto &p) { return std::string(p.param.label); });

TEST_F(JobTest, PartlyAcceptedChunksAreContinuedFromWhereThePrinterStopped) {
    FakeIOS_SetSendLimit(printer_, 10000);
    FakeIOS_SetZeroAccepts(printer_, 2);
    const QByteArray data = pattern(40000);
    ASSERT_EQ(controller_->startUpdate(record_, false), 0);
    EXPECT_EQ(controller_->transferUpdate(writeFile(data)), 0);
    EXPECT_EQ(controller_->endUpdate(false), 0);
    EXPECT_EQ(jobBytes(), data);
    // Two refused sends, then 10000 bytes a time: 40000, 40000, 40000, 30000, 20000, 10000.
    const std::vector<uint32_t> remaining{40000, 40000, 40000, 30000, 20000, 10000, 0};
    ASSERT_EQ(progress_.size(), remaining.size());
    for (size_t i = 0; i < remaining.size(); ++i)
        EXPECT_EQ(progress_[i].remaining, remaining[i]) << i;
    // Send 3 is the fourth: two took nothing and the third took 10000 of the 32768 offered. The
    // 30000 bytes left fit into one chunk, so they are offered together and flagged as the end of
    // the job, although the printer again takes just a part.
    uint32_t offered = 0;
    int eoj = -1;
    FakeIOS_JobSendInfo(printer_, 0, 3, &offered, &eoj);
    EXPECT_EQ(offered, 30000u);
    EXPECT_EQ(eoj, 1);
}

TEST_F(JobTest, WarningAndErrorStatesOfASendCountAsAccepted) {
    for (const int32_t code : {10502, VOK_kErrPrinterError}) {
        // The reset clears the fake library, so the printer and its record are made again for each
        // code.
        FakeIOS_Reset();
        progress_.clear();
        printer_ = addPrinter("Rendezvous", "iPF-A", 1, 0, "x");
        record_ = search(true, {firmEntry("iPF-A", 2, 0)})[0];
        // The last two numbers are how many calls pass first and how many then fail, with -1 for
        // no end. Here the first send alone answers with the code.
        FakeIOS_SetFailure(printer_, "JobSend", code, 3, 0, 1);
        const QByteArray data = pattern(40000);
        ASSERT_EQ(controller_->startUpdate(record_, false), 0) << code;
        EXPECT_EQ(controller_->transferUpdate(writeFile(data)), 0) << code;
        EXPECT_EQ(controller_->endUpdate(false), 0) << code;
        ASSERT_EQ(progress_.size(), 3u) << code;
        EXPECT_EQ(progress_[0], (Progress{40000, 0})) << code;
        // 40000 - 32768 = 7232 shows that the first chunk counted as taken in spite of its code;
        // its own entry carries state 0, not the code.
        EXPECT_EQ(progress_[1], (Progress{7232, 0})) << code;
        EXPECT_EQ(jobBytes(), data) << code;
    }
}

TEST_F(JobTest, APrinterThatReportsMoreThanOfferedNeverMovesPastTheChunk) {
    FakeIOS_SetOverReport(printer_, 5000);
    const QByteArray data = pattern(70000);
    ASSERT_EQ(controller_->startUpdate(record_, false), 0);
    EXPECT_EQ(controller_->transferUpdate(writeFile(data)), 0);
    EXPECT_EQ(controller_->endUpdate(false), 0);
    // Were the reported 37768 bytes believed, the second entry would be 32232 and 5000 bytes would
    // be skipped. The count is held to the 32768 offered, which leaves 37232 and then 4464.
    EXPECT_EQ(progress_,
              (std::vector<Progress>{{70000, 0}, {70000 - 32768, 0}, {70000 - 65536, 0}, {0, 64}}));
    EXPECT_EQ(jobBytes(), data);
}

TEST_F(JobTest, ARefusedChunkEndsTheTransferWithItsError) {
    FakeIOS_SetFailure(printer_, "JobSend", VOK_kErrAgencyJobClose, 0, 1, -1);
    ASSERT_EQ(controller_->startUpdate(record_, false), 0);
    EXPECT_EQ(controller_->transferUpdate(writeFile(pattern(70000))), VOK_kErrAgencyJobClose);
    ASSERT_EQ(progress_.size(), 2u);
    // The entry of the failed send keeps the count from before it and carries the error as its
    // state. No closing entry follows, and ending the job is left to the caller.
    EXPECT_EQ(progress_[1], (Progress{70000 - 32768, VOK_kErrAgencyJobClose}));
    EXPECT_EQ(controller_->endUpdate(true), 0);
    EXPECT_EQ(FakeIOS_JobEnd(printer_, 0), 2);
    EXPECT_FALSE(controller_->hasJob());
}

TEST_F(JobTest, NothingAcceptedForSevenHoursGivesUp) {
    using namespace std::chrono;
    auto fakeNow = steady_clock::time_point{} + hours(100);
    // Each reading of the clock returns the current time and then moves it on by two hours, so the
    // number of readings decides when the limit is reached.
    testhooks::setIOSWrapControllerClock([&fakeNow] {
        const auto t = fakeNow;
        fakeNow += hours(2);
        return t;
    });
    FakeIOS_SetZeroAccepts(printer_, 100);
    ASSERT_EQ(controller_->startUpdate(record_, false), 0);
    // Start at t, then each check 2 hours later: 2, 4, 6 hours go on, 8 hours gives up.
    EXPECT_EQ(controller_->transferUpdate(writeFile(pattern(10))), VOK_kErrBindNotCallable);
    // The four sends match the four checks: the limit is looked at after a send, so the one that
    // finds it exceeded has already happened.
    EXPECT_EQ(FakeIOS_JobSendCount(printer_, 0), 4);
    EXPECT_EQ(progress_.size(), 4u);
    controller_->endUpdate(true);
}

TEST_F(JobTest, TheTimeLimitOnlyEndsATransferAfterASendThatTookNothing) {
    using namespace std::chrono;
    // One step of this clock already exceeds the limit, so a check after any send would end the
    // transfer. The three sends of 32768, 32768 and 4464 bytes each make progress, and the
    // transfer must finish.
    auto fakeNow = steady_clock::time_point{} + hours(100);
    testhooks::setIOSWrapControllerClock([&fakeNow] {
        const auto t = fakeNow;
        fakeNow += hours(8);
        return t;
    });
    const QByteArray data = pattern(70000);
    ASSERT_EQ(controller_->startUpdate(record_, false), 0);
    EXPECT_EQ(controller_->transferUpdate(writeFile(data)), 0);
    EXPECT_EQ(controller_->endUpdate(false), 0);
    EXPECT_EQ(jobBytes(), data);
    EXPECT_EQ(FakeIOS_JobSendCount(printer_, 0), 3);
}

TEST_F(JobTest, SendingNeedsAnOpenJobAndAReadableFile) {
    // The same call is refused before a job is open and again after it has ended. In between, an
    // empty name, a missing file and a folder are refused without any progress, and the open job
    // can still be closed normally.
    EXPECT_EQ(controller_->transferUpdate(writeFile("x")), VOK_kErrBindNotCallable);
    ASSERT_EQ(controller_->startUpdate(record_, false), 0);
    EXPECT_EQ(controller_->transferUpdate(QString()), VOK_kErrBindNotCallable);
    EXPECT_EQ(controller_->transferUpdate(dir_.filePath("missing.jdl")), VOK_kErrBindNotCallable);
    EXPECT_EQ(controller_->transferUpdate(dir_.path()), VOK_kErrBindNotCallable);
    EXPECT_TRUE(progress_.empty());
    EXPECT_EQ(controller_->endUpdate(false), 0);
    EXPECT_EQ(controller_->transferUpdate(writeFile("x")), VOK_kErrBindNotCallable);
}

// The file is sent only while it is the file that was opened and checked: written to before the
// transfer, or cut or rewritten while it runs, the transfer stops before the next chunk.
TEST_F(JobTest, AFileThatChangesSinceItWasOpenedIsNotSentOn) {
    const struct {
        const char *name;
        int changeAfterChunks; // 0: before the transfer starts
        bool truncate;         // cut to 100 bytes, else one byte appended
        int sendsExpected;
    } cases[] = {
        {"appended before", 0, false, 0},
        {"cut before", 0, true, 0},
        {"cut after one chunk", 1, true, 1},
        {"appended after two chunks", 2, false, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        progress_.clear();
        const QString path = writeFile(pattern(200000));
        OpenedFile file;
        // The file is opened before any change, so the transfer has the state at opening to
        // compare with. At 200000 bytes it takes seven chunks, which leaves data to send after the
        // latest change, the one after chunk two.
        ASSERT_TRUE(file.open(path, MaxFirmwareFileSize));
        const auto change = [&] {
            QFile f(path);
            if (c.truncate) {
                ASSERT_TRUE(f.resize(100));
            } else {
                ASSERT_TRUE(f.open(QIODevice::Append));
                f.write("!");
            }
        };
        if (c.changeAfterChunks == 0)
            change();
        int chunks = 0;
        NotificationCenter::defaultCenter().addObserver(
            JobSendNotification,
            [&](const Notification &) {
                // The notification follows its send, so the change falls between two chunks. For
                // the cases with 0 the counter never matches here, and the file is not changed a
                // second time.
                if (++chunks == c.changeAfterChunks)
                    change();
            },
            &chunks);
        ASSERT_EQ(controller_->startUpdate(record_, false), 0);
        EXPECT_EQ(controller_->transferUpdate(file), VOK_kErrBindNotCallable);
        // The counter's address identifies this observer, so removing it leaves the fixture's own
        // in place. It must go before the next round, because it refers to variables of this one.
        NotificationCenter::defaultCenter().removeObserversOf(&chunks);
        // Each round opens another job on the same printer, so the newest job is the one to look
        // at.
        const int job = FakeIOS_JobCount(printer_) - 1;
        EXPECT_EQ(FakeIOS_JobSendCount(printer_, job), c.sendsExpected);
        EXPECT_EQ(int(progress_.size()), c.sendsExpected);
        controller_->endUpdate(true);
    }
}

// Only the piece being sent is held: a file is never read whole, so one as large as the job's
// progress can count is taken, and a larger one is refused before anything is read.
TEST_F(JobTest, FilesAboveTheLimitAreRefusedUnread) {
    const QString path = dir_.filePath("huge.jdl");
    QFile huge(path);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(MaxFirmwareFileSize + 1)); // sparse: no disk used
    huge.close();
    ASSERT_EQ(controller_->startUpdate(record_, false), 0);
    EXPECT_EQ(controller_->transferUpdate(path), VOK_kErrBindNotCallable);
    EXPECT_TRUE(progress_.empty());
    controller_->endUpdate(true);
}

TEST_F(JobTest, OpeningRetriesFiveTimesOneSecondApart) {
    // The first four attempts fail and the fifth succeeds, which gives five calls with four pauses
    // between them.
    FakeIOS_SetFailure(printer_, "JobOpen", VOK_kErrAgencyJobClose, 0, 0, 4);
    EXPECT_EQ(controller_->startUpdate(record_, false), 0);
    EXPECT_EQ(FakeIOS_CallCount("IOS_JobOpen"), 5);
    EXPECT_EQ(countSleeps(1000), 4);
    EXPECT_TRUE(controller_->isStartUpdate());
    EXPECT_EQ(controller_->endUpdate(false), 0);
}

// A failing call: the code and printer status the fake answers with, and the result expected.
struct FailureCase {
    const char *label;
    int32_t code;
    int32_t status;
    int32_t expected;
};

// Short names in test listings.
void PrintTo(const FailureCase &c, std::ostream *out) {
    *out << c.label;
}

class OpenFailureTest : public JobTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(OpenFailureTest, TheLastErrorOrThePrinterStatusIsTheResult) {
    FakeIOS_SetFailure(printer_, "JobOpen", GetParam().code, GetParam().status, 0, -1);
    EXPECT_EQ(controller_->startUpdate(record_, true), GetParam().expected);
    EXPECT_EQ(FakeIOS_CallCount("IOS_JobOpen"), 5);
    // One pause more than between five attempts: the job also waits after the last failure before
    // it gives up.
    EXPECT_EQ(countSleeps(1000), 5);
    EXPECT_FALSE(controller_->isStartUpdate());
    EXPECT_FALSE(controller_->hasJob());
    // The open was asked for with the offline ticket, and that ticket must be released on the
    // failure path too.
    EXPECT_EQ(FakeIOS_LiveTicketCount(), 0);
    // Ending after a failed start succeeds without a close call, so a caller may end the update
    // whether or not the start worked.
    EXPECT_EQ(controller_->endUpdate(false), 0);
    EXPECT_EQ(FakeIOS_CallCount("IOS_JobClose"), 0);
}

// The printer's status replaces the code for a printer error alone, and only if it is not zero:
// 0x2010 is returned as it is, while status 0 falls back to the code. The status 55 beside another
// error is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenFailureTest,
    ::testing::Values(FailureCase{"OtherError", VOK_kErrAgencyJobClose, 55, VOK_kErrAgencyJobClose},
                      FailureCase{"ErrorState", VOK_kErrPrinterError, 0x2010, 0x2010},
                      FailureCase{"ErrorStateNoStatus", VOK_kErrPrinterError, 0,
                                  VOK_kErrPrinterError},
                      FailureCase{"ChannelFailure", -1, 0, -1}),
    [](const auto &param) { return std::string(param.param.label); });

TEST_F(JobTest, AnOpenThatAnswersSuccessWithoutAJobIsAFailure) {
    FakeIOS_SetFailure(printer_, "JobOpen", 0, 0, 0, 1);
    EXPECT_EQ(controller_->startUpdate(record_, false), VOK_kErrBindNotCallable);
    // The answer was a success code, so there is no retry; the missing job is found afterwards and
    // turned into an error.
    EXPECT_EQ(FakeIOS_CallCount("IOS_JobOpen"), 1);
    EXPECT_FALSE(controller_->isStartUpdate());
    EXPECT_FALSE(controller_->hasJob());
    EXPECT_EQ(controller_->transferUpdate(writeFile("abc")), VOK_kErrBindNotCallable);
    EXPECT_EQ(controller_->endUpdate(false), 0);
    EXPECT_EQ(FakeIOS_CallCount("IOS_JobClose"), 0);
}

TEST_F(JobTest, OpeningNeedsARecordWithAnAddress) {
    EXPECT_EQ(controller_->startUpdate(nullptr, false), VOK_kErrBindNotCallable);
    EXPECT_EQ(controller_->startUpdate(std::make_shared<PrinterInfo>(), false),
              VOK_kErrBindNotCallable);
    EXPECT_EQ(FakeIOS_CallCount("IOS_JobOpen"), 0);
}

TEST_F(JobTest, TheOfflineTicketIsUsedForDowngradesAndUpdateMode) {
    const struct {
        bool needOffline;
        int32_t updateMode;
        // What the fake noted for the job: 1 if it was opened with the offline ticket, -1 if
        // without. Either a request for it or update mode 1 is enough, and mode -1 does not count.
        int expected;
    } cases[] = {{false, 0, -1}, {true, 0, 1}, {false, 1, 1}, {true, 1, 1}, {false, -1, -1}};
    int job = 0;
    for (const auto &c : cases) {
        record_->setUpdateModeType(c.updateMode);
        ASSERT_EQ(controller_->startUpdate(record_, c.needOffline), 0);
        EXPECT_EQ(FakeIOS_JobIgnoreOffline(printer_, job), c.expected) << job;
        EXPECT_EQ(controller_->endUpdate(true), 0);
        ++job;
    }
    EXPECT_EQ(FakeIOS_LiveTicketCount(), 0);
}

class CloseFailureTest : public JobTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CloseFailureTest, AFailedCloseIsReportedAndTheJobAborted) {
    FakeIOS_SetFailure(printer_, "JobClose", GetParam().code, GetParam().status, 0, -1);
    ASSERT_EQ(controller_->startUpdate(record_, false), 0);
    ASSERT_EQ(controller_->transferUpdate(writeFile("abc")), 0);
    EXPECT_EQ(controller_->endUpdate(false), GetParam().expected);
    EXPECT_EQ(FakeIOS_JobEnd(printer_, 0), 2);
    // The first call is the failed close and the second aborts the job, so a job that would not
    // close is not left open on the printer.
    EXPECT_EQ(FakeIOS_CallCount("IOS_JobClose"), 2);
    EXPECT_FALSE(controller_->hasJob());
    EXPECT_FALSE(controller_->isStartUpdate());
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseFailureTest,
                         ::testing::Values(FailureCase{"ErrorState", VOK_kErrPrinterError, 0x77,
                                                       0x77},
                                           FailureCase{"ErrorStateNoStatus", VOK_kErrPrinterError,
                                                       0, VOK_kErrPrinterError},
                                           FailureCase{"OtherError", -1, 0, -1}),
                         [](const auto &param) { return std::string(param.param.label); });

TEST_F(JobTest, EndWithoutAJobClearsTheFlags) {
    EXPECT_EQ(controller_->endUpdate(false), 0);
    EXPECT_EQ(controller_->endUpdate(true), 0);
    EXPECT_FALSE(controller_->isStartUpdate());
    EXPECT_EQ(FakeIOS_CallCount("IOS_JobClose"), 0);
}

TEST_F(JobTest, TheJobBytesCanBeKeptInAFolder) {
    QTemporaryDir jobs;
    ASSERT_TRUE(jobs.isValid());
    // Set before the job starts and removed right after it ends, so later tests in this process do
    // not write into a folder that is gone.
    setenv("QUENTA_FAKE_IOS_JOB_DIR", jobs.path().toLocal8Bit().constData(), 1);
    const QByteArray data = pattern(33000);
    ASSERT_EQ(controller_->startUpdate(record_, false), 0);
    ASSERT_EQ(controller_->transferUpdate(writeFile(data)), 0);
    ASSERT_EQ(controller_->endUpdate(false), 0);
    unsetenv("QUENTA_FAKE_IOS_JOB_DIR");
    // The names hold the printer's handle and the number of its job. 33000 bytes need two sends,
    // and both must end up in the one file.
    QFile bin(jobs.filePath(QString("job-%1-0.bin").arg(printer_)));
    ASSERT_TRUE(bin.open(QIODevice::ReadOnly));
    EXPECT_EQ(bin.readAll(), data);
    QFile state(jobs.filePath(QString("job-%1-0.state").arg(printer_)));
    ASSERT_TRUE(state.open(QIODevice::ReadOnly));
    EXPECT_EQ(state.readAll(), "closed\n");
}

} // namespace
