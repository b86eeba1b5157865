// The built Tunnix program against the project's printer simulator on loopback: search, list
// entries, admin connections with every mapped key, the named printer, jobs and their errors.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "JobCommands.h"
#include "PrinterFixture.h"
#include "SilentPeer.h"
#include "TempHome.h"
#include "TunnixProcess.h"
#include "VOK_Errors.h"
#include "accessor/codec/AccessorCommands.h"

namespace tunnix {
namespace {

using brivo::accessor::Command;

using quenta::test::PrinterFixture;
using quenta::test::PrinterSimOptions;
using test::closeJob;
using test::expectFailedJobEnds;
using test::TunnixProcess;

// Copies the characters one for one, so bytes above 0x7F pass unchanged and no terminating zero is
// added: "hello" gives 5 bytes. Request data and expected answers both come through here, which
// keeps the comparisons bytewise.
std::vector<std::uint8_t> bytesOf(const std::string &s) {
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

// Reads in binary mode so that job bytes are compared as they were stored. A file that cannot be
// opened gives an empty string rather than an error, so such a failure shows up in the caller's
// comparison.
std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// GoogleTest builds a new fixture object for each test, so every test starts with a home of its
// own and a configuration file written by one is not seen by the next. The helpers take the Tunnix
// process as an argument because tests start it themselves, after they have settled the
// environment.
class PrinterCommandTest : public ::testing::Test {
protected:
    // Ties Tunnix to one simulator: the configured URI and the LPR port both lead to it, and
    // browsing is given 0 seconds. The CUPS and D-Bus entries point away from the machine's own
    // services, so its real queues cannot change a count. Tests edit the returned copy before they
    // start the process; a later edit has no effect on it.
    std::map<std::string, std::string> environment(const PrinterFixture &printer) const {
        return {{"HOME", home.path()},
                {"XDG_CONFIG_HOME", home.config()},
                {"BRIVO_BROWSE_SECONDS", "0"},
                {"BRIVO_PRINTER_URIS", printer.uri()},
                {"BRIVO_LPR_PORT", std::to_string(printer.port())},
                {"BRIVO_IPP_TIMEOUT_SECONDS", "5"},
                {"CUPS_SERVER", "127.0.0.1:1"},
                {"CUPS_SERVERROOT", home.path()},
                {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + home.path() + "/no-bus"}};
    }

    // Builds the ticket that names a printer for opening an admin connection, opening a job or
    // launching with a printer. The URI travels as raw data, not as a string, so the reading side
    // must take it with getData.
    static Ticket addressTicket(const std::string &iom, const std::string &uri) {
        Ticket t = Ticket::create();
        t.setString("iomName", iom);
        t.setData("PrinterAddress", bytesOf(uri));
        return t;
    }

    // Opens an admin connection and answers its context.
    static std::vector<std::uint8_t> adminOpen(TunnixProcess &t, const std::string &uri) {
        Ticket request = addressTicket("Rendezvous", uri);
        const auto reply = t.call(Command::kAdminOpen, &request);
        // A non-fatal check, because the ASSERT macros return without a value and cannot stand in
        // a function that returns one. Callers therefore check the context themselves, mostly by
        // its size of 40 bytes, before they go on.
        EXPECT_EQ(reply.status, 0);
        return reply.ok && reply.ticket
                   ? reply.ticket.getData("iosContext").value_or(std::vector<std::uint8_t>{})
                   : std::vector<std::uint8_t>{};
    }

    // Asks the connection for the keys with command (a read by default, or a control request).
    static Ticket getInfo(TunnixProcess &t, const std::vector<std::uint8_t> &context,
                          std::int32_t &status, const std::vector<const char *> &keys = {},
                          Command command = Command::kAdminGetInfo) {
        // The context sits on the outer list ticket and the keys in a sub-ticket, so that the
        // connection is not mistaken for one of the things asked.
        Ticket envelope = Ticket::create(kTicketListType);
        envelope.setData("iosContext", context);
        Ticket asked = Ticket::create();
        for (const char *key : keys) {
            // The presence of the key is the question; the text is just a filler. A read with no
            // key at all is answered too, which the tests of states and of non-UTF-8 text rely on,
            // while a control request with no key is refused.
            asked.setString(key, "UNKNOWN");
        }
        envelope.addSubTicket(asked);
        auto reply = t.call(command, &envelope);
        // A call that brought no reply gets a status that no test expects, so a lost process
        // cannot pass for success (0) or for an expected error code.
        status = reply.ok ? reply.status : -12345;
        // The ticket is a member of the local reply, and a member is not moved implicitly on
        // return, so the move has to be written out.
        return std::move(reply.ticket);
    }

    // As a fixture member it outlives the locals of the test body, so the directory is still there
    // while a Tunnix process started in the test shuts down.
    test::TempHome home;
};

// A printer is listed when its model equals one of the keys exactly. "PX-900" is a mere prefix of
// "PX-9000" and "px-9000" differs in case, so neither finds it. The cases share one process, so a
// filter left over from an earlier search would show as well.
TEST_F(PrinterCommandTest, SearchKeysDecideWhichPrintersAreListed) {
    PrinterSimOptions options;
    options.model = "PX-9000";
    PrinterFixture printer(options);
    ASSERT_TRUE(printer.ok()) << printer.error();
    TunnixProcess t("en_US.", environment(printer));

    const struct {
        const char *name;
        // No value leaves searchList out of the request, which means no filter; an empty vector
        // sends an empty array, which matches nothing. The two must stay distinct: they expect 1
        // and 0 printers.
        std::optional<std::vector<std::string>> keys;
        std::int64_t count;
    } cases[] = {
        {"no key list", std::nullopt, 1},
        {"matching key", std::vector<std::string>{"QX-100", "PX-9000"}, 1},
        {"no matching key", std::vector<std::string>{"PX-900", "px-9000"}, 0},
        {"empty key list", std::vector<std::string>{}, 0},
    };
    for (const auto &c : cases) {
        Ticket request = Ticket::create();
        request.setString("iomName", "Rendezvous");
        if (c.keys) {
            Value list(VOK_ValArrayCreate());
            for (const auto &k : *c.keys) {
                // The temporary string value ends with this statement, so the test relies on the
                // array keeping its own hold on the element.
                VOK_ValArrayAppend(list.get(), Value::string(k).get());
            }
            request.setArray("searchList", list);
        }
        const auto reply = t.call(Command::kPrinterListCreate, &request);
        // Checked first and fatally, since the status and the ticket below mean nothing when the
        // call itself failed.
        ASSERT_TRUE(reply.ok) << c.name;
        ASSERT_EQ(reply.status, 0) << c.name;
        EXPECT_EQ(VOK_ValArrayGetCount(reply.ticket.getArray("ostrel.PrinterAddressList").get()),
                  c.count)
            << c.name;
    }
}

// Runs the same search twice, with the printer named first in the environment and then in the
// printers file, while a browse of 25 s is configured and the bus address leads to no daemon. Both
// sources must give the printer without waiting for the browse to end.
TEST_F(PrinterCommandTest, ConfiguredPrintersWorkAtOnceWithoutAvahi) {
    PrinterSimOptions options;
    options.model = "PX-9000";
    PrinterFixture printer(options);
    ASSERT_TRUE(printer.ok()) << printer.error();
    for (const bool fromFile : {false, true}) {
        auto env = environment(printer);
        env["BRIVO_BROWSE_SECONDS"] = "25";
        if (fromFile) {
            // With the variable gone the file is the one remaining source, so a count of 1 proves
            // that the file was read.
            env.erase("BRIVO_PRINTER_URIS");
            // The path lies under the directory passed as XDG_CONFIG_HOME. It has to be made
            // first, because an ofstream creates a file but not its parent directories.
            std::filesystem::create_directories(home.config() + "/Velmora/Brivo");
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before Tunnix starts and reads the file. The leading "#" line checks that comments
            // are skipped: the count must still be 1.
            std::ofstream(home.config() + "/Velmora/Brivo/printers") << "# the plotter\n"
                                                                     << printer.uri() << "\n";
        }
        TunnixProcess t("en_US.", env);
        Ticket request = Ticket::create();
        request.setString("iomName", "Rendezvous");
        const auto start = std::chrono::steady_clock::now();
        const auto reply = t.call(Command::kPrinterListCreate, &request, 30000);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        ASSERT_EQ(reply.status, 0);
        EXPECT_EQ(VOK_ValArrayGetCount(reply.ticket.getArray("ostrel.PrinterAddressList").get()), 1)
            << fromFile;
        // Far below the 25 s of browsing: the missing daemon is noticed at once.
        EXPECT_LT(elapsed, std::chrono::seconds(10)) << fromFile;
    }
}

// One answering printer and four silent ones are searched with a timeout of 2 s. If they are asked
// side by side the search takes about one timeout, so the bound of 6.5 s leaves some 4.5 s for a
// slow machine and still lies below the time of asking in turn.
TEST_F(PrinterCommandTest, SilentPrintersCostOneTimeoutInAll) {
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    // Listening sockets that never answer: connections succeed, requests wait for the timeout.
    std::vector<int> silent;
    std::string uris = printer.uri();
    for (int i = 0; i < 4; ++i) {
        // Close-on-exec keeps the listening socket out of the Tunnix child. An inherited copy
        // would hold the port open after this test closes its own.
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Value initialization leaves the port at 0, which lets the kernel choose a free one;
        // getsockname below reads the choice back for the URI.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        // Listening is enough for a silent peer: the kernel completes connections into the backlog
        // without an accept, and the request then gets no answer.
        ASSERT_EQ(listen(fd, 8), 0);
        ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length), 0);
        // The entries of the variable are separated by spaces, hence the leading one. The port
        // comes back in network byte order and is turned round before it is printed.
        uris += " ipp://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/ipp/print";
        silent.push_back(fd);
    }
    auto env = environment(printer);
    env["BRIVO_PRINTER_URIS"] = uris;
    env["BRIVO_IPP_TIMEOUT_SECONDS"] = "2";
    TunnixProcess t("en_US.", env);
    Ticket request = Ticket::create();
    request.setString("iomName", "Rendezvous");
    const auto start = std::chrono::steady_clock::now();
    const auto reply = t.call(Command::kPrinterListCreate, &request, 30000);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The sockets are closed after the call, since closing them sooner would turn silence into a
    // refused or reset connection, and before the next ASSERT, which would leave the test and skip
    // this loop.
    for (int fd : silent) {
        close(fd);
    }
    ASSERT_EQ(reply.status, 0);
    EXPECT_EQ(VOK_ValArrayGetCount(reply.ticket.getArray("ostrel.PrinterAddressList").get()), 1);
    // Four silent printers asked one after the other would take at least 8 s.
    EXPECT_LT(elapsed, std::chrono::milliseconds(6500));
}

// The strings of an array entry of a reply (empty when it is missing).
std::vector<std::string> stringsOf(const Ticket &ticket, const char *key) {
    std::vector<std::string> out;
    const Value array = ticket.getArray(key);
    // The array itself is tested first, so for a missing entry the loop ends before a count is
    // asked of it.
    for (std::int64_t i = 0; array && i < VOK_ValArrayGetCount(array.get()); ++i) {
        out.push_back(stringOf(VOK_ValArrayGetAt(array.get(), i)));
    }
    return out;
}

// The silent peer's connection counter is the measure here: 1 after the first listing, still 1
// after the one that passes it over, 2 after a listing without that wish, and 3 after the printer
// is opened by name.
TEST_F(PrinterCommandTest, AListingNamesItsSilentAddressesAndPassesOverThoseItIsGiven) {
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    quenta::test::SilentPeer silent;
    ASSERT_TRUE(silent.ok());
    // A port nobody listens on: refused at once, which is no reason to pass it over.
    std::string refusedUri;
    {
        // Taken while the other peer still holds its port, so the two addresses differ. This
        // listener ends with the block, which leaves an address that refuses connections instead
        // of keeping silent.
        quenta::test::SilentPeer closed;
        ASSERT_TRUE(closed.ok());
        refusedUri = closed.uri();
    }
    auto env = environment(printer);
    env["BRIVO_PRINTER_URIS"] = printer.uri() + " " + silent.uri() + " " + refusedUri;
    env["BRIVO_IPP_TIMEOUT_SECONDS"] = std::string("2");
    TunnixProcess t("en_US.", env);
    // Sends one listing. With nothing to pass over the key is left out altogether, so the first
    // and third calls are plain searches like those of the other tests.
    auto list = [&](const std::vector<std::string> &passOver) {
        Ticket request = Ticket::create();
        request.setString("iomName", "Rendezvous");
        if (!passOver.empty()) {
            Value addresses(VOK_ValArrayCreate());
            for (const auto &uri : passOver) {
                VOK_ValArrayAppend(addresses.get(), Value::string(uri).get());
            }
            request.setArray("passOverList", addresses);
        }
        return t.call(Command::kPrinterListCreate, &request, 30000);
    };

    const auto first = list({});
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(VOK_ValArrayGetCount(first.ticket.getArray("ostrel.PrinterAddressList").get()), 1);
    // Comparing with a list of exactly one address also shows that the refused address is not
    // reported as silent: it is in neither list of the reply.
    EXPECT_EQ(stringsOf(first.ticket, "ostrel.SilentAddressList"),
              std::vector<std::string>{silent.uri()});
    EXPECT_EQ(silent.connections(), 1);

    // Passed over, the silent address is not even connected to.
    const auto second = list({silent.uri()});
    ASSERT_EQ(second.status, 0);
    EXPECT_EQ(VOK_ValArrayGetCount(second.ticket.getArray("ostrel.PrinterAddressList").get()), 1);
    // An address that was passed over is not named as silent again. A caller that wants to go on
    // passing it over has to remember it from the earlier reply.
    EXPECT_TRUE(stringsOf(second.ticket, "ostrel.SilentAddressList").empty());
    EXPECT_EQ(silent.connections(), 1);

    // A listing that is not told to pass it over asks it again, and so does a named printer.
    const auto third = list({});
    ASSERT_EQ(third.status, 0);
    // The wish to pass an address over holds for one request; Tunnix does not carry it into the
    // next.
    EXPECT_EQ(silent.connections(), 2);
    Ticket named = addressTicket("Rendezvous", silent.uri());
    // Just a failure is expected here, not a certain code; the point of the call is the connection
    // it costs.
    EXPECT_NE(t.call(Command::kAdminOpen, &named, 30000).status, 0);
    EXPECT_EQ(silent.connections(), 3);
}

// Both simulators report the same model, so the model cannot be what tells them apart. Four
// configured URIs must come down to two entries, one per printer identity.
TEST_F(PrinterCommandTest, OnePrinterUnderSeveralSpellingsIsListedOnce) {
    PrinterSimOptions options;
    options.model = "PX-9000";
    PrinterFixture printer(options);
    ASSERT_TRUE(printer.ok()) << printer.error();
    PrinterFixture other(options);
    ASSERT_TRUE(other.ok()) << other.error();
    const std::string port = std::to_string(printer.port());
    auto env = environment(printer);
    // Three spellings of one printer on one port: a host name, an IPv4 address with a trailing
    // slash on the path, and an IPv6 address. The second printer follows last, so it must become
    // entry 1.
    env["BRIVO_PRINTER_URIS"] = "ipp://localhost:" + port + "/ipp/print ipp://127.0.0.1:" + port +
                                "/ipp/print/ ipp://[::1]:" + port + "/ipp/print " + other.uri();
    TunnixProcess t("en_US.", env);

    Ticket search = Ticket::create();
    search.setString("iomName", "Rendezvous");
    const auto list = t.call(Command::kPrinterListCreate, &search);
    ASSERT_EQ(list.status, 0);
    const Value entries = list.ticket.getArray("ostrel.PrinterAddressList");
    // Fatal, because entries 0 and 1 are read right below and exist just when the count is right.
    ASSERT_EQ(VOK_ValArrayGetCount(entries.get()), 2);
    const std::string first =
        stringOf(VOK_ValDictGet(VOK_ValArrayGetAt(entries.get(), 0), "objName"));
    const std::string second =
        stringOf(VOK_ValDictGet(VOK_ValArrayGetAt(entries.get(), 1), "objName"));
    // The entry's objName is the printer's UUID, which does not depend on the spelling of the
    // address. The entries also keep the order in which the printers were configured.
    EXPECT_EQ(first, printer.uuid());
    EXPECT_EQ(second, other.uuid());
}

// Follows a search result into the command that picks one entry from it: the reply ticket goes
// back as a sub-ticket beside an index, and the answer has the iomName and PrinterAddress that an
// open request needs.
TEST_F(PrinterCommandTest, ListEntriesAndConnectionCount) {
    PrinterSimOptions options;
    options.model = "PX-9000";
    PrinterFixture printer(options);
    ASSERT_TRUE(printer.ok()) << printer.error();
    TunnixProcess t("en_US.", environment(printer));

    Ticket search = Ticket::create();
    search.setString("iomName", "Rendezvous");
    auto list = t.call(Command::kPrinterListCreate, &search);
    ASSERT_EQ(list.status, 0);

    // The list holds one printer, so 0 is the sole valid index; 1 is one past the end and -1 lies
    // below the start. Both must be refused as bad arguments.
    for (std::int32_t index : {0, 1, -1}) {
        Ticket request = Ticket::create(kTicketListType);
        request.addSubTicket(list.ticket);
        request.setSInt32("ListIndex", index);
        const auto reply = t.call(Command::kPrinterListGetAddress, &request);
        ASSERT_TRUE(reply.ok);
        if (index == 0) {
            ASSERT_EQ(reply.status, 0);
            EXPECT_EQ(reply.ticket.getString("iomName"), "Rendezvous");
            const auto address = reply.ticket.getData("PrinterAddress");
            ASSERT_TRUE(address);
            // The address comes back as raw bytes and must equal the configured URI, character for
            // character.
            EXPECT_EQ(std::string(address->begin(), address->end()), printer.uri());
            EXPECT_FALSE(reply.ticket.getString("objName").value_or("").empty());
        } else {
            EXPECT_EQ(reply.status, VOK_kErrBadArgument) << index;
        }
    }

    Ticket count = Ticket::create();
    count.setString("iomName", "Rendezvous");
    const auto counted = t.call(Command::kGetConnectionCount, &count);
    ASSERT_EQ(counted.status, 0);
    EXPECT_EQ(counted.ticket.getNumber("deviceInfoCnt"), 1);
    // The same request with another connection kind. No USB printers is an ordinary answer, status
    // 0 with a count of 0, and not an error.
    count.setString("iomName", "USB");
    const auto usb = t.call(Command::kGetConnectionCount, &count);
    ASSERT_EQ(usb.status, 0);
    EXPECT_EQ(usb.ticket.getNumber("deviceInfoCnt"), 0);
}

// The configured URI is removed, so a printer can be found through the search address alone; the
// LPR port set by the fixture leads to the simulator.
TEST_F(PrinterCommandTest, LprSearchUsesTheSearchAddress) {
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    auto env = environment(printer);
    env.erase("BRIVO_PRINTER_URIS");
    TunnixProcess t("en_US.", env);
    const struct {
        bool use;
        std::vector<std::uint8_t> address;
        std::int64_t count;
    } cases[] = {{true, {127, 0, 0, 1}, 1}, {false, {127, 0, 0, 1}, 0}, {true, {127, 0, 0, 2}, 0}};
    for (const auto &c : cases) {
        Ticket request = Ticket::create();
        request.setString("iomName", "VOK_LPR");
        request.setSInt32("searchTime", 0);
        request.setBoolean("useSearchAddress", c.use);
        request.setData("zoneName", c.address);
        const auto reply = t.call(Command::kPrinterListCreate, &request);
        ASSERT_EQ(reply.status, 0);
        const Value entries = reply.ticket.getArray("ostrel.PrinterAddressList");
        ASSERT_EQ(VOK_ValArrayGetCount(entries.get()), c.count);
        if (c.count == 1) {
            VOK_ValueRef entry = VOK_ValArrayGetAt(entries.get(), 0);
            VOK_ValueRef data = VOK_ValDictGet(entry, "PrinterAddress");
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(VOK_ValDataGetBytes(data)),
                                  static_cast<std::size_t>(VOK_ValDataGetLength(data))),
                      "ipp://127.0.0.1:" + std::to_string(printer.port()) + "/ipp/print");
        }
    }
}

