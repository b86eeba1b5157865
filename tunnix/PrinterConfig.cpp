// The printers configured by URI for networks without multicast DNS: BRIVO_PRINTER_URIS and
// $XDG_CONFIG_HOME/Velmora/Brivo/printers.
#include "PrinterConfig.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "IppClient.h"

namespace tunnix {

// Gathers printer URIs from an environment variable and a per-user file into one list without
// duplicates. configuredUris parses the variable first and then appends those URIs from the file
// that it does not hold yet; parseList does the splitting and filtering for both. configHome,
// which locates the file, passes over relative paths, and its empty result means that no file is
// looked for.
std::string PrinterConfig::configHome() {
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return xdg;
    }
    const char *home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.config";
    }
    return {};
}

std::vector<std::string> PrinterConfig::parseList(std::string_view text, bool allowComments) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        // Tested only where an entry would start, so a "#" inside a URI stays part of it.
        if (allowComments && text[i] == '#') {
            while (i < text.size() && text[i] != '\n') {
                ++i;
            }
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) {
            ++end;
        }
        std::string uri(text.substr(i, end - i));
        // An entry that parseIppUri turns down is dropped silently, and the rest of the list still
        // counts.
        if (parseIppUri(uri) && std::find(out.begin(), out.end(), uri) == out.end()) {
            out.push_back(std::move(uri));
        }
        i = end;
    }
    return out;
}

std::vector<std::string> PrinterConfig::configuredUris() {
    std::vector<std::string> uris;
    if (const char *env = std::getenv("BRIVO_PRINTER_URIS")) {
        uris = parseList(env, false);
    }
    const std::string home = configHome();
    if (!home.empty()) {
        std::ifstream file(home + "/Velmora/Brivo/printers");
        // A file that cannot be opened simply adds nothing.
        if (file) {
            std::ostringstream text;
            text << file.rdbuf();
            for (auto &uri : parseList(text.str(), true)) {
                if (std::find(uris.begin(), uris.end(), uri) == uris.end()) {
                    uris.push_back(std::move(uri));
                }
            }
        }
    }
    return uris;
}

} // namespace tunnix
