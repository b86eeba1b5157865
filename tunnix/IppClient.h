// IPP requests to one printer URI through libcups: its URI taken apart, the connection,
// Get-Printer-Attributes and Set-Printer-Attributes.
#pragma once

#include <optional>
#include <string>

#include "IoModule.h"
#include "IppAttributes.h"
#include "Status.h"

typedef struct _http_s http_t;

namespace tunnix {

// Seconds one IPP connection or request may wait (BRIVO_IPP_TIMEOUT_SECONDS, default 10).
int ippTimeoutSeconds();

struct IppTarget {
    std::string uri;
    std::string scheme;
    std::string host;
    int port = 0;
    std::string resource;
};

// Splits an ipp:// or ipps:// URI; nothing for other schemes or malformed text.
std::optional<IppTarget> parseIppUri(const std::string &uri);

// The URI in one spelling, so that two texts for the same address compare equal: scheme and host
// in lower case (an IPv6 host in brackets), the port written out, the resource without a
// trailing "/" (but "/" itself kept).
std::string normalisedIppUri(const IppTarget &target);

// Whether two URIs reach the same printer address: the same port and path (trailing "/"
// ignored, scheme not compared) and hosts that resolve to at least one common address
// ("localhost", "127.0.0.1" and "[::1]" all do). A host that cannot be resolved is compared as
// text without regard to case.
bool sameIppAddress(const IppTarget &a, const IppTarget &b);

// Whether a Set-Printer-Attributes response took the texts: a successful status and none of
// them listed as unsupported (a printer may answer "successful-ok-ignored-or-substituted-
// attributes" for a value it did not take).
bool setTextsAccepted(ipp_t *response);

class IppClient {
public:
    // VOK_kNoErr, VOK_kErrPrinterNotFound (no connection) or VOK_kErrCommunication (request
    // failed).
    static Status getPrinterAttributes(const std::string &uri, IppAttributes &attributes);
    // Set-Printer-Attributes: the device name as printer-info, the location as
    // printer-location, the manager name as the contact-name of printer-contact-col.
    static Status setPrinterTexts(const std::string &uri, const PrinterTexts &texts);
    // Opens a connection (VOK_kErrPrinterNotFound when there is none). Over TLS the printer's
    // certificate must be trusted (VOK_kErrCertificateNotTrusted otherwise) unless checkTrust is
    // false.
    static Status connect(const IppTarget &target, http_t *&http, bool checkTrust = true);
};

} // namespace tunnix
