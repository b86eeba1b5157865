// Translations of the library's own texts, by localization of the bundle
// "ostrel.fmwk.PluvoCommonLib64".
#include "services/LocalizedText.h"

#include "platform/BundleInfo.h"

namespace brivo::services {
namespace {

// Looks up the library's own texts in a fixed table. localizedText asks the platform code which of
// the bundle's localizations suits the languages set in the environment, takes the first, and
// scans the table for a row with that localization and key. Without a bundle, a preference or a
// matching row, the key itself comes back.
struct Translation {
    std::string_view localization;
    std::string_view key;
    std::string_view text;
};

// The localization names must match those the bundle reports, byte for byte. A hex escape swallows
// hex digits that follow it, so split the literal before one.
constexpr Translation kTranslations[] = {
    {"English", "Get Info ...", "Get Info ..."},
    {"English", "OK", "OK"},
    {"Japanese", "Get Info ...",
     "\xe6\x83\x85\xe5\xa0\xb1\xe3\x82\x92\xe5\x8f\x96\xe5\xbe\x97\xe4"
     "\xb8\xad..."},
    {"Japanese", "OK", "OK"},
    {"French", "Get Info ...", "Lecture des informations..."},
    {"French", "OK", "OK"},
    {"Italian", "Get Info ...", "Lettura delle informazioni..."},
    {"Italian", "OK", "OK"},
    {"German", "Get Info ...", "Informationen werden abgerufen..."},
    {"German", "OK", "OK"},
    {"Spanish", "Get Info ...", "Obteniendo informaci\xc3\xb3n..."},
    {"Spanish", "OK", "Aceptar"},
    {"zh_CN", "Get Info ...",
     "\xe6\xad\xa3\xe5\x9c\xa8\xe8\x8e\xb7\xe5\x8f\x96\xe4\xbf\xa1\xe6\x81"
     "\xaf..."},
    {"zh_CN", "OK", "\xe5\xa5\xbd"},
    {"ko", "Get Info ...",
     "\xec\xa0\x95\xeb\xb3\xb4\xeb\xa5\xbc \xea\xb0\x80\xec\xa0\xb8\xec\x98"
     "\xa4\xeb\x8a\x94 \xec\xa4\x91..."},
    {"ko", "OK", "\xed\x99\x95\xec\x9d\xb8"},
};

} // namespace

std::string localizedText(std::string_view key) {
    const platform::BundleInfo *bundle = platform::findBundle(platform::kPluvoBundleId);
    if (bundle != nullptr) {
        auto preferred = platform::preferredLocalizations(
            *bundle, platform::preferredLanguagesFromEnvironment());
        // Only the first preference counts; a key it lacks isn't tried in the second.
        if (!preferred.empty()) {
            for (const auto &t : kTranslations) {
                if (t.localization == preferred.front() && t.key == key) {
                    return std::string(t.text);
                }
            }
        }
    }
    return std::string(key);
}

} // namespace brivo::services
