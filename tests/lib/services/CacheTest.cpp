// Tests of the printer-information caches: the rules from device URI to cache file, names that
// would leave the caches folder, reading real cache files, and the panes' time-stamp protocol
// against a real (scripted) accessor process.
#include "ServicesTestUtil.h"
#include "VOK_Errors.h"
#include "VOK_INF.h"
#include "VOK_Value.h"
#include "services/PrinterInfoCachePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using servicestest::captureStderr;
using servicestest::loggedCommands;

VOK_ValueRef str(const char *s) {
    return VOK_ValStringCreate(s);
}

class CacheTest : public ::testing::Test {
protected:
    void SetUp() override { env_.set("BRIVO_CACHES_DIR", dir_.path()); }
    std::string root() const { return dir_.path() + "/Velmora/Brivo/PrinterInfo/"; }
    // Writes a cache file holding a ticket whose "Source" entry is source.
    void writeCache(const std::string &relative, const char *source) {
        std::string path = root() + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        VOK_ValueRef type = str("com.apple.print.PrinterInfoTicket");
        VOK_PMTicketRef t = nullptr;
        ASSERT_EQ(VOK_Utl_PMTicketCreate(nullptr, type, &t), 0);
        VOK_ValueRef client = str("test");
        VOK_ValueRef key = str("Source");
        ASSERT_EQ(VOK_Utl_PMTicketSetCString(t, client, key, source, 0), 0);
        ASSERT_EQ(VOK_Utl_PMTicketWriteXMLToFile(t, path.c_str()), 0);
        for (VOK_ValueRef v : {type, client, key}) {
            VOK_ValRelease(v);
        }
        VOK_Utl_PMTicketRelease(t);
    }
    static std::string sourceOf(VOK_PMTicketRef t) {
        VOK_ValueRef key = str("Source");
        char buf[256] = {};
        VOK_Status r =
            VOK_Utl_PMTicketGetCString(t, 0, 0, key, sizeof buf, VOK_kStringEncodingUTF8, buf);
        VOK_ValRelease(key);
        return r == 0 ? buf : "<none>";
    }
    servicestest::TempDir dir_;
    servicestest::ScopedEnv env_;
};

struct PathCase {
    const char *uri;
    bool decode;
    const char *relative; // null: refused with -1
};

const PathCase kPathCases[] = {
    // Service names: up to the first dot, escaped; a doubly encoded space comes out plain and
    // is escaped once again.
    {"dnssd://Office%20Printer._ipp._tcp.local./?uuid=1", true, "DNSSD/Office%20Printer"},
    {"dnssd://Office%2520Printer._ipp._tcp.local./", true, "DNSSD/Office%20Printer"},
    {"mdns://Lab%20One._pdl-datastream._tcp.local.", true, "DNSSD/Lab%20One"},
    {"dnssd://NoDotAtAll", true, "DNSSD/NoDotAtAll"},
    {"dnssd://A&B;C=D@E~F,G:H?I._ipp", true, "DNSSD/A%26B%3BC%3DD%40E%7EF%2CG%3AH%3FI"},
    {"dnssd://caf%C3%A9._ipp", true, "DNSSD/caf%C3%A9"},
    {"dnssd://Kept-_!*'()+$._ipp", true, "DNSSD/Kept-_!*'()+$"},
    {"dnssd://%5bx%5d#y._ipp", true, "DNSSD/%5Bx%5D%23y"},
    {"dnssd://._ipp", true, nullptr},
    {"dnssd:", true, nullptr},
    // LPD: a bracketed IPv6 address (still bracketed as %5b...%5d) is taken as it is.
    {"lpd://%5bfe80::1%5d/queue", false, "VOK_LPRV6/fe80::1"},
    {"lpd://%5bfe80::1%en0%5d/queue", true, "VOK_LPRV6/fe80::1%en0"},
    {"lpd://192.168.1.20/queue", true, "VOK_LPR/192.168.1.20"},
    {"lpd://printer.example", true, "VOK_LPR/printer.example"},
    {"lpd://%5bfe80::1%5d/queue", true, "VOK_LPR/%5Bfe80%3A%3A1%5D"},
    {"lpd:///queue", true, nullptr},
    // USB: between the maker's name and the query.
    {"usb://Velmora/TX-4100?serial=1234", true, "USB/TX-4100"},
    {"usb://Velmora/TX%204100", true, "USB/TX%204100"},
    {"usb://Other/TX-4100?serial=1", true, nullptr},
    // The maker's own scheme: the ending picks the folder.
    {"pluvobe://PrinterOne/?bon", true, "DNSSD/PrinterOne"},
    {"pluvobe://PrinterOne/?usb", true, "USB/PrinterOne"},
    {"pluvobe://10.0.0.7/?ip", true, "VOK_LPR/10.0.0.7"},
    {"pluvobe://fe80::7/?ipv6", true, "VOK_LPRV6/fe80::7"},
    {"pluvobe://PrinterOne/?other", true, nullptr},
    // Schemes are compared exactly; no scheme, no rule.
    {"DNSSD://Office._ipp", true, nullptr},
    {"ipp://host/printers/x", true, nullptr},
    {"no scheme here", true, nullptr},
    {"", true, nullptr},
    // Names that would climb out of the caches folder are refused.
    {"usb://Velmora/..?serial=1", true, nullptr},
    {"usb://Velmora/.?serial=1", true, nullptr},
    {"pluvobe://../?ipv6", true, nullptr},
    {"lpd://%5b../../../etc%5d/q", false, nullptr},
    {"lpd://%5b..%5d/q", false, nullptr},
    {"lpd://%5ba/b%5d/q", false, nullptr},
};