// Sets a distinct text for each descriptive attribute in the simulator, so that two swapped keys
// would show, then reads them over one connection. The end of the test checks that a closed
// context is dead for both closing and reading.
TEST_F(PrinterCommandTest, AdminConnectionAnswersEveryMappedKey) {
    PrinterSimOptions options;
    options.model = "PX-9000";
    options.version = "12.34";
    options.extraArgs = {"--info",    "Front office", "--location",         "Room 4",
                         "--contact", "Kim Admin",    "--update-available", "1"};
    PrinterFixture printer(options);
    ASSERT_TRUE(printer.ok()) << printer.error();
    TunnixProcess t("en_US.", environment(printer));
    const auto context = adminOpen(t, printer.uri());
    // Fatal, because the context is the handle for the rest of the test. Admin and plain job
    // contexts have this size; an agency job's context has 76 bytes.
    ASSERT_EQ(context.size(), 40u);

    std::int32_t status = 0;
    const Ticket info =
        getInfo(t, context, status,
                {"ostrel.ComponentModel", "ostrel.PrinterOnline", "ostrel.PrinterStateAndReason",
                 "ostrel.PrinterDetailCode", "ostrel.ManagerName", "ostrel.ManagerNameCode",
                 "ostrel.ManagerNameByData", "ostrel.DeviceName", "ostrel.DeviceNameCode",
                 "ostrel.DeviceNameByData", "ostrel.DeviceLocations", "ostrel.DeviceLocationsCode",
                 "ostrel.DeviceLocationsByData", "ostrel.FirmVersion",
                 "ostrel.XelpGetUpdateAvailableState"});
    ASSERT_EQ(status, 0);
    EXPECT_EQ(info.getString("ostrel.ComponentModel"), "PX-9000");
    EXPECT_EQ(info.getString("ostrel.PrinterOnline"), "true");
    EXPECT_EQ(info.getNumber("ostrel.PrinterStateAndReason"), 0x00030000);
    EXPECT_EQ(info.getNumber("ostrel.PrinterDetailCode"), 0);
    // The version's digits become hexadecimal digits in the upper half of the word, two for each
    // part: "12.34" gives 0x12340000, and "2.05" in other tests gives 0x02050000.
    EXPECT_EQ(info.getNumber("ostrel.FirmVersion"), static_cast<std::int32_t>(0x12340000));
    EXPECT_EQ(info.getNumber("ostrel.XelpGetUpdateAvailableState"), 1);
    const struct {
        const char *key;
        const char *text;
    } texts[] = {{"ostrel.ManagerName", "Kim Admin"},
                 {"ostrel.DeviceName", "Front office"},
                 {"ostrel.DeviceLocations", "Room 4"}};
    for (const auto &tx : texts) {
        EXPECT_EQ(info.getString(tx.key), tx.text);
        // The companion keys are the plain key with a suffix, such as "ostrel.DeviceNameCode". The
        // joined string is a temporary that lives to the end of the statement, long enough for its
        // c_str(). The tests expect 106 for text that is valid UTF-8.
        EXPECT_EQ(info.getNumber((std::string(tx.key) + "Code").c_str()), 106);
        EXPECT_EQ(info.getData((std::string(tx.key) + "ByData").c_str()), bytesOf(tx.text));
    }

    // Only what was asked is answered.
    const Ticket some = getInfo(t, context, status, {"ostrel.ComponentModel"});
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(some.has("ostrel.ComponentModel"));
    EXPECT_FALSE(some.has("ostrel.FirmVersion"));

    Ticket close = Ticket::create();
    close.setData("iosContext", context);
    EXPECT_EQ(t.call(Command::kAdminClose, &close).status, 0);
    // The same ticket is sent a second time: the first close used the context up, so it now names
    // nothing.
    EXPECT_EQ(t.call(Command::kAdminClose, &close).status, VOK_kErrBadArgument);
    // The returned ticket is dropped on purpose; the result of interest is the status, which
    // getInfo writes through its reference parameter.
    getInfo(t, context, status, {"ostrel.ComponentModel"});
    EXPECT_EQ(status, VOK_kErrBadArgument);
}

