// The TLS certificate of an ipps:// printer, shown and pinned through an admin connection that
// the accessor opens for review (a TLS handshake only; nothing else is read from the printer).
#pragma once

#include <QString>

#include <cstdint>

namespace quenta {

struct CertificateInfo {
    QString fingerprint; // SHA-256 of the certificate the printer presents, "AB:CD:..."
    QString pinned;      // the fingerprint trusted before; empty when none
    QString trust;       // "new", "pinned", "changed", "expired", "invalid" or "unknown"
    QString expiration;  // "2027-01-31 12:00:00 UTC"
};

class PrinterCertificate {
public:
    // Reads the certificate the printer at uri presents: 0, or the I/O service's error.
    static int32_t review(const QString &uri, CertificateInfo &info);
    // Pins the certificate the printer presents when its fingerprint is the one given; info
    // then shows it pinned. 0, or the I/O service's error.
    static int32_t pin(const QString &uri, const QString &fingerprint, CertificateInfo &info);
};

} // namespace quenta
