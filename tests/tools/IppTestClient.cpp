// A small IPP client over libcups for the tests of the printer simulators.
#include "IppTestClient.h"

#include <fstream>
#include <iterator>

namespace quenta::test {

namespace {

// Ties each connection to its HttpPtr, so every early return in the request functions closes it
// too. No connection is reused from one request to the next.
struct HttpCloser {
    void operator()(http_t *http) const { httpClose(http); }
};
using HttpPtr = std::unique_ptr<http_t, HttpCloser>;

HttpPtr connectTo(const std::string &uri, std::string &resource) {
    char scheme[32], user[256], host[256], res[1024];
    int port = 0;
    // Only values below OK are errors. Those above it are warnings, such as an unknown scheme, and
    // still give usable parts.
    if (httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, user, sizeof user,
                        host, sizeof host, &port, res, sizeof res) < HTTP_URI_STATUS_OK)
        return nullptr;
    resource = res;
    return HttpPtr(
        httpConnect2(host, port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr));
}

// The target URI has to come straight after the charset and language that ippNewRequest puts in,
// so callers add their own attributes afterwards.
ipp_t *newRequest(ipp_op_t op, const std::string &uri) {
    ipp_t *request = ippNewRequest(op);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 "tester");
    return request;
}

} // namespace

IppPtr getPrinterAttributes(const std::string &uri) {
    std::string resource;
    HttpPtr http = connectTo(uri, resource);
    if (!http)
        return nullptr;
    ipp_t *request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "all");
    // cupsDoRequest frees the request itself, so it must not be deleted here; the response belongs
    // to the returned IppPtr.
    return IppPtr(cupsDoRequest(http.get(), request, resource.c_str()));
}

std::string attrString(ipp_t *ipp, const char *name) {
    ipp_attribute_t *a = ipp ? ippFindAttribute(ipp, name, IPP_TAG_ZERO) : nullptr;
    if (!a)
        return {};
    // An octetString carries its own length and need not end in a zero byte, so it is copied by
    // length.
    if (ippGetValueTag(a) == IPP_TAG_STRING) {
        int len = 0;
        const void *data = ippGetOctetString(a, 0, &len);
        return std::string(static_cast<const char *>(data), std::size_t(len));
    }
    const char *s = ippGetString(a, 0, nullptr);
    return s ? s : "";
}

int attrInt(ipp_t *ipp, const char *name, int fallback) {
    ipp_attribute_t *a = ipp ? ippFindAttribute(ipp, name, IPP_TAG_ZERO) : nullptr;
    if (!a)
        return fallback;
    // ippGetInteger does not read booleans, so they are returned as 0 or 1. The fallback stands
    // for an absent attribute only.
    if (ippGetValueTag(a) == IPP_TAG_BOOLEAN)
        return ippGetBoolean(a, 0);
    return ippGetInteger(a, 0);
}

std::vector<std::string> attrStrings(ipp_t *ipp, const char *name) {
    std::vector<std::string> out;
    ipp_attribute_t *a = ipp ? ippFindAttribute(ipp, name, IPP_TAG_ZERO) : nullptr;
    for (int i = 0; a && i < ippGetCount(a); ++i)
        out.emplace_back(ippGetString(a, i, nullptr));
    return out;
}

JobResult printJob(const std::string &uri, const std::vector<std::uint8_t> &data, bool chunked,
                   std::size_t chunk, const char *format,
                   const std::function<void(std::size_t offset)> &beforePiece) {
    JobResult result;
    std::string resource;
    HttpPtr http = connectTo(uri, resource);
    if (!http)
        return result;
    ipp_t *request = newRequest(IPP_OP_PRINT_JOB, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, "test job");
    if (format)
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                     format);
    // With a length, libcups wants the whole body: the IPP message and the document.
    std::size_t length = chunked ? CUPS_LENGTH_VARIABLE : ippLength(request) + data.size();
    http_status_t status = cupsSendRequest(http.get(), request, resource.c_str(), length);
    // 200000 bytes in chunks of 32768 make seven pieces, the last of 3392 bytes. Any status but
    // CONTINUE ends the sending early, and the answer is still read below. chunk must be above 0,
    // or pos would never advance.
    for (std::size_t pos = 0; status == HTTP_STATUS_CONTINUE && pos < data.size(); pos += chunk) {
        std::size_t n = std::min(chunk, data.size() - pos);
        if (beforePiece)
            beforePiece(pos);
        status =
            cupsWriteRequestData(http.get(), reinterpret_cast<const char *>(data.data() + pos), n);
    }
    // Unlike cupsDoRequest, cupsSendRequest leaves the request with the caller.
    ippDelete(request);
    ipp_t *response = cupsGetResponse(http.get(), resource.c_str());
    if (!response)
        return result;
    // A refusal counts as answered too; status tells it apart from success, and the job fields
    // stay 0 when the response has no such attributes.
    result.answered = true;
    result.status = ippGetStatusCode(response);
    result.jobId = attrInt(response, "job-id", 0);
    result.jobState = attrInt(response, "job-state", 0);
    ippDelete(response);
    return result;
}

IppPtr simpleRequest(const std::string &uri, ipp_op_t op, int jobId, const char *whichJobs) {
    std::string resource;
    HttpPtr http = connectTo(uri, resource);
    if (!http)
        return nullptr;
    ipp_t *request = newRequest(op, uri);
    if (jobId > 0)
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    if (whichJobs)
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, whichJobs);
    return IppPtr(cupsDoRequest(http.get(), request, resource.c_str()));
}

// A file that cannot be opened gives an empty vector, just as an empty file does.
std::vector<std::uint8_t> readFileBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace quenta::test
