// The TLS certificate of an ipps:// printer, shown and pinned through an admin connection that
// the accessor opens for review (a TLS handshake only; nothing else is read from the printer).
#include "printers/PrinterCertificate.h"

#include "binding/ACSIOSHandles.h"

namespace quenta {

namespace {

constexpr int32_t kStringClass = 1;
constexpr int32_t kTextBufferSize = 256;

const char *const kFingerprint = "ostrel.CertificateFingerprint";
const char *const kPinned = "ostrel.PinnedCertificateFingerprint";
const char *const kTrust = "ostrel.CertificateTrust";
const char *const kExpiration = "ostrel.CertificateExpiration";

QString textOf(ACS_IOSTicketRef ticket, const char *key) {
    char buffer[kTextBufferSize] = {};
    if (ACS_IOS_TicketGetCString(ticket, key, buffer, kTextBufferSize) != 0)
        return QString();
    return QString::fromUtf8(buffer);
}

// Opens a review connection to the printer, sends the request (a set when pinning, else a
// get) and reads the certificate keys of the answer.
int32_t exchange(const QString &uri, const QString &pinFingerprint, CertificateInfo &info) {
    // The holders give the address and the tickets back on every way out, after the connection
    // is closed.
    IOSPrinterAddressHolder address;
    const QByteArray uriBytes = uri.toUtf8();
    int32_t result = ACS_IOS_PrinterAddressCreate("VOK_LPR", uriBytes.constData(), nullptr, nullptr,
                                                  address.out());
    if (result != 0)
        return result;
    IOSTicketHolder options;
    IOSTicketHolder request;
    IOSTicketHolder reply;
    ACS_IOSConnection *connection = nullptr;
    result = ACS_IOS_TicketCreate(options.out());
    if (result == 0)
        result = ACS_IOS_TicketSetBoolean(options.get(), "ostrel.CertificateReview", 1);
    if (result == 0)
        result = ACS_IOS_AdminOpen(&connection, address.get(), options.get());
    if (result == 0)
        result = ACS_IOS_TicketCreate(request.out());
    if (result == 0)
        result = ACS_IOS_TicketCreate(reply.out());
    if (result == 0) {
        if (pinFingerprint.isEmpty()) {
            for (const char *key : {kFingerprint, kPinned, kTrust, kExpiration}) {
                if (result == 0)
                    result = ACS_IOS_TicketSetAttribute(request.get(), key, kStringClass);
            }
            if (result == 0)
                result = ACS_IOS_AdminGetInfo(connection, request.get(), reply.get());
        } else {
            const QByteArray fingerprint = pinFingerprint.toUtf8();
            result = ACS_IOS_TicketSetCString(request.get(), kFingerprint, fingerprint.constData());
            if (result == 0)
                result = ACS_IOS_AdminSetInfo(connection, request.get(), reply.get());
        }
    }
    if (result == 0) {
        info.fingerprint = textOf(reply.get(), kFingerprint);
        info.pinned = textOf(reply.get(), kPinned);
        info.trust = textOf(reply.get(), kTrust);
        info.expiration = textOf(reply.get(), kExpiration);
    }
    if (connection)
        ACS_IOS_AdminClose(connection);
    return result;
}

} // namespace

int32_t PrinterCertificate::review(const QString &uri, CertificateInfo &info) {
    return exchange(uri, QString(), info);
}

int32_t PrinterCertificate::pin(const QString &uri, const QString &fingerprint,
                                CertificateInfo &info) {
    if (fingerprint.isEmpty())
        return 10553;
    return exchange(uri, fingerprint, info);
}

} // namespace quenta
