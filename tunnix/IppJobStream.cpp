// An IPP Print-Job whose document is streamed chunk by chunk through libcups.
#include "IppJobStream.h"

#include <unistd.h>

#include <cstring>
#include <random>

#include "SystemLibraries.h"

namespace tunnix {

namespace {

const char *userName() {
    const char *user = cups().cupsUser();
    return user != nullptr && *user != '\0' ? user : "tunnix";
}

} // namespace

IppJobStream::IppJobStream(IppTarget target, JobSettings settings)
    : target_(std::move(target)), settings_(std::move(settings)) {
    // IPP names hold at most 255 bytes: the caller's name is cut (on a character boundary) to
    // leave room for the tag that makes it unique.
    std::string base = settings_.jobName.empty() ? std::string("Tunnix job") : settings_.jobName;
    if (base.size() > 200) {
        std::size_t cut = 200;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        base.resize(cut);
    }
    std::random_device random;
    uniqueName_ = base + " [" + std::to_string(getpid()) + "-" + std::to_string(random()) + "]";
}

IppJobStream::~IppJobStream() {
    closeConnection();
}

void IppJobStream::closeConnection() {
    if (http_ != nullptr) {
        cups().httpClose(http_);
        http_ = nullptr;
    }
    started_ = false;
}

Status IppJobStream::start() {
    closeConnection();
    jobId_ = 0;
    if (Status s = IppClient::connect(target_, http_); s != VOK_kNoErr) {
        return s;
    }
    // Each restart after a cancel gets a name of its own so that the printer's jobs can be told
    // apart when one has to be found again.
    const std::string name =
        serial_ == 0 ? uniqueName_ : uniqueName_ + " #" + std::to_string(serial_);
    ++serial_;
    ipp_t *request = cups().ippNewRequest(IPP_OP_PRINT_JOB);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                        target_.uri.c_str());
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                        userName());
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                        name.c_str());
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                        "application/octet-stream");
    if (settings_.copies > 1) {
        cups().ippAddInteger(request, IPP_TAG_JOB, IPP_TAG_INTEGER, "copies", settings_.copies);
    }
    const http_status_t status =
        cups().cupsSendRequest(http_, request, target_.resource.c_str(), CUPS_LENGTH_VARIABLE);
    cups().ippDelete(request);
    if (status != HTTP_STATUS_CONTINUE) {
        // The printer answered before any data: read its refusal and drop the connection.
        ipp_t *response = cups().cupsGetResponse(http_, target_.resource.c_str());
        const ipp_status_t refused =
            response != nullptr ? cups().ippGetStatusCode(response) : IPP_STATUS_OK;
        cups().ippDelete(response);
        closeConnection();
        if (refused > IPP_STATUS_OK_EVENTS_COMPLETE) {
            lastIppStatus_ = static_cast<std::int32_t>(refused);
            return VOK_kErrPrinterError;
        }
        return VOK_kErrCommunication;
    }
    lastName_ = name;
    started_ = true;
    return VOK_kNoErr;
}

void IppJobStream::failJob(ipp_status_t refused) {
    // The close reports the failure as the printer's error (10501) so that the caller ends the
    // job with an abort: the printer's own refusal when it gave one, else libcups's status for
    // the lost connection.
    if (refused <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        refused = cups().cupsLastError();
    }
    if (refused <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        refused = IPP_STATUS_ERROR_INTERNAL;
    }
    finished_ = true;
    finishResult_ = VOK_kErrPrinterError;
    finishCode_ = static_cast<std::int32_t>(refused);
}

Status IppJobStream::write(const std::uint8_t *bytes, std::size_t size, std::size_t &accepted) {
    accepted = 0;
    if (finished_) {
        return VOK_kErrCommunication;
    }
    if (!started_) {
        if (start() != VOK_kNoErr) {
            failJob(static_cast<ipp_status_t>(lastIppStatus_));
            return VOK_kErrCommunication;
        }
    }
    if (size == 0) {
        return VOK_kNoErr;
    }
    if (cups().cupsWriteRequestData(http_, reinterpret_cast<const char *>(bytes), size) !=
        HTTP_STATUS_CONTINUE) {
        // The printer may have answered before taking the whole document; keep its refusal for
        // the close to report.
        ipp_t *response = cups().cupsGetResponse(http_, target_.resource.c_str());
        const ipp_status_t refused =
            response != nullptr ? cups().ippGetStatusCode(response) : IPP_STATUS_OK;
        cups().ippDelete(response);
        closeConnection();
        failJob(refused);
        return VOK_kErrCommunication;
    }
    accepted = size;
    return VOK_kNoErr;
}

