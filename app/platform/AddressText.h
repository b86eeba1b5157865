// Addresses as they may be shown or logged: never with a user name or password in them.
#pragma once

#include <QString>

namespace quenta {

// The address with its user information (the "user:password@" before the host) replaced by
// "***@"; any other text comes back unchanged. Works on addresses that do not parse as well, so
// that a refused address can be quoted in its error.
QString addressWithoutUserInfo(const QString &address);

} // namespace quenta
