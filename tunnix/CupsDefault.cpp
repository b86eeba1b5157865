// Makes the CUPS destination of a printer the user's default printer.
#include "CupsDefault.h"

#include <cups/cups.h>

#include "DnsSdBrowser.h"
#include "SystemLibraries.h"

namespace tunnix {

namespace {

std::string percentDecoded(const std::string &text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') {
                return c - '0';
            }
            if (c >= 'a' && c <= 'f') {
                return c - 'a' + 10;
            }
            if (c >= 'A' && c <= 'F') {
                return c - 'A' + 10;
            }
            return -1;
        };
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 &&
            hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::optional<DnssdService> CupsDefault::dnssdServiceOf(const std::string &deviceUri) {
    const std::string prefix = "dnssd://";
    if (deviceUri.rfind(prefix, 0) != 0) {
        return std::nullopt;
    }
    const std::string host = percentDecoded(
        deviceUri.substr(prefix.size(), deviceUri.find('/', prefix.size()) - prefix.size()));
    for (const char *type : {"._ipps._tcp.", "._ipp._tcp."}) {
        const auto at = host.rfind(type);
        if (at == std::string::npos || at == 0) {
            continue;
        }
        DnssdService service;
        service.name = host.substr(0, at);
        service.type = std::string(type + 1, std::char_traits<char>::length(type) - 2);
        service.domain = host.substr(at + std::char_traits<char>::length(type));
        while (!service.domain.empty() && service.domain.back() == '.') {
            service.domain.pop_back();
        }
        if (service.domain.empty()) {
            service.domain = "local";
        }
        return service;
    }
    return std::nullopt;
}

Status CupsDefault::setDefaultFor(const std::string &printerUri) {
    if (printerUri.empty()) {
        return VOK_kErrBadArgument;
    }
    if (cupsApi() == nullptr) {
        return VOK_kErrNoCupsQueue;
    }
    cups_dest_t *dests = nullptr;
    const int count = cups().cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    int match = -1;
    for (int i = 0; i < count && match < 0; ++i) {
        for (const char *option : {"device-uri", "printer-uri-supported"}) {
            const char *value =
                cups().cupsGetOption(option, dests[i].num_options, dests[i].options);
            if (value != nullptr && printerUri == value && dests[i].instance == nullptr) {
                match = i;
                break;
            }
        }
    }
    // A queue set up from DNS-SD names the service, not the address it resolves to.
    for (int i = 0; i < count && match < 0; ++i) {
        const char *value =
            cups().cupsGetOption("device-uri", dests[i].num_options, dests[i].options);
        const auto service =
            value != nullptr && dests[i].instance == nullptr ? dnssdServiceOf(value) : std::nullopt;
        if (service) {
            const auto uri =
                DnsSdBrowser::resolve(service->name, service->type, service->domain, 2.0);
            if (uri && *uri == printerUri) {
                match = i;
            }
        }
    }
    Status result = VOK_kErrNoCupsQueue;
    if (match >= 0) {
        for (int i = 0; i < count; ++i) {
            dests[i].is_default = i == match ? 1 : 0;
        }
        if (cups().cupsSetDests2(CUPS_HTTP_DEFAULT, count, dests) == 0) {
            result = VOK_kNoErr;
        }
    }
    cups().cupsFreeDests(count, dests);
    return result;
}

} // namespace tunnix