TEST_F(CacheTest, DeviceUriLeadsToItsCacheFile) {
    for (const auto &c : kPathCases) {
        SCOPED_TRACE(std::string(c.uri) + (c.decode ? " (decoded)" : " (as is)"));
        std::string path = "unchanged";
        int32_t r = brivo::services::printerInfoCachePath(c.uri, c.decode, &path);
        if (c.relative == nullptr) {
            EXPECT_EQ(r, VOK_kErrNoCacheRule);
            EXPECT_EQ(path, "unchanged");
        } else {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(path, root() + c.relative);
        }
    }
}

TEST_F(CacheTest, DecodingFailuresKeepTheUndecodedText) {
    const struct {
        const char *uri;
        const char *relative;
    } cases[] = {
        // A stray percent sign fails the first decoding: nothing is decoded.
        {"dnssd://100%%20sure._ipp", "DNSSD/100%25%2520sure"},
        // The first decoding works, the second meets "%zz": the original text is used.
        {"dnssd://a%25zz%20b._ipp", "DNSSD/a%2525zz%2520b"},
        // Bytes that are not UTF-8 fail the decoding too.
        {"dnssd://bad%FFbyte._ipp", "DNSSD/bad%25FFbyte"},
        // A decoded NUL is escaped again in the name, so it cannot cut the path.
        {"usb://Velmora/a%2500b?x", "USB/a%00b"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.uri);
        std::string path;
        int32_t r = brivo::services::printerInfoCachePath(c.uri, true, &path);
        if (c.relative == nullptr) {
            EXPECT_EQ(r, VOK_kErrNoCacheRule);
        } else {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(path, root() + c.relative);
        }
    }
}

TEST_F(CacheTest, CachesFolderComesFromTheEnvironment) {
    std::string path;
    env_.set("BRIVO_CACHES_DIR", dir_.path() + "///");
    ASSERT_EQ(brivo::services::printerInfoCachePath("usb://Velmora/P?x", true, &path), 0);
    EXPECT_EQ(path, dir_.path() + "/Velmora/Brivo/PrinterInfo/USB/P");
    env_.unset("BRIVO_CACHES_DIR");
    ASSERT_EQ(brivo::services::printerInfoCachePath("usb://Velmora/P?x", true, &path), 0);
    EXPECT_EQ(path, "/var/cache/Velmora/Brivo/PrinterInfo/USB/P");
    env_.set("BRIVO_CACHES_DIR", "");
    ASSERT_EQ(brivo::services::printerInfoCachePath("usb://Velmora/P?x", true, &path), 0);
    EXPECT_EQ(path, "/var/cache/Velmora/Brivo/PrinterInfo/USB/P");
    // Paths longer than 1023 bytes are not built.
    env_.set("BRIVO_CACHES_DIR", dir_.path());
    std::string longUri = "usb://Velmora/" + std::string(1000, 'n') + "?x";
    EXPECT_EQ(brivo::services::printerInfoCachePath(longUri, true, &path), VOK_kErrNoCacheRule);
}

