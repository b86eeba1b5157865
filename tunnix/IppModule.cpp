// The network I/O modules: "Rendezvous" (DNS-SD browsing plus configured URIs) and "VOK_LPR"
// (the printer at the address of the search options), both spoken to over IPP.
#include "IppModule.h"

#include <cups/http.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <iterator>

#include "DnsSdBrowser.h"
#include "IppClient.h"
#include "IppJobStream.h"
#include "PrinterConfig.h"
#include "StateMapping.h"
#include "SystemLibraries.h"

namespace tunnix {

namespace {

std::string lprUri(const std::string &host, int port) {
    if (cupsApi() == nullptr) {
        return {};
    }
    char uri[1024];
    cups().httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, host.c_str(), port,
                           "/ipp/print");
    return uri;
}

// Whether a failed request waited for the whole timeout (a refused connection fails at once).
bool ranIntoTimeout(std::chrono::steady_clock::duration took) {
    // The quarter second of slack lets a request that gives up just short of the limit still
    // count: with a timeout of 10 seconds, a failure after 9.75 seconds or more is a timeout.
    return took >= std::chrono::seconds(ippTimeoutSeconds()) - std::chrono::milliseconds(250);
}

} // namespace

std::string uniqueIdOf(const IppAttributes &attributes, const std::string &uri) {
    if (attributes.uuid) {
        return *attributes.uuid;
    }
    // Without a UUID the URI itself is the identity, normalised when it parses so that spellings
    // with one normal form share an id; one that does not parse is used as it stands.
    const auto target = parseIppUri(uri);
    return ticketText(target ? normalisedIppUri(*target) : uri);
}

bool samePrinter(const IppAttributes &a, const std::string &uriA, const IppAttributes &b,
                 const std::string &uriB) {
    // Two UUIDs decide alone, even against the addresses: different UUIDs at the same address are
    // two printers.
    if (a.uuid && b.uuid) {
        return *a.uuid == *b.uuid;
    }
    const auto targetA = parseIppUri(uriA);
    const auto targetB = parseIppUri(uriB);
    // A URI that does not parse matches nothing, so such a printer is kept as a separate one.
    return targetA && targetB && sameIppAddress(*targetA, *targetB);
}

std::optional<std::pair<std::string, IppAttributes>>
firstAnswering(const std::vector<std::string> &uris, std::vector<std::string> *silent) {
    // Every address is asked at the same time, so that one that does not answer costs one
    // timeout in all rather than one each.
    // A single address is asked on the calling thread: a search already gives every printer a
    // thread of its own, and most printers have one address.
    struct Answer {
        Status status = VOK_kErrPrinterNotFound;
        IppAttributes attributes;
        bool timedOut = false;
    };
    auto ask = [](const std::string &uri) {
        Answer a;
        const auto start = std::chrono::steady_clock::now();
        a.status = IppClient::getPrinterAttributes(uri, a.attributes);
        // Only a failure can count as timed out; a printer that answers late still answered.
        a.timedOut =
            a.status != VOK_kNoErr && ranIntoTimeout(std::chrono::steady_clock::now() - start);
        return a;
    };
    std::vector<std::future<Answer>> answers;
    if (uris.size() > 1) {
        answers.reserve(uris.size());
        for (const auto &uri : uris) {
            // The async policy is needed: with the default one the library may defer the call
            // until get(), and the addresses would then be asked one after another.
            answers.push_back(std::async(std::launch::async, ask, uri));
        }
    }
    std::optional<std::pair<std::string, IppAttributes>> first;
    for (std::size_t i = 0; i < uris.size(); ++i) {
        // Answers are collected in the order of uris, so the winner is the earliest in the list
        // and not the fastest. If the second and third answer, the second is returned even when
        // the third was quicker.
        Answer answer = answers.empty() ? ask(uris[i]) : answers[i].get();
        if (answer.status == VOK_kNoErr && !first) {
            first.emplace(uris[i], std::move(answer.attributes));
        }
        // The loop goes on after the first success, so an address that timed out is reported even
        // when another address of the same printer answered.
        if (answer.timedOut && silent != nullptr) {
            silent->push_back(uris[i]);
        }
    }
    return first;
}

