// The reply status codes Tunnix answers (0 is success).
#pragma once

#include <cstdint>

namespace tunnix {

using Status = std::int32_t;

inline constexpr Status kOk = 0;
inline constexpr Status kPrinterErrorState = 10501;
inline constexpr Status kBadArgument = 10553;
inline constexpr Status kCannotMake = 10554;
inline constexpr Status kPrinterNotReachable = 10401;
inline constexpr Status kCommunicationFailed = 10402;
inline constexpr Status kNoCupsDestination = 10420;
inline constexpr Status kAutostartNotWritten = 10421;
// An ipps:// printer presents a certificate that is not trusted: another one than the pinned,
// an expired one, or one libcups's settings refuse.
inline constexpr Status kCertificateNotTrusted = 10422;
inline constexpr Status kUnreadableTicket = -30870;

} // namespace tunnix
