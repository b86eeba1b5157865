// Makes the CUPS destination of a printer the user's default printer.
#include "CupsDefault.h"

#include <cups/cups.h>

#include <algorithm>
#include <cctype>

#include "DnsSdBrowser.h"
#include "IppClient.h"
#include "SystemLibraries.h"

namespace tunnix {

namespace {

// Matches a printer URI to one of the CUPS destinations and marks that one as the default. Control
// starts in setDefaultFor, which reads the printer's uuid when its URI parses as IPP, then tries
// queueIsPrinter on the queues, and only when none fits turns to dnssdServiceOf and a timed DNS-SD
// lookup. The helpers before it work on text alone and answer nullopt when a URI is not of the
// dnssd form they expect. The CUPS library must be available before any destination is fetched,
// and the fetched list is released at the end whether or not a queue matched.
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
        // An escape is decoded only when two hex digits follow, so "%20" becomes a space (2 * 16 +
        // 0 = 32) while "100%" or "%zz" stays as written.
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
    // The host is cut out before it is decoded, so an escaped "/" (%2F) in the instance name does
    // not end it early. Without a "/" after the prefix, substr simply takes the rest.
    const std::string host = percentDecoded(
        deviceUri.substr(prefix.size(), deviceUri.find('/', prefix.size()) - prefix.size()));
    for (const char *type : {"._ipps._tcp.", "._ipp._tcp."}) {
        // Searching from the end keeps an instance name whole even if it contains the type text
        // itself. A match at 0 would leave an empty name and is skipped.
        const auto at = host.rfind(type);
        if (at == std::string::npos || at == 0) {
            continue;
        }
        DnssdService service;
        service.name = host.substr(0, at);
        // Drops the dot on both sides: "._ipp._tcp." has 11 characters, and 9 from the second one
        // give "_ipp._tcp".
        service.type = std::string(type + 1, std::char_traits<char>::length(type) - 2);
        service.domain = host.substr(at + std::char_traits<char>::length(type));
        // "local." and "local" must give the same domain, and an empty one falls back to "local"
        // below.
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

namespace {

// A uuid as text to compare: lower case, without "urn:uuid:".
std::string plainUuid(std::string uuid) {
    for (char &c : uuid) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::string prefix = "urn:uuid:";
    return uuid.rfind(prefix, 0) == 0 ? uuid.substr(prefix.size()) : uuid;
}

} // namespace

std::optional<std::string> CupsDefault::uuidOf(const std::string &deviceUri) {
    if (deviceUri.rfind("dnssd://", 0) != 0) {
        return std::nullopt;
    }
    const auto query = deviceUri.find('?');
    if (query == std::string::npos) {
        return std::nullopt;
    }
    std::size_t at = query + 1;
    while (at < deviceUri.size()) {
        // The last pair has no "&" after it, so npos is clamped to the text's length; at then
        // becomes size + 1 and ends the loop.
        const auto end = std::min(deviceUri.find('&', at), deviceUri.size());
        const std::string pair = deviceUri.substr(at, end - at);
        if (pair.rfind("uuid=", 0) == 0 && pair.size() > 5) {
            return plainUuid(percentDecoded(pair.substr(5)));
        }
        at = end + 1;
    }
    return std::nullopt;
}

bool CupsDefault::queueIsPrinter(const QueueUris &queue, const std::string &printerUri,
                                 const std::optional<std::string> &printerUuid) {
    if (queue.deviceUri == printerUri || queue.printerUriSupported == printerUri) {
        return true;
    }
    // When both uuids are known they decide alone: a differing uuid means another printer even if
    // the addresses would agree. The address comparison is reached only when one of them is
    // missing.
    if (const auto uuid = uuidOf(queue.deviceUri); uuid && printerUuid) {
        return *uuid == plainUuid(*printerUuid);
    }
    const auto device = parseIppUri(queue.deviceUri);
    const auto printer = parseIppUri(printerUri);
    return device && printer && sameIppAddress(*device, *printer);
}

Status CupsDefault::setDefaultFor(const std::string &printerUri) {
    if (printerUri.empty()) {
        return VOK_kErrBadArgument;
    }
    if (cupsApi() == nullptr) {
        return VOK_kErrNoCupsQueue;
    }
    // The printer's own uuid, which a queue set up from DNS-SD keeps in its device URI.
    std::optional<std::string> printerUuid;
    if (parseIppUri(printerUri)) {
        IppAttributes attributes;
        // A printer that does not answer is no error here: the uuid stays unset and matching goes
        // on by URI and address.
        if (IppClient::getPrinterAttributes(printerUri, attributes) == VOK_kNoErr) {
            printerUuid = attributes.uuid;
        }
    }
    cups_dest_t *dests = nullptr;
    const int count = cups().cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    // A missing option becomes an empty string, which cannot equal printerUri because that was
    // checked to be non-empty.
    auto option = [&](int i, const char *name) {
        const char *value = cups().cupsGetOption(name, dests[i].num_options, dests[i].options);
        return std::string(value != nullptr ? value : "");
    };
    int match = -1;
    for (int i = 0; i < count && match < 0; ++i) {
        // Destinations with an instance are saved option sets of a queue, not the queue itself, so
        // they are passed over.
        if (dests[i].instance == nullptr &&
            queueIsPrinter({option(i, "device-uri"), option(i, "printer-uri-supported")},
                           printerUri, printerUuid)) {
            match = i;
        }
    }
    // A queue set up from DNS-SD without a uuid names the service, not the address it
    // resolves to.
    const auto printer = parseIppUri(printerUri);
    // Runs only when the first pass found nothing, as each lookup may wait up to 2 seconds. Queues
    // with a uuid are left out: the first pass has already judged them.
    for (int i = 0; i < count && match < 0 && printer; ++i) {
        const std::string deviceUri = option(i, "device-uri");
        const auto service = dests[i].instance == nullptr && !uuidOf(deviceUri)
                                 ? dnssdServiceOf(deviceUri)
                                 : std::nullopt;
        if (service) {
            for (const auto &uri :
                 DnsSdBrowser::resolve(service->name, service->type, service->domain, 2.0)) {
                const auto resolved = parseIppUri(uri);
                if (resolved && sameIppAddress(*resolved, *printer)) {
                    match = i;
                }
            }
        }
    }
    Status result = VOK_kErrNoCupsQueue;
    if (match >= 0) {
        // The flag is cleared on the other destinations too, so the stored list has exactly one
        // default.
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