std::vector<Candidate> mergeCandidates(std::vector<BrowsedPrinter> browsed,
                                       const std::vector<std::string> &configured) {
    // The first entry of a name supplies the candidate's main URI, so sorting makes that the
    // _ipp._tcp one where there is one. The stable sort keeps the browse order within each group.
    std::stable_sort(browsed.begin(), browsed.end(),
                     [](const BrowsedPrinter &a, const BrowsedPrinter &b) {
                         return a.type == "_ipp._tcp" && b.type != "_ipp._tcp";
                     });
    std::vector<Candidate> out;
    // Compares main URIs only, as exact text. Different spellings of one address pass here and are
    // merged in search() by samePrinter(), once the printers have answered.
    auto seenUri = [&](const std::string &uri) {
        return std::any_of(out.begin(), out.end(),
                           [&](const Candidate &c) { return c.uri == uri; });
    };
    for (const auto &b : browsed) {
        const auto named = std::find_if(out.begin(), out.end(), [&](const Candidate &c) {
            // An empty name never matches, otherwise all nameless entries would fold into one
            // candidate.
            return !c.instanceName.empty() && c.instanceName == b.instanceName;
        });
        if (named != out.end()) {
            // The same service seen again (another type or interface): its addresses are
            // further ones to try.
            std::vector<std::string> more = {b.uri};
            more.insert(more.end(), b.otherUris.begin(), b.otherUris.end());
            for (const auto &uri : more) {
                // Skips what the candidate already has: with main URI A and other address B, a
                // second sighting with B and C adds only C.
                if (uri != named->uri && std::find(named->otherUris.begin(), named->otherUris.end(),
                                                   uri) == named->otherUris.end()) {
                    named->otherUris.push_back(uri);
                }
            }
        } else if (!seenUri(b.uri)) {
            out.push_back({b.uri, b.instanceName, b.otherUris});
        }
    }
    // Configured URIs come last, so one that was also browsed as a main URI keeps the browsed
    // candidate with its instance name and other addresses.
    for (const auto &uri : configured) {
        if (!seenUri(uri)) {
            out.push_back({uri, {}, {}});
        }
    }
    return out;
}

IppModule::IppModule(Kind kind) : kind_(kind) {}

const char *IppModule::name() const {
    return kind_ == Kind::Rendezvous ? "Rendezvous" : "VOK_LPR";
}

int IppModule::lprPort() {
    const char *text = std::getenv("BRIVO_LPR_PORT");
    if (text != nullptr) {
        char *end = nullptr;
        const long port = std::strtol(text, &end, 10);
        // The whole text must be a number in the port range: an empty text, "631x", "0" and
        // "70000" all fall back to 631. A number too large for long comes back from strtol as its
        // limit and fails the range check too.
        if (end != text && *end == '\0' && port > 0 && port <= 65535) {
            return static_cast<int>(port);
        }
    }
    return 631;
}

