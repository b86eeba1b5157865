// The printer access controller end to end: the real common library, its accessor program and
// the project's printer simulator on loopback.
#include "platform/NotificationCenter.h"
#include "printers/IOSWrapController.h"

#include "PrinterFixture.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using namespace quenta;

// Drives the controller through a whole firmware update against a simulated printer: search for
// addresses, read attributes, start the update, send a file, end it. The firmware entries name the
// models to look for and supply the version a printer is compared with, and the records found by
// the search carry the address into the later calls. Settings reach the library as environment
// variables, set before the controller is created. Progress comes back through the shared
// notification center, where the test object owns its observers.
QVariantMap entry(const QString &model, int version, int revision) {
    return {{"kProductName", model},
            {"kFirmVersion", version},
            {"kFirmRevision", revision},
            {"kDowngrade", false}};
}

class PrinterEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        // Moves the home and configuration paths into a temporary directory that is deleted with
        // the fixture. The variables outlast a test, so they are written again for each new
        // directory.
        setenv("HOME", home_.path().toLocal8Bit().constData(), 1);
        setenv("XDG_CONFIG_HOME", home_.filePath("config").toLocal8Bit().constData(), 1);
        setenv("QUENTA_COMMONLIB_PATH", BRIVO_COMMONLIB_PATH, 1);
        setenv("BRIVO_TUNNIX_PATH", BRIVO_TUNNIX_PATH, 1);
        setenv("BRIVO_BROWSE_SECONDS", "0", 1);
        setenv("LANGUAGE", "en", 1);
    }
    // The default center outlives the test, and its observers hold references to locals of the
    // test body; left registered, they would write to dead variables on a later post.
    void TearDown() override { NotificationCenter::defaultCenter().removeObserversOf(this); }

    QTemporaryDir home_;
};

