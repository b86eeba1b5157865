// The ticket back-end of the process: the dictionary emulation, or the system's print-ticket
// functions on systems old enough to have them. Chosen once, at the first ticket call.
#pragma once

namespace brivo::ticket {

enum class TicketBackend { Emulation, PrintCore };

// The back-end a system version query leads to: PrintCore for a successful answer of at most
// hex 106F, otherwise (also when the query fails) the emulation.
TicketBackend chooseTicketBackend();

// The choice of this process, made by the first caller and only read afterwards.
TicketBackend ticketBackend();

// Test seam: forgets the choice so that the next call makes it again.
void resetTicketBackendForTesting();

} // namespace brivo::ticket
