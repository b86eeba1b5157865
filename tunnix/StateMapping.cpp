// Printer state, state reasons and firmware version text turned into the words the library reads.
#include "StateMapping.h"

#include <algorithm>

#include <array>
#include <cctype>

namespace tunnix {

namespace {

// Turns what a printer reports about itself into packed words and cleaned text. mapPrinterStatus
// sends each reason through parseStateReason, which splits off the severity, and reasonNumber,
// which gives the keyword's place in this table; from these it builds the state word, detail code
// and online flag. The order of the table is therefore part of the detail code, and a new keyword
// belongs at the end. Separately, firmwareWordFromText parses a version and packs it through
// firmwareWordFromNumbers, and ticketText makes text UTF-8 before printerText strips control
// characters. The functions share no changing state.
constexpr std::array<std::string_view, 32> kReasonKeywords = {"media-empty",
                                                              "media-jam",
                                                              "media-needed",
                                                              "cover-open",
                                                              "door-open",
                                                              "marker-supply-empty",
                                                              "marker-supply-low",
                                                              "marker-waste-full",
                                                              "toner-empty",
                                                              "toner-low",
                                                              "input-tray-missing",
                                                              "output-tray-missing",
                                                              "output-area-full",
                                                              "spool-area-full",
                                                              "paused",
                                                              "shutdown",
                                                              "offline",
                                                              "connecting-to-device",
                                                              "timed-out",
                                                              "stopping",
                                                              "other",
                                                              "moving-to-paused",
                                                              "media-low",
                                                              "interlock-open",
                                                              "fuser-over-temp",
                                                              "fuser-under-temp",
                                                              "developer-empty",
                                                              "developer-low",
                                                              "opc-life-over",
                                                              "opc-near-eol",
                                                              "marker-waste-almost-full",
                                                              "stopped-partly"};

// The text must be longer than the suffix, so a reason that is just "-error" is not cut down to an
// empty keyword.
bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() > suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// These reasons take the printer offline at any severity but None, so "paused-report" does it as
// well as "paused-error".
bool isOfflineKeyword(std::string_view keyword) {
    return keyword == "offline" || keyword == "shutdown" || keyword == "paused";
}

// Leading decimal digits of text as a number, or nothing when there are none or too many.
std::optional<int> leadingNumber(std::string_view text, std::size_t &used) {
    used = 0;
    int value = 0;
    while (used < text.size() && std::isdigit(static_cast<unsigned char>(text[used]))) {
        // A fifth digit fails the whole number, which keeps the value at 9999 or less and the int
        // far from overflowing. For "12.3" the result is 12 with used at 2, the count the caller
        // then skips.
        if (used >= 4) {
            return std::nullopt;
        }
        value = value * 10 + (text[used] - '0');
        ++used;
    }
    if (used == 0) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// Only a suffix at the very end counts: "media-low-warning" gives "media-low" with Warning. Empty
// text and "none" keep the default severity None, so they set no bit in the state word.
StateReason parseStateReason(std::string_view reason) {
    StateReason out;
    if (reason.empty() || reason == "none") {
        out.keyword = std::string(reason);
        return out;
    }
    struct Suffix {
        std::string_view text;
        ReasonSeverity severity;
    };
    static constexpr Suffix kSuffixes[] = {{"-error", ReasonSeverity::Error},
                                           {"-warning", ReasonSeverity::Warning},
                                           {"-report", ReasonSeverity::Report}};
    for (const auto &suffix : kSuffixes) {
        if (endsWith(reason, suffix.text)) {
            out.keyword = std::string(reason.substr(0, reason.size() - suffix.text.size()));
            out.severity = suffix.severity;
            return out;
        }
    }
    out.keyword = std::string(reason);
    out.severity = ReasonSeverity::Error;
    return out;
}

std::uint32_t reasonNumber(std::string_view keyword) {
    for (std::size_t i = 0; i < kReasonKeywords.size(); ++i) {
        if (kReasonKeywords[i] == keyword) {
            // Numbers count from 1: "media-empty" is 1, "cover-open" is 4 and "stopped-partly",
            // the last, is 32.
            return static_cast<std::uint32_t>(i + 1);
        }
    }
    return kUnknownReasonNumber;
}

// The state word holds the printer state in its upper 16 bits and the reason flags in its lower
// 16. Example: state 5 with "media-jam-error" and "toner-low-warning", accepting jobs, gives flags
// 0x0001 | 0x0002, the state word 0x00050003 and the detail code 0x04000002.
PrinterStatus mapPrinterStatus(std::optional<int> ippState, const std::vector<std::string> &reasons,
                               std::optional<bool> acceptingJobs) {
    PrinterStatus status;
    std::uint32_t low = 0;
    std::optional<std::uint32_t> firstError;
    std::optional<std::uint32_t> firstWarning;
    // A printer reports a handful of reasons; the work per reply is bounded by mapping only the
    // first few hundred, whatever a faulty or hostile printer sends.
    constexpr std::size_t kMostReasonsMapped = 256;
    const std::size_t mapped = std::min(reasons.size(), kMostReasonsMapped);
    for (std::size_t i = 0; i < mapped; ++i) {
        const StateReason reason = parseStateReason(reasons[i]);
        switch (reason.severity) {
        case ReasonSeverity::Error:
            low |= kStateErrorReason;
            // Only the first error supplies a number for the detail code; later ones still set the
            // flag. Warnings work the same way.
            if (!firstError) {
                firstError = reasonNumber(reason.keyword);
            }
            break;
        case ReasonSeverity::Warning:
            low |= kStateWarningReason;
            if (!firstWarning) {
                firstWarning = reasonNumber(reason.keyword);
            }
            break;
        case ReasonSeverity::Report:
            low |= kStateReportReason;
            break;
        case ReasonSeverity::None:
            break;
        }
        if (reason.severity != ReasonSeverity::None && isOfflineKeyword(reason.keyword)) {
            status.online = false;
        }
    }
    // Only a reported "false" counts; a printer that leaves the value out is not taken offline by
    // it.
    if (acceptingJobs && !*acceptingJobs) {
        low |= kStateNotAccepting;
        status.online = false;
    }
    // Comes after both places that can clear the flag, so that the offline bit and status.online
    // agree.
    if (!status.online) {
        low |= kStateOffline;
    }
    // The upper half has its own numbering: processing (4) becomes 7, while idle, a missing state
    // and any other value stay at 3. A stopped printer gets 5 but is not offline for that alone.
    std::uint32_t high = 3;
    if (ippState == kIppStateProcessing) {
        high = 7;
    } else if (ippState == kIppStateStopped) {
        high = 5;
    }
    status.stateWord = (high << 16) | low;
    // An error outranks a warning even when the warning was listed first. The top byte tells them
    // apart, 4 for an error and 3 for a warning, and an unlisted error keyword gives 0x0400FFFF.
    // With reports only, the code stays 0.
    if (firstError) {
        status.detailCode = 0x04000000u | *firstError;
    } else if (firstWarning) {
        status.detailCode = 0x03000000u | *firstWarning;
    }
    return status;
}

// Each decimal digit gets four bits, which the limit of 99 guarantees is enough. Version 12 and
// revision 34 give 0x12340000.
std::optional<std::uint32_t> firmwareWordFromNumbers(int version, int revision) {
    if (version < 0 || version > 99 || revision < 0 || revision > 99) {
        return std::nullopt;
    }
    const auto v = static_cast<std::uint32_t>(version);
    const auto r = static_cast<std::uint32_t>(revision);
    return ((v / 10) << 28) | ((v % 10) << 24) | ((r / 10) << 20) | ((r % 10) << 16);
}

// The revision is read as a number, not as a decimal fraction, so "V1.07" and "1.7" both give
// 0x01070000, while "1.10.3" gives 0x01100000. Whatever follows the revision's digits is not
// looked at.
std::optional<std::uint32_t> firmwareWordFromText(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    // Allow a leading "V" or "v" as in "V1.07".
    if (!text.empty() && (text.front() == 'V' || text.front() == 'v')) {
        text.remove_prefix(1);
    }
    std::size_t used = 0;
    const auto version = leadingNumber(text, used);
    if (!version) {
        return std::nullopt;
    }
    text.remove_prefix(used);
    int revision = 0;
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        const auto rev = leadingNumber(text, used);
        if (!rev) {
            return std::nullopt;
        }
        // Without a dot, the version must end the text or be followed by white space: "3 beta" is
        // version 3, revision 0, but "3b" is refused.
        revision = *rev;
    } else if (!text.empty() && !std::isspace(static_cast<unsigned char>(text.front()))) {
        return std::nullopt;
    }
    // leadingNumber lets up to four digits through, so a version such as 100 is refused here by
    // the range check.
    return firmwareWordFromNumbers(*version, revision);
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // Lead bytes 0xC0 and 0xC1 could only begin overlong forms and those above 0xF4 only
        // values past U+10FFFF, so they fall through to the refusal, as does a stray continuation
        // byte.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text fails here, before the loop below reads its
        // continuation bytes.
        if (text.size() - i <= extra) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Two-byte sequences need no check, as the lead byte already rules out overlong ones. Here
        // E0 80 80 decodes to 0 and fails as overlong, and ED A0 80 decodes to 0xD800, a
        // surrogate.
        if ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (extra == 3 && (code < 0x10000 || code > 0x10FFFF))) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

std::string latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // An ISO-8859-1 byte equals its code point, so two bytes are enough for the upper
            // half: 0xE9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string printerText(std::string_view text) {
    const bool utf8 = isValidUtf8(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\t' || c == '\n' || c == '\r') {
            out += ' ';
            continue;
        }
        if (c < 0x20 || c == 0x7F) {
            continue;
        }
        // U+FFFE and U+FFFF are EF BF BE and EF BF BF, and the mask 0xFE matches both last bytes.
        // In text that is not UTF-8 these bytes may be separate characters, so they stay.
        if (utf8 && c == 0xEF && i + 2 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
            i += 2;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

// Converting comes first so that printerText sees valid UTF-8 and its result is valid too.
std::string ticketText(std::string_view text) {
    return printerText(isValidUtf8(text) ? std::string(text) : latin1ToUtf8(text));
}

} // namespace tunnix
