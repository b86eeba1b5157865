// The fixed keys, types and codes of the dictionary ticket and its file form.
#pragma once

#include <cstdint>
#include <string_view>

namespace brivo::ticket {

inline constexpr std::string_view kTypeKey = "com.apple.print.ticket.type";
inline constexpr std::string_view kAPIVersionKey = "com.apple.print.ticket.APIVersion";
inline constexpr std::string_view kAPIVersion = "00.20";
inline constexpr std::string_view kSubTicketsKey = "cfwrappmticket.subtickets";
inline constexpr std::string_view kItemArrayKey = "com.apple.print.ticket.itemArray";
inline constexpr std::string_view kSubTicketFilePrefix = "com.apple.print.subTicket.";
inline constexpr std::string_view kPaperInfoTicketType = "com.apple.print.PaperInfoTicket";

// Result codes of the ticket functions.
inline constexpr int32_t kNoErr = 0;
inline constexpr int32_t kParamErr = -50;
inline constexpr int32_t kMemFullErr = -108;
inline constexpr int32_t kTicketFailed = -30870;
inline constexpr int32_t kKeyNotFound = -9589;
inline constexpr int32_t kNoSuchSubTicket = -9583;
inline constexpr int32_t kCannotAddSubTicket = -9584;
inline constexpr int32_t kFileError = -9781;
inline constexpr int32_t kMergeFailed = -30890;
inline constexpr int32_t kUnknownKind = -30891;

// The file key of a ticket type, or the generic prefix for a type not in the table; found
// reports whether the type is in the table.
std::string_view fileKeyForType(std::string_view type, bool *found);

} // namespace brivo::ticket