// Maps a printer state with its reasons to the three status keys. A warning keeps the upper half
// of the idle word and changes the lower: 0x00030000 when idle becomes 0x00030002 with low toner.
// A jam leaves PrinterOnline "true", while an offline printer can still be opened and read but
// answers "false".
TEST_F(PrinterCommandTest, StatesAndReasonsReachTheTicket) {
    const struct {
        const char *name;
        std::string state;
        std::vector<std::string> reasons;
        bool offline;
        const char *online;
        std::int64_t word;
        std::int64_t detail;
    } cases[] = {
        {"busy", "processing", {}, false, "true", 0x00070000, 0},
        {"jam", "stopped", {"media-jam-error"}, false, "true", 0x00050001, 0x04000002},
        {"toner", "idle", {"toner-low-warning"}, false, "true", 0x00030002, 0x0300000A},
        {"offline", "idle", {}, true, "false", 0x00050024, 0},
    };
    for (const auto &c : cases) {
        PrinterSimOptions options;
        options.state = c.state;
        options.reasons = c.reasons;
        options.offline = c.offline;
        // A fresh simulator and a fresh process for each case, so no state from the case before
        // can answer for this one.
        PrinterFixture printer(options);
        ASSERT_TRUE(printer.ok()) << printer.error();
        TunnixProcess t("en_US.", environment(printer));
        const auto context = adminOpen(t, printer.uri());
        std::int32_t status = 0;
        // Asks for no key by name, so the three status values must be part of what an unrestricted
        // read answers.
        const Ticket info = getInfo(t, context, status);
        ASSERT_EQ(status, 0) << c.name;
        EXPECT_EQ(info.getString("ostrel.PrinterOnline"), c.online) << c.name;
        EXPECT_EQ(info.getNumber("ostrel.PrinterStateAndReason"), c.word) << c.name;
        EXPECT_EQ(info.getNumber("ostrel.PrinterDetailCode"), c.detail) << c.name;
    }
}