TEST_F(PrinterEndToEndTest, FindsReadsAndUpdatesASimulatedPrinter) {
    quenta::test::PrinterSimOptions options;
    options.model = "QX-100";
    options.version = "1.10";
    quenta::test::PrinterFixture printer(options);
    ASSERT_TRUE(printer.ok()) << printer.error();
    // The address is known once the simulator is running, so this cannot move to SetUp, but it
    // still has to precede create.
    setenv("BRIVO_PRINTER_URIS", printer.uri().c_str(), 1);

    int32_t started = -1;
    auto controller = IOSWrapController::create(&started);
    ASSERT_EQ(started, 0);
    ASSERT_TRUE(controller);

    // No simulated printer has the second model, so two entries lead to one address.
    const QList<QVariantMap> firm{entry("QX-100", 2, 0), entry("QX-900", 1, 0)};
    QList<PrinterInfoPtr> addresses;
    ASSERT_TRUE(controller->searchNetworkPrinterAddresses(firm, addresses));
    ASSERT_EQ(addresses.size(), 1);
    EXPECT_EQ(addresses[0]->portType(), 2);
    ASSERT_NE(addresses[0]->printerAddress(), nullptr);

    int didInfo = 0;
    NotificationCenter::defaultCenter().addObserver(
        SearchDidInfoNotification, [&](const Notification &) { ++didInfo; }, this);
    // The attribute pass gives up as soon as this flag is false, so it has to be set first.
    controller->setIsSearching(true);
    controller->obtainNetworkPrinterInfo(addresses, firm, true);
    EXPECT_EQ(didInfo, 1);
    const auto found = controller->NetworkPrinterInfoArray();
    ASSERT_EQ(found.size(), 1);
    const PrinterInfoPtr record = found[0];
    EXPECT_EQ(record->productName(), "QX-100");
    EXPECT_EQ(record->openRet(), 0);
    EXPECT_TRUE(record->attrObtained());
    EXPECT_EQ(record->printerVerNo(), 1);
    // Version and revision are separate whole numbers: "1.10" reads as 1 and 10, not as 1.1.
    EXPECT_EQ(record->printerRevNo(), 10);
    EXPECT_TRUE(record->isOnline());
    // 1.10 is older than the entry's 2.0, which gives 0x1; an equal version gives 0x2, as the next
    // test shows.
    EXPECT_EQ(record->statusType(), 0x1u);
    EXPECT_EQ(record->iconId(), 130u);
    EXPECT_FALSE(record->machineName().isEmpty());

    // A job of three chunks arrives byte for byte.
    QByteArray data(70000, '\0');
    // The fixed seed yields the same payload on each run, so a failure can be repeated.
    QRandomGenerator generator(7);
    for (char &byte : data)
        byte = char(generator.bounded(256));
    QFile file(home_.filePath("payload.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    std::vector<uint32_t> remaining;
    NotificationCenter::defaultCenter().addObserver(
        JobSendNotification,
        [&](const Notification &n) {
            remaining.push_back(n.userInfo.value(JobSendSizeKey).toUInt());
            // State 64 goes with the notification that has nothing left to send; the earlier ones
            // carry 0.
            EXPECT_EQ(n.userInfo.value(JobStateKey).toInt(), remaining.back() == 0 ? 64 : 0);
        },
        this);
    ASSERT_EQ(controller->startUpdate(record, false), 0);
    EXPECT_EQ(controller->transferUpdate(file.fileName()), 0);
    EXPECT_EQ(controller->endUpdate(false), 0);
    // The first value is posted with the whole file outstanding, then one follows each chunk of
    // 32768 bytes: 70000, 37232, 4464, and 0 after the short last chunk.
    EXPECT_EQ(remaining, (std::vector<uint32_t>{70000, 70000 - 32768, 70000 - 65536, 0}));

    // The simulator completes the job on its own time, so its file is read after this wait.
    ASSERT_TRUE(printer.waitForCompletedJobs(1));
    const auto jobs = printer.completedJobs();
    ASSERT_EQ(jobs.size(), 1u);
    std::ifstream job(jobs[0], std::ios::binary);
    const std::string received((std::istreambuf_iterator<char>(job)),
                               std::istreambuf_iterator<char>());
    EXPECT_EQ(QByteArray::fromStdString(received), data);
}

// The attribute pass reads the printers at once, as many as the setting allows: while it runs,
// the printers' answer delays are watched for how many of them hold a request at the same time.
TEST_F(PrinterEndToEndTest, TheAttributePassReadsAsManyPrintersAtOnceAsTheSettingAllows) {
    constexpr int kPrinters = 4;
    struct Row {
        const char *setting; // QUENTA_SEARCH_CONCURRENCY, null: not set
        int atOnce;
    };
    const Row rows[] = {{nullptr, kPrinters}, {"2", 2}, {"1", 1}, {"0", kPrinters}};
    std::vector<std::unique_ptr<quenta::test::PrinterFixture>> printers;
    std::string uris;
    for (int i = 0; i < kPrinters; ++i) {
        quenta::test::PrinterSimOptions options;
        // Named against the listing's order, so that the result's order is not the listing's.
        options.extraArgs = {"--info", "printer-" + std::to_string(kPrinters - 1 - i)};
        printers.push_back(std::make_unique<quenta::test::PrinterFixture>(options));
        ASSERT_TRUE(printers.back()->ok()) << printers.back()->error();
        uris += printers.back()->uri() + " ";
    }
    setenv("BRIVO_PRINTER_URIS", uris.c_str(), 1);
    auto controller = IOSWrapController::create();
    ASSERT_TRUE(controller);
    const QList<QVariantMap> firm{entry("QX-100", 2, 0)};
    for (const Row &row : rows) {
        if (row.setting)
            setenv("QUENTA_SEARCH_CONCURRENCY", row.setting, 1);
        else
            unsetenv("QUENTA_SEARCH_CONCURRENCY");
        QList<PrinterInfoPtr> addresses;
        ASSERT_TRUE(controller->searchNetworkPrinterAddresses(firm, addresses));
        ASSERT_EQ(addresses.size(), kPrinters);
        for (auto &printer : printers)
            ASSERT_EQ(printer->control("answer-delay 700"), "ok");

        controller->setIsSearching(true);
        std::atomic<bool> ended{false};
        std::thread pass([&] {
            controller->obtainNetworkPrinterInfo(addresses, firm, false);
            ended = true;
        });
        int most = 0;
        while (!ended) {
            int held = 0;
            for (auto &printer : printers)
                held += std::atoi(printer->control("held").substr(3).c_str());
            most = std::max(most, held);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pass.join();
        for (auto &printer : printers)
            ASSERT_EQ(printer->control("answer-delay 0"), "ok");
        EXPECT_EQ(most, row.atOnce) << (row.setting ? row.setting : "not set");
        // Each printer once, numbered in the listing's order, the result by device name.
        const auto found = controller->NetworkPrinterInfoArray();
        ASSERT_EQ(found.size(), kPrinters);
        for (int i = 0; i < kPrinters; ++i) {
            const int listed = kPrinters - 1 - i;
            EXPECT_EQ(found[i]->machineName(), QString("printer-%1").arg(i));
            EXPECT_EQ(found[i]->printerIdx(), uint32_t(listed));
            EXPECT_EQ(found[i]->printerUniqId(), QString::fromStdString(printers[listed]->uuid()));
        }
    }
    unsetenv("QUENTA_SEARCH_CONCURRENCY");
}

TEST_F(PrinterEndToEndTest, APrinterThatStopsAnsweringReadsAsOffline) {
    quenta::test::PrinterSimOptions options;
    options.model = "QX-100";
    options.version = "2.00";
    quenta::test::PrinterFixture printer(options);
    ASSERT_TRUE(printer.ok()) << printer.error();
    setenv("BRIVO_PRINTER_URIS", printer.uri().c_str(), 1);
    setenv("BRIVO_IPP_TIMEOUT_SECONDS", "2", 1);

    auto controller = IOSWrapController::create();
    ASSERT_TRUE(controller);
    const QList<QVariantMap> firm{entry("QX-100", 2, 0)};
    QList<PrinterInfoPtr> addresses;
    ASSERT_TRUE(controller->searchNetworkPrinterAddresses(firm, addresses));
    ASSERT_EQ(addresses.size(), 1);
    auto record = addresses[0];
    ASSERT_TRUE(controller->onePrinterAttribute(record->printerAddress(), firm, record));
    EXPECT_EQ(record->statusType(), 0x2u);
    EXPECT_EQ(record->iconId(), 131u);

    // The printer goes away: a fresh read gets no answer, and the new record shows the printer
    // as offline with nothing known about its firmware.
    ASSERT_TRUE(printer.stop());
    // A new record holds nothing from the successful read above, so a version of 0 shows that the
    // failed read stored none.
    auto fresh = std::make_shared<PrinterInfo>();
    fresh->setProductName("QX-100");
    EXPECT_FALSE(controller->onePrinterAttribute(record->printerAddress(), firm, fresh));
    EXPECT_FALSE(fresh->attrObtained());
    EXPECT_EQ(fresh->printerVerNo(), 0);
    // The mask demands both bits, offline and update possible, and tolerates others such as 0x400
    // for a failed open.
    EXPECT_EQ(fresh->statusType() & 0x9u, 0x9u);
    EXPECT_EQ(fresh->statusTypeStr(), IOSWrapController::StatusStringFromType(fresh->statusType()));
}

} // namespace
