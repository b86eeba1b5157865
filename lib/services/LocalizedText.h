// The library's few user-visible texts of its own ("Get Info ...", "OK"), in the user's
// preferred language.
#pragma once

#include <string>
#include <string_view>

namespace brivo::services {

// The text for key in the localization the user prefers among the library's localizations;
// the key itself when there is none.
std::string localizedText(std::string_view key);

} // namespace brivo::services
