// Makes the CUPS destination of a printer the user's default printer.
#pragma once

#include <optional>
#include <string>

#include "Status.h"

namespace tunnix {

// A DNS-SD service instance as a CUPS "dnssd://" device URI names it.
struct DnssdService {
    std::string name;
    std::string type; // "_ipp._tcp" or "_ipps._tcp"
    std::string domain;
};

class CupsDefault {
public:
    // "dnssd://Office%20Printer._ipp._tcp.local/?uuid=..." as instance, type and domain.
    static std::optional<DnssdService> dnssdServiceOf(const std::string &deviceUri);

    // Finds the destination whose device-uri or printer-uri-supported equals the URI, or whose
    // dnssd:// device-uri resolves to it, and stores it as the default (VOK_kErrNoCupsQueue when
    // there is none or CUPS refuses to store it).
    static Status setDefaultFor(const std::string &printerUri);
};

} // namespace tunnix
