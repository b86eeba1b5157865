// What the channel reads from its surroundings before it starts an accessor: the accessor's path,
// the sandbox test and the language argument. Split out so that tests can reach each rule.
#pragma once

#include <optional>
#include <string>

namespace brivo::accessor {

// The accessor program: the environment variable BRIVO_TUNNIX_PATH when set and not empty,
// otherwise the path the build installs it to.
std::string accessorPath();

// The user's configuration folder: XDG_CONFIG_HOME when it is an absolute path, else
// $HOME/.config (HOME from the environment, else the password database). Nothing when neither
// can be found, or the path is longer than 1024 bytes.
std::optional<std::string> configFolder(const char *xdgConfigHome, const char *home);

// The sandbox rule: a configuration folder that could not be determined, or one lying inside a
// per-application sandbox folder (".var/app/"), or a sandbox marker file, means sandboxed.
bool isSandboxedFor(const std::optional<std::string> &configDir, bool sandboxMarkerPresent);

// The localization the user prefers among those the accessor's messages come in ("English",
// "Japanese", "French", "Italian", "German", "Spanish", "zh_CN", "ko"), from the locale
// environment in this order: LANGUAGE (a colon-separated list), LC_ALL, LC_MESSAGES, LANG.
// "English" when nothing matches.
std::string preferredLocalization(const char *language, const char *lcAll, const char *lcMessages,
                                  const char *lang);

// The accessor's language argument for a localization name ("ja.", ..., "en_US.").
const char *langNameForLocalization(const std::string &localization);

} // namespace brivo::accessor
