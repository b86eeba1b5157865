// Addresses as they may be shown or logged.
#include "platform/AddressText.h"

#include <QRegularExpression>

namespace quenta {

QString addressWithoutUserInfo(const QString &address) {
    // Scheme, "//", then everything up to the last "@" before the path: that is user info.
    static const QRegularExpression userInfo(
        QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*:)?//[^/?#]*@"));
    const QRegularExpressionMatch match = userInfo.match(address);
    if (!match.hasMatch())
        return address;
    return match.captured(1) + QStringLiteral("//***@") + address.mid(match.capturedEnd());
}

} // namespace quenta
