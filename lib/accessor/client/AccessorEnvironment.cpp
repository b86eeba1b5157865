// The accessor's path, the sandbox rule and the language argument, read from the environment.
#include "accessor/client/AccessorEnvironment.h"

#include <cstdlib>
#include <pwd.h>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

#ifndef BRIVO_TUNNIX_DEFAULT_PATH
#error "BRIVO_TUNNIX_DEFAULT_PATH must be defined by the build"
#endif

namespace brivo::accessor {
namespace {

// Turns environment values into what a launch needs: the program to run, whether the process
// counts as sandboxed, and the language argument. The folder from configFolder feeds
// isSandboxedFor, and the name from preferredLocalization feeds langNameForLocalization. Those
// four take their inputs as arguments, so only accessorPath calls getenv, though configFolder may
// still ask the password database. No state is kept between calls.
constexpr std::size_t kMaxConfigPath = 1024;

bool isSet(const char *value) {
    return value != nullptr && value[0] != '\0';
}

// The language part of a locale name ("ja_JP.UTF-8" gives language "ja", region "JP").
struct LocaleName {
    std::string language;
    std::string region;
    std::string script;
};

LocaleName splitLocale(std::string_view name) {
    LocaleName out;
    const auto cut = name.find_first_of(".@");
    // Without a "." or "@" the cut is npos and substr keeps the whole name, so "ko" stays "ko"
    // with an empty region.
    std::string_view base = name.substr(0, cut);
    if (cut != std::string_view::npos && name[cut] == '@') {
        out.script = std::string(name.substr(cut + 1));
    }
    const auto sep = base.find_first_of("_-");
    out.language = std::string(base.substr(0, sep));
    if (sep != std::string_view::npos) {
        out.region = std::string(base.substr(sep + 1));
    }
    return out;
}

// The accessor's localization for one locale name, or empty when it offers none for it.
std::string localizationFor(std::string_view name) {
    const LocaleName locale = splitLocale(name);
    // Chinese is decided by region or script, so it stays out of the table below; "zh_TW" or a
    // bare "zh" gives empty and the caller tries its next name.
    if (locale.language == "zh") {
        // Simplified Chinese only: mainland China, Singapore, or the Hans script named outright.
        if (locale.region == "CN" || locale.region == "SG" || locale.region == "Hans" ||
            locale.script == "Hans") {
            return "zh_CN";
        }
        return {};
    }
    // The languages whose every region reads the same localization.
    static constexpr std::pair<std::string_view, const char *> kWholeLanguages[] = {
        {"ja", "Japanese"}, {"fr", "French"}, {"it", "Italian"}, {"de", "German"},
        {"es", "Spanish"},  {"ko", "ko"},     {"en", "English"},
    };
    for (const auto &[language, localization] : kWholeLanguages) {
        if (locale.language == language) {
            return localization;
        }
    }
    return {};
}

} // namespace

std::string accessorPath() {
    const char *fromEnvironment = std::getenv("BRIVO_TUNNIX_PATH");
    if (isSet(fromEnvironment)) {
        return fromEnvironment;
    }
    return BRIVO_TUNNIX_DEFAULT_PATH;
}

std::optional<std::string> configFolder(const char *xdgConfigHome, const char *home) {
    std::string folder;
    if (isSet(xdgConfigHome) && xdgConfigHome[0] == '/') {
        folder = xdgConfigHome;
    } else {
        std::string homeDir;
        if (isSet(home)) {
            homeDir = home;
        } else {
            std::vector<char> buffer(16384);
            passwd entry{};
            passwd *found = nullptr;
            // getpwuid_r returns 0 with a null result when the user has no entry, so both are
            // checked.
            if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
                found == nullptr || !isSet(found->pw_dir)) {
                return std::nullopt;
            }
            // pw_dir points into buffer, so it is copied before buffer goes out of scope.
            homeDir = found->pw_dir;
        }
        folder = homeDir + "/.config";
    }
    // The limit applies after the suffix is added: a 1016-byte home plus the 8 bytes of "/.config"
    // still passes, one byte more gives nothing, which isSandboxedFor takes as sandboxed.
    if (folder.size() > kMaxConfigPath) {
        return std::nullopt;
    }
    return folder;
}

bool isSandboxedFor(const std::optional<std::string> &configDir, bool sandboxMarkerPresent) {
    if (sandboxMarkerPresent || !configDir) {
        return true;
    }
    return configDir->find(".var/app/") != std::string::npos;
}

std::string preferredLocalization(const char *language, const char *lcAll, const char *lcMessages,
                                  const char *lang) {
    std::vector<std::string> names;
    if (isSet(language)) {
        std::string_view list(language);
        // "fr:de" yields "fr", then "de"; a doubled colon yields an empty name, which the search
        // below skips.
        while (!list.empty()) {
            const auto colon = list.find(':');
            names.emplace_back(list.substr(0, colon));
            if (colon == std::string_view::npos) {
                break;
            }
            list.remove_prefix(colon + 1);
        }
    }
    // Only the first set variable counts: with LC_ALL "C" and LANG "ja_JP", LANG is not consulted.
    for (const char *value : {lcAll, lcMessages, lang}) {
        if (isSet(value)) {
            names.emplace_back(value);
            break;
        }
    }
    for (const auto &name : names) {
        if (name.empty() || name == "C" || name == "POSIX") {
            continue;
        }
        // An unsupported name does not end the search, so "pt:fr" gives "French".
        std::string found = localizationFor(name);
        if (!found.empty()) {
            return found;
        }
    }
    return "English";
}

// Returns string literals, which the caller must not free. "English" has no row and, like an
// unknown name, gets the final default.
const char *langNameForLocalization(const std::string &localization) {
    struct Row {
        const char *localization;
        const char *name;
    };
    static constexpr Row kTable[] = {
        {"Japanese", "ja."}, {"French", "fr."}, {"Italian", "it."}, {"German", "de."},
        {"Spanish", "es."},  {"zh_CN", "C."},   {"ko", "ko."},
    };
    for (const auto &row : kTable) {
        if (localization == row.localization) {
            return row.name;
        }
    }
    return "en_US.";
}

} // namespace brivo::accessor
