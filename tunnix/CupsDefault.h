// Makes the CUPS destination of a printer the user's default printer.
#pragma once

#include <string>

#include "Status.h"

namespace tunnix {

class CupsDefault {
public:
    // Finds the destination whose device-uri or printer-uri-supported equals the URI and stores
    // it as the default (kNoCupsDestination when there is none or CUPS refuses to store it).
    static Status setDefaultFor(const std::string &printerUri);
};

} // namespace tunnix
