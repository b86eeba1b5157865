// Information about the bundles the library asks for by identifier: its own bundle and the
// bundle of localizations used for the accessor's language argument.
#include "platform/BundleInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace brivo::platform {

// Keeps a fixed table of two bundles and orders a bundle's localizations by the user's languages.
// Locale names from the environment pass through normaliseLanguage, and a bundle's folder names
// are brought to the same identifiers by localizationLanguage, so that preferredLocalizations can
// compare the two. Its result holds the bundle's own folder names, not those identifiers.
// findBundle hands out pointers into a static table built on the first call, so the caller must
// not free them.
const BundleInfo *findBundle(std::string_view identifier) {
    static const BundleInfo bundles[] = {
        {std::string(kBrivoBundleId), BRIVO_VERSION_STRING, {"English"}, "English"},
        {std::string(kPluvoBundleId),
         BRIVO_VERSION_STRING,
         {"Japanese", "French", "Italian", "German", "Spanish", "zh_CN", "ko", "English"},
         "English"},
    };
    for (const BundleInfo &b : bundles)
        if (b.identifier == identifier)
            return &b;
    return nullptr;
}

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char &c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The language identifier that a localization folder name stands for.
std::string localizationLanguage(std::string_view localization) {
    static const std::pair<std::string_view, std::string_view> legacy[] = {
        {"English", "en"}, {"Japanese", "ja"}, {"French", "fr"}, {"German", "de"},
        {"Italian", "it"}, {"Spanish", "es"},  {"Dutch", "nl"},
    };
    for (const auto &[name, id] : legacy)
        if (name == localization)
            return std::string(id);
    // Folder names outside the table are read as locale names: "zh_CN" becomes "zh-Hans" and "ko"
    // stays "ko".
    return normaliseLanguage(localization);
}

// The part of an identifier that must agree for two identifiers to match: the language,
// with the script for Chinese.
std::string primaryOf(std::string_view id) {
    // Seven characters keep the script, so Simplified and Traditional Chinese never match each
    // other, while "pt-BR" and "pt-PT" both reduce to "pt" and do match.
    if (id.starts_with("zh-Hans") || id.starts_with("zh-Hant"))
        return std::string(id.substr(0, 7));
    return std::string(id.substr(0, id.find('-')));
}

} // namespace

std::string normaliseLanguage(std::string_view locale) {
    // The encoding and modifier go first, so "ja_JP.UTF-8" becomes "ja_JP" and then splits into
    // "ja" and "JP".
    locale = locale.substr(0, locale.find_first_of(".@"));
    size_t sep = locale.find_first_of("_-");
    std::string language = lower(locale.substr(0, sep));
    std::string rest =
        sep == std::string_view::npos ? std::string() : std::string(locale.substr(sep + 1));
    if (language.empty() || language == "c" || language == "posix" ||
        !std::all_of(language.begin(), language.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return {};
    // Chinese is told apart by script, not region: "zh_TW" and "zh-Hant-HK" give "zh-Hant", while
    // a bare "zh" or any other region gives "zh-Hans".
    if (language == "zh") {
        std::string r = lower(rest);
        if (r.starts_with("hant") || r == "tw" || r == "hk" || r == "mo")
            return "zh-Hant";
        return "zh-Hans";
    }
    if (language == "ja" || language == "en" || language == "fr" || rest.empty())
        return language;
    std::string region = rest.substr(0, rest.find_first_of("_-"));
    return language + "-" + upper(region);
}

std::vector<std::string> preferredLanguagesFromEnvironment() {
    std::vector<std::string> out;
    auto add = [&out](std::string_view locale) {
        std::string id = normaliseLanguage(locale);
        if (!id.empty() && std::find(out.begin(), out.end(), id) == out.end())
            out.push_back(id);
    };
    if (const char *list = std::getenv("LANGUAGE")) {
        std::string_view rest(list);
        // Takes one entry per turn; an empty entry, as in "de::fr", normalises to nothing and is
        // dropped by add.
        while (!rest.empty()) {
            size_t colon = rest.find(':');
            add(rest.substr(0, colon));
            if (colon == std::string_view::npos)
                break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char *value = std::getenv(name))
            add(value);
    return out;
}

std::vector<std::string> preferredLocalizations(const BundleInfo &bundle,
                                                const std::vector<std::string> &languages) {
    std::vector<std::string> out;
    // The languages form the outer loop, so the user's order wins over the bundle's: "de" then
    // "en" against the second built-in bundle gives "German", "English".
    for (const std::string &language : languages) {
        for (const std::string &localization : bundle.localizations) {
            std::string id = localizationLanguage(localization);
            bool match = id == language || primaryOf(id) == primaryOf(language);
            if (match && std::find(out.begin(), out.end(), localization) == out.end())
                out.push_back(localization);
        }
    }
    if (out.empty()) {
        auto dev = std::find(bundle.localizations.begin(), bundle.localizations.end(),
                             bundle.developmentLocalization);
        if (dev != bundle.localizations.end())
            out.push_back(*dev);
        else if (!bundle.localizations.empty())
            out.push_back(bundle.localizations.front());
    }
    return out;
}

} // namespace brivo::platform
