// The TLS certificate of an ipps:// printer, shown and pinned through an admin connection that
// the accessor opens for review (a TLS handshake only; nothing else is read from the printer).
#include "printers/PrinterCertificate.h"

#include "binding/ACSIOSWrapInterface.h"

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
    ACS_IOSPrinterAddress *address = nullptr;
    const QByteArray uriBytes = uri.toUtf8();
    int32_t result =
        ACS_IOS_PrinterAddressCreate("VOK_LPR", uriBytes.constData(), nullptr, nullptr, &address);
    if (result != 0)
        return result;
    ACS_IOSTicketRef options = nullptr;
    ACS_IOSTicketRef request = nullptr;
    ACS_IOSTicketRef reply = nullptr;
    ACS_IOSConnection *connection = nullptr;
    result = ACS_IOS_TicketCreate(&options);
    if (result == 0)
        result = ACS_IOS_TicketSetBoolean(options, "ostrel.CertificateReview", 1);
    if (result == 0)
        result = ACS_IOS_AdminOpen(&connection, address, options);
    if (result == 0)
        result = ACS_IOS_TicketCreate(&request);
    if (result == 0)
        result = ACS_IOS_TicketCreate(&reply);
    if (result == 0) {
        if (pinFingerprint.isEmpty()) {
            for (const char *key : {kFingerprint, kPinned, kTrust, kExpiration}) {
                if (result == 0)
                    result = ACS_IOS_TicketSetAttribute(request, key, kStringClass);
            }
            if (result == 0)
                result = ACS_IOS_AdminGetInfo(connection, request, reply);
        } else {
            const QByteArray fingerprint = pinFingerprint.toUtf8();
            result = ACS_IOS_TicketSetCString(request, kFingerprint, fingerprint.constData());
            if (result == 0)
                result = ACS_IOS_AdminSetInfo(connection, request, reply);
        }
    }
    if (result == 0) {
        info.fingerprint = textOf(reply, kFingerprint);
        info.pinned = textOf(reply, kPinned);
        info.trust = textOf(reply, kTrust);
        info.expiration = textOf(reply, kExpiration);
    }
    if (connection)
        ACS_IOS_AdminClose(connection);
    for (ACS_IOSTicketRef ticket : {reply, request, options}) {
        if (ticket)
            ACS_IOS_TicketDispose(ticket);
    }
    ACS_IOS_PrinterAddressDispose(address);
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