Status IppJobStream::finish(std::int32_t &statusCode) {
    statusCode = 0;
    if (finished_) {
        statusCode = finishCode_;
        return finishResult_;
    }
    if (!started_) {
        // A job without any data still reaches the printer as an empty document.
        if (Status s = start(); s != VOK_kNoErr) {
            return s;
        }
    }
    ipp_t *response = cups().cupsGetResponse(http_, target_.resource.c_str());
    const ipp_status_t ippStatus =
        response != nullptr ? cups().ippGetStatusCode(response) : cups().cupsLastError();
    if (response != nullptr) {
        if (ipp_attribute_t *id = cups().ippFindAttribute(response, "job-id", IPP_TAG_INTEGER)) {
            jobId_ = cups().ippGetInteger(id, 0);
        }
    }
    const bool answered = response != nullptr;
    cups().ippDelete(response);
    closeConnection();
    if (!answered || ippStatus > IPP_STATUS_OK_EVENTS_COMPLETE) {
        failJob(answered ? ippStatus : IPP_STATUS_OK);
    } else {
        finished_ = true;
        finishResult_ = VOK_kNoErr;
        finishCode_ = 0;
    }
    statusCode = finishCode_;
    return finishResult_;
}

Status IppJobStream::cancelOnPrinter() {
    http_t *http = nullptr;
    if (IppClient::connect(target_, http) != VOK_kNoErr) {
        return VOK_kErrPrinterNotFound;
    }
    int jobId = jobId_;
    if (jobId == 0 && !lastName_.empty()) {
        // The job id only comes with the answer to Print-Job; find the job by its name.
        ipp_t *request = cups().ippNewRequest(IPP_OP_GET_JOBS);
        cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                            target_.uri.c_str());
        cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name",
                            nullptr, userName());
        cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr,
                            "not-completed");
        static const char *const kWanted[] = {"job-id", "job-name"};
        cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2,
                             nullptr, kWanted);
        ipp_t *response = cups().cupsDoRequest(http, request, target_.resource.c_str());
        int currentId = 0;
        for (ipp_attribute_t *attr = cups().ippFirstAttribute(response); attr != nullptr;
             attr = cups().ippNextAttribute(response)) {
            const char *name = cups().ippGetName(attr);
            if (name == nullptr) {
                currentId = 0;
            } else if (std::strcmp(name, "job-id") == 0) {
                currentId = cups().ippGetInteger(attr, 0);
            } else if (std::strcmp(name, "job-name") == 0 && currentId != 0) {
                const char *jobName = cups().ippGetString(attr, 0, nullptr);
                if (jobName != nullptr && lastName_ == jobName) {
                    jobId = currentId;
                }
            }
        }
        cups().ippDelete(response);
    }
    Status result = VOK_kNoErr;
    if (jobId != 0) {
        ipp_t *request = cups().ippNewRequest(IPP_OP_CANCEL_JOB);
        cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                            target_.uri.c_str());
        cups().ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
        cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name",
                            nullptr, userName());
        ipp_t *response = cups().cupsDoRequest(http, request, target_.resource.c_str());
        const ipp_status_t status =
            response != nullptr ? cups().ippGetStatusCode(response) : cups().cupsLastError();
        // A job that already ended cannot be cancelled; that is not a failure of the abort.
        if (status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_POSSIBLE &&
            status != IPP_STATUS_ERROR_NOT_FOUND) {
            result = VOK_kErrCommunication;
        }
        cups().ippDelete(response);
    }
    cups().httpClose(http);
    return result;
}

Status IppJobStream::cancel() {
    Status result = VOK_kNoErr;
    if (started_ || jobId_ != 0) {
        result = cancelOnPrinter();
    }
    // Dropping the connection in the middle of the body also makes the printer abandon the job.
    closeConnection();
    finished_ = false;
    jobId_ = 0;
    lastName_.clear();
    return result == VOK_kErrPrinterNotFound ? VOK_kNoErr : result;
}

} // namespace tunnix
