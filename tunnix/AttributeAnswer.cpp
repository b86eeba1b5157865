// Writes a printer's facts into a reply ticket under the attribute keys the library reads.
#include "AttributeAnswer.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "StateMapping.h"

namespace tunnix {

namespace {

// Converts between printer facts and the ticket keys that stand for them, in both directions.
// attributeKeys() is the master list: writeFacts() picks the wanted keys from it,
// namesAnyAttribute() tests a request against it, and setsReadOnlyAttribute() walks it to find
// values that cannot be set. The three printer texts come from kTextKeys, where one fact feeds a
// text key, a character-set key and a raw-bytes key. A key in a request can be a question or a
// value, and the marker "UNKNOWN" is what tells them apart for strings.
constexpr std::int32_t kUtf8Code = 106;
// Bytes that are not UTF-8 go out as US-ASCII, which the reader decodes as ISO-8859-1 (or as
// Shift_JIS on a Japanese system), the usual 8-bit forms of older printer texts; the plain text
// key then holds them read as ISO-8859-1, as a ticket string must be UTF-8.
constexpr std::int32_t kAsciiCode = 3;

// One row ties a text fact to its three keys. The member pointer lets writeFacts() handle the
// texts in one loop, whatever field they live in.
struct TextKeys {
    const char *text;
    const char *code;
    const char *bytes;
    std::optional<std::string> PrinterFacts::*field;
};

// A new row is answered and counted as writable without further changes, but textsToWrite() names
// its keys itself and needs its own line for it.
const TextKeys kTextKeys[] = {
    {"ostrel.ManagerName", "ostrel.ManagerNameCode", "ostrel.ManagerNameByData",
     &PrinterFacts::managerName},
    {"ostrel.DeviceName", "ostrel.DeviceNameCode", "ostrel.DeviceNameByData",
     &PrinterFacts::deviceName},
    {"ostrel.DeviceLocations", "ostrel.DeviceLocationsCode", "ostrel.DeviceLocationsByData",
     &PrinterFacts::location},
};

} // namespace

// Built on the first call and kept for the life of the process, so the returned reference stays
// valid; the language makes that first initialization thread-safe. The list holds 4 keys, then 3
// for each of the 3 text rows, then 3 more: 16 in all.
const std::vector<std::string> &attributeKeys() {
    static const std::vector<std::string> kKeys = [] {
        std::vector<std::string> keys = {"ostrel.ComponentModel", "ostrel.PrinterOnline",
                                         "ostrel.PrinterStateAndReason",
                                         "ostrel.PrinterDetailCode"};
        for (const auto &t : kTextKeys) {
            keys.insert(keys.end(), {t.text, t.code, t.bytes});
        }
        keys.insert(keys.end(), {"ostrel.FirmVersion", "ostrel.XelpGetUpdateAvailableState",
                                 "ostrel.DeviceURI"});
        return keys;
    }();
    return kKeys;
}

// A text stays unset when its key is absent or holds the marker. An empty string is not a marker,
// so it is passed on as a value.
PrinterTexts textsToWrite(const Ticket &request) {
    auto valueOf = [&](const char *key) -> std::optional<std::string> {
        auto text = request.getString(key);
        if (text && *text == "UNKNOWN") {
            return std::nullopt;
        }
        return text;
    };
    PrinterTexts texts;
    texts.deviceName = valueOf("ostrel.DeviceName");
    texts.location = valueOf("ostrel.DeviceLocations");
    texts.managerName = valueOf("ostrel.ManagerName");
    return texts;
}

// Tries the key as string, number, data and Boolean in that order, and the first form that reads
// decides. "ostrel.DeviceName" set to "Lab" is allowed, while "ostrel.DeviceNameCode" set to 106
// makes the result true.
bool setsReadOnlyAttribute(const Ticket &request) {
    // The markers that request an attribute: "UNKNOWN", the unknown number, empty data.
    auto isValue = [&](const char *key) {
        if (const auto text = request.getString(key)) {
            return *text != "UNKNOWN";
        }
        if (const auto number = request.getNumber(key)) {
            // The marker arrives signed or, from an unsigned writer, as its 32-bit pattern.
            return *number != VOK_kUnknownInteger &&
                   *number != static_cast<std::uint32_t>(VOK_kUnknownInteger);
        }
        if (const auto data = request.getData(key)) {
            return !data->empty();
        }
        // What is left that reads as a flag is a real Boolean value, never a marker.
        return request.getBoolean(key).has_value();
    };
    for (const auto &key : attributeKeys()) {
        const bool writable = std::any_of(std::begin(kTextKeys), std::end(kTextKeys),
                                          [&](const TextKeys &t) { return key == t.text; });
        if (!writable && isValue(key.c_str())) {
            return true;
        }
    }
    return false;
}

// Looks at the presence of a key only; a marker counts as much as a value. A null request names
// nothing.
bool namesAnyAttribute(const Ticket *request) {
    if (request == nullptr) {
        return false;
    }
    const auto &keys = attributeKeys();
    return std::any_of(keys.begin(), keys.end(),
                       [&](const std::string &key) { return request->has(key.c_str()); });
}

Status writeFacts(const PrinterFacts &facts, const Ticket *request, Ticket &reply) {
    std::vector<std::string> wanted;
    if (request != nullptr) {
        for (const auto &key : attributeKeys()) {
            if (request->has(key.c_str())) {
                wanted.push_back(key);
            }
        }
    }
    // A request that holds only unrelated keys ends up here too and gets the full set of facts.
    if (wanted.empty()) {
        wanted = attributeKeys();
    }
    auto asked = [&](const char *key) {
        return std::find(wanted.begin(), wanted.end(), key) != wanted.end();
    };

    Status status = VOK_kNoErr;
    // Remembers the first error and lets the remaining facts be written, so on failure the reply
    // may be partly filled and the caller should drop it.
    auto keep = [&](Status s) {
        if (status == VOK_kNoErr && s != VOK_kNoErr) {
            status = s;
        }
    };
    if (facts.model && asked("ostrel.ComponentModel")) {
        keep(reply.setString("ostrel.ComponentModel", ticketText(*facts.model)));
    }
    if (facts.online && asked("ostrel.PrinterOnline")) {
        keep(reply.setBooleanWord("ostrel.PrinterOnline", *facts.online));
    }
    if (facts.stateWord && asked("ostrel.PrinterStateAndReason")) {
        keep(reply.setSInt32("ostrel.PrinterStateAndReason", *facts.stateWord));
    }
    if (facts.detailCode && asked("ostrel.PrinterDetailCode")) {
        keep(reply.setSInt32("ostrel.PrinterDetailCode", *facts.detailCode));
    }
    for (const auto &t : kTextKeys) {
        const auto &text = facts.*(t.field);
        if (!text) {
            continue;
        }
        // Decided once per text so that its three keys agree. The single byte E9 is not valid
        // UTF-8: the text key gets it as C3 A9, the code key gets 3 and the bytes key gets E9
        // unchanged.
        const bool utf8 = isValidUtf8(*text);
        if (asked(t.text)) {
            keep(reply.setString(t.text, utf8 ? *text : latin1ToUtf8(*text)));
        }
        if (asked(t.code)) {
            keep(reply.setSInt32(t.code, utf8 ? kUtf8Code : kAsciiCode));
        }
        if (asked(t.bytes)) {
            keep(reply.setData(t.bytes, reinterpret_cast<const std::uint8_t *>(text->data()),
                               text->size()));
        }
    }
    if (facts.firmwareWord && asked("ostrel.FirmVersion")) {
        keep(reply.setSInt32("ostrel.FirmVersion", static_cast<std::int32_t>(*facts.firmwareWord)));
    }
    if (facts.updateAvailableState && asked("ostrel.XelpGetUpdateAvailableState")) {
        keep(reply.setSInt32("ostrel.XelpGetUpdateAvailableState", *facts.updateAvailableState));
    }
    if (facts.deviceUri && asked("ostrel.DeviceURI")) {
        keep(reply.setString("ostrel.DeviceURI", *facts.deviceUri));
    }
    return status;
}

} // namespace tunnix