TEST_F(CacheTest, ReadsTheCachedTicket) {
    writeCache("DNSSD/Office%20Printer", "dnssd file");
    writeCache("VOK_LPRV6/fe80::1", "v6 file");
    writeCache("USB/TX-4100", "usb file");
    const struct {
        const char *uri;
        const char *source; // null: no file
    } cases[] = {
        {"dnssd://Office%2520Printer._ipp._tcp.local./", "dnssd file"},
        {"usb://Velmora/TX-4100?serial=9", "usb file"},
        {"pluvobe://TX-4100/?usb", "usb file"},
        {"lpd://%5bfe80::1%en0%5d/q", nullptr}, // names fe80::1%en0: no such file
        {"usb://Velmora/Missing?serial=9", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.uri);
        VOK_PMTicketRef t = reinterpret_cast<VOK_PMTicketRef>(0x1);
        VOK_Status r = VOK_INF_GetPrinterInfoTicketFromCaches(c.uri, &t);
        if (c.source != nullptr) {
            ASSERT_EQ(r, 0);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(sourceOf(t), c.source);
            VOK_Utl_PMTicketRelease(t);
        } else {
            EXPECT_NE(r, 0);
            EXPECT_NE(r, VOK_kErrNoCacheRule)
                << "a missing file is the ticket layer's error, not a rule's";
            EXPECT_EQ(t, nullptr);
        }
    }
    // The string form takes the URI as it is.
    VOK_ValueRef v6 = str("lpd://%5bfe80::1%5d/queue");
    VOK_PMTicketRef t = nullptr;
    ASSERT_EQ(VOK_CocoaUtl_getPrinterInfoFromCaches(v6, &t), 0);
    EXPECT_EQ(sourceOf(t), "v6 file");
    VOK_Utl_PMTicketRelease(t);
    VOK_ValRelease(v6);
    VOK_ValueRef encoded = str("dnssd://Office%2520Printer._ipp");
    EXPECT_NE(VOK_CocoaUtl_getPrinterInfoFromCaches(encoded, &t), 0) << "not decoded";
    VOK_ValRelease(encoded);
}

TEST_F(CacheTest, RefusesUrisThatWouldReadOutsideTheCachesFolder) {
    // Files where a climbing name would land: none of them may be read.
    writeCache("secret", "PrinterInfo file");
    writeCache("USB/secret", "should stay unread");
    std::filesystem::create_directories(dir_.path() + "/etc");
    const char *uris[] = {"usb://Velmora/..?serial=1", "pluvobe://../?ipv6", "usb://Velmora/.?x",
                          "pluvobe://.%2e/?ipv6"};
    for (const char *uri : uris) {
        SCOPED_TRACE(uri);
        VOK_PMTicketRef t = nullptr;
        EXPECT_EQ(VOK_INF_GetPrinterInfoTicketFromCaches(uri, &t), VOK_kErrNoCacheRule);
        EXPECT_EQ(t, nullptr);
    }
    const char *asIs[] = {"lpd://%5b../secret%5d/q", "lpd://%5b..%5d/q"};
    for (const char *uri : asIs) {
        SCOPED_TRACE(uri);
        VOK_ValueRef s = str(uri);
        VOK_PMTicketRef t = nullptr;
        EXPECT_EQ(VOK_CocoaUtl_getPrinterInfoFromCaches(s, &t), VOK_kErrNoCacheRule);
        EXPECT_EQ(t, nullptr);
        VOK_ValRelease(s);
    }
}

TEST_F(CacheTest, BadArguments) {
    VOK_PMTicketRef t = nullptr;
    EXPECT_EQ(VOK_INF_GetPrinterInfoTicketFromCaches("usb://Velmora/P?x", nullptr), VOK_kErrParam);
    EXPECT_EQ(VOK_INF_GetPrinterInfoTicketFromCaches(nullptr, &t), VOK_kErrParam);
    EXPECT_EQ(VOK_INF_GetPrinterInfoTicketFromCaches("usb://Velmora/\xff?x", &t), VOK_kErrParam);
    EXPECT_EQ(VOK_INF_GetPrinterInfoTicketFromCaches("nothing", &t), VOK_kErrNoCacheRule);
    VOK_ValueRef n = VOK_ValNumberCreateSInt32(3);
    EXPECT_EQ(VOK_CocoaUtl_getPrinterInfoFromCaches(n, &t), VOK_kErrParam);
    EXPECT_EQ(VOK_CocoaUtl_getPrinterInfoFromCaches(nullptr, &t), VOK_kErrParam);
    VOK_ValRelease(n);
}

} // namespace
