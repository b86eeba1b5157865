// Makes the CUPS destination of a printer the user's default printer.
#include "CupsDefault.h"
#include "SystemLibraries.h"

#include <cups/cups.h>

namespace tunnix {

Status CupsDefault::setDefaultFor(const std::string &printerUri) {
    if (printerUri.empty()) {
        return kBadArgument;
    }
    if (cupsApi() == nullptr) {
        return kNoCupsDestination;
    }
    cups_dest_t *dests = nullptr;
    const int count = cups().cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    int match = -1;
    for (int i = 0; i < count && match < 0; ++i) {
        for (const char *option : {"device-uri", "printer-uri-supported"}) {
            const char *value =
                cups().cupsGetOption(option, dests[i].num_options, dests[i].options);
            if (value != nullptr && printerUri == value && dests[i].instance == nullptr) {
                match = i;
                break;
            }
        }
    }
    Status result = kNoCupsDestination;
    if (match >= 0) {
        for (int i = 0; i < count; ++i) {
            dests[i].is_default = i == match ? 1 : 0;
        }
        if (cups().cupsSetDests2(CUPS_HTTP_DEFAULT, count, dests) == 0) {
            result = kOk;
        }
    }
    cups().cupsFreeDests(count, dests);
    return result;
}

} // namespace tunnix
