// The dictionary ticket's rules: creating, finding items through sub-tickets, and adding
// sub-tickets by type.
#pragma once

#include <string_view>

#include "platform/ValueOps.h"

namespace brivo::ticket {

using platform::DictValue;
using platform::Ref;

// Deepest sub-ticket nesting that the walks follow; a deeper ticket (only possible when
// someone builds a ticket that contains itself) is treated as having nothing below.
inline constexpr int kMaxTicketDepth = 128;

// The ticket a handle stands for, or null when it is not a dictionary.
DictValue *ticketOf(const VOK_Value *handle);

// The text of a string value, or null when it is not a string.
const std::string *textOf(const VOK_Value *value);

// A new ticket with its type, the API version and an empty sub-ticket array.
Ref<DictValue> createTicket(std::string_view type);

// The type of a ticket, or null when it has none.
const std::string *typeOf(const DictValue *ticket);

// The value under key in the ticket, or else in its sub-tickets, depth first in array order.
// With skipPaperInfo, sub-tickets of the paper-information type or without a type are left
// out together with everything below them.
VOK_Value *lookUp(const DictValue *ticket, std::string_view key, bool skipPaperInfo);

// The first direct sub-ticket whose type equals type ignoring case, or null.
DictValue *directSubTicket(const DictValue *ticket, std::string_view type);

// Adds sub (held by reference) to the sub-ticket array that the look-up rule finds in
// container, replacing a direct sub-ticket of the same type. Returns 0, -9584 when there is no
// such array, the sub-ticket has no type, or adding it would make a ticket contain itself.
int32_t addSubTicket(DictValue *container, DictValue *sub);

} // namespace brivo::ticket
