// IPP requests to one printer URI through libcups: its URI taken apart, the connection,
// Get-Printer-Attributes and Set-Printer-Attributes.
#include "IppClient.h"

#include <cups/cups.h>

#include <netdb.h>
#include <sys/socket.h>

#include <cctype>
#include <cstdlib>
#include <set>
#include <string_view>

#include "CertificateTrust.h"
#include "SystemLibraries.h"

namespace tunnix {

namespace {

// Installed by connect() through httpSetTimeout. Returning 0 tells libcups to give up once the
// time is over; a non-zero result would make it go on waiting.
int giveUpOnTimeout(http_t *, void *) {
    return 0;
}

const char *userName() {
    // A null or empty name from libcups is replaced, so requesting-user-name is never sent empty.
    const char *user = cups().cupsUser();
    return user != nullptr && *user != '\0' ? user : "tunnix";
}

// A request for the printer at uri, from this user.
ipp_t *newRequest(ipp_op_t operation, const std::string &uri) {
    // The request is not deleted by the callers in this file that pass it to cupsDoRequest,
    // because that call frees it. ippNewRequest has already put the charset and language in front,
    // which IPP requires to come before printer-uri.
    ipp_t *request = cups().ippNewRequest(operation);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                        uri.c_str());
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                        userName());
    return request;
}

} // namespace

// The environment is read on every call. The whole text must be a number from 1 to 600: "30" gives
// 30, while "30s", "0", "601" and an empty text give 10. The upper limit also keeps the product in
// milliseconds, at most 600000, within an int.
int ippTimeoutSeconds() {
    const char *text = std::getenv("BRIVO_IPP_TIMEOUT_SECONDS");
    if (text != nullptr) {
        char *end = nullptr;
        const long value = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && value > 0 && value <= 600) {
            return static_cast<int>(value);
        }
    }
    return 10;
}

std::optional<IppTarget> parseIppUri(const std::string &uri) {
    if (cupsApi() == nullptr) {
        return std::nullopt;
    }
    char scheme[32];
    char user[256];
    char host[256];
    char resource[1024];
    int port = 0;
    // libcups reports errors as values below HTTP_URI_STATUS_OK and mere remarks, such as a
    // missing resource, as values above it, so only real errors are rejected here.
    if (uri.size() > 1000 ||
        cups().httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, user,
                               sizeof user, host, sizeof host, &port, resource,
                               sizeof resource) < HTTP_URI_STATUS_OK) {
        return std::nullopt;
    }
    IppTarget target;
    target.scheme = scheme;
    if (target.scheme != "ipp" && target.scheme != "ipps") {
        return std::nullopt;
    }
    // libcups takes text after the host that is neither a port nor a path ("[::1].5/x") as
    // the resource; such a URI names no printer.
    if (host[0] == '\0' || port <= 0 || port > 65535 ||
        (resource[0] != '\0' && resource[0] != '/')) {
        return std::nullopt;
    }
    // The text is kept exactly as given, because it is what goes out as printer-uri; the user part
    // has no field of its own.
    target.uri = uri;
    target.host = host;
    target.port = port;
    target.resource = resource[0] != '\0' ? resource : "/";
    return target;
}

namespace {

std::string lowerText(std::string text) {
    for (char &c : text) {
        // The cast matters for bytes above 127: where char is signed they would be negative, and
        // std::tolower is undefined for such values.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string withoutTrailingSlashes(std::string resource) {
    // "/ipp/print//" becomes "/ipp/print", and "///" stops at "/" because the last character is
    // never removed.
    while (resource.size() > 1 && resource.back() == '/') {
        resource.pop_back();
    }
    return resource;
}

// The numeric addresses a host stands for; the host itself when it cannot be resolved.
std::set<std::string> addressesOf(const std::string &host) {
    std::set<std::string> out;
    addrinfo hints{};
    // With one socket type the resolver does not list the same address again for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0) {
        for (addrinfo *a = found; a != nullptr; a = a->ai_next) {
            char text[NI_MAXHOST];
            if (getnameinfo(a->ai_addr, a->ai_addrlen, text, sizeof text, nullptr, 0,
                            NI_NUMERICHOST) == 0) {
                out.insert(lowerText(text));
            }
        }
        freeaddrinfo(found);
    }
    // Also reached when no address could be turned into text, so the set is never empty and the
    // comparison in sameIppAddress() always has something to work on.
    if (out.empty()) {
        out.insert(lowerText(host));
    }
    return out;
}

} // namespace

