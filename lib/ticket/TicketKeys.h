// The fixed keys, types and codes of the dictionary ticket and its file form.
#pragma once

#include "VOK_Errors.h"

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

// The file key of a ticket type, or the generic prefix for a type not in the table; found
// reports whether the type is in the table.
std::string_view fileKeyForType(std::string_view type, bool *found);

} // namespace brivo::ticket
