// An IPP Print-Job whose document is streamed chunk by chunk through libcups.
#pragma once

#include <cups/ipp.h>

#include <cstdint>
#include <string>

#include "IoModule.h"
#include "IppClient.h"
#include "JobStream.h"

namespace tunnix {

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
    bool writesAllOrNothing() const override { return true; }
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
    Status finishResult_ = VOK_kNoErr;
    std::int32_t finishCode_ = 0;
    int jobId_ = 0;
    std::int32_t lastIppStatus_ = 0;
    unsigned serial_ = 0;
};

} // namespace tunnix
