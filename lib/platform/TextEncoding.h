// Text conversion between UTF-8 and the encodings the library's callers name, through iconv.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "VOK_Types.h"

namespace brivo::platform {

// The iconv name of an encoding, or null when the encoding is not supported.
const char *iconvNameOf(VOK_StringEncoding encoding);

// The encoding of C strings on this system: UTF-8.
inline constexpr VOK_StringEncoding kSystemEncoding = VOK_kStringEncodingUTF8;

// Bytes in the given encoding to UTF-8; nothing when the bytes are not valid in it or the
// encoding is unknown.
std::optional<std::string> decodeToUtf8(std::string_view bytes, VOK_StringEncoding encoding);

// UTF-8 text to the given encoding; nothing when a character has no form in it, the text is
// not valid UTF-8 or the encoding is unknown.
std::optional<std::string> encodeFromUtf8(std::string_view utf8, VOK_StringEncoding encoding);

} // namespace brivo::platform
