// The fixed keys, types and codes of the dictionary ticket and its file form.
#include "ticket/TicketKeys.h"

#include <array>
#include <utility>

#include "platform/ValueOps.h"

namespace brivo::ticket {

// The returned view refers to string constants, so it outlives the call and the type passed in;
// toFileFormAt keeps it across loop rounds.
std::string_view fileKeyForType(std::string_view type, bool *found) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> table{{
        {"com.apple.print.DocumentTicket", "com.apple.print.subTicket.document_ticket"},
        {"com.apple.print.PageTicket", "com.apple.print.subTicket.page_ticket"},
        {"com.apple.print.PageFormatTicket", "com.apple.print.subTicket.page_format_ticket"},
        {"com.apple.print.PrintSettingsTicket", "com.apple.print.subTicket.print_settings_ticket"},
        {"com.apple.print.PrinterInfoTicket", "com.apple.print.subTicket.printer_info_ticket"},
        {"com.apple.print.PaperInfoTicket", "com.apple.print.subTicket.paper_info_ticket"},
        {"com.apple.print.ConverterSetupTicket",
         "com.apple.print.subTicket.converter_setup_ticket"},
    }};
    for (const auto &[t, key] : table) {
        // Case is ignored, so com.apple.print.pageticket also finds the page_ticket key.
        if (platform::equalsIgnoringCase(t, type)) {
            if (found)
                *found = true;
            return key;
        }
    }
    // The bare prefix alone would not tell the caller why it was chosen, hence the flag; found may
    // be null when that does not matter.
    if (found)
        *found = false;
    // com.apple.print.DestinationTicket, for one, is not in the table and gets this prefix, which
    // fromFileForm still recognises as a sub-ticket key.
    return kSubTicketFilePrefix;
}

} // namespace brivo::ticket
