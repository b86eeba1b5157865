// The network I/O modules: "Rendezvous" (DNS-SD browsing plus configured URIs) and "VOK_LPR"
// (the printer at the address of the search options), both spoken to over IPP.
#pragma once

#include "DnsSdBrowser.h"
#include "IoModule.h"
#include "IppAttributes.h"

namespace tunnix {

// A printer to ask for its attributes during a search.
struct Candidate {
    std::string uri;
    std::string instanceName;           // empty for configured printers
    std::vector<std::string> otherUris; // a browsed printer's other addresses
};

// The first of the URIs (in their order) at which a printer answers Get-Printer-Attributes, with
// its answer; all are asked at once. Nothing when none answers. The URIs whose request waited
// for the whole timeout are added to silent, when given.
std::optional<std::pair<std::string, IppAttributes>>
firstAnswering(const std::vector<std::string> &uris, std::vector<std::string> *silent = nullptr);

// The name that tells an IPP printer from every other, whatever its printer-info says: its
// printer-uuid, else its URI in normalised form.
std::string uniqueIdOf(const IppAttributes &attributes, const std::string &uri);

// Whether two printers that answered are one: the same printer-uuid, or, when one of them
// reports none, the same address (sameIppAddress).
bool samePrinter(const IppAttributes &a, const std::string &uriA, const IppAttributes &b,
                 const std::string &uriB);

// Browsed printers first (_ipp._tcp before _ipps._tcp of the same name), then the configured
// ones; each URI and each instance name once.
std::vector<Candidate> mergeCandidates(std::vector<BrowsedPrinter> browsed,
                                       const std::vector<std::string> &configured);

class IppModule : public IoModule {
public:
    enum class Kind { Rendezvous, Lpr };
    explicit IppModule(Kind kind);

    const char *name() const override;
    std::vector<FoundPrinter> search(const SearchOptions &options) override;
    Status makeAddress(const std::string &objName, const std::optional<std::string> &typeName,
                       const std::optional<std::string> &zoneName, std::string &address) override;
    bool acceptsAddress(const std::string &address) const override;
    Status readFacts(const std::string &address, PrinterFacts &facts) override;
    Status writeTexts(const std::string &address, const PrinterTexts &texts) override;
    Status openJob(const std::string &address, const JobSettings &settings,
                   std::unique_ptr<JobStream> &job, std::int32_t &statusCode) override;
    Status reviewCertificate(const std::string &address, CertificateReview &review) override;
    Status pinCertificate(const std::string &address, const std::string &fingerprint) override;

    // The IPP port for VOK_LPR addresses without a configured URI (BRIVO_LPR_PORT, default 631).
    static int lprPort();

private:
    Kind kind_;
};

} // namespace tunnix
