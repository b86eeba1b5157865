// The printers configured by URI for networks without multicast DNS: BRIVO_PRINTER_URIS and
// $XDG_CONFIG_HOME/Velmora/Brivo/printers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tunnix {

class PrinterConfig {
public:
    // The user's configuration folder: XDG_CONFIG_HOME, else $HOME/.config; empty when neither
    // is set to an absolute path.
    static std::string configHome();

    // Configured ipp:// and ipps:// URIs, the environment's first, then the file's, each once.
    static std::vector<std::string> configuredUris();

    // Parses space-separated or line-separated URI lists ("#" starts a comment in files).
    static std::vector<std::string> parseList(std::string_view text, bool allowComments);
};

} // namespace tunnix
