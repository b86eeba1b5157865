// IPP requests to one printer URI through libcups: Get-Printer-Attributes,
// Set-Printer-Attributes, and Print-Job with a body streamed chunk by chunk.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "IoModule.h"
#include "IppAttributes.h"
#include "Status.h"

#include <cups/ipp.h>

typedef struct _http_s http_t;

namespace tunnix {

// Seconds one IPP connection or request may wait (BRIVO_IPP_TIMEOUT_SECONDS, default 10).
int ippTimeoutSeconds();

struct IppTarget {
    std::string uri;
    std::string scheme;
    std::string host;
    int port = 0;
    std::string resource;
};

// Splits an ipp:// or ipps:// URI; nothing for other schemes or malformed text.
std::optional<IppTarget> parseIppUri(const std::string &uri);

class IppClient {
public:
    // kOk, kPrinterNotReachable (no connection) or kCommunicationFailed (request failed).
    static Status getPrinterAttributes(const std::string &uri, IppAttributes &attributes);
    static Status setPrinterTexts(const std::string &uri, const std::optional<std::string> &info,
                                  const std::optional<std::string> &location);
    // Opens a connection (kPrinterNotReachable when there is none).
    static Status connect(const IppTarget &target, http_t *&http);
};

// Print-Job whose document is sent as it comes (chunked body).
class IppJobStream : public JobStream {
public:
    IppJobStream(IppTarget target, JobSettings settings);
    ~IppJobStream() override;
    // Sends the request's header and attributes; data follows with write().
    Status start();
    Status write(const std::uint8_t *bytes, std::size_t size, std::size_t &accepted) override;
    Status finish(std::int32_t &statusCode) override;
    Status cancel() override;
    // The IPP status with which the printer refused the job at start().
    std::int32_t lastIppStatus() const { return lastIppStatus_; }

private:
    void closeConnection();
    void failJob(ipp_status_t refused);
    Status cancelOnPrinter();

    IppTarget target_;
    JobSettings settings_;
    std::string uniqueName_;
    std::string lastName_;
    http_t *http_ = nullptr;
    bool started_ = false;
    bool finished_ = false;
    Status finishResult_ = kOk;
    std::int32_t finishCode_ = 0;
    int jobId_ = 0;
    std::int32_t lastIppStatus_ = 0;
    unsigned serial_ = 0;
};

} // namespace tunnix
