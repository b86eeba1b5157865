// Tests of the network modules' candidate list and addresses (no printer needed).
#include <gtest/gtest.h>

#include <cups/ipp.h>

#include "DnsSdBrowser.h"
#include "IppClient.h"
#include "IppModule.h"
#include "TempHome.h"

namespace tunnix {
namespace {

// Checks the pure decisions behind finding and identifying printers: merging browsed and
// configured URIs into one candidate list, parsing and normalising IPP URIs, telling whether two
// answers come from one printer, and judging a reply to a change of texts. Most tests run a table
// of rows through one function and label failures with the row's input or name. The URI helpers
// build on each other, since parseIppUri supplies the targets that normalisedIppUri and
// sameIppAddress take. The last two tests use IppModule itself and set the environment variables
// involved for their own scope.
TEST(IppCandidates, BrowsedFirstIppBeforeIppsEachOnce) {
    // The order is deliberate: Office is seen over ipps first and ipp second, so a merge that kept
    // the first service seen would fail. Its third entry has another host, so only the instance
    // name ties it to the others.
    const std::vector<BrowsedPrinter> browsed = {
        {"Office", "_ipps._tcp", "local", "ipps://10.0.0.5:443/ipp/print", {}},
        {"Office", "_ipp._tcp", "local", "ipp://10.0.0.5:631/ipp/print", {}},
        {"Lab", "_ipps._tcp", "local", "ipps://10.0.0.6:443/ipp/print", {}},
        {"Office", "_ipp._tcp", "local", "ipp://[fe80::1%25eth0]:631/ipp/print", {}},
        {"Hall", "_ipp._tcp", "local", "ipp://10.0.0.7:631/ipp/print", {}},
    };
    // The first URI repeats Hall's browsed one and must not give a second candidate; the other was
    // not browsed and so has no name to show.
    const std::vector<std::string> configured = {"ipp://10.0.0.7:631/ipp/print",
                                                 "ipp://127.0.0.1:8631/ipp/print"};
    const auto merged = mergeCandidates(browsed, configured);
    // Browsed ipp printers come first in the order seen (Office, Hall), then Lab, which offers
    // only ipps, then what only the configuration names. Seven inputs thus become four candidates.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"ipp://10.0.0.5:631/ipp/print", "Office"},
        {"ipp://10.0.0.7:631/ipp/print", "Hall"},
        {"ipps://10.0.0.6:443/ipp/print", "Lab"},
        {"ipp://127.0.0.1:8631/ipp/print", ""},
    };
    // Stops the test on a wrong count, because the loop below indexes merged by the expected size.
    ASSERT_EQ(merged.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(merged[i].uri, expected[i].first) << i;
        EXPECT_EQ(merged[i].instanceName, expected[i].second) << i;
    }
    // The service seen again keeps its addresses as further ones to try.
    EXPECT_EQ(merged[0].otherUris, (std::vector<std::string>{"ipp://[fe80::1%25eth0]:631/ipp/print",
                                                             "ipps://10.0.0.5:443/ipp/print"}));
    EXPECT_TRUE(mergeCandidates({}, {}).empty());
}

// Accepted rows fix the defaults: a missing port becomes 631 for ipps as well as ipp, a missing
// path becomes "/", and an IPv6 host loses its brackets.
TEST(IppUri, OnlyIppAndIppsWithAHost) {
    const struct {
        const char *uri;
        bool ok;
        const char *host;
        int port;
        const char *resource;
    } cases[] = {
        {"ipp://127.0.0.1:8631/ipp/print", true, "127.0.0.1", 8631, "/ipp/print"},
        {"ipps://printer.example/ipp/print", true, "printer.example", 631, "/ipp/print"},
        {"ipp://printer.example", true, "printer.example", 631, "/"},
        {"ipp://[::1]:631/ipp/print", true, "::1", 631, "/ipp/print"},
        {"http://printer.example/", false, "", 0, ""},
        {"usb://Velmora/PX?serial=1", false, "", 0, ""},
        {"ipp:///ipp/print", false, "", 0, ""},
        {"ipps://[1:::10].108631/ipp/print/", false, "", 0, ""},
        {"not a uri", false, "", 0, ""},
        {"", false, "", 0, ""},
    };
    for (const auto &c : cases) {
        const auto target = parseIppUri(c.uri);
        ASSERT_EQ(target.has_value(), c.ok) << c.uri;
        // Rejected rows end here; their empty host, zero port and empty resource only fill the
        // table and are not compared.
        if (target) {
            EXPECT_EQ(target->host, c.host) << c.uri;
            EXPECT_EQ(target->port, c.port) << c.uri;
            EXPECT_EQ(target->resource, c.resource) << c.uri;
        }
    }
}

// A text the printer lists as unsupported was not written, whatever the status says.
TEST(IppUri, NormalisedSpellingAndUniqueId) {
    // Normalising lowers the host's case, writes the port out and drops trailing slashes, yet
    // keeps a lone "/" as the path. A zone such as %25eth0 comes out as +eth0 behind a "v1."
    // prefix.
    const struct {
        const char *uri;
        const char *normalised;
    } cases[] = {
        {"ipp://127.0.0.1:8631/ipp/print", "ipp://127.0.0.1:8631/ipp/print"},
        {"ipp://Printer.Example/ipp/print/", "ipp://printer.example:631/ipp/print"},
        {"ipps://printer.example", "ipps://printer.example:631/"},
        {"ipp://[::1]:631/ipp/print//", "ipp://[::1]:631/ipp/print"},
        {"ipp://[FE80::1%25eth0]:631/ipp/print", "ipp://[v1.fe80::1+eth0]:631/ipp/print"},
    };
    for (const auto &c : cases) {
        const auto target = parseIppUri(c.uri);
        ASSERT_TRUE(target) << c.uri;
        EXPECT_EQ(normalisedIppUri(*target), c.normalised) << c.uri;
        // Without printer-uuid the normalised URI names the printer; printer-info never does.
        IppAttributes attributes;
        attributes.info = "Plotter";
        EXPECT_EQ(uniqueIdOf(attributes, c.uri), c.normalised) << c.uri;
        // Once a UUID is present it wins over the address, so the same URI now yields the UUID
        // unchanged.
        attributes.uuid = "urn:uuid:5e1d0000-0000-4000-8000-000000000001";
        EXPECT_EQ(uniqueIdOf(attributes, c.uri), *attributes.uuid) << c.uri;
    }
}

// An announced resource path gives the printer's address only when that address reads back as the
// same printer; one with control characters or a stray escape leaves the printer out.
TEST(IppUri, AnnouncedResourceMakesAStableAddressOrNone) {
    EXPECT_EQ(tunnix::serviceUri("_ipp._tcp", "192.0.2.7", 631, "/ipp/print"),
              "ipp://192.0.2.7:631/ipp/print");
    EXPECT_EQ(tunnix::serviceUri("_ipps._tcp", "192.0.2.7", 631, "/ipp/print"),
              "ipps://192.0.2.7:631/ipp/print");
    // The path holds a DEL, a space, a percent escape and an ESC. The expected answer is an empty
    // string, not a cleaned-up address.
    EXPECT_EQ(tunnix::serviceUri("_ipp._tcp", "192.0.2.7", 631, "/u\x7fp/pr int?x=%41\x1b"), "");
}

// Scheme, host case, a trailing slash, an omitted 631 and the long form of ::1 make no difference,
// and localhost equals 127.0.0.1. A different port, path or host does.
TEST(IppUri, SameAddressWhateverTheSpelling) {
    const struct {
        const char *a;
        const char *b;
        bool same;
    } cases[] = {
        {"ipp://localhost:8631/ipp/print", "ipp://127.0.0.1:8631/ipp/print/", true},
        {"ipp://127.0.0.1/ipp/print", "ipp://127.0.0.1:631/ipp/print", true},
        {"ipps://LOCALHOST:631/ipp/print", "ipp://localhost:631/ipp/print", true},
        {"ipp://[::1]:8631/ipp/print", "ipp://[0:0:0:0:0:0:0:1]:8631/ipp/print", true},
        {"ipp://127.0.0.1:8631/ipp/print", "ipp://127.0.0.1:8632/ipp/print", false},
        {"ipp://127.0.0.1:8631/ipp/print", "ipp://127.0.0.1:8631/ipp/other", false},
        {"ipp://127.0.0.1:8631/ipp/print", "ipp://127.0.0.2:8631/ipp/print", false},
    };
    for (const auto &c : cases) {
        const auto a = parseIppUri(c.a);
        const auto b = parseIppUri(c.b);
        // Both must have parsed before they are dereferenced below; an empty optional there would
        // be undefined behaviour.
        ASSERT_TRUE(a && b) << c.a << " " << c.b;
        EXPECT_EQ(sameIppAddress(*a, *b), c.same) << c.a << " " << c.b;
        // Repeats the comparison with the sides swapped, so the answer cannot depend on the order
        // of the arguments.
        EXPECT_EQ(sameIppAddress(*b, *a), c.same) << c.b << " " << c.a;
    }
}

TEST(IppCandidates, OnePrinterByUuidElseByAddress) {
    IppAttributes withUuid;
    withUuid.uuid = "urn:uuid:5e1d0000-0000-4000-8000-000000000001";
    IppAttributes otherUuid;
    otherUuid.uuid = "urn:uuid:5e1d0000-0000-4000-8000-000000000002";
    const IppAttributes none;
    const std::string here = "ipp://127.0.0.1:8631/ipp/print";
    const std::string there = "ipp://127.0.0.2:8631/ipp/print";
    EXPECT_TRUE(samePrinter(withUuid, here, withUuid, there));
    EXPECT_FALSE(samePrinter(withUuid, here, otherUuid, here));
    EXPECT_TRUE(samePrinter(withUuid, here, none, "ipp://localhost:8631/ipp/print/"));
    EXPECT_FALSE(samePrinter(none, here, none, there));
}

TEST(IppSetTexts, AcceptedOnlyWhenNoTextIsListedUnsupported) {
    // The ignored rows share one status, so only the attribute's name separates them:
    // printer-location means refusal, while printer-geo-location is not one of the texts and
    // leaves the reply accepted.
    const struct {
        const char *name;
        ipp_status_t status;
        const char *unsupported;
        bool accepted;
    } cases[] = {
        {"ok", IPP_STATUS_OK, nullptr, true},
        {"conflicting", IPP_STATUS_OK_CONFLICTING, nullptr, true},
        {"ignoredLocation", IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED, "printer-location", false},
        {"ignoredInfo", IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED, "printer-info", false},
        {"ignoredContact", IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED, "printer-contact-col", false},
        {"ignoredOther", IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED, "printer-geo-location", true},
        {"notSettable", IPP_STATUS_ERROR_ATTRIBUTES_NOT_SETTABLE, nullptr, false},
        {"notAuthorized", IPP_STATUS_ERROR_NOT_AUTHORIZED, nullptr, false},
    };
    for (const auto &c : cases) {
        ipp_t *response = ippNew();
        ippSetStatusCode(response, c.status);
        ippAddString(response, IPP_TAG_OPERATION, IPP_TAG_CHARSET, "attributes-charset", nullptr,
                     "utf-8");
        // The value is the same "x" in each such row, so the result can hang only on the group and
        // the name.
        if (c.unsupported != nullptr) {
            ippAddString(response, IPP_TAG_UNSUPPORTED_GROUP, IPP_TAG_TEXT, c.unsupported, nullptr,
                         "x");
        }
        EXPECT_EQ(setTextsAccepted(response), c.accepted) << c.name;
        // The test owns the response. The check above is an EXPECT, so a failing row still gets
        // here and frees it.
        ippDelete(response);
    }
    // No response at all counts as not accepted.
    EXPECT_FALSE(setTextsAccepted(nullptr));
}

TEST(LprModule, SearchNeedsTheSearchAddress) {
    test::TempHome home;
    test::ScopedEnv uris("BRIVO_PRINTER_URIS", std::nullopt);
    IppModule lpr(IppModule::Kind::Lpr);
    SearchOptions none;
    EXPECT_TRUE(lpr.search(none).empty());
    SearchOptions notUsed;
    notUsed.given = true;
    notUsed.searchAddress = std::array<std::uint8_t, 4>{127, 0, 0, 1};
    EXPECT_TRUE(lpr.search(notUsed).empty());
    EXPECT_STREQ(lpr.name(), "VOK_LPR");
    EXPECT_STREQ(IppModule(IppModule::Kind::Rendezvous).name(), "Rendezvous");
}

// Anything but a whole number in port range falls back to 631: 0 is too low, 70000 exceeds 65535,
// and "12x" has trailing text.
TEST(LprModule, PortFromTheEnvironment) {
    const struct {
        std::optional<std::string> value;
        int port;
    } cases[] = {{std::nullopt, 631}, {"8631", 8631}, {"0", 631},
                 {"70000", 631},      {"12x", 631},   {"", 631}};
    for (const auto &c : cases) {
        // Set anew for each row. The 8631 row is followed by rows expecting 631, so lprPort must
        // read the variable at each call and not keep an earlier result.
        test::ScopedEnv port("BRIVO_LPR_PORT", c.value);
        EXPECT_EQ(IppModule::lprPort(), c.port) << c.value.value_or("(unset)");
    }
}

} // namespace
} // namespace tunnix
