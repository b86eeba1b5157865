// Tests of the fake I/O service's script files, which other test programs use across processes.
#include "PrinterTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace quenta;
using quenta::testing::firmEntry;
using quenta::testing::PrinterFixture;

// Each test gets its own temporary folder, deleted with the fixture, so scripts of different tests
// never meet.
class FakeScriptTest : public PrinterFixture {
protected:
    // Rewrites the one script file on each call. Opening for writing cuts the old text, and the
    // QFile destructor flushes and closes the file on return, so a caller can load the path at
    // once.
    QString writeScript(const QByteArray &text) {
        EXPECT_TRUE(dir_.isValid());
        const QString path = dir_.filePath("printers.script");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(FakeScriptTest, AScriptDescribesPrintersAttributesAndFailures) {
    const QString path = writeScript(R"(# two printers and a failing open
printer Rendezvous iPF-A
string ostrel.ComponentModel iPF-A
string ostrel.DeviceName Plotter on floor 2
int ostrel.FirmVersion 0x01050000
bool ostrel.PrinterOnline 1
int ostrel.PrinterStateAndReason 0x00030000
int ostrel.PrinterDetailCode 0
data ostrel.DeviceLocationsByData 82 A0
int ostrel.DeviceLocationsCode 17
printer USB iPF-A
string ostrel.ComponentModel iPF-A
int ostrel.FirmVersion 0x02000000
fail JobOpen 10501 7 0 -1
sendlimit 100
)");
    ASSERT_EQ(FakeIOS_LoadScript(path.toLocal8Bit().constData()), 0);
    const QList<QVariantMap> firm{firmEntry("iPF-A", 2, 0)};
    controller_->setIsSearching(true);
    controller_->obtainNetworkPrinterInfo(search(true, firm), firm, true);
    const auto network = controller_->NetworkPrinterInfoArray();
    ASSERT_EQ(network.size(), 1);
    EXPECT_EQ(network[0]->machineName(), "Plotter on floor 2");
    // The script's FirmVersion 0x01050000 splits into its two top bytes: 0x01 is the version and
    // 0x05 the revision.
    EXPECT_EQ(network[0]->printerVerNo(), 1);
    EXPECT_EQ(network[0]->printerRevNo(), 5);
    EXPECT_EQ(network[0]->locationName(), QString::fromUtf8("\xE3\x81\x82"));
    // This printer has 1.5 while the firmware list holds 2.0; the USB one below already has 2.0
    // and gets the other status, 0x2.
    EXPECT_EQ(network[0]->statusType(), 0x1u);

    controller_->obtainLocalPrinterInfo(search(false, firm), firm, true);
    const auto local = controller_->LocalPrinterInfoArray();
    ASSERT_EQ(local.size(), 1);
    EXPECT_EQ(local[0]->statusType(), 0x2u);
    // The script's fail line pairs code 10501 with status 7, and the status is what startUpdate
    // hands back.
    EXPECT_EQ(controller_->startUpdate(local[0], false), 7);
}

TEST_F(FakeScriptTest, BadLinesAreReportedByNumber) {
    const struct {
        const char *text;
        int result;
    } cases[] = {{"printer Rendezvous A\nint ostrel.FirmVersion zero\n", 2},
                 {"string ostrel.DeviceName before any printer\n", 1},
                 {"printer USB B\n\nbogus command\n", 3},
                 {"printer USB B\ndata k 0\n", 2},
                 {"fail\n", 1},
                 {"# only a comment\n\n", 0}};
    for (const auto &c : cases) {
        FakeIOS_Reset();
        EXPECT_EQ(FakeIOS_LoadScript(writeScript(c.text).toLocal8Bit().constData()), c.result)
            << c.text;
    }
    // A file that cannot be opened gives -1, which no line number can be mistaken for.
    EXPECT_EQ(FakeIOS_LoadScript(dir_.filePath("missing").toLocal8Bit().constData()), -1);
}

} // namespace
