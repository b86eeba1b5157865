// Tunnix against CUPS's ippeveprinter, an IPP printer written independently of this project:
// the attribute mapping and a streamed job.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "IppEvePrinterFixture.h"
#include "TempHome.h"
#include "TunnixProcess.h"
#include "accessor/codec/AccessorCommands.h"

namespace tunnix {
namespace {

using brivo::accessor::Command;

using quenta::test::IppEveOptions;
using quenta::test::IppEvePrinterFixture;

// Starts a real `ippeveprinter` and a Tunnix process that is told its URI through the environment,
// then talks to Tunnix in tickets. Each test calls a command, checks the status and reads the
// reply's ticket. Calls that belong together are tied by the `iosContext` bytes returned by the
// open call, which must be sent back with each later one. The tests cover listing, attribute
// queries and a job compared byte for byte with the spooled file.
class IppEveTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why = IppEvePrinterFixture::unavailableReason();
        if (!why.empty()) {
            // Skipping in `SetUp` also keeps the test body from running, so no test starts the
            // printer where it cannot run.
            GTEST_SKIP() << "ippeveprinter cannot run here: " << why;
        }
    }

    std::map<std::string, std::string> environment(const std::string &uri) const {
        // The configuration comes from a temporary home, browsing lasts 0 seconds and the system
        // bus address points into that home. This keeps printers on the local network out of the
        // lists, whose sizes the tests check exactly. Several URIs are separated by spaces.
        return {{"HOME", home.path()},
                {"XDG_CONFIG_HOME", home.config()},
                {"BRIVO_BROWSE_SECONDS", "0"},
                {"BRIVO_PRINTER_URIS", uri},
                {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + home.path() + "/no-bus"}};
    }

    static Ticket addressTicket(const std::string &uri) {
        Ticket t = Ticket::create();
        t.setString("iomName", "Rendezvous");
        // The address travels as raw bytes without a terminator, not as a ticket string.
        t.setData("PrinterAddress", std::vector<std::uint8_t>(uri.begin(), uri.end()));
        return t;
    }

    // Every attribute of the printer, through an admin connection (commands 20 and 22).
    static test::TicketReply attributesOf(test::TunnixProcess &t, const std::string &uri) {
        Ticket open = addressTicket(uri);
        auto admin = t.call(Command::kAdminOpen, &open);
        if (admin.status != 0) {
            // Hands back the failed open reply, so the caller's status check reports the real
            // error instead of one caused by a missing context.
            return admin;
        }
        // The query wants a list ticket: the context sits on the envelope, and the printer's own
        // ticket, empty here, is a sub-ticket.
        Ticket envelope = Ticket::create(kTicketListType);
        envelope.setData("iosContext",
                         admin.ticket.getData("iosContext").value_or(std::vector<std::uint8_t>{}));
        envelope.addSubTicket(Ticket::create());
        return t.call(Command::kAdminGetInfo, &envelope);
    }

    test::TempHome home;
};

