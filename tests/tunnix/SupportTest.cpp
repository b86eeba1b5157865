// Tests of the message table, the autostart entries, the context table and the configured
// printer list.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "Autostart.h"
#include "ContextTable.h"
#include "CupsDefault.h"
#include "MessageTable.h"
#include "PrinterConfig.h"
#include "TempHome.h"
#include "VOK_Errors.h"

namespace tunnix {
namespace {

// Checks the support code around Tunnix: message texts in two languages, desktop autostart
// entries, the table that ties opaque context blocks to open entries, the configured printer
// addresses, and the matching of CUPS queues to a printer. Tests that touch files work in a
// TempHome, so they read and write below a temporary folder and see just the settings they put
// there. The others call the functions directly with literal input.
std::string readFile(const std::string &path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Comparing the long texts catches a Japanese entry left in English. The list is kept by hand, so
// a new code is covered only once it is added here.
TEST(MessageTableTest, EnglishAndJapaneseForEveryKnownCode) {
    for (std::int32_t code : {-1,
                              VOK_kErrParam,
                              VOK_kErrMemFull,
                              VOK_kErrKeyNotFound,
                              VOK_kErrTicketFailed,
                              VOK_kErrMergeEmpty,
                              VOK_kErrUnknownKind,
                              VOK_kErrPrinterNotFound,
                              VOK_kErrCommunication,
                              VOK_kErrShownDiskFull,
                              VOK_kErrShownFileNotFound,
                              VOK_kErrShownPrinterBusy,
                              VOK_kErrShownNotCompleted,
                              VOK_kErrNoCupsQueue,
                              VOK_kErrLoginItemNotSaved,
                              VOK_kErrCertificateNotTrusted,
                              VOK_kErrPrinterError,
                              VOK_kErrBadArgument,
                              VOK_kErrCannotMake,
                              VOK_kErrAgencyJobOpen,
                              VOK_kErrAgencyJobSend,
                              VOK_kErrAgencyJobClose}) {
        const MessageText en = MessageTable::lookUp(code, Language::English);
        const MessageText ja = MessageTable::lookUp(code, Language::Japanese);
        EXPECT_TRUE(en.known) << code;
        EXPECT_TRUE(ja.known) << code;
        EXPECT_FALSE(en.shortText.empty() || en.longText.empty()) << code;
        EXPECT_FALSE(ja.shortText.empty() || ja.longText.empty()) << code;
        EXPECT_NE(en.longText, ja.longText) << code;
    }
}

TEST(MessageTableTest, UnknownCodeNamesTheCode) {
    const MessageText en = MessageTable::lookUp(4242, Language::English);
    EXPECT_FALSE(en.known);
    EXPECT_NE(en.longText.find("4242"), std::string::npos);
    EXPECT_NE(MessageTable::lookUp(-77, Language::Japanese).longText.find("-77"),
              std::string::npos);
}

// Names other than ja, with or without the trailing dot, fall back to English, the empty name
// included.
TEST(MessageTableTest, LanguageFromAccessorArgument) {
    const struct {
        const char *name;
        Language language;
    } cases[] = {{"ja.", Language::Japanese},   {"ja", Language::Japanese},
                 {"en_US.", Language::English}, {"fr.", Language::English},
                 {"C.", Language::English},     {"", Language::English}};
    for (const auto &c : cases) {
        EXPECT_EQ(MessageTable::languageFromName(c.name), c.language) << c.name;
    }
}

TEST(AutostartTest, WritesAVisibleAndAHiddenEntry) {
    test::TempHome home;
    std::string written;
    ASSERT_EQ(Autostart::add("/opt/Velmora/Quenta Tool", false, &written), VOK_kNoErr);
    // The last path component names the file, with its space turned into an underscore; the Exec
    // line keeps the real path in quotes.
    EXPECT_EQ(written, home.config() + "/autostart/Quenta_Tool.desktop");
    const std::string text = readFile(written);
    EXPECT_NE(text.find("[Desktop Entry]\nType=Application\n"), std::string::npos);
    EXPECT_NE(text.find("Exec=\"/opt/Velmora/Quenta Tool\"\n"), std::string::npos);
    EXPECT_NE(text.find("Hidden=false\n"), std::string::npos);

    // The same path gives the same file name, so this call has to replace the visible entry, not
    // add lines to it.
    ASSERT_EQ(Autostart::add("/opt/Velmora/Quenta Tool", true, &written), VOK_kNoErr);
    EXPECT_NE(readFile(written).find("Hidden=true\n"), std::string::npos);
    EXPECT_EQ(readFile(written).find("Hidden=false"), std::string::npos);

    // The validator may not be installed; the checks above then have to suffice.
    if (access("/usr/bin/desktop-file-validate", X_OK) == 0) {
        const std::string command =
            "/usr/bin/desktop-file-validate '" + written + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
}

// A newline in the path would end the Exec line and start another key, so it is refused, as are a
// tab, a relative path and a path whose last part names no file.
TEST(AutostartTest, RefusesUnsafePaths) {
    test::TempHome home;
    for (const char *path :
         {"", "relative/tool", "/opt/a\nExec=/bin/evil", "/opt/tab\tx", "/", "/opt/.."}) {
        EXPECT_EQ(Autostart::add(path, false), VOK_kErrBadArgument) << path;
    }
    // The refusal must come before anything is created: TempHome does not make the config folder,
    // so an autostart folder could only come from add.
    struct stat st {};
    EXPECT_NE(stat((home.config() + "/autostart").c_str(), &st), 0);
}

TEST(AutostartTest, QuotingAndFileNames) {
    EXPECT_EQ(Autostart::quoteExec("/a b/c"), "\"/a b/c\"");
    // Two layers of escaping apply: quoting puts a backslash before each of these four characters,
    // then the string rules of desktop entries double every backslash. The dollar sign thus gets
    // two backslashes in front, and a lone backslash becomes four.
    EXPECT_EQ(Autostart::quoteExec("/a\"$`\\"), "\"/a\\\\\"\\\\$\\\\`\\\\\\\\\"");
    // A percent sign starts a field code in an Exec line, so a literal one is doubled.
    EXPECT_EQ(Autostart::quoteExec("/100%"), "\"/100%%\"");
    EXPECT_EQ(Autostart::entryFileName("/opt/x/Tool.app"), "Tool.app.desktop");
    // The trailing slash is ignored, and the semicolon and star become underscores; a bare slash
    // leaves no name at all.
    EXPECT_EQ(Autostart::entryFileName("/opt/x/T;o*o/"), "T_o_o.desktop");
    EXPECT_EQ(Autostart::entryFileName("/"), "");
}

// The table takes ownership of an entry and hands back a byte block that stands for it. Looking it
// up needs the unchanged block, the right kind and the table that issued it; a miss on any of
// these gives null.
TEST(ContextTableTest, BlocksLeadBackOnlyToTheirOwnEntry) {
    ContextTable table;
    auto admin = std::make_unique<OpenEntry>();
    admin->kind = ContextKind::Admin;
    admin->address = "ipp://a/";
    auto agency = std::make_unique<OpenEntry>();
    agency->kind = ContextKind::AgencyJob;
    agency->address = "ipp://b/";
    const auto a = table.add(std::move(admin));
    const auto b = table.add(std::move(agency));
    ASSERT_EQ(a.size(), kContextSize);
    ASSERT_EQ(b.size(), kAgencyContextSize);
    ASSERT_NE(table.find(a, ContextKind::Admin), nullptr);
    EXPECT_EQ(table.find(a, ContextKind::Admin)->address, "ipp://a/");
    EXPECT_EQ(table.find(b, ContextKind::AgencyJob)->address, "ipp://b/");
    EXPECT_EQ(table.find(a, ContextKind::Job), nullptr);
    EXPECT_EQ(table.find(b, ContextKind::Admin), nullptr);

    // One flipped bit in any byte must break the match, so no byte of the block may go unchecked.
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto changed = a;
        changed[i] ^= 0x01;
        EXPECT_EQ(table.find(changed, ContextKind::Admin), nullptr) << "byte " << i;
    }
    auto shorter = a;
    shorter.pop_back();
    EXPECT_EQ(table.find(shorter, ContextKind::Admin), nullptr);
    EXPECT_EQ(table.find({}, ContextKind::Admin), nullptr);

    ContextTable other;
    EXPECT_EQ(other.find(a, ContextKind::Admin), nullptr);

    table.remove(a, ContextKind::Admin);
    EXPECT_EQ(table.find(a, ContextKind::Admin), nullptr);
    EXPECT_EQ(table.size(), 1u);
}

TEST(PrinterConfigTest, EnvironmentThenFileEachOnceOnlyIpp) {
    test::TempHome home;
    test::ScopedEnv uris(
        "BRIVO_PRINTER_URIS",
        "ipp://127.0.0.1:8631/ipp/print  http://x/ ipps://printer.example:443/ipp/print "
        "ipp://127.0.0.1:8631/ipp/print garbage");
    std::filesystem::create_directories(home.config() + "/Velmora/Brivo");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // configuredUris reads it.
    std::ofstream(home.config() + "/Velmora/Brivo/printers")
        << "# office printers\n"
           "ipp://127.0.0.2:631/ipp/print\n"
           "\n"
           "  ipps://printer.example:443/ipp/print   # again\n"
           "lpd://old/queue\n";
    // First appearance decides the order: the environment comes before the file, and a repeated
    // address is listed once. The http, lpd and garbage entries fall out, and in the file # starts
    // a comment even after an address.
    const std::vector<std::string> expected = {"ipp://127.0.0.1:8631/ipp/print",
                                               "ipps://printer.example:443/ipp/print",
                                               "ipp://127.0.0.2:631/ipp/print"};
    EXPECT_EQ(PrinterConfig::configuredUris(), expected);
}

TEST(PrinterConfigTest, ConfigHomeDefaultsToDotConfig) {
    test::ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt);
    test::ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(PrinterConfig::configHome(), "/home/someone/.config");
    // A relative value does not count, so the result is the same as before. This second guard on
    // the variable is destroyed before the first one.
    test::ScopedEnv relative("XDG_CONFIG_HOME", "relative");
    EXPECT_EQ(PrinterConfig::configHome(), "/home/someone/.config");
}

// Addresses match whatever the ipp or ipps scheme, the loopback spelling or a trailing slash, but
// the port counts: 8632 is another printer. A dnssd URI names a service, not an address, so there
// the uuid decides, without its urn:uuid: prefix and in either letter case.
TEST(CupsDefaultTest, QueueOfThePrinterByUriUuidOrAddress) {
    const std::string printer = "ipp://127.0.0.1:8631/ipp/print";
    const std::optional<std::string> uuid = "urn:uuid:5E1D0000-0000-4000-8000-000000000001";
    const struct {
        const char *deviceUri;
        bool isPrinter;
    } cases[] = {
        {"ipp://127.0.0.1:8631/ipp/print", true},
        {"ipps://localhost:8631/ipp/print/", true},
        {"dnssd://Plotter._ipps._tcp.local/?uuid=5e1d0000-0000-4000-8000-000000000001", true},
        {"dnssd://Plotter._ipp._tcp.local/?x=1&uuid=5e1d0000-0000-4000-8000-000000000001", true},
        {"dnssd://Plotter._ipp._tcp.local/?uuid=5e1d0000-0000-4000-8000-000000000002", false},
        {"dnssd://Plotter._ipp._tcp.local/", false},
        {"ipp://127.0.0.1:8632/ipp/print", false},
        {"usb://Velmora/PX-9000?serial=1", false},
        {"", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CupsDefault::queueIsPrinter({c.deviceUri, ""}, printer, uuid), c.isPrinter)
            << c.deviceUri;
    }
    // The queue's own URI written as the printer's, and no uuid to compare without one.
    EXPECT_TRUE(CupsDefault::queueIsPrinter({"", printer}, printer, std::nullopt));
    EXPECT_FALSE(CupsDefault::queueIsPrinter(
        {"dnssd://Plotter._ipp._tcp.local/?uuid=5e1d0000-0000-4000-8000-000000000001", ""}, printer,
        std::nullopt));
    // %2D is decoded to a dash and the letters are lowered, which lets uuids from different
    // sources be compared as plain text.
    EXPECT_EQ(CupsDefault::uuidOf("dnssd://P._ipp._tcp.local/?uuid=AB%2DCD"), "ab-cd");
    EXPECT_EQ(CupsDefault::uuidOf("ipp://host/?uuid=1"), std::nullopt);
}

// The service type, two labels that start with an underscore, marks where the name ends, so the
// dot in PX.9000 stays in the name. A missing domain reads as local, and a final dot is dropped.
// Without a name or a type there is no service. An invalid escape such as %zz is kept as written.
TEST(CupsDefaultTest, DnssdDeviceUrisNameTheirService) {
    const struct {
        const char *uri;
        std::optional<std::string> name, type, domain;
    } cases[] = {
        {"dnssd://Office%20Printer._ipp._tcp.local/?uuid=1234", "Office Printer", "_ipp._tcp",
         "local"},
        {"dnssd://Velmora%20PX.9000._ipps._tcp.local./", "Velmora PX.9000", "_ipps._tcp", "local"},
        {"dnssd://Lab._ipp._tcp.example.com", "Lab", "_ipp._tcp", "example.com"},
        {"dnssd://Lab._ipp._tcp./", "Lab", "_ipp._tcp", "local"},
        {"dnssd://._ipp._tcp.local/", std::nullopt, std::nullopt, std::nullopt},
        {"dnssd://NoType.local/", std::nullopt, std::nullopt, std::nullopt},
        {"ipp://host/ipp/print", std::nullopt, std::nullopt, std::nullopt},
        {"dnssd://Bad%zzName._ipp._tcp.local/", "Bad%zzName", "_ipp._tcp", "local"},
    };
    for (const auto &c : cases) {
        const auto service = CupsDefault::dnssdServiceOf(c.uri);
        // Each row sets all three parts or none, so this check also guards the dereferences of
        // c.name, c.type and c.domain below.
        ASSERT_EQ(service.has_value(), c.name.has_value()) << c.uri;
        if (service) {
            EXPECT_EQ(service->name, *c.name) << c.uri;
            EXPECT_EQ(service->type, *c.type) << c.uri;
            EXPECT_EQ(service->domain, *c.domain) << c.uri;
        }
    }
}

} // namespace
} // namespace tunnix
