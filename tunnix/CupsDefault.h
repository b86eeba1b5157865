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

// What a CUPS queue says about the printer behind it.
struct QueueUris {
    std::string deviceUri;
    std::string printerUriSupported;
};

class CupsDefault {
public:
    // The "uuid" of a dnssd:// device URI's query ("...?uuid=5e1d..."), in lower case.
    static std::optional<std::string> uuidOf(const std::string &deviceUri);

    // Whether the queue is the printer's, without asking DNS-SD: a URI of the queue as the
    // printer's is written, the uuid of its dnssd:// device URI equals the printer's
    // printer-uuid, or its ipp:// or ipps:// device URI reaches the printer's address
    // (sameIppAddress: "localhost" and "127.0.0.1", ipp and ipps, a trailing "/").
    static bool queueIsPrinter(const QueueUris &queue, const std::string &printerUri,
                               const std::optional<std::string> &printerUuid);

    // "dnssd://Office%20Printer._ipp._tcp.local/?uuid=..." as instance, type and domain.
    static std::optional<DnssdService> dnssdServiceOf(const std::string &deviceUri);

    // Finds the destination of the printer (queueIsPrinter, with the printer-uuid the printer
    // reports; else a dnssd:// device-uri without a uuid that DNS-SD resolves to the printer's
    // address) and stores it as the default (VOK_kErrNoCupsQueue when there is none or CUPS
    // refuses to store it).
    static Status setDefaultFor(const std::string &printerUri);
};

} // namespace tunnix