std::string normalisedIppUri(const IppTarget &target) {
    char uri[1024];
    if (cupsApi() == nullptr ||
        cups().httpAssembleURI(
            HTTP_URI_CODING_ALL, uri, sizeof uri, lowerText(target.scheme).c_str(), nullptr,
            lowerText(target.host).c_str(), target.port,
            withoutTrailingSlashes(target.resource).c_str()) < HTTP_URI_STATUS_OK) {
        return target.uri;
    }
    return uri;
}

bool sameIppAddress(const IppTarget &a, const IppTarget &b) {
    if (a.port != b.port ||
        withoutTrailingSlashes(a.resource) != withoutTrailingSlashes(b.resource)) {
        return false;
    }
    // Equal names settle the question without asking the resolver, which may block.
    if (lowerText(a.host) == lowerText(b.host)) {
        return true;
    }
    const auto left = addressesOf(a.host);
    for (const auto &address : addressesOf(b.host)) {
        if (left.count(address) != 0) {
            return true;
        }
    }
    return false;
}

Status IppClient::connect(const IppTarget &target, http_t *&http, bool checkTrust) {
    http = nullptr;
    if (cupsApi() == nullptr) {
        return VOK_kErrPrinterNotFound;
    }
    // With ipps the connection is encrypted from the start; with ipp it is upgraded only if the
    // printer asks for it.
    const http_encryption_t encryption =
        target.scheme == "ipps" ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED;
    // AF_UNSPEC allows both IPv4 and IPv6. The timeout here is in milliseconds, so 10 seconds
    // become 10000, and covers only connecting.
    http = cups().httpConnect2(target.host.c_str(), target.port, nullptr, AF_UNSPEC, encryption, 1,
                               ippTimeoutSeconds() * 1000, nullptr);
    if (http == nullptr) {
        return VOK_kErrPrinterNotFound;
    }
    // The check comes before any request is sent, so an untrusted printer gets no attributes or
    // texts. On failure the connection is closed here, and http is non-null only when VOK_kNoErr
    // is returned; the caller then has to close it.
    if (checkTrust && encryption == HTTP_ENCRYPTION_ALWAYS) {
        if (Status s = CertificateTrust::check(http, target); s != VOK_kNoErr) {
            cups().httpClose(http);
            http = nullptr;
            return s;
        }
    }
    cups().httpSetTimeout(http, ippTimeoutSeconds(), giveUpOnTimeout, nullptr);
    return VOK_kNoErr;
}

namespace {

// The printer at an ipp:// or ipps:// URI, connected (VOK_kErrBadArgument for any other URI).
Status connectTo(const std::string &uri, std::optional<IppTarget> &target, http_t *&http) {
    http = nullptr;
    target = parseIppUri(uri);
    if (!target) {
        return VOK_kErrBadArgument;
    }
    return IppClient::connect(*target, http);
}

} // namespace

Status IppClient::getPrinterAttributes(const std::string &uri, IppAttributes &attributes) {
    std::optional<IppTarget> target;
    http_t *http = nullptr;
    if (Status s = connectTo(uri, target, http); s != VOK_kNoErr) {
        return s;
    }
    ipp_t *request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, uri);
    const auto &names = requestedIppAttributes();
    cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                         static_cast<int>(names.size()), nullptr, names.data());
    ipp_t *response = cups().cupsDoRequest(http, request, target->resource.c_str());
    Status result = VOK_kNoErr;
    // No answer and an IPP error status are treated alike, and attributes is left untouched in
    // both cases.
    if (response == nullptr || cups().ippGetStatusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        result = VOK_kErrCommunication;
    } else {
        attributes = readIppAttributes(response);
    }
    cups().ippDelete(response);
    cups().httpClose(http);
    return result;
}