TEST_F(IppEveTest, AttributesMapToTicketKeys) {
    IppEveOptions options;
    options.model = "PX-5000";
    options.name = "Plotter-5";
    options.location = "Lab 2";
    options.firmwareVersion = "01.10";
    IppEvePrinterFixture printer(options);
    ASSERT_TRUE(printer.ok()) << printer.error();
    test::TunnixProcess t("en_US.", environment(printer.uri()));

    Ticket search = Ticket::create();
    search.setString("iomName", "Rendezvous");
    // The search names the model to look for, and it must match the `model` given to the printer
    // above.
    Value keys(VOK_ValArrayCreate());
    VOK_ValArrayAppend(keys.get(), Value::string("PX-5000").get());
    search.setArray("searchList", keys);
    const auto list = t.call(Command::kPrinterListCreate, &search);
    ASSERT_EQ(list.status, 0);
    EXPECT_EQ(VOK_ValArrayGetCount(list.ticket.getArray("ostrel.PrinterAddressList").get()), 1);

    const auto info = attributesOf(t, printer.uri());
    ASSERT_EQ(info.status, 0);
    EXPECT_EQ(info.ticket.getString("ostrel.ComponentModel"), "PX-5000");
    // "01.10" becomes 0x01 and 0x10 in the upper half of the word.
    EXPECT_EQ(info.ticket.getNumber("ostrel.FirmVersion"), 0x01100000);
    EXPECT_EQ(info.ticket.getString("ostrel.PrinterOnline"), "true");
    // An idle printer reports state 3, which gives 0x0003 in the upper half; with no active reason
    // the lower half and the detail code are 0.
    EXPECT_EQ(info.ticket.getNumber("ostrel.PrinterStateAndReason"), 0x00030000);
    EXPECT_EQ(info.ticket.getNumber("ostrel.PrinterDetailCode"), 0);
    EXPECT_EQ(info.ticket.getString("ostrel.DeviceLocations"), "Lab 2");
    EXPECT_EQ(info.ticket.getNumber("ostrel.DeviceLocationsCode"), 106);
    EXPECT_TRUE(info.ticket.getString("ostrel.DeviceName").has_value());
    // ippeveprinter keeps no vendor attributes, so the update state stays unanswered.
    EXPECT_FALSE(info.ticket.has("ostrel.XelpGetUpdateAvailableState"));
}

// Lists the printers of the configured URIs: their objName and address.
std::vector<std::pair<std::string, std::string>> listed(test::TunnixProcess &t) {
    Ticket search = Ticket::create();
    search.setString("iomName", "Rendezvous");
    const auto list = t.call(Command::kPrinterListCreate, &search);
    // An `ASSERT` cannot be used in a function that returns a value, so a failure is recorded here
    // and the check below returns an empty list before a missing ticket is read.
    EXPECT_EQ(list.status, 0);
    std::vector<std::pair<std::string, std::string>> out;
    if (!list.ok || !list.ticket) {
        return out;
    }
    const Value entries = list.ticket.getArray("ostrel.PrinterAddressList");
    for (std::int64_t i = 0; i < VOK_ValArrayGetCount(entries.get()); ++i) {
        VOK_ValueRef entry = VOK_ValArrayGetAt(entries.get(), i);
        VOK_ValueRef address = VOK_ValDictGet(entry, "PrinterAddress");
        const auto *bytes = reinterpret_cast<const char *>(VOK_ValDataGetBytes(address));
        // Both texts are copied here, before `entries` is released. The address needs its explicit
        // length, since it is data and not a terminated string.
        out.emplace_back(
            stringOf(VOK_ValDictGet(entry, "objName")),
            std::string(bytes, static_cast<std::size_t>(VOK_ValDataGetLength(address))));
    }
    return out;
}

TEST_F(IppEveTest, PrintersOfOneNameAreListedUnderTheirOwnUuid) {
    IppEveOptions options;
    options.model = "PX-5000";
    options.name = "Plotter";
    options.firmwareVersion = "01.10";
    IppEvePrinterFixture first(options);
    ASSERT_TRUE(first.ok()) << first.error();
    // The same options are used twice, so name, model and location cannot tell the two printers
    // apart; only the UUID and the URI can.
    IppEvePrinterFixture second(options);
    ASSERT_TRUE(second.ok()) << second.error();
    test::TunnixProcess t("en_US.", environment(first.uri() + " " + second.uri()));

    const auto printers = listed(t);
    ASSERT_EQ(printers.size(), 2u);
    // The list keeps the order of the configured URIs.
    EXPECT_EQ(printers[0].second, first.uri());
    EXPECT_EQ(printers[1].second, second.uri());
    for (const auto &printer : printers) {
        // `rfind` with position 0 can match only at the start, so this tests for the prefix.
        EXPECT_EQ(printer.first.rfind("urn:uuid:", 0), 0u) << printer.first;
    }
    EXPECT_NE(printers[0].first, printers[1].first);
}

