// Where the cached printer-information ticket of a device URI lies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brivo::services {

// Percent escapes replaced by their bytes; nothing when an escape is malformed or the bytes
// are not UTF-8.
std::optional<std::string> replacePercentEscapes(std::string_view text);

// Percent-encoded UTF-8: everything but letters, digits and -_.!*'()+$ is escaped (so also
// each of /&,:;=?@~).
std::string addPercentEscapes(std::string_view text);

// The caches folder: BRIVO_CACHES_DIR when set and not empty, else "/var/cache".
std::string cachesFolder();

// The cache file's path for a device URI (decoded twice first when decode is set). 0 and the
// path; -1 when no rule gives a name, the name would leave its folder, or the path is longer
// than 1023 bytes.
int32_t printerInfoCachePath(std::string_view uri, bool decode, std::string *outPath);

} // namespace brivo::services
