// Information about the bundles the library asks for by identifier: its own bundle and the
// bundle of localizations used for the accessor's language argument.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brivo::platform {

struct BundleInfo {
    std::string identifier;
    std::string versionString;              // "CFBundleShortVersionString"
    std::vector<std::string> localizations; // in the bundle's own order
    std::string developmentLocalization;    // used when no preferred language matches
};

inline constexpr std::string_view kBrivoBundleId = "ostrel.fmwk.BrivoCommonLib64";
inline constexpr std::string_view kPluvoBundleId = "ostrel.fmwk.PluvoCommonLib64";

// The built-in bundle with that identifier, or null when there is none.
const BundleInfo *findBundle(std::string_view identifier);

// The user's preferred languages, most preferred first, from LANGUAGE (a colon-separated
// list), then LC_ALL, LC_MESSAGES and LANG, normalised: "ja", "en", "fr", "zh-Hans",
// "zh-Hant", otherwise language or language-REGION. "C" and "POSIX" are skipped; duplicates
// are dropped.
std::vector<std::string> preferredLanguagesFromEnvironment();

// One locale name ("ja_JP.UTF-8", "zh_TW", "en") normalised as above; empty when it names no
// language.
std::string normaliseLanguage(std::string_view locale);

// The localizations of the bundle ordered by the user's preference: the first entry is the
// preferred one. Falls back to the development localization, then the first one; empty when
// the bundle has none.
std::vector<std::string> preferredLocalizations(const BundleInfo &bundle,
                                                const std::vector<std::string> &languages);

} // namespace brivo::platform