TEST_F(IppEveTest, ControlCharacterInATextKeepsThePrinterListed) {
    IppEveOptions options;
    options.model = "PX-5000";
    // The escape character is removed and the printable rest stays, giving "Lab[2J 2" both as a
    // string and as data. The printer must also stay in the list and keep its other attributes.
    options.location = "Lab\x1b[2J 2";
    options.firmwareVersion = "01.10";
    IppEvePrinterFixture printer(options);
    ASSERT_TRUE(printer.ok()) << printer.error();
    test::TunnixProcess t("en_US.", environment(printer.uri()));

    ASSERT_EQ(listed(t).size(), 1u);
    const auto info = attributesOf(t, printer.uri());
    ASSERT_EQ(info.status, 0);
    EXPECT_EQ(info.ticket.getString("ostrel.DeviceLocations"), "Lab[2J 2");
    const auto bytes = info.ticket.getData("ostrel.DeviceLocationsByData");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "Lab[2J 2");
    EXPECT_EQ(info.ticket.getString("ostrel.ComponentModel"), "PX-5000");
}

TEST_F(IppEveTest, StreamedJobArrivesWhole) {
    IppEvePrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    test::TunnixProcess t("en_US.", environment(printer.uri()));
    Ticket open = addressTicket(printer.uri());
    const auto opened = t.call(Command::kJobOpen, &open);
    ASSERT_EQ(opened.status, 0);
    const auto context = opened.ticket.getData("iosContext").value_or(std::vector<std::uint8_t>{});
    // The document starts with the prefix the fixture names as accepted; the generated bytes
    // follow it.
    std::string expected = IppEvePrinterFixture::acceptedDocumentPrefix();
    for (int i = 0; i < 200000; ++i) {
        // Since 31 is odd, the pattern runs through all 256 byte values before it repeats. Zero
        // bytes, line ends and high bytes are therefore all sent, and a lost or shifted piece is
        // noticed.
        expected += static_cast<char>((i * 31) & 0xFF);
    }
    for (std::size_t at = 0; at < expected.size(); at += 32768) {
        const std::string chunk = expected.substr(at, 32768);
        Ticket send = Ticket::create();
        send.setSInt32("SendDataSize", static_cast<std::int32_t>(chunk.size()));
        // Set on the last chunk only. With a size of exactly 65536 the second chunk starts at
        // 32768 and reaches the end, so no empty chunk is needed to carry the flag.
        send.setBoolean("eojFlag", at + 32768 >= expected.size());
        send.setData("iosContext", context);
        send.setData("SendData", std::vector<std::uint8_t>(chunk.begin(), chunk.end()));
        const auto sent = t.call(Command::kJobSend, &send);
        ASSERT_EQ(sent.status, 0) << at;
        // The reply must confirm the whole chunk, because the loop moves on without resending a
        // remainder.
        EXPECT_EQ(sent.ticket.getNumber("SendDataSize"), static_cast<std::int64_t>(chunk.size()));
    }
    Ticket close = Ticket::create();
    close.setBoolean("abortFlag", false);
    close.setData("iosContext", context);
    ASSERT_EQ(t.call(Command::kJobClose, &close).status, 0);

    // ippeveprinter writes the spool file while the job processes; wait a bounded time.
    std::string received;
    // Up to 100 rounds of 50 ms, about five seconds of sleep. A file that is still being written
    // has the wrong size and is read again in full in the next round.
    for (int i = 0; i < 100 && received.size() != expected.size(); ++i) {
        for (const auto &file : printer.spoolFiles()) {
            std::ifstream in(file, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            received = text.str();
        }
        if (received.size() != expected.size()) {
            usleep(50000);
        }
    }
    // Comparing inside `EXPECT_TRUE` keeps a failure message down to two sizes; `EXPECT_EQ` would
    // print both documents.
    EXPECT_TRUE(received == expected) << received.size() << " of " << expected.size() << " bytes";
}

} // namespace
} // namespace tunnix
