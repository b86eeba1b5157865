// Printer state, state reasons and firmware version text turned into the words the library reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tunnix {

enum class ReasonSeverity { None, Report, Warning, Error };

// printer-state values of IPP.
constexpr int kIppStateIdle = 3;
constexpr int kIppStateProcessing = 4;
constexpr int kIppStateStopped = 5;

// Bits of the low half of the state word.
constexpr std::uint32_t kStateErrorReason = 0x0001;
constexpr std::uint32_t kStateWarningReason = 0x0002;
constexpr std::uint32_t kStateReportReason = 0x0004;
constexpr std::uint32_t kStateNotAccepting = 0x0010;
constexpr std::uint32_t kStateOffline = 0x0020;

constexpr std::uint32_t kUnknownReasonNumber = 0xFFFF;

struct StateReason {
    std::string keyword; // without its suffix
    ReasonSeverity severity = ReasonSeverity::None;
};

// Splits "media-jam-error" into keyword and severity; a keyword without a suffix is an error and
// "none" has no severity.
StateReason parseStateReason(std::string_view reason);

// The keyword's number in the detail code, kUnknownReasonNumber when not in the table.
std::uint32_t reasonNumber(std::string_view keyword);

struct PrinterStatus {
    bool online = true;
    std::uint32_t stateWord = 0;
    std::uint32_t detailCode = 0;
};

// The online flag, state word and detail code from printer-state, printer-state-reasons and
// printer-is-accepting-jobs (each optional as the printer may not report it).
PrinterStatus mapPrinterStatus(std::optional<int> ippState, const std::vector<std::string> &reasons,
                               std::optional<bool> acceptingJobs);

// The firmware version word (two BCD digits of version in bits 31-24, of revision in 23-16) for
// version and revision 0-99; nothing outside that range.
std::optional<std::uint32_t> firmwareWordFromNumbers(int version, int revision);

// "V.R", "V.RR" or "V" (further dot-separated parts ignored) as a firmware version word.
std::optional<std::uint32_t> firmwareWordFromText(std::string_view text);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view text);

// The bytes read as ISO-8859-1, written as UTF-8.
std::string latin1ToUtf8(std::string_view text);

// A text a printer reported, without the characters that an XML property list cannot carry or
// that would act on a terminal: tab, line feed and carriage return become spaces, the other
// control characters below 0x20 and DEL are dropped, and so are U+FFFE and U+FFFF in UTF-8 text.
// Every other byte stays as it is (text that is not UTF-8 too).
std::string printerText(std::string_view text);

// Text as a ticket string can hold it: UTF-8 as it is, else read as ISO-8859-1, then cleaned as
// printerText does.
std::string ticketText(std::string_view text);

} // namespace tunnix
