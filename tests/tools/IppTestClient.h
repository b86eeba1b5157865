// A small IPP client over libcups for the tests of the printer simulators.
#pragma once

#include <cstdint>
#include <cups/cups.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quenta::test {

struct IppDeleter {
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using IppPtr = std::unique_ptr<ipp_t, IppDeleter>;

// Get-Printer-Attributes of every attribute; null when the printer cannot be reached.
IppPtr getPrinterAttributes(const std::string &uri);

// The first value of an attribute as text ("" when absent).
std::string attrString(ipp_t *ipp, const char *name);
int attrInt(ipp_t *ipp, const char *name, int fallback = -1);
std::vector<std::string> attrStrings(ipp_t *ipp, const char *name);

struct JobResult {
    bool answered = false; // a response came back
    int status = -1;       // IPP status code
    int jobId = 0;
    int jobState = 0;
};

// Print-Job of data, streamed in pieces of chunk bytes with chunked transfer encoding
// (chunked = true) or sent with a Content-Length; without format no document-format is sent.
// beforePiece, when given, is called with each piece's offset before the piece is written.
JobResult printJob(const std::string &uri, const std::vector<std::uint8_t> &data, bool chunked,
                   std::size_t chunk = 32768, const char *format = "application/octet-stream",
                   const std::function<void(std::size_t offset)> &beforePiece = {});

// Any simple request to the printer (Validate-Job, Get-Jobs, Cancel-Job ...) with job-id when > 0.
IppPtr simpleRequest(const std::string &uri, ipp_op_t op, int jobId = 0,
                     const char *whichJobs = nullptr);

// The bytes of a file.
std::vector<std::uint8_t> readFileBytes(const std::string &path);

} // namespace quenta::test
