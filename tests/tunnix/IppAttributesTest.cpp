// Tests of reading a Get-Printer-Attributes response and mapping it to printer facts.
#include <gtest/gtest.h>

#include <cups/ipp.h>

#include <functional>

#include "IppAttributes.h"

namespace tunnix {
namespace {

// Builds an IPP response in memory, one printer attribute per chained call, and turns it into
// `PrinterFacts` through `readIppAttributes` and then `mapIppAttributes`. The tests fill such a
// response and compare single facts, so reading and mapping are checked together and no printer is
// needed. They cover which attribute wins when several could supply a fact, how firmware and state
// are packed into words, and when a fact stays unset. The object owns its `ipp_t` and frees it
// when it is destroyed.
class Response {
public:
    Response() : ipp_(ippNew()) {}
    ~Response() { ippDelete(ipp_); }
    Response &text(const char *name, const char *value, ipp_tag_t tag = IPP_TAG_TEXT) {
        ippAddString(ipp_, IPP_TAG_PRINTER, tag, name, nullptr, value);
        return *this;
    }
    Response &texts(const char *name, std::vector<const char *> values,
                    ipp_tag_t tag = IPP_TAG_TEXT) {
        ippAddStrings(ipp_, IPP_TAG_PRINTER, tag, name, static_cast<int>(values.size()), nullptr,
                      values.data());
        return *this;
    }
    Response &integer(const char *name, int value, ipp_tag_t tag = IPP_TAG_INTEGER) {
        ippAddInteger(ipp_, IPP_TAG_PRINTER, tag, name, value);
        return *this;
    }
    Response &boolean(const char *name, bool value) {
        ippAddBoolean(ipp_, IPP_TAG_PRINTER, name, value ? 1 : 0);
        return *this;
    }
    Response &octets(const char *name, const std::string &bytes) {
        // The length is passed on its own, so binary values that are not text, such as the two
        // bytes 1 and 7, arrive unchanged.
        ippAddOctetString(ipp_, IPP_TAG_PRINTER, name, bytes.data(),
                          static_cast<int>(bytes.size()));
        return *this;
    }
    Response &contact(const char *contactName) {
        ipp_t *col = ippNew();
        ippAddString(col, IPP_TAG_ZERO, IPP_TAG_NAME, "contact-name", nullptr, contactName);
        ippAddString(col, IPP_TAG_ZERO, IPP_TAG_URI, "contact-uri", nullptr,
                     "mailto:a@example.com");
        ippAddCollection(ipp_, IPP_TAG_PRINTER, "printer-contact-col", col);
        // `ippAddCollection` takes its own reference to the collection, so this drops only the
        // local one; without it the collection would outlive the response.
        ippDelete(col);
        return *this;
    }
    // Reads the response afresh on each call, so attributes added after an earlier call are
    // included.
    PrinterFacts facts() const { return mapIppAttributes(readIppAttributes(ipp_)); }

private:
    ipp_t *ipp_;
};

TEST(IppMapping, FullPrinterGivesEveryKey) {
    Response r;
    r.text("printer-device-id", "MFG:Velmora;MDL:PX-9000;CMD:PJL;")
        .text("printer-make-and-model", "Velmora PX-9000 Series")
        .text("printer-info", "Front office")
        .text("printer-name", "px9000", IPP_TAG_NAME)
        .text("printer-location", "Room 4")
        .texts("printer-organization", {"Acme", "Other"})
        .contact("Kim Admin")
        .texts("printer-firmware-name", {"boot", "main"}, IPP_TAG_NAME)
        .texts("printer-firmware-string-version", {"0.10", "12.34"})
        .integer("printer-state", 4, IPP_TAG_ENUM)
        .texts("printer-state-reasons", {"toner-low-warning"}, IPP_TAG_KEYWORD)
        .boolean("printer-is-accepting-jobs", true)
        .integer(kUpdateAvailableAttribute, 1);
    // Several facts have two sources here: the `MDL` field beats `printer-make-and-model`,
    // `printer-info` beats `printer-name`, and the contact's name beats the organization.
    const PrinterFacts f = r.facts();
    EXPECT_EQ(f.model, "PX-9000");
    // The version comes from the entry paired with "main", not from "boot", which is listed first.
    // Each part's decimal digits become one byte: "12.34" gives 0x12 and 0x34 in the upper half,
    // with the lower half zero.
    EXPECT_EQ(f.firmwareWord, 0x12340000u);
    EXPECT_EQ(f.online, true);
    // The upper half comes from the state, where 4 gives 0x0007; the lower half comes from the
    // reason, where `toner-low-warning` gives 0x0002.
    EXPECT_EQ(f.stateWord, 0x00070002);
    EXPECT_EQ(f.detailCode, 0x0300000A);
    EXPECT_EQ(f.deviceName, "Front office");
    EXPECT_EQ(f.location, "Room 4");
    EXPECT_EQ(f.managerName, "Kim Admin");
    EXPECT_EQ(f.updateAvailableState, 1);
}

// Without a device ID the whole make-and-model text is the model, maker included. An empty
// `printer-info` gives way to `printer-name`, and a version string is used even when no firmware
// names come with it. Facts with no source stay unset instead of getting a default.
TEST(IppMapping, FallbacksWhenPreferredAttributesAreMissing) {
    Response r;
    r.text("printer-make-and-model", "Velmora PX-100")
        .text("printer-name", "px100", IPP_TAG_NAME)
        .text("printer-info", "")
        .texts("printer-organization", {"Acme"})
        .texts("printer-firmware-string-version", {"2.05"});
    const PrinterFacts f = r.facts();
    EXPECT_EQ(f.model, "Velmora PX-100");
    EXPECT_EQ(f.deviceName, "px100");
    EXPECT_EQ(f.managerName, "Acme");
    EXPECT_EQ(f.firmwareWord, 0x02050000u);
    EXPECT_FALSE(f.location.has_value());
    EXPECT_FALSE(f.online.has_value());
    EXPECT_FALSE(f.stateWord.has_value());
    EXPECT_FALSE(f.updateAvailableState.has_value());
}

TEST(IppMapping, ModelThatIsNotUtf8IsReadAsLatin1) {
    Response r;
    // The byte E9 followed by a semicolon is not valid UTF-8. Read as Latin-1 it is one accented
    // letter, which takes the two bytes C3 A9 in UTF-8.
    r.text("printer-device-id", "MFG:Velmora;MDL:PX-9000\xE9;");
    EXPECT_EQ(r.facts().model, "PX-9000\xC3\xA9");
}

TEST(IppMapping, DeviceIdWithoutModelFallsBackToMakeAndModel) {
    Response r;
    // The device ID is present but has no `MDL` field, so its mere presence must not stop the
    // fallback.
    r.text("printer-device-id", "MFG:Velmora;CMD:PJL;")
        .text("printer-make-and-model", "Velmora QX");
    EXPECT_EQ(r.facts().model, "Velmora QX");
}

TEST(IppMapping, FirmwareVersionOctetsAsTextOrNumbers) {
    // Octets may hold version text or two raw numbers. "3.20" gives 0x03 and 0x20; the bytes 1 and
    // 7 give 0x01 and 0x07. A first byte of 0x64 is 100, which does not fit in two decimal digits,
    // and a single byte has no second part, so both give no word.
    const struct {
        std::string bytes;
        std::optional<std::uint32_t> word;
    } cases[] = {{"3.20", 0x03200000u},
                 {std::string("\x01\x07", 2), 0x01070000u},
                 {std::string("\x64\x01", 2), std::nullopt},
                 {std::string("\x05", 1), std::nullopt}};
    for (const auto &c : cases) {
        Response r;
        r.octets("printer-firmware-version", c.bytes);
        EXPECT_EQ(r.facts().firmwareWord, c.word) << c.bytes;
    }
}

TEST(IppMapping, StringVersionWinsOverOctetsAndBadStringFallsBack) {
    Response a;
    a.texts("printer-firmware-string-version", {"4.01"}).octets("printer-firmware-version", "9.99");
    EXPECT_EQ(a.facts().firmwareWord, 0x04010000u);
    Response b;
    // A version string that cannot be parsed counts as missing, so the octets are still tried; in
    // the first response the octets are ignored because the string parses.
    b.texts("printer-firmware-string-version", {"unknown"})
        .octets("printer-firmware-version", "9.99");
    EXPECT_EQ(b.facts().firmwareWord, 0x09990000u);
}

TEST(IppMapping, EmptyResponseGivesNoFacts) {
    Response r;
    const PrinterFacts f = r.facts();
    // Each optional is tested for presence, not value, so an `online` of false or a code of 0
    // would also fail this check.
    EXPECT_FALSE(f.model || f.firmwareWord || f.online || f.stateWord || f.detailCode ||
                 f.deviceName || f.location || f.managerName || f.updateAvailableState);
    // A null response reads as one without attributes, so callers may pass on the result of a
    // failed request.
    EXPECT_FALSE(readIppAttributes(nullptr).state.has_value());
}

// A text attribute reported empty is answered empty (the reader shows its placeholder and drops
// an old value); one not reported at all is left out.
TEST(IppMapping, EmptyTextsAreAnsweredAndMissingOnesLeftOut) {
    using Field = std::optional<std::string> PrinterFacts::*;
    // The pointer to member picks the fact each row checks, so one loop covers three facts. An
    // empty preferred text gives way to a filled second source, as "px" and "Acme" show; the
    // answer is an empty string only when no source has text.
    const struct {
        const char *name;
        std::function<void(Response &)> fill;
        Field field;
        std::optional<std::string> expected;
    } cases[] = {
        {"emptyLocation", [](Response &r) { r.text("printer-location", ""); },
         &PrinterFacts::location, std::string()},
        {"noLocation", [](Response &) {}, &PrinterFacts::location, std::nullopt},
        {"emptyInfoAndName",
         [](Response &r) { r.text("printer-info", "").text("printer-name", "", IPP_TAG_NAME); },
         &PrinterFacts::deviceName, std::string()},
        {"emptyInfoOnly", [](Response &r) { r.text("printer-info", ""); },
         &PrinterFacts::deviceName, std::string()},
        {"emptyInfoNamedPrinter",
         [](Response &r) { r.text("printer-info", "").text("printer-name", "px", IPP_TAG_NAME); },
         &PrinterFacts::deviceName, std::string("px")},
        {"noDeviceName", [](Response &) {}, &PrinterFacts::deviceName, std::nullopt},
        {"emptyOrganization", [](Response &r) { r.texts("printer-organization", {""}); },
         &PrinterFacts::managerName, std::string()},
        {"emptyContactAndOrganization",
         [](Response &r) { r.contact("").texts("printer-organization", {""}); },
         &PrinterFacts::managerName, std::string()},
        {"emptyContactNamedOrganization",
         [](Response &r) { r.contact("").texts("printer-organization", {"Acme"}); },
         &PrinterFacts::managerName, std::string("Acme")},
        {"noManager", [](Response &) {}, &PrinterFacts::managerName, std::nullopt},
    };
    for (const auto &c : cases) {
        Response r;
        c.fill(r);
        EXPECT_EQ(r.facts().*(c.field), c.expected) << c.name;
    }
}

// Each status key is answered only when the attribute it is made from was reported.
TEST(IppMapping, StatusKeysNeedTheirOwnAttributes) {
    // `stateWord` needs the state, `online` needs the reasons or the accepting flag, and
    // `detailCode` needs the state or the reasons. A state of 4 alone therefore gives 0x00070000
    // and a detail of 0, but leaves `online` unset.
    const struct {
        const char *name;
        std::function<void(Response &)> fill;
        std::optional<bool> online;
        std::optional<std::int32_t> stateWord;
        std::optional<std::int32_t> detailCode;
    } cases[] = {
        {"stateOnly", [](Response &r) { r.integer("printer-state", 4, IPP_TAG_ENUM); },
         std::nullopt, 0x00070000, 0},
        {"reasonsOnly",
         [](Response &r) {
             // The jam sets the detail code to 0x04000002 and leaves the printer online, yet no
             // state word is built, because the state itself was not reported.
             r.texts("printer-state-reasons", {"media-jam-error"}, IPP_TAG_KEYWORD);
         },
         true, std::nullopt, 0x04000002},
        {"acceptingOnly", [](Response &r) { r.boolean("printer-is-accepting-jobs", false); }, false,
         std::nullopt, std::nullopt},
        {"stateAndReasons",
         [](Response &r) {
             // The keyword "none" counts as a reported reason list: it adds nothing to either word
             // but is enough to answer `online` with true.
             r.integer("printer-state", 3, IPP_TAG_ENUM)
                 .texts("printer-state-reasons", {"none"}, IPP_TAG_KEYWORD);
         },
         true, 0x00030000, 0},
    };
    for (const auto &c : cases) {
        Response r;
        c.fill(r);
        const PrinterFacts f = r.facts();
        EXPECT_EQ(f.online, c.online) << c.name;
        EXPECT_EQ(f.stateWord, c.stateWord) << c.name;
        EXPECT_EQ(f.detailCode, c.detailCode) << c.name;
    }
}

TEST(IppMapping, OfflinePrinter) {
    Response r;
    r.integer("printer-state", 5, IPP_TAG_ENUM)
        .texts("printer-state-reasons", {"offline-report"}, IPP_TAG_KEYWORD)
        .boolean("printer-is-accepting-jobs", false);
    const PrinterFacts f = r.facts();
    EXPECT_EQ(f.online, false);
    // State 5 gives 0x0005 in the upper half and `offline-report` gives 0x0034 in the lower. The
    // same reason leaves the detail code at 0, so the two words have to be checked separately.
    EXPECT_EQ(f.stateWord, 0x00050034);
    EXPECT_EQ(f.detailCode, 0);
}

} // namespace
} // namespace tunnix
