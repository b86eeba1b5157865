// The rules that lead from a printer's device URI to its cache file: the scheme chooses the
// folder and where the name lies in the URI.
#include "services/PrinterInfoCachePath.h"

#include "VOK_Errors.h"
#include "platform/ValueOps.h"

#include <cstdlib>

namespace brivo::services {
namespace {

// Turns a device URI into the path of its cache file. printerInfoCachePath optionally decodes the
// URI, lets locate pick the folder and cut out the name, escapes the name where the rule asks for
// it, checks it as a path component and joins it to the caches folder. A step that finds no usable
// result ends in VOK_kErrNoCacheRule, and the output string is written only on success.
constexpr size_t kMaxPathBytes = 1023;

struct Location {
    std::string_view folder;
    std::string name;
    bool escape;
};

// Returns -1 for a character that is no hex digit, which replacePercentEscapes takes as a
// malformed escape; 'b' gives 1 + 10 = 11.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    // The size test comes first because the unsigned subtraction would wrap for a text shorter
    // than the suffix.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The text after `opener` (which must follow the scheme at once), up to `delimiter` or the end.
std::string textAfter(std::string_view uri, size_t schemeEnd, std::string_view opener,
                      std::string_view delimiter) {
    // An empty result means the opener is missing, and locate then reports no rule.
    if (uri.substr(schemeEnd, opener.size()) != opener) {
        return {};
    }
    std::string_view rest = uri.substr(schemeEnd + opener.size());
    // When the delimiter is absent, find gives npos and substr takes the whole rest.
    return std::string(rest.substr(0, rest.find(delimiter)));
}

std::optional<Location> locate(std::string_view uri) {
    size_t colon = uri.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view scheme = uri.substr(0, colon);
    Location loc{};
    if (scheme == "mdns" || scheme == "dnssd") {
        loc = {"DNSSD", textAfter(uri, colon, "://", "."), true};
    } else if (scheme == "lpd") {
        if (uri.substr(colon, 6) == "://%5b") {
            loc = {"VOK_LPRV6", textAfter(uri, colon, "://%5b", "%5d"), false};
        } else {
            loc = {"VOK_LPR", textAfter(uri, colon, "://", "/"), true};
        }
    } else if (scheme == "usb") {
        loc = {"USB", textAfter(uri, colon, "://Velmora/", "?"), true};
    } else if (scheme == "pluvobe") {
        std::string name = textAfter(uri, colon, "://", "/");
        if (endsWith(uri, "/?bon")) {
            loc = {"DNSSD", name, true};
        } else if (endsWith(uri, "/?usb")) {
            loc = {"USB", name, true};
        } else if (endsWith(uri, "/?ip")) {
            loc = {"VOK_LPR", name, true};
        } else if (endsWith(uri, "/?ipv6")) {
            loc = {"VOK_LPRV6", name, false};
        } else {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    if (loc.name.empty()) {
        return std::nullopt;
    }
    return loc;
}

// A path component that stays inside its folder.
bool isSafeComponent(std::string_view name) {
    // The explicit length 2 keeps the NUL in the search set; without it the view would end after
    // the slash.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

} // namespace

std::optional<std::string> replacePercentEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must lie inside the text: "%41" passes with 2 < 3, "%4" fails.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        int hi = hexValue(text[i + 1]);
        int lo = hexValue(text[i + 2]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    // Checked once at the end, since one character may be spread over several escapes.
    if (!platform::isValidUtf8(out)) {
        return std::nullopt;
    }
    return out;
}

std::string addPercentEscapes(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    static constexpr std::string_view kKept = "-_.!*'()+$";
    std::string out;
    for (char c : text) {
        // Unsigned, so that bytes from 0x80 up shift to a valid index into kHex; a space, 0x20,
        // gives digits 2 and 0, thus "%20".
        auto b = static_cast<unsigned char>(c);
        bool alnum = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
        if (alnum || kKept.find(c) != std::string_view::npos) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 0xF]);
        }
    }
    return out;
}

std::string cachesFolder() {
    const char *dir = std::getenv("BRIVO_CACHES_DIR");
    return dir != nullptr && *dir != '\0' ? dir : "/var/cache";
}

int32_t printerInfoCachePath(std::string_view uri, bool decode, std::string *outPath) {
    std::string text(uri);
    if (decode) {
        // Twice, so that a doubly encoded URI comes out plain; any failure keeps the original.
        auto once = replacePercentEscapes(text);
        // "%2520" becomes "%20" and then a space. "a%25" becomes "a%", whose second decoding
        // fails, so the text stays "a%25".
        auto twice = once ? replacePercentEscapes(*once) : std::nullopt;
        if (twice) {
            text = *twice;
        }
    }
    auto loc = locate(text);
    if (!loc) {
        return VOK_kErrNoCacheRule;
    }
    // Escaping precedes the check, so a slash in an escaped name becomes "%2F" and passes, while
    // one in a VOK_LPRV6 name is refused.
    std::string name = loc->escape ? addPercentEscapes(loc->name) : loc->name;
    if (!isSafeComponent(name)) {
        return VOK_kErrNoCacheRule;
    }
    std::string path = cachesFolder();
    // Drops trailing slashes but keeps a lone "/", which then gets no second slash below.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    if (path != "/") {
        path += '/';
    }
    path += "Velmora/Brivo/PrinterInfo/";
    path += loc->folder;
    path += '/';
    path += name;
    if (path.size() > kMaxPathBytes) {
        return VOK_kErrNoCacheRule;
    }
    *outPath = std::move(path);
    return 0;
}

} // namespace brivo::services
