// The built Tunnix program driven through its pipes: framing, errors and the commands that need
// no printer (module list, messages, autostart, default printer without CUPS).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempHome.h"
#include "TunnixProcess.h"
#include "VOK_Errors.h"
#include "accessor/codec/AccessorCommands.h"

namespace tunnix {
namespace {

using brivo::accessor::Command;
using brivo::accessor::wireNumber;

using test::TunnixProcess;

// Keeps the program away from the machine's real services and files: CUPS is sought on port 1, the
// system bus at a socket path inside the temporary home that nothing creates, and both
// configuration paths point into that home. The map is returned by value, so a test can change
// single entries before it starts a process of its own.
std::map<std::string, std::string> quietEnvironment(const test::TempHome &home) {
    return {{"HOME", home.path()},
            {"XDG_CONFIG_HOME", home.config()},
            {"BRIVO_BROWSE_SECONDS", "0"},
            {"CUPS_SERVER", "127.0.0.1:1"},
            {"CUPS_SERVERROOT", home.path()},
            {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + home.path() + "/no-bus"}};
}

// Copies the array under key in its stored order, so comparing the result with a vector checks
// order as well as contents. The Value stays in a local for the whole loop because the calls
// inside use its raw pointer.
std::vector<std::string> stringArray(const Ticket &t, const char *key) {
    std::vector<std::string> out;
    const Value a = t.getArray(key);
    for (std::int64_t i = 0; i < VOK_ValArrayGetCount(a.get()); ++i) {
        out.push_back(stringOf(VOK_ValArrayGetAt(a.get(), i)));
    }
    return out;
}

// Each test gets a fresh home and a process started for it alone, so no files or process state
// carry over from one test to the next.
class CommandLoopTest : public ::testing::Test {
protected:
    // Has to stay above tunnix: members are initialised in declaration order and the process's
    // environment is built from this home. Destruction runs in reverse, so the process object goes
    // before the folder it uses.
    test::TempHome home;
    TunnixProcess tunnix{"en_US.", quietEnvironment(home)};
};

TEST_F(CommandLoopTest, ModuleListInOrder) {
    ASSERT_TRUE(tunnix.running());
    const auto reply = tunnix.call(Command::kIOMListCreate, nullptr);
    ASSERT_TRUE(reply.ok);
    EXPECT_EQ(reply.status, 0);
    EXPECT_EQ(stringArray(reply.ticket, "ostrel.IOMNameList"),
              (std::vector<std::string>{"Rendezvous", "USB", "VOK_LPR"}));
}

// Whether the running process has a shared library mapped whose file name starts with name.
bool maps(pid_t pid, const std::string &name) {
    // If this file cannot be opened, the loop never runs and the result is false, the same as for
    // a library that is not loaded. A caller that expects false should therefore first check a
    // library that must be there.
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(in, line)) {
        const auto slash = line.rfind('/');
        // Compares only the start of the file name, so "libz.so" also matches a path ending in
        // "/libz.so.1". Lines without a slash, such as anonymous mappings, are skipped.
        if (slash != std::string::npos && line.compare(slash + 1, name.size(), name) == 0) {
            return true;
        }
    }
    return false;
}

TEST_F(CommandLoopTest, LibrariesAreOpenedByTheFirstCommandThatNeedsThem) {
    ASSERT_TRUE(tunnix.running());
    // Once it has answered, the process has loaded what it loads at start-up.
    ASSERT_EQ(tunnix.call(Command::kIOMListCreate, nullptr).status, 0);
    // Without this positive check, an unreadable mappings file would let every EXPECT_FALSE below
    // pass.
    ASSERT_TRUE(maps(tunnix.pid(), "libc.so")) << "cannot read the process's mappings";
    for (const char *library : {"libxml2.so", "libicuuc.so", "liblzma.so", "libz.so", "libcups.so",
                                "libavahi-client.so", "libusb-1.0.so"}) {
        EXPECT_FALSE(maps(tunnix.pid(), library)) << library << " loaded by the module list";
    }
    // A ticket in the library's own form is read without libxml2; the first one in another
    // form opens it, and libxml2 reads it.
    Ticket request = Ticket::create();
    ASSERT_EQ(request.setSInt32("MessageDB_ErrCode", VOK_kErrPrinterError), 0);
    const auto reply = tunnix.call(Command::kGetErrMsg, &request);
    ASSERT_EQ(reply.status, 0);
    EXPECT_EQ(reply.ticket.getString("MessageDB_CFShort"), "Printer error");
    EXPECT_FALSE(maps(tunnix.pid(), "libxml2.so"));
    // The same request again as XML, with a comment put in front of the root element. That is
    // legal XML and leaves the content as it was, but the bytes no longer have the form the first
    // request was sent in.
    std::vector<std::uint8_t> xml = test::xmlBytes(request);
    const std::string comment = "<!-- another writer's -->";
    const std::size_t plist = std::string(xml.begin(), xml.end()).find("<plist");
    ASSERT_NE(plist, std::string::npos);
    xml.insert(xml.begin() + static_cast<long>(plist), comment.begin(), comment.end());
    // call() takes a Ticket, so the edited bytes have to go out through sendFrame and the answer
    // is read separately.
    ASSERT_TRUE(tunnix.sendFrame(wireNumber(Command::kGetErrMsg), xml));
    const auto raw = tunnix.readReply();
    ASSERT_TRUE(raw.ok);
    EXPECT_EQ(raw.status, 0);
    EXPECT_FALSE(raw.payload.empty());
    EXPECT_TRUE(maps(tunnix.pid(), "libxml2.so"));
    // Opening one library must not bring in the others: reading foreign XML still leaves CUPS
    // unloaded.
    EXPECT_FALSE(maps(tunnix.pid(), "libcups.so"));
}

TEST_F(CommandLoopTest, EveryUnknownCommandGetsANonZeroStatusAndTheLoopGoesOn) {
    for (std::uint32_t command : {0u, 33u, 99u, 0xFFFFFFFFu}) {
        ASSERT_TRUE(tunnix.sendFrame(command, {}));
        // Read before the next frame goes out, so that each answer is matched with its own
        // command; the reply repeats the number unchanged, even 0xFFFFFFFF.
        const auto raw = tunnix.readReply();
        ASSERT_TRUE(raw.ok) << command;
        EXPECT_EQ(raw.status, VOK_kErrBadArgument) << command;
        EXPECT_EQ(raw.command, command);
        EXPECT_TRUE(raw.payload.empty());
    }
    // A normal answer after four refusals shows that both sides still agree on where a frame
    // begins.
    EXPECT_EQ(tunnix.call(Command::kIOMListCreate, nullptr).status, 0);
}

TEST_F(CommandLoopTest, CommandsNeedingKeysRefuseAnEmptyRequest) {
    // Every command but kVokIOSInitialize, kVokIOSTerminate and kIOMListCreate needs keys.
    for (std::uint32_t number = wireNumber(brivo::accessor::kFirstCommand);
         number <= wireNumber(brivo::accessor::kLastCommand); ++number) {
        // Walks the whole numeric range, so a command added inside it is tested without a change
        // here. One that works without keys must join the exceptions below, or the status check
        // fails.
        const Command command = static_cast<Command>(number);
        if (command == Command::kVokIOSInitialize || command == Command::kVokIOSTerminate ||
            command == Command::kIOMListCreate) {
            continue;
        }
        const auto reply = tunnix.call(command, nullptr);
        ASSERT_TRUE(reply.ok) << number;
        EXPECT_NE(reply.status, 0) << number;
    }
    // Two of the skipped commands are shown to succeed without a ticket, initialise before
    // terminate.
    EXPECT_EQ(tunnix.call(Command::kVokIOSInitialize, nullptr).status, 0);
    EXPECT_EQ(tunnix.call(Command::kVokIOSTerminate, nullptr).status, 0);
}

TEST_F(CommandLoopTest, UnreadableTicketsGetAnErrorReply) {
    // Four ways to fail: no XML, well-formed XML whose root holds an array instead of a
    // dictionary, a dictionary that breaks off, and three zero bytes. The last needs the explicit
    // length, since a plain literal would end at its first zero and send an empty payload.
    const std::vector<std::string> payloads = {
        "not xml at all", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>",
        std::string("\0\0\0", 3)};
    for (const auto &p : payloads) {
        ASSERT_TRUE(tunnix.sendFrame(wireNumber(Command::kGetErrMsg),
                                     std::vector<std::uint8_t>(p.begin(), p.end())));
        const auto raw = tunnix.readReply();
        ASSERT_TRUE(raw.ok);
        EXPECT_EQ(raw.status, VOK_kErrTicketFailed) << p;
        EXPECT_TRUE(raw.payload.empty());
    }
    // The bad payloads were consumed in full, so the next frame is read from its proper start.
    EXPECT_EQ(tunnix.call(Command::kIOMListCreate, nullptr).status, 0);
}

TEST_F(CommandLoopTest, EndOfInputEndsCleanly) {
    EXPECT_EQ(tunnix.call(Command::kIOMListCreate, nullptr).status, 0);
    // Input that ends between two frames is a normal end with status 0, unlike the 2 for a broken
    // frame and the 3 for a reply that cannot be written.
    EXPECT_EQ(tunnix.closeAndWait(), 0);
}

TEST_F(CommandLoopTest, ACallerThatHasGoneEndsTheProcessWithoutASignal) {
    // Must come before the command is sent. With the reading end still open, the reply could fit
    // into the pipe's buffer and the write would succeed.
    tunnix.closeReplies();
    ASSERT_TRUE(tunnix.sendFrame(wireNumber(Command::kIOMListCreate), {}));
    // The reply cannot be written: exit status 3, not death by SIGPIPE.
    EXPECT_EQ(tunnix.closeAndWait(), 3);
}

TEST_F(CommandLoopTest, BrokenFramesEndTheProcessWithoutAReply) {
    // A header is twelve bytes, with the command in the first four and the payload length in the
    // last four, low byte first. So 1, 0, 0, 0x10 is 0x10000001 = 268435457, one byte above 256
    // MiB, and the third row promises 100 bytes but brings one. A header that stops after three
    // bytes counts as end of input, hence status 0.
    const struct {
        const char *name;
        std::vector<std::uint8_t> bytes;
        int exitStatus;
    } cases[] = {
        {"length 2^31", {27, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}, 2},
        {"length above 256 MiB", {27, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0x10}, 2},
        {"payload cut short", {11, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 'x'}, 2},
        {"header cut short", {27, 0, 0}, 0},
    };
    for (const auto &c : cases) {
        // A process for each row, because every one of these inputs ends the process that reads
        // it.
        TunnixProcess t("en_US.", quietEnvironment(home));
        ASSERT_TRUE(t.writeRaw(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(t.closeAndWait(), c.exitStatus) << c.name;
    }
}

TEST_F(CommandLoopTest, MessagesInEnglishAndJapanese) {
    // Differs from the fixture's process only in its language argument, so differing texts come
    // from that alone.
    TunnixProcess japanese("ja.", quietEnvironment(home));
    Ticket request = Ticket::create();
    ASSERT_EQ(request.setSInt32("MessageDB_ErrCode", VOK_kErrPrinterError), 0);
    const auto en = tunnix.call(Command::kGetErrMsg, &request);
    const auto ja = japanese.call(Command::kGetErrMsg, &request);
    ASSERT_TRUE(en.ok && ja.ok);
    ASSERT_EQ(en.status, 0);
    ASSERT_EQ(ja.status, 0);
    EXPECT_EQ(en.ticket.getString("MessageDB_CFShort"), "Printer error");
    EXPECT_EQ(ja.ticket.getString("MessageDB_CFShort"), "プリンタエラー");
    // Without this, a missing English text would pass the next line merely by being unequal to the
    // Japanese one.
    EXPECT_TRUE(en.ticket.getString("MessageDB_CFLong").has_value());
    EXPECT_NE(en.ticket.getString("MessageDB_CFLong"), ja.ticket.getString("MessageDB_CFLong"));

    Ticket unknown = Ticket::create();
    // A code without a text of its own still succeeds, and the long message carries the number.
    // value_or turns a missing text into a failed search.
    unknown.setSInt32("MessageDB_ErrCode", 31337);
    const auto generic = tunnix.call(Command::kGetErrMsg, &unknown);
    ASSERT_EQ(generic.status, 0);
    EXPECT_NE(generic.ticket.getString("MessageDB_CFLong").value_or("").find("31337"),
              std::string::npos);

    Ticket wrongKind = Ticket::create();
    // A number written as a string is refused, not converted.
    wrongKind.setString("MessageDB_ErrCode", "10501");
    EXPECT_EQ(tunnix.call(Command::kGetErrMsg, &wrongKind).status, VOK_kErrBadArgument);
}

TEST_F(CommandLoopTest, LoginItemBecomesAnAutostartEntry) {
    // An empty hide leaves the key out, which must act like false; asString sends the flag as a
    // word instead of a boolean. A null hiddenLine marks the rows that must write no entry. The
    // newline in the last path would otherwise start a line of its own in the entry.
    const struct {
        const char *path;
        std::optional<bool> hide;
        bool asString;
        std::int32_t status;
        const char *hiddenLine;
    } cases[] = {
        {"/opt/velmora/QuentaTool", false, false, 0, "Hidden=false"},
        {"/opt/velmora/QuentaTool", true, false, 0, "Hidden=true"},
        {"/opt/velmora/QuentaTool", true, true, 0, "Hidden=true"},
        {"/opt/velmora/QuentaTool", std::nullopt, false, 0, "Hidden=false"},
        {"relative/QuentaTool", false, false, VOK_kErrBadArgument, nullptr},
        {"/opt/a\nX-Evil=1", false, false, VOK_kErrBadArgument, nullptr},
    };
    // The entry is named after the last part of the path: /opt/velmora/QuentaTool gives
    // QuentaTool.desktop.
    const std::string entry = home.config() + "/autostart/QuentaTool.desktop";
    for (const auto &c : cases) {
        // An entry left by an earlier row would satisfy a later one, or make the refused relative
        // path look as if it had been written. Removing a file that does not exist is no error.
        std::filesystem::remove(entry);
        Ticket request = Ticket::create();
        request.setString("LoginPrefAppend_Path", c.path);
        if (c.hide) {
            if (c.asString) {
                request.setBooleanWord("LoginPrefAppend_Hide", *c.hide);
            } else {
                request.setBoolean("LoginPrefAppend_Hide", *c.hide);
            }
        }
        const auto reply = tunnix.call(Command::kLoginPrefAppend, &request);
        ASSERT_TRUE(reply.ok);
        EXPECT_EQ(reply.status, c.status) << c.path;
        if (c.hiddenLine != nullptr) {
            std::ifstream in(entry);
            std::stringstream text;
            text << in.rdbuf();
            EXPECT_NE(text.str().find(std::string(c.hiddenLine) + "\n"), std::string::npos)
                << text.str();
            EXPECT_NE(text.str().find("Exec=\"/opt/velmora/QuentaTool\"\n"), std::string::npos);
        } else {
            EXPECT_FALSE(std::filesystem::exists(entry));
        }
    }
}

TEST_F(CommandLoopTest, DefaultPrinterWithoutACupsDestinationIsAClearError) {
    Ticket request = Ticket::create();
    request.setString("iomName", "Rendezvous");
    const std::string uri = "ipp://127.0.0.1:9/ipp/print";
    // The address travels as raw bytes, without a terminating zero.
    request.setData("PrinterAddress", reinterpret_cast<const std::uint8_t *>(uri.data()),
                    uri.size());
    for (Command command : {Command::kPrinterAddressSetDefaultOfPrintMonitor,
                            Command::kPrinterAddressSetDefaultOfPrintMonitorForPluvoCUPS}) {
        EXPECT_EQ(tunnix.call(command, &request).status, VOK_kErrNoCupsQueue)
            << wireNumber(command);
    }
    // Has to come first: the next command carries no ticket, so its printer must come from this
    // call.
    ASSERT_EQ(tunnix.call(Command::kLaunchWithPrinterInfo, &request).status, 0);
    EXPECT_EQ(tunnix.call(Command::kSetDefaultPrinterForPluvoCUPS, nullptr).status,
              VOK_kErrNoCupsQueue);
    // A failed attempt must leave no default behind, neither in the server root, which is the home
    // itself here, nor in the user's .cups folder.
    EXPECT_FALSE(std::filesystem::exists(home.path() + "/lpoptions"));
    EXPECT_FALSE(std::filesystem::exists(home.path() + "/.cups/lpoptions"));
}

TEST_F(CommandLoopTest, ForeignContextsAndAddressesAreRefused) {
    // This process has opened no job or session, so the context cannot be one it gave out. The
    // data and its size agree at 4 bytes, which leaves the context as the reason for refusal.
    Ticket request = Ticket::create();
    request.setData("iosContext", std::vector<std::uint8_t>(40, 0));
    request.setData("SendData", std::vector<std::uint8_t>(4, 1));
    request.setSInt32("SendDataSize", 4);
    for (Command command :
         {Command::kJobSend, Command::kJobCancel, Command::kJobClose, Command::kAdminClose,
          Command::kAdminGetInfo, Command::kAdminControlInfo, Command::kAdminSetInfo}) {
        EXPECT_EQ(tunnix.call(command, &request).status, VOK_kErrBadArgument)
            << wireNumber(command);
    }
    // An ipp address under the USB module is a mismatch; the same address is then tried under a
    // module that does not exist.
    Ticket address = Ticket::create();
    address.setString("iomName", "USB");
    const std::string ipp = "ipp://127.0.0.1:9/ipp/print";
    address.setData("PrinterAddress", reinterpret_cast<const std::uint8_t *>(ipp.data()),
                    ipp.size());
    EXPECT_EQ(tunnix.call(Command::kAdminOpen, &address).status, VOK_kErrBadArgument);
    address.setString("iomName", "NoSuchModule");
    EXPECT_EQ(tunnix.call(Command::kAdminOpen, &address).status, VOK_kErrBadArgument);
}

TEST_F(CommandLoopTest, AddressesFromNames) {
    test::TempHome lprHome;
    auto env = quietEnvironment(lprHome);
    env["BRIVO_LPR_PORT"] = "8631";
    TunnixProcess t("en_US.", env);
    // The two error codes tell how far a request got. "_http._tcp" is refused as an argument,
    // while "_ipp._tcp." with its trailing dot is accepted and fails only because no such printer
    // is found. For Rendezvous, a full ipp URI as the name comes back unchanged.
    const struct {
        const char *iom;
        const char *objName;
        std::optional<std::string> type;
        std::optional<std::string> zone;
        std::int32_t status;
        const char *address;
    } cases[] = {
        {"VOK_LPR", "127.0.0.1", std::nullopt, std::nullopt, 0, "ipp://127.0.0.1:8631/ipp/print"},
        {"VOK_LPR", "printer.example", std::nullopt, std::nullopt, 0,
         "ipp://printer.example:8631/ipp/print"},
        {"VOK_LPR", "bad host/../x", std::nullopt, std::nullopt, VOK_kErrBadArgument, nullptr},
        {"Rendezvous", "ipp://127.0.0.1:631/ipp/print", "_ipp._tcp", "local.", 0,
         "ipp://127.0.0.1:631/ipp/print"},
        {"Rendezvous", "Office printer", std::nullopt, std::nullopt, VOK_kErrBadArgument, nullptr},
        {"Rendezvous", "Office printer", "_http._tcp", "local.", VOK_kErrBadArgument, nullptr},
        {"Rendezvous", "Office printer", "_ipp._tcp.", "local.", VOK_kErrPrinterNotFound, nullptr},
        {"USB", "NoSuchModel", std::nullopt, std::nullopt, VOK_kErrPrinterNotFound, nullptr},
        {"Nope", "x", std::nullopt, std::nullopt, VOK_kErrBadArgument, nullptr},
    };
    for (const auto &c : cases) {
        Ticket request = Ticket::create();
        request.setString("iomName", c.iom);
        request.setString("objName", c.objName);
        if (c.type) {
            request.setString("typeName", *c.type);
        }
        if (c.zone) {
            request.setString("zoneName", *c.zone);
        }
        const auto reply = t.call(Command::kPrinterAddressCreate, &request);
        ASSERT_TRUE(reply.ok) << c.objName;
        EXPECT_EQ(reply.status, c.status) << c.iom << " " << c.objName;
        if (c.address != nullptr) {
            const auto data = reply.ticket.getData("PrinterAddress");
            ASSERT_TRUE(data.has_value());
            EXPECT_EQ(std::string(data->begin(), data->end()), c.address);
            EXPECT_EQ(reply.ticket.getString("iomName"), c.iom);
        }
    }
}

TEST_F(CommandLoopTest, SearchWithoutAvahiDoesNotWaitForTheBrowseTime) {
    test::TempHome slowHome;
    auto env = quietEnvironment(slowHome);
    // Replaces the zero of the quiet environment, with which a quick answer would prove nothing.
    env["BRIVO_BROWSE_SECONDS"] = "25";
    TunnixProcess t("en_US.", env);
    Ticket request = Ticket::create();
    request.setString("iomName", "Rendezvous");
    const auto start = std::chrono::steady_clock::now();
    // The 30000 ms limit is longer than the browse time, so a process that waits the full 25 s
    // still answers and fails on the elapsed time.
    const auto reply = t.call(Command::kPrinterListCreate, &request, 30000);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(reply.ok);
    EXPECT_EQ(reply.status, 0);
    // Finding nothing is a success with an empty list. The temporary array lives until the end of
    // the full expression, so its raw pointer is valid during the count.
    EXPECT_EQ(VOK_ValArrayGetCount(reply.ticket.getArray("ostrel.PrinterAddressList").get()), 0);
    // Far below the 25 s of browsing: the missing daemon is noticed at once.
    EXPECT_LT(elapsed, std::chrono::seconds(10));
}

} // namespace
} // namespace tunnix