TEST_F(PrinterCommandTest, UnreachablePrinterCannotBeOpened) {
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    // The address and the environment are taken while the simulator runs, and it is stopped before
    // Tunnix starts. The URI stays well formed but leads to nothing.
    const std::string uri = printer.uri();
    auto env = environment(printer);
    ASSERT_TRUE(printer.stop());
    TunnixProcess t("en_US.", env);
    Ticket request = addressTicket("Rendezvous", uri);
    EXPECT_EQ(t.call(Command::kAdminOpen, &request).status, VOK_kErrPrinterNotFound);
    // A job open fails with the same code as the admin open. This is apart from a printer that
    // answers but is offline, for which a job open gives VOK_kErrPrinterError.
    EXPECT_EQ(t.call(Command::kJobOpen, &request).status, VOK_kErrPrinterNotFound);
}

// Walks through the commands that carry no address or context and act on the printer named last.
// The order matters: before a printer is named an open is refused, and before an open a close is
// refused.
TEST_F(PrinterCommandTest, NamedPrinterCommands) {
    PrinterSimOptions options;
    options.model = "PX-9000";
    options.version = "2.05";
    PrinterFixture printer(options);
    ASSERT_TRUE(printer.ok()) << printer.error();
    TunnixProcess t("en_US.", environment(printer));

    EXPECT_EQ(t.call(Command::kVokIOSAdminOpen, nullptr).status,
              VOK_kErrBadArgument); // no printer named yet
    Ticket named = addressTicket("Rendezvous", printer.uri());
    // Names the printer for the commands below, which is why most of them can be sent without a
    // ticket.
    ASSERT_EQ(t.call(Command::kLaunchWithPrinterInfo, &named).status, 0);
    EXPECT_EQ(t.call(Command::kVokIOSInitialize, nullptr).status, 0);
    EXPECT_EQ(t.call(Command::kVokIOSAdminClose, nullptr).status,
              VOK_kErrBadArgument); // nothing open
    EXPECT_EQ(t.call(Command::kVokIOSAdminOpen, nullptr).status, 0);
    Ticket asked = Ticket::create();
    asked.setString("ostrel.FirmVersion", "UNKNOWN");
    // Both the read and the control command answer an attribute key, from one and the same request
    // ticket.
    for (Command command : {Command::kVokIOSAdminGetInfo, Command::kVokIOSAdminControlInfo}) {
        const auto reply = t.call(command, &asked);
        ASSERT_EQ(reply.status, 0);
        EXPECT_EQ(reply.ticket.getNumber("ostrel.FirmVersion"), 0x02050000);
    }
    // The information entries are kept by 7 and read afresh by 8.
    const auto first = t.call(Command::kPDEGetPrinterInfoTicket, nullptr);
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(first.ticket.getString("ostrel.ComponentModel"), "PX-9000");
    // Changes the firmware version inside the running simulator, so a kept answer and a fresh one
    // can be told apart: 0x02050000 is the kept value, 0x03100000 the new one.
    ASSERT_EQ(printer.control("version 3.10"), "ok");
    EXPECT_EQ(
        t.call(Command::kPDEGetPrinterInfoTicket, nullptr).ticket.getNumber("ostrel.FirmVersion"),
        0x02050000);
    EXPECT_EQ(t.call(Command::kPDEUpdatePrinterInfoTicket, nullptr)
                  .ticket.getNumber("ostrel.FirmVersion"),
              0x03100000);
    // Asks by command 7 again, to show that the update replaced the kept entries and did not
    // merely answer with fresh ones.
    EXPECT_EQ(
        t.call(Command::kPDEGetPrinterInfoTicket, nullptr).ticket.getNumber("ostrel.FirmVersion"),
        0x03100000);
    EXPECT_EQ(t.call(Command::kVokIOSAdminClose, nullptr).status, 0);
    EXPECT_EQ(t.call(Command::kVokIOSTerminate, nullptr).status, 0);

    Ticket byUri = Ticket::create();
    // A printer can also be named by its URI as text under DeviceURI, without iomName and
    // PrinterAddress. The update below then works with no admin connection open, as the earlier
    // one was closed above.
    byUri.setString("DeviceURI", printer.uri());
    ASSERT_EQ(t.call(Command::kLaunchWithPrinterInfo, &byUri).status, 0);
    EXPECT_EQ(t.call(Command::kPDEUpdatePrinterInfoTicket, nullptr).status, 0);
}

