// The file form of a dictionary ticket: items wrapped in item arrays, sub-tickets under one
// key per ticket type.
#pragma once

#include "ticket/DictTicket.h"

namespace brivo::ticket {

// The dictionary written to a ticket file.
Ref<DictValue> toFileForm(const DictValue *ticket);

// The ticket that a parsed ticket file stands for. Entries that do not follow the file form's
// layout are dropped.
Ref<DictValue> fromFileForm(const DictValue *file);

} // namespace brivo::ticket
