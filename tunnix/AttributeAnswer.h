// Writes a printer's facts into a reply ticket under the attribute keys the library reads.
#pragma once

#include <string>
#include <vector>

#include "IoModule.h"
#include "PrinterFacts.h"
#include "Status.h"
#include "Ticket.h"

namespace tunnix {

// Every attribute key Tunnix can answer, in the order they are written.
const std::vector<std::string> &attributeKeys();

// Whether the request (at its top level or in a sub-ticket) names one of the attribute keys.
bool namesAnyAttribute(const Ticket *request);

// The texts a request sets (kAdminSetInfo): the values under "ostrel.DeviceName",
// "ostrel.DeviceLocations" and "ostrel.ManagerName"; a request marker ("UNKNOWN") sets nothing.
PrinterTexts textsToWrite(const Ticket &request);

// Whether the request holds a value, not a request marker, under an attribute key that cannot be
// written (every key but the three texts, including their character-set and raw-bytes keys).
bool setsReadOnlyAttribute(const Ticket &request);

// Writes the facts the printer reported for the keys named in the request (found at its top
// level or in a sub-ticket), or for every key when the request names none of them or is null.
// Keys whose fact is unknown are left out.
Status writeFacts(const PrinterFacts &facts, const Ticket *request, Ticket &reply);

} // namespace tunnix