// Opening an admin connection asks the printer for its attributes; the read that follows at once
// is answered from that answer, so a search's open and read cost the printer one request. Any
// other read, a control request, and a read after a pause ask the printer again.
TEST_F(PrinterCommandTest, ReadRightAfterOpenAsksThePrinterOnce) {
    PrinterSimOptions options;
    options.version = "2.05";
    PrinterFixture printer(options);
    ASSERT_TRUE(printer.ok()) << printer.error();
    TunnixProcess t("en_US.", environment(printer));
    // Reads the simulator's own count of attribute requests. An answer of "ok 7" gives 7, as the
    // first three characters are skipped; anything that does not begin with "ok " gives -1, which
    // the check on the starting count catches.
    auto asked = [&printer] {
        const std::string answer = printer.control("attribute-requests");
        return answer.rfind("ok ", 0) == 0 ? std::stol(answer.substr(3)) : -1L;
    };
    enum class Step { Read, Control, Pause };
    const struct {
        const char *name;
        std::vector<Step> steps;
        // The count includes the request made by the open itself. Control followed by a read
        // therefore makes 1 + 1 + 1 = 3: the control request asks afresh, and the read after it no
        // longer follows the open directly.
        long requests;
    } cases[] = {
        {"open only", {}, 1},
        {"read at once", {Step::Read}, 1},
        {"two reads", {Step::Read, Step::Read}, 2},
        {"control at once", {Step::Control}, 2},
        {"control, then read", {Step::Control, Step::Read}, 3},
        {"read after a pause", {Step::Pause, Step::Read}, 2},
    };
    for (const auto &c : cases) {
        // The simulator counts on through all the cases, so each one compares the difference from
        // its own start and not the total.
        const long before = asked();
        ASSERT_GE(before, 0) << c.name;
        const auto context = adminOpen(t, printer.uri());
        ASSERT_EQ(context.size(), 40u) << c.name;
        for (Step step : c.steps) {
            if (step == Step::Pause) {
                // One second must be longer than the time for which the open's answer may serve a
                // read. If that time is ever raised to a second or more, this pause has to grow
                // with it.
                std::this_thread::sleep_for(std::chrono::seconds(1));
                continue;
            }
            std::int32_t status = -1;
            const Ticket reply =
                getInfo(t, context, status, {"ostrel.FirmVersion", "ostrel.DeviceURI"},
                        step == Step::Read ? Command::kAdminGetInfo : Command::kAdminControlInfo);
            ASSERT_EQ(status, 0) << c.name;
            // The values must be right whichever way they were obtained, from the open's answer or
            // from a new request.
            EXPECT_EQ(reply.getNumber("ostrel.FirmVersion"), 0x02050000) << c.name;
            EXPECT_EQ(reply.getString("ostrel.DeviceURI"), printer.uri()) << c.name;
        }
        Ticket close = Ticket::create();
        close.setData("iosContext", context);
        EXPECT_EQ(t.call(Command::kAdminClose, &close).status, 0) << c.name;
        // Taken after the close, so the equality also shows that closing a connection sends no
        // attribute request.
        EXPECT_EQ(asked() - before, c.requests) << c.name;
    }
}

// The control commands (4 on the named printer, 23 on a connection) carry out only attribute
// requests; a control request naming none of them is refused rather than answered as done.
TEST_F(PrinterCommandTest, ControlRequestsNeedAnAttributeTheyCanAnswer) {
    PrinterSimOptions options;
    options.version = "2.05";
    PrinterFixture printer(options);
    ASSERT_TRUE(printer.ok()) << printer.error();
    TunnixProcess t("en_US.", environment(printer));
    // Prepares both routes to one printer, the named printer and an open connection, so that each
    // case can be sent both ways and must get the same status.
    Ticket named = addressTicket("Rendezvous", printer.uri());
    ASSERT_EQ(t.call(Command::kLaunchWithPrinterInfo, &named).status, 0);
    const auto context = adminOpen(t, printer.uri());
    ASSERT_EQ(context.size(), 40u);

    const struct {
        const char *name;
        std::vector<const char *> keys;
        std::int32_t status;
    } cases[] = {
        {"nothing", {}, VOK_kErrBadArgument},
        {"unknownControl", {"ostrel.ResetPrinter"}, VOK_kErrBadArgument},
        {"attribute", {"ostrel.FirmVersion"}, 0},
        {"attributeAndUnknown", {"ostrel.ResetPrinter", "ostrel.FirmVersion"}, 0},
    };
    for (const auto &c : cases) {
        Ticket asked = Ticket::create();
        for (const char *key : c.keys) {
            asked.setString(key, "UNKNOWN");
        }
        const auto direct = t.call(Command::kVokIOSAdminControlInfo, &asked);
        ASSERT_TRUE(direct.ok) << c.name;
        EXPECT_EQ(direct.status, c.status) << c.name;

        // The connection form wraps the very ticket sent directly above, so the two requests
        // differ in their envelope and not in what they ask.
        Ticket envelope = Ticket::create(kTicketListType);
        envelope.setData("iosContext", context);
        envelope.addSubTicket(asked);
        const auto onConnection = t.call(Command::kAdminControlInfo, &envelope);
        ASSERT_TRUE(onConnection.ok) << c.name;
        EXPECT_EQ(onConnection.status, c.status) << c.name;
        if (c.status == 0) {
            EXPECT_EQ(direct.ticket.getNumber("ostrel.FirmVersion"), 0x02050000) << c.name;
            EXPECT_EQ(onConnection.ticket.getNumber("ostrel.FirmVersion"), 0x02050000) << c.name;
        }
    }
    // No ticket at all is treated like an empty one: refused, not a crash and not a success.
    EXPECT_EQ(t.call(Command::kVokIOSAdminControlInfo, nullptr).status, VOK_kErrBadArgument);
}

// Writes two texts and checks them twice, in the reply to the write and in a separate read over
// the same connection, so a reply that merely echoed the request would not be enough.
TEST_F(PrinterCommandTest, SetInfoWritesTheTexts) {
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    TunnixProcess t("en_US.", environment(printer));
    const auto context = adminOpen(t, printer.uri());
    Ticket envelope = Ticket::create(kTicketListType);
    envelope.setData("iosContext", context);
    Ticket values = Ticket::create();
    values.setString("ostrel.DeviceName", "Plotter 2");
    values.setString("ostrel.DeviceLocations", "Hall B");
    envelope.addSubTicket(values);
    const auto reply = t.call(Command::kAdminSetInfo, &envelope);
    ASSERT_EQ(reply.status, 0);
    EXPECT_EQ(reply.ticket.getString("ostrel.DeviceName"), "Plotter 2");
    EXPECT_EQ(reply.ticket.getString("ostrel.DeviceLocations"), "Hall B");
    std::int32_t status = 0;
    EXPECT_EQ(
        getInfo(t, context, status, {"ostrel.DeviceLocations"}).getString("ostrel.DeviceLocations"),
        "Hall B");

    Ticket nothing = Ticket::create(kTicketListType);
    nothing.setData("iosContext", context);
    Ticket unrelated = Ticket::create();
    // The model cannot be written, so this request holds nothing to carry out and is refused
    // rather than answered as done.
    unrelated.setString("ostrel.ComponentModel", "X");
    nothing.addSubTicket(unrelated);
    EXPECT_EQ(t.call(Command::kAdminSetInfo, &nothing).status, VOK_kErrBadArgument);
}

