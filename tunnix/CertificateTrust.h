// Trust on first use for printers reached over TLS (ipps://): the first certificate a printer
// presents is pinned by its SHA-256 fingerprint; a changed or expired one is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Status.h"

typedef struct _http_s http_t;

namespace tunnix {

struct IppTarget;

// What a printer's certificate looks like against the pinned one.
enum class CertificateState {
    New,     // nothing pinned yet: pinned at the first connection
    Pinned,  // the pinned certificate
    Changed, // another certificate than the pinned one
    Expired, // outside its validity period (libcups's check)
    Invalid, // nothing pinned, and libcups's checks as client.conf sets them refuse it
             // (AllowAnyRoot No, TrustOnFirstUse No, ValidateCerts Yes)
};

// The word for a state in tickets and messages: "new", "pinned", "changed", ...
const char *stateName(CertificateState state);

// An expiration time as "2027-01-31 12:00:00 UTC".
std::string expirationText(std::int64_t seconds);

struct CertificateReview {
    std::string fingerprint;     // SHA-256 of the certificate, "AB:CD:..."
    std::string pinned;          // the pinned fingerprint, empty when none
    std::int64_t expiration = 0; // seconds since 1970
    CertificateState state = CertificateState::New;
};

// The store of pinned fingerprints: $XDG_CONFIG_HOME/Velmora/Brivo/certificates, one line
// "HOST:PORT FINGERPRINT" per printer. Changes are made under a lock and renamed into place.
class CertificateStore {
public:
    static std::string path();
    // The printer's key in the store: host in lower case (an IPv6 host in brackets) and port.
    static std::string keyOf(const IppTarget &target);
    static std::optional<std::string> pinned(const std::string &key);
    // Pins the fingerprint for the key (replacing an older one); false when it cannot be stored.
    static bool pin(const std::string &key, const std::string &fingerprint);
};

class CertificateTrust {
public:
    // The certificate of a TLS connection and how it stands; VOK_kErrCommunication when the
    // connection has none.
    static Status review(http_t *http, const IppTarget &target, CertificateReview &review);

    // Checks a fresh TLS connection: a new certificate is pinned (unless client.conf's settings
    // refuse it), the pinned one passes; anything else is refused with
    // VOK_kErrCertificateNotTrusted and one line on standard error that names the printer and what
    // changed.
    static Status check(http_t *http, const IppTarget &target);

    // The message of a refusal.
    static std::string refusalText(const IppTarget &target, const CertificateReview &review);
};

} // namespace tunnix