namespace {

// The printer's contact with contact-name replaced. The collection is set as a whole, so its
// other members (contact-uri, contact-vcard) are copied from what the printer has now.
ipp_t *contactWithName(http_t *http, const IppTarget &target, const std::string &name) {
    ipp_t *contact = cups().ippNew();
    ipp_t *request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, target.uri);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                        nullptr, "printer-contact-col");
    ipp_t *response = cups().cupsDoRequest(http, request, target.resource.c_str());
    ipp_attribute_t *current =
        response != nullptr && cups().ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE
            ? cups().ippFindAttribute(response, "printer-contact-col", IPP_TAG_BEGIN_COLLECTION)
            : nullptr;
    // The members belong to the response, so they must be copied before it is deleted. Without a
    // usable answer the new collection holds contact-name alone.
    if (ipp_t *members = current != nullptr ? cups().ippGetCollection(current, 0) : nullptr) {
        for (ipp_attribute_t *m = cups().ippFirstAttribute(members); m != nullptr;
             m = cups().ippNextAttribute(members)) {
            const char *memberName = cups().ippGetName(m);
            if (memberName != nullptr && std::string_view(memberName) != "contact-name") {
                // The 0 asks for a full copy; a quick copy would share strings with the response,
                // which is deleted below.
                cups().ippCopyAttribute(contact, m, 0);
            }
        }
    }
    cups().ippDelete(response);
    // Members of a collection belong to no attribute group, hence IPP_TAG_ZERO.
    cups().ippAddString(contact, IPP_TAG_ZERO, IPP_TAG_NAME, "contact-name", nullptr, name.c_str());
    return contact;
}

} // namespace

bool setTextsAccepted(ipp_t *response) {
    if (response == nullptr || cupsApi() == nullptr ||
        cups().ippGetStatusCode(response) > IPP_STATUS_OK_CONFLICTING) {
        return false;
    }
    for (ipp_attribute_t *a = cups().ippFirstAttribute(response); a != nullptr;
         a = cups().ippNextAttribute(response)) {
        const char *name = cups().ippGetName(a);
        // The separators between groups are attributes without a name, so the name can be null
        // here.
        if (cups().ippGetGroupTag(a) == IPP_TAG_UNSUPPORTED_GROUP && name != nullptr) {
            const std::string_view n(name);
            if (n == "printer-info" || n == "printer-location" || n == "printer-contact-col") {
                return false;
            }
        }
    }
    return true;
}

Status IppClient::setPrinterTexts(const std::string &uri, const PrinterTexts &texts) {
    std::optional<IppTarget> target;
    http_t *http = nullptr;
    if (Status s = connectTo(uri, target, http); s != VOK_kNoErr) {
        return s;
    }
    // This reads from the printer over the same connection, so it has to finish before the Set
    // request is sent. Texts that are not given are left out of the request.
    ipp_t *contact =
        texts.managerName ? contactWithName(http, *target, *texts.managerName) : nullptr;
    ipp_t *request = newRequest(IPP_OP_SET_PRINTER_ATTRIBUTES, uri);
    if (texts.deviceName) {
        cups().ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr,
                            texts.deviceName->c_str());
    }
    if (texts.location) {
        cups().ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-location", nullptr,
                            texts.location->c_str());
    }
    if (contact != nullptr) {
        cups().ippAddCollection(request, IPP_TAG_PRINTER, "printer-contact-col", contact);
        // The request holds its own reference to the collection, so this gives up only the one
        // held here.
        cups().ippDelete(contact);
    }
    ipp_t *response = cups().cupsDoRequest(http, request, target->resource.c_str());
    const Status result = setTextsAccepted(response) ? VOK_kNoErr : VOK_kErrCommunication;
    cups().ippDelete(response);
    cups().httpClose(http);
    return result;
}

} // namespace tunnix