// kAdminSetInfo writes the manager name too, and refuses, writing nothing, a request that also
// carries a value it cannot write; request markers beside the values are answered.
TEST_F(PrinterCommandTest, SetInfoWritesTheManagerAndRefusesReadOnlyValues) {
    PrinterSimOptions options;
    options.extraArgs = {"--info", "Plotter 1", "--contact", "Kim Admin"};
    PrinterFixture printer(options);
    ASSERT_TRUE(printer.ok()) << printer.error();
    TunnixProcess t("en_US.", environment(printer));
    const auto context = adminOpen(t, printer.uri());
    // Wraps the values that fill puts in into the envelope a write needs, so that the cases below
    // differ in their values alone.
    auto setInfo = [&](const std::function<void(Ticket &)> &fill) {
        Ticket envelope = Ticket::create(kTicketListType);
        envelope.setData("iosContext", context);
        Ticket values = Ticket::create();
        fill(values);
        envelope.addSubTicket(values);
        return t.call(Command::kAdminSetInfo, &envelope);
    };
    // Reads one text with a new request. The status is not looked at: a failed read leaves no
    // text, which then differs from the expected one.
    auto current = [&](const char *key) {
        std::int32_t status = 0;
        return getInfo(t, context, status, {key}).getString(key);
    };

    const struct {
        const char *name;
        std::function<void(Ticket &)> fill;
    } refused[] = {
        {"model",
         [](Ticket &v) {
             v.setString("ostrel.ManagerName", "Other");
             v.setString("ostrel.ComponentModel", "X");
         }},
        {"firmware",
         [](Ticket &v) {
             v.setString("ostrel.DeviceName", "Other");
             v.setSInt32("ostrel.FirmVersion", 0x01000000);
         }},
        {"rawBytes",
         [](Ticket &v) {
             v.setString("ostrel.DeviceName", "Other");
             // Real bytes under a ByData key count as an attempt to write and are refused. Empty
             // data under the same key is a marker asking for the value, as the accepted request
             // below shows.
             v.setData("ostrel.DeviceNameByData", bytesOf("Other"));
         }},
        {"online",
         [](Ticket &v) {
             v.setString("ostrel.DeviceName", "Other");
             // The online state is tried in both forms a ticket can hold, as a boolean word and as
             // a true boolean, so the refusal cannot rest on the type of the value.
             v.setBooleanWord("ostrel.PrinterOnline", false);
         }},
        {"onlineFlag",
         [](Ticket &v) {
             v.setString("ostrel.DeviceName", "Other");
             v.setBoolean("ostrel.PrinterOnline", true);
         }},
    };
    for (const auto &c : refused) {
        const auto reply = setInfo(c.fill);
        ASSERT_TRUE(reply.ok) << c.name;
        EXPECT_EQ(reply.status, VOK_kErrBadArgument) << c.name;
        // Both texts are read after each case, since the first one tries to change the manager
        // name and the others the device name.
        EXPECT_EQ(current("ostrel.DeviceName"), "Plotter 1") << c.name;
        EXPECT_EQ(current("ostrel.ManagerName"), "Kim Admin") << c.name;
    }

    const auto written = setInfo([](Ticket &v) {
        v.setString("ostrel.ManagerName", "Ana Lima");
        v.setString("ostrel.DeviceName", "Plotter 2");
        // Request markers for typed keys: INT32_MIN for a number and empty data for bytes. They
        // ask for the value instead of setting it, so FirmVersion is accepted here although the
        // real number 0x01000000 was refused above.
        v.setSInt32("ostrel.DeviceNameCode", INT32_MIN);
        v.setData("ostrel.DeviceNameByData", std::vector<std::uint8_t>{});
        v.setSInt32("ostrel.FirmVersion", INT32_MIN);
    });
    ASSERT_EQ(written.status, 0);
    EXPECT_EQ(written.ticket.getString("ostrel.ManagerName"), "Ana Lima");
    EXPECT_EQ(written.ticket.getString("ostrel.DeviceName"), "Plotter 2");
    EXPECT_EQ(written.ticket.getNumber("ostrel.DeviceNameCode"), 106);
    // The marker is answered with the name written by this same request, not with the one that
    // stood there before.
    EXPECT_EQ(written.ticket.getData("ostrel.DeviceNameByData"), bytesOf("Plotter 2"));
    EXPECT_TRUE(written.ticket.getNumber("ostrel.FirmVersion").has_value());
    EXPECT_EQ(current("ostrel.ManagerName"), "Ana Lima");
}

