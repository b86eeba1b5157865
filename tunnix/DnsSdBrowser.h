// DNS-SD discovery of IPP printers through the Avahi daemon, bounded in time.
#pragma once

#include <optional>
#include <string>
#include <vector>

typedef struct AvahiStringList AvahiStringList;

namespace tunnix {

struct BrowsedPrinter {
    std::string instanceName;
    std::string type; // "_ipp._tcp" or "_ipps._tcp"
    std::string domain;
    std::string uri; // built from the resolved address, port and "rp" TXT record
    // The URIs of the service's other addresses (the other address family, other interfaces),
    // for a printer that answers on only some of them.
    std::vector<std::string> otherUris;
};

// The resource path that a service's TXT record names ("rp", with a "/" put before it); "/"
// without one.
std::string resourceFromTxt(AvahiStringList *txt);

// The URI of a resolved service: its scheme from the type, the host (an address; a link-local
// IPv6 one with "%interface"), the port and the resource path.
std::string serviceUri(const std::string &type, const std::string &host, int port,
                       const std::string &resource);

// Seconds browsing runs by default: BRIVO_BROWSE_SECONDS (decimal, 0 turns it off, at most 30),
// else 3.
double defaultBrowseSeconds();

class DnsSdBrowser {
public:
    // Browses _ipp._tcp and _ipps._tcp for at most the given time and resolves what it finds,
    // each service to its IPv4 and its IPv6 addresses. Without a reachable Avahi daemon it
    // answers nothing at once.
    static std::vector<BrowsedPrinter> browse(double seconds);

    // Resolves one service instance to the URIs of its addresses, IPv4 and IPv6; none when it
    // cannot within the time.
    static std::vector<std::string> resolve(const std::string &instanceName,
                                            const std::string &type, const std::string &domain,
                                            double seconds);
};

} // namespace tunnix
