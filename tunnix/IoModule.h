// The interface every way of reaching printers offers to the command loop ("Rendezvous", "USB",
// "VOK_LPR"), and the job stream it opens.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CertificateTrust.h"
#include "JobStream.h"
#include "PrinterFacts.h"
#include "Status.h"

namespace tunnix {

// One printer as a search found it.
struct FoundPrinter {
    std::string objName;
    std::string address; // the module's opaque address text (a URI)
    PrinterFacts facts;  // as read during the search; facts.model decides the search keys
    // Why a printer that was seen cannot be used (empty when it can). Such a printer is listed
    // whatever the search keys, so that the search can say what stands in the way.
    std::string problem;
};

struct SearchOptions {
    bool given = false;
    std::uint32_t searchTime = 0;
    bool useSearchAddress = false;
    std::optional<std::array<std::uint8_t, 4>> searchAddress;
    // Addresses not to ask: they kept an earlier listing of the same search waiting for the
    // whole timeout.
    std::vector<std::string> passOver;
    // When given, receives the addresses that kept this search waiting for the whole timeout.
    std::vector<std::string> *silent = nullptr;
};

struct JobSettings {
    std::string jobName;
    int copies = 1;
    bool ignoreOffline = false;
};

// The texts a printer's owner may change (kAdminSetInfo); unset ones stay as they are.
struct PrinterTexts {
    std::optional<std::string> deviceName;
    std::optional<std::string> location;
    std::optional<std::string> managerName;
    bool empty() const { return !deviceName && !location && !managerName; }
};

class IoModule {
public:
    virtual ~IoModule() = default;
    virtual const char *name() const = 0;
    // Every printer the module can see now.
    virtual std::vector<FoundPrinter> search(const SearchOptions &options) = 0;
    // A printer address from a printer name (kPrinterAddressCreate).
    virtual Status makeAddress(const std::string &objName,
                               const std::optional<std::string> &typeName,
                               const std::optional<std::string> &zoneName,
                               std::string &address) = 0;
    // Whether the text is an address this module made.
    virtual bool acceptsAddress(const std::string &address) const = 0;
    // Reads the printer's current facts; VOK_kErrPrinterNotFound when it does not answer.
    virtual Status readFacts(const std::string &address, PrinterFacts &facts) = 0;
    // Writes the texts that are set; VOK_kErrBadArgument when none is or the module cannot.
    virtual Status writeTexts(const std::string &address, const PrinterTexts &texts) = 0;
    // Opens a job. Refuses an offline or stopped printer with VOK_kErrPrinterError (statusCode =
    // its state word) unless settings.ignoreOffline.
    virtual Status openJob(const std::string &address, const JobSettings &settings,
                           std::unique_ptr<JobStream> &job, std::int32_t &statusCode) = 0;
    // The TLS certificate the printer presents now and how it stands against the pinned one;
    // VOK_kErrBadArgument for a printer not reached over TLS.
    virtual Status reviewCertificate(const std::string &address, CertificateReview &review) {
        (void)address;
        (void)review;
        return VOK_kErrBadArgument;
    }
    // Pins the certificate the printer presents when it has this fingerprint (VOK_kErrBadArgument
    // when it has another one, VOK_kErrCertificateNotTrusted when it has expired).
    virtual Status pinCertificate(const std::string &address, const std::string &fingerprint) {
        (void)address;
        (void)fingerprint;
        return VOK_kErrBadArgument;
    }
};

} // namespace tunnix