// A printer text that is not UTF-8 does not spoil the answer: its bytes go out unchanged with
// the US-ASCII code (read as ISO-8859-1, or Shift_JIS on a Japanese system), the plain key as
// ISO-8859-1, and every other key is still answered.
TEST_F(PrinterCommandTest, TextThatIsNotUtf8IsAnsweredAsAsciiCodeWithItsBytes) {
    PrinterSimOptions options;
    options.version = "2.05";
    // The byte E9 is "é" in ISO-8859-1 but no valid UTF-8 where it stands here. The escape ends
    // before the "t", which is not a hexadecimal digit.
    options.extraArgs = {"--location", "Salle \xE9t\xE9"};
    PrinterFixture printer(options);
    ASSERT_TRUE(printer.ok()) << printer.error();
    TunnixProcess t("en_US.", environment(printer));
    const auto context = adminOpen(t, printer.uri());
    std::int32_t status = 0;
    const Ticket info = getInfo(t, context, status);
    ASSERT_EQ(status, 0);
    // As a string the text is turned into UTF-8, each E9 becoming C3 A9, so the 9 original bytes
    // grow to 11. The ByData key below still has the 9.
    EXPECT_EQ(info.getString("ostrel.DeviceLocations"), "Salle \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(info.getNumber("ostrel.DeviceLocationsCode"), 3);
    EXPECT_EQ(info.getData("ostrel.DeviceLocationsByData"), bytesOf("Salle \xE9t\xE9"));
    EXPECT_EQ(info.getNumber("ostrel.FirmVersion"), 0x02050000);
    // The code is chosen for each text by itself: the valid device name keeps 106 beside a
    // location answered with 3.
    EXPECT_EQ(info.getNumber("ostrel.DeviceNameCode"), 106);
}

// A location the owner cleared is answered as an empty text in all three keys, so that a reader
// replaces what it showed before with its placeholder.
TEST_F(PrinterCommandTest, ClearedTextIsAnsweredEmpty) {
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    TunnixProcess t("en_US.", environment(printer));
    const auto context = adminOpen(t, printer.uri());
    const std::vector<const char *> keys = {"ostrel.DeviceLocations", "ostrel.DeviceLocationsCode",
                                            "ostrel.DeviceLocationsByData"};
    std::int32_t status = 0;
    const Ticket before = getInfo(t, context, status, keys);
    ASSERT_EQ(status, 0);
    // Fatal, because without a text to begin with an empty answer at the end would prove nothing
    // about clearing.
    ASSERT_EQ(before.getString("ostrel.DeviceLocations"), "Print room");

    Ticket envelope = Ticket::create(kTicketListType);
    envelope.setData("iosContext", context);
    Ticket values = Ticket::create();
    // An empty string is a value to write, not a marker and not a missing key, so this request
    // succeeds.
    values.setString("ostrel.DeviceLocations", "");
    envelope.addSubTicket(values);
    ASSERT_EQ(t.call(Command::kAdminSetInfo, &envelope).status, 0);

    const Ticket after = getInfo(t, context, status, keys);
    ASSERT_EQ(status, 0);
    // The key must be present and empty. A key left out of the answer would not compare equal to
    // an empty text, and the same holds for the empty bytes below.
    EXPECT_EQ(after.getString("ostrel.DeviceLocations"), "");
    EXPECT_EQ(after.getNumber("ostrel.DeviceLocationsCode"), 106);
    EXPECT_EQ(after.getData("ostrel.DeviceLocationsByData"), std::vector<std::uint8_t>{});
}

// Adds the job helpers on top of the admin ones. Deriving shares the home, the environment and
// addressTicket; it does not run the base fixture's tests again.
class JobTest : public PrinterCommandTest {
protected:
    // Opens a job and hands back its context, which is empty when the open was refused. Without a
    // value for ignore the options sub-ticket is left out, which differs on the wire from sending
    // false.
    static std::vector<std::uint8_t> openJob(TunnixProcess &t, const std::string &uri,
                                             std::optional<bool> ignore, std::int32_t &status,
                                             std::int64_t &statusCode) {
        Ticket request = addressTicket("Rendezvous", uri);
        if (ignore) {
            Ticket options = Ticket::create();
            options.setBooleanWord("ostrel.IgnoreOffLine", *ignore);
            request.addSubTicket(options);
        }
        const auto reply = t.call(Command::kJobOpen, &request);
        status = reply.ok ? reply.status : -12345;
        // Read whatever the status is, because a refused open still brings a ticket whose
        // StatusCode gives the printer's condition. A reply without that number gives -1.
        statusCode = reply.ticket ? reply.ticket.getNumber("StatusCode").value_or(-1) : -1;
        return reply.ticket
                   ? reply.ticket.getData("iosContext").value_or(std::vector<std::uint8_t>{})
                   : std::vector<std::uint8_t>{};
    }

    // Sends one chunk; eoj marks it as the last. SendDataSize is used in both directions: the
    // request states the chunk's length, the reply how much was taken, which comes back in
    // accepted, or -1 when it is missing.
    static std::int32_t send(TunnixProcess &t, const std::vector<std::uint8_t> &context,
                             const std::string &chunk, bool eoj, std::int64_t &accepted) {
        Ticket request = Ticket::create();
        request.setSInt32("SendDataSize", static_cast<std::int32_t>(chunk.size()));
        request.setBoolean("eojFlag", eoj);
        request.setData("iosContext", context);
        request.setData("SendData", bytesOf(chunk));
        const auto reply = t.call(Command::kJobSend, &request);
        accepted = reply.ticket ? reply.ticket.getNumber("SendDataSize").value_or(-1) : -1;
        return reply.ok ? reply.status : -12345;
    }
};

TEST_F(JobTest, ChunksArriveIdentical) {
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    TunnixProcess t("en_US.", environment(printer));
    std::int32_t status = 0;
    std::int64_t code = 0;
    const auto context = openJob(t, printer.uri(), std::nullopt, status, code);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(context.size(), 40u);

    std::string expected;
    for (int i = 0; i < 5; ++i) {
        std::string chunk(32768, '\0');
        for (std::size_t j = 0; j < chunk.size(); ++j) {
            // A pattern that makes damage visible: 7 is odd, so each full chunk runs through all
            // 256 byte values, zeros included, and i * 131 shifts the start. Chunk 0 begins 0, 7,
            // 14 and chunk 1 begins 131, 138, so a lost, doubled or swapped chunk changes the
            // result.
            chunk[j] = static_cast<char>((i * 131 + j * 7) & 0xFF);
        }
        const bool last = i == 4;
        if (last) {
            // The last chunk is short, so the job's length is no multiple of the chunk size: 4 *
            // 32768 + 1000 = 132072 bytes.
            chunk.resize(1000);
        }
        std::int64_t accepted = 0;
        ASSERT_EQ(send(t, context, chunk, last, accepted), 0);
        EXPECT_EQ(accepted, static_cast<std::int64_t>(chunk.size()));
        expected += chunk;
    }
    EXPECT_EQ(closeJob(t, context, false, code), 0);
    EXPECT_EQ(code, 0);
    // The simulator finishes the job on its own side, so the file is read after this wait and not
    // straight after the close.
    ASSERT_TRUE(printer.waitForCompletedJobs(1));
    const auto jobs = printer.completedJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(readFile(jobs[0]), expected);
    // The context is gone after the close.
    EXPECT_EQ(closeJob(t, context, false, code), VOK_kErrBadArgument);
}

TEST_F(JobTest, OfflinePrinterNeedsIgnoreOffline) {
    PrinterSimOptions options;
    options.offline = true;
    PrinterFixture printer(options);
    ASSERT_TRUE(printer.ok()) << printer.error();
    TunnixProcess t("en_US.", environment(printer));
    std::int32_t status = 0;
    std::int64_t code = 0;
    // Leaving the option out and sending false must act alike: both are refused, with no context
    // to close.
    for (std::optional<bool> ignore : {std::optional<bool>{}, std::optional<bool>{false}}) {
        const auto refused = openJob(t, printer.uri(), ignore, status, code);
        EXPECT_EQ(status, VOK_kErrPrinterError);
        // The code is the same word that the status test expects under PrinterStateAndReason for
        // an offline printer.
        EXPECT_EQ(code, 0x00050024);
        EXPECT_TRUE(refused.empty());
    }
    // The same printer in the same process: the option alone makes the difference, and the job
    // then goes through in full.
    const auto context = openJob(t, printer.uri(), true, status, code);
    ASSERT_EQ(status, 0);
    std::int64_t accepted = 0;
    ASSERT_EQ(send(t, context, "offline but sent", true, accepted), 0);
    EXPECT_EQ(closeJob(t, context, false, code), 0);
    ASSERT_TRUE(printer.waitForCompletedJobs(1));
    EXPECT_EQ(readFile(printer.completedJobs().at(0)), "offline but sent");
}

TEST_F(JobTest, RefusedJobIsReportedAndAbortEndsIt) {
    PrinterSimOptions options;
    options.refuseJobs = true;
    PrinterFixture printer(options);
    ASSERT_TRUE(printer.ok()) << printer.error();
    TunnixProcess t("en_US.", environment(printer));
    std::int32_t status = 0;
    std::int64_t code = 0;
    // Not accepting jobs counts as offline.
    openJob(t, printer.uri(), std::nullopt, status, code);
    EXPECT_EQ(status, VOK_kErrPrinterError);
    EXPECT_EQ(code, 0x00030030);

    // Told to ignore that, the job goes out and the printer's refusal comes with its end.
    const auto context = openJob(t, printer.uri(), true, status, code);
    ASSERT_EQ(status, 0);
    std::int64_t accepted = 0;
    // The open succeeded, so the refusal can show no earlier than here, with the chunk that ends
    // the job. The send reports just that the transfer failed; the cause follows with the close.
    EXPECT_EQ(send(t, context, "refused", true, accepted), VOK_kErrCommunication);
    EXPECT_EQ(closeJob(t, context, false, code), VOK_kErrPrinterError);
    expectFailedJobEnds(t, context, code, 0x0506, printer); // server-error-not-accepting-jobs
}

TEST_F(JobTest, PrinterFailingInTheMiddleOfAJob) {
    const struct {
        const char *mode;
        std::int32_t closeStatus;
        std::int64_t closeCode;
    } cases[] = {
        // The connection is dropped without an answer: libcups's status for it.
        {"drop", VOK_kErrPrinterError, -1},
        // The rest is read and refused at the end: the printer's IPP status.
        {"status", VOK_kErrPrinterError, 0x0500},
    };
    for (const auto &c : cases) {
        PrinterSimOptions options;
        // The failure is set at 40000 bytes, past the first chunk of 32768 and inside the second,
        // so it strikes a job that is already under way.
        options.extraArgs = {"--fail-after", "40000", "--fail-mode", c.mode};
        PrinterFixture printer(options);
        ASSERT_TRUE(printer.ok()) << printer.error();
        TunnixProcess t("en_US.", environment(printer));
        std::int32_t status = 0;
        std::int64_t code = 0;
        const auto context = openJob(t, printer.uri(), std::nullopt, status, code);
        ASSERT_EQ(status, 0) << c.mode;
        // Chunks keep going until the failure shows; none may claim success after it.
        std::int32_t sendStatus = 0;
        std::int64_t accepted = 0;
        // Data may be buffered on its way, so several chunks can succeed before a dropped
        // connection shows. In the "status" mode the refusal comes at the end, which is why chunk
        // 199 carries the end mark. The bound of 200 chunks, 6553600 bytes, keeps the loop finite.
        for (int i = 0; i < 200 && sendStatus == 0; ++i) {
            sendStatus = send(t, context, std::string(32768, 'z'), i == 199, accepted);
        }
        EXPECT_EQ(sendStatus, VOK_kErrCommunication) << c.mode;
        EXPECT_EQ(closeJob(t, context, false, code), c.closeStatus) << c.mode;
        // An aborting close always ends the job.
        expectFailedJobEnds(t, context, code, c.closeCode, printer, c.mode);
    }
}

TEST_F(JobTest, AbortDropsTheJob) {
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    TunnixProcess t("en_US.", environment(printer));
    std::int32_t status = 0;
    std::int64_t code = 0;
    const auto context = openJob(t, printer.uri(), std::nullopt, status, code);
    ASSERT_EQ(status, 0);
    std::int64_t accepted = 0;
    // The end mark is not set, so the job is still incomplete when the abort arrives.
    ASSERT_EQ(send(t, context, std::string(5000, 'a'), false, accepted), 0);
    EXPECT_EQ(closeJob(t, context, true, code), 0);
    // Proving that nothing arrives costs the whole waiting time, hence the short limit of half a
    // second.
    EXPECT_FALSE(printer.waitForCompletedJobs(1, std::chrono::milliseconds(500)));
    // An aborting close uses the context up just as a normal one does.
    EXPECT_EQ(closeJob(t, context, false, code), VOK_kErrBadArgument);
}

TEST_F(JobTest, CancelKeepsTheJobUsable) {
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    TunnixProcess t("en_US.", environment(printer));
    std::int32_t status = 0;
    std::int64_t code = 0;
    const auto context = openJob(t, printer.uri(), std::nullopt, status, code);
    ASSERT_EQ(status, 0);
    std::int64_t accepted = 0;
    ASSERT_EQ(send(t, context, "dropped", false, accepted), 0);
    Ticket cancel = Ticket::create();
    cancel.setData("iosContext", context);
    // Cancelling throws away what was sent but leaves the context valid, so the next send starts
    // the job's data afresh. Closing with the abort flag, by contrast, ends the context.
    EXPECT_EQ(t.call(Command::kJobCancel, &cancel).status, 0);
    ASSERT_EQ(send(t, context, "kept", true, accepted), 0);
    EXPECT_EQ(closeJob(t, context, false, code), 0);
    ASSERT_TRUE(printer.waitForCompletedJobs(1));
    // The stored job must be "kept" alone; "droppedkept" would mean that the cancel had left the
    // earlier data in place.
    EXPECT_EQ(readFile(printer.completedJobs().back()), "kept");
}

TEST_F(JobTest, AgencyJobCarriesNameAndCopies) {
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    TunnixProcess t("en_US.", environment(printer));
    Ticket request = addressTicket("Rendezvous", printer.uri());
    request.setString("jobName", "firmware");
    request.setSInt32("copies", 1);
    request.setString("comment", "x");
    request.setBoolean("isHDDDevice", false);
    const auto opened = t.call(Command::kAgencyJobOpen2, &request);
    ASSERT_EQ(opened.status, 0);
    const auto context =
        opened.ticket.getData("iosAgencyContext").value_or(std::vector<std::uint8_t>{});
    // An agency context has its own key and its own length, which sets it apart from the 40 bytes
    // of a plain job.
    ASSERT_EQ(context.size(), 76u);
    Ticket chunk = Ticket::create();
    chunk.setSInt32("SendDataSize", 5);
    chunk.setData("SendData", bytesOf("hello"));
    chunk.setData("iosAgencyContext", context);
    const auto sent = t.call(Command::kAgencyJobSend, &chunk);
    ASSERT_EQ(sent.status, 0);
    EXPECT_EQ(sent.ticket.getNumber("SendDataSize"), 5);
    // A plain-job context key does not reach an agency job.
    Ticket wrong = Ticket::create();
    wrong.setData("iosContext", context);
    wrong.setBoolean("abortFlag", false);
    // The refusal must also leave the agency job untouched: the proper close right below still
    // succeeds and the data arrives.
    EXPECT_EQ(t.call(Command::kJobClose, &wrong).status, VOK_kErrBadArgument);
    Ticket close = Ticket::create();
    close.setBoolean("abortFlag", false);
    close.setData("iosAgencyContext", context);
    EXPECT_EQ(t.call(Command::kAgencyJobClose, &close).status, 0);
    ASSERT_TRUE(printer.waitForCompletedJobs(1));
    EXPECT_EQ(readFile(printer.completedJobs().at(0)), "hello");

    // The earlier request is used again with one field changed, so the refusal can be put down to
    // the copies: 1 was accepted, 0 is not.
    request.setSInt32("copies", 0);
    EXPECT_EQ(t.call(Command::kAgencyJobOpen2, &request).status, VOK_kErrBadArgument);

    // A name longer than IPP allows is cut, not refused.
    request.setSInt32("copies", 1);
    // Far over the 255 octets IPP allows for a name: 300 letters and one character outside ASCII
    // at the end.
    request.setString("jobName", std::string(300, 'n') + "é");
    const auto longName = t.call(Command::kAgencyJobOpen2, &request);
    ASSERT_EQ(longName.status, 0);
    // The open was the point of this step, so the job is aborted instead of being printed. Should
    // the context be missing, an empty one is sent and the status check below fails.
    Ticket abort = Ticket::create();
    abort.setBoolean("abortFlag", true);
    abort.setData(
        "iosAgencyContext",
        longName.ticket.getData("iosAgencyContext").value_or(std::vector<std::uint8_t>{}));
    EXPECT_EQ(t.call(Command::kAgencyJobClose, &abort).status, 0);
}

} // namespace
} // namespace tunnix