// Works in three steps: collect candidates, ask them in parallel, then go through the answers in
// candidate order to drop duplicates. Printers that do not answer are left out of the result.
std::vector<FoundPrinter> IppModule::search(const SearchOptions &options) {
    std::vector<Candidate> candidates;
    const auto configured = PrinterConfig::configuredUris();
    if (kind_ == Kind::Rendezvous) {
        double seconds = defaultBrowseSeconds();
        // A search time of zero or less keeps the default; a longer one is capped, so 45 gives 30
        // seconds.
        if (options.given && options.searchTime > 0) {
            seconds = std::min<double>(options.searchTime, 30.0);
        }
        candidates = mergeCandidates(DnsSdBrowser::browse(seconds), configured);
    } else {
        if (!options.useSearchAddress || !options.searchAddress) {
            return {};
        }
        const auto &a = *options.searchAddress;
        const std::string host = std::to_string(a[0]) + "." + std::to_string(a[1]) + "." +
                                 std::to_string(a[2]) + "." + std::to_string(a[3]);
        std::string uri;
        for (const auto &c : configured) {
            // A configured URI for this host is preferred because it may name another port, scheme
            // or path than lprUri() would build. The host is compared as text, so a URI with a
            // host name does not match the dotted address.
            if (auto target = parseIppUri(c); target && target->host == host) {
                uri = c;
                break;
            }
        }
        candidates.push_back({uri.empty() ? lprUri(host, lprPort()) : uri, {}, {}});
    }

    // Every candidate is asked at the same time (each at all its addresses), so that printers
    // that do not answer cost one timeout in all rather than one each.
    // An address passed over is not asked at all; a candidate left without one is not either.
    struct Asked {
        std::optional<std::pair<std::string, IppAttributes>> answer;
        std::vector<std::string> silent;
    };
    std::vector<std::future<Asked>> answers;
    answers.reserve(candidates.size());
    for (const auto &c : candidates) {
        std::vector<std::string> all = {c.uri};
        all.insert(all.end(), c.otherUris.begin(), c.otherUris.end());
        std::vector<std::string> uris;
        // Addresses are compared as exact text, so an entry of passOver has to be spelled as the
        // candidate's URI is, such as one reported earlier through silent.
        std::copy_if(all.begin(), all.end(), std::back_inserter(uris), [&](const std::string &u) {
            return std::find(options.passOver.begin(), options.passOver.end(), u) ==
                   options.passOver.end();
        });
        // The list is moved into the task, which may still run after this turn of the loop has
        // ended. A task is started even for an empty list, so that answers[i] belongs to
        // candidates[i].
        answers.push_back(std::async(std::launch::async, [uris = std::move(uris)] {
            Asked asked;
            if (!uris.empty()) {
                asked.answer = firstAnswering(uris, &asked.silent);
            }
            return asked;
        }));
    }
    std::vector<FoundPrinter> found;
    // The printers kept so far, with what they answered: one printer reached through several
    // URIs (browsed and configured, "localhost" and "127.0.0.1") is listed once, first seen.
    std::vector<std::pair<std::string, IppAttributes>> kept;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // Taking the answers in candidate order makes the result, and which duplicate survives,
        // independent of which printer replies first.
        Asked asked = answers[i].get();
        if (options.silent != nullptr) {
            options.silent->insert(options.silent->end(), asked.silent.begin(), asked.silent.end());
        }
        const auto &answer = asked.answer;
        if (!answer) {
            continue;
        }
        // Plain references: a lambda may not capture a structured binding before clang 16.
        const std::string &uri = answer->first;
        const IppAttributes &attributes = answer->second;
        if (std::any_of(kept.begin(), kept.end(), [&](const auto &k) {
                return samePrinter(k.second, k.first, attributes, uri);
            })) {
            continue;
        }
        kept.emplace_back(uri, attributes);
        FoundPrinter printer;
        // This is the URI that answered, which may be one of the candidate's other addresses and
        // not its main one.
        printer.address = uri;
        printer.facts = mapIppAttributes(attributes);
        printer.objName = uniqueIdOf(attributes, uri);
        found.push_back(std::move(printer));
    }
    return found;
}

// A complete IPP URI is taken as it is, whatever the kind. Otherwise Rendezvous resolves a service
// instance by name, type and domain, and VOK_LPR builds a URI from a host name or address.
Status IppModule::makeAddress(const std::string &objName,
                              const std::optional<std::string> &typeName,
                              const std::optional<std::string> &zoneName, std::string &address) {
    if (objName.empty()) {
        return VOK_kErrBadArgument;
    }
    if (parseIppUri(objName)) {
        address = objName;
        return VOK_kNoErr;
    }
    if (kind_ == Kind::Rendezvous) {
        if (!typeName || !zoneName) {
            return VOK_kErrBadArgument;
        }
        std::string type = *typeName;
        // DNS-SD types are often written with a final dot: "_ipp._tcp." is compared as
        // "_ipp._tcp".
        while (!type.empty() && type.back() == '.') {
            type.pop_back();
        }
        if (type != "_ipp._tcp" && type != "_ipps._tcp") {
            return VOK_kErrBadArgument;
        }
        // An empty zone means the local domain, while a missing one was refused above.
        const std::string domain = zoneName->empty() ? std::string("local") : *zoneName;
        // Resolving gets at least one second, even when the default browse time is set shorter.
        const auto uris =
            DnsSdBrowser::resolve(objName, type, domain, std::max(defaultBrowseSeconds(), 1.0));
        if (uris.empty()) {
            return VOK_kErrPrinterNotFound;
        }
        // The address the printer answers on; the first one when it answers on none now.
        const auto answering = firstAnswering(uris);
        // Falling back to the first URI lets an address be made for a printer that is switched off
        // at the moment.
        address = answering ? answering->first : uris.front();
        return VOK_kNoErr;
    }
    // A host name or address: letters, digits and the characters of names and IP addresses.
    for (char c : objName) {
        // Colons are let through for IPv6 addresses. A slash, space, '@' or '%' is refused, so the
        // text can only be a host and not bring a path or user name along.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':' || c == '_';
        if (!ok) {
            return VOK_kErrBadArgument;
        }
    }
    address = lprUri(objName, lprPort());
    // The address is already written at this point, so a caller must go by the status and not by
    // whether address is filled.
    return parseIppUri(address) ? VOK_kNoErr : VOK_kErrBadArgument;
}

