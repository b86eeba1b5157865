// DNS-SD discovery of IPP printers through the Avahi daemon, bounded in time.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tunnix {

struct BrowsedPrinter {
    std::string instanceName;
    std::string type; // "_ipp._tcp" or "_ipps._tcp"
    std::string domain;
    std::string uri; // built from the resolved address, port and "rp" TXT record
};

// Seconds browsing runs by default: BRIVO_BROWSE_SECONDS (decimal, 0 turns it off, at most 30),
// else 3.
double defaultBrowseSeconds();

class DnsSdBrowser {
public:
    // Browses _ipp._tcp and _ipps._tcp for at most the given time and resolves what it finds.
    // Without a reachable Avahi daemon it answers nothing at once.
    static std::vector<BrowsedPrinter> browse(double seconds);

    // Resolves one service instance to its URI; nothing when it cannot within the time.
    static std::optional<std::string> resolve(const std::string &instanceName,
                                              const std::string &type, const std::string &domain,
                                              double seconds);
};

} // namespace tunnix