bool IppModule::acceptsAddress(const std::string &address) const {
    return parseIppUri(address).has_value();
}

// The facts are replaced only on success; after a failed request the caller's earlier ones are
// unchanged.
Status IppModule::readFacts(const std::string &address, PrinterFacts &facts) {
    IppAttributes attributes;
    const Status s = IppClient::getPrinterAttributes(address, attributes);
    if (s != VOK_kNoErr) {
        return s;
    }
    facts = mapIppAttributes(attributes);
    return VOK_kNoErr;
}

Status IppModule::writeTexts(const std::string &address, const PrinterTexts &texts) {
    if (texts.empty()) {
        return VOK_kErrBadArgument;
    }
    return IppClient::setPrinterTexts(address, texts);
}

// Asks for the printer's state first, then starts the job, and hands the stream over only once the
// printer has accepted the start. On failure job is left as it was and the stream is destroyed
// here.
Status IppModule::openJob(const std::string &address, const JobSettings &settings,
                          std::unique_ptr<JobStream> &job, std::int32_t &statusCode) {
    statusCode = 0;
    const auto target = parseIppUri(address);
    if (!target) {
        return VOK_kErrBadArgument;
    }
    IppAttributes attributes;
    if (Status s = IppClient::getPrinterAttributes(address, attributes); s != VOK_kNoErr) {
        return s;
    }
    const PrinterFacts facts = mapIppAttributes(attributes);
    const bool stopped = attributes.state == kIppStateStopped;
    // An online state the printer did not report does not hold the job back; only a known "not
    // online" or a stopped printer does. With ignoreOffline set, the printer itself decides at
    // start().
    if (!settings.ignoreOffline && (stopped || (facts.online && !*facts.online))) {
        // Without a state word from the mapping, the stopped state is put in the upper 16 bits:
        // the IPP value 5 gives 5 * 65536 = 327680.
        statusCode = facts.stateWord.value_or(static_cast<std::int32_t>(kIppStateStopped << 16));
        return VOK_kErrPrinterError;
    }
    auto stream = std::make_unique<IppJobStream>(*target, settings);
    if (Status s = stream->start(); s != VOK_kNoErr) {
        // Here statusCode carries an IPP status, while the refusal above puts a state word in it.
        // For other errors it stays 0.
        if (s == VOK_kErrPrinterError) {
            statusCode = stream->lastIppStatus();
        }
        return s;
    }
    job = std::move(stream);
    return VOK_kNoErr;
}

Status IppModule::reviewCertificate(const std::string &address, CertificateReview &review) {
    const auto target = parseIppUri(address);
    // Only ipps addresses are accepted, as a plain ipp connection starts without a certificate to
    // look at.
    if (!target || target->scheme != "ipps") {
        return VOK_kErrBadArgument;
    }
    http_t *http = nullptr;
    if (Status s = IppClient::connect(*target, http, false); s != VOK_kNoErr) {
        return s;
    }
    // The status is kept until the connection is closed, so that a failed review closes it as
    // well.
    const Status s = CertificateTrust::review(http, *target, review);
    cups().httpClose(http);
    return s;
}

// Fetches the certificate anew instead of relying on an earlier review, and pins it only if the
// printer still presents the one whose fingerprint the caller passed.
Status IppModule::pinCertificate(const std::string &address, const std::string &fingerprint) {
    CertificateReview review;
    if (Status s = reviewCertificate(address, review); s != VOK_kNoErr) {
        return s;
    }
    if (review.fingerprint != fingerprint) {
        return VOK_kErrBadArgument;
    }
    // An expired certificate is refused even when its fingerprint matches.
    if (review.state == CertificateState::Expired) {
        return VOK_kErrCertificateNotTrusted;
    }
    // The parse result can be dereferenced without a check because reviewCertificate() has already
    // refused an address that does not parse.
    return CertificateStore::pin(CertificateStore::keyOf(*parseIppUri(address)), fingerprint)
               ? VOK_kNoErr
               : VOK_kErrCannotMake;
}

} // namespace tunnix
