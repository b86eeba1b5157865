// Tests of the printer simulator against a real IPP client (libcups) and ipptool.
#include "FirmwareFormat.h"
#include "IppTestClient.h"
#include "PrinterFixture.h"
#include "ProcessUtil.h"

#include <arpa/inet.h>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace quenta::test;
namespace fw = quenta::fwformat;

namespace {

// The caller's seed fixes the content, so a failing test meets the same payload on its next run.
// The cast keeps the low 8 bits of each 32-bit draw. A size of 0 gives an empty vector, which the
// job test with no document relies on.
std::vector<std::uint8_t> randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::vector<std::uint8_t> v(n);
    for (auto &b : v)
        b = static_cast<std::uint8_t>(gen());
    return v;
}

// True when a fresh connection is closed by the printer without any answer.
bool connectionDropped(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(uint16_t(port));
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Bounds the recv below at five seconds. A printer that accepts the connection but stays
    // silent that long makes recv return -1, and that counts as dropped just like a close.
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    bool dropped = false;
    if (connect(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) == 0) {
        const char req[] = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        // sizeof req includes the terminating NUL, hence the minus one. MSG_NOSIGNAL turns a write
        // to a connection the peer has closed into an error return, where a SIGPIPE would end the
        // whole test program. The result needs no check, as a failed send shows in the recv that
        // follows.
        [[maybe_unused]] ssize_t w = send(fd, req, sizeof req - 1, MSG_NOSIGNAL);
        char buf[64];
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        // 0 is an orderly close and -1 a reset or the timeout. A single byte of any reply,
        // whatever its HTTP status, means that the printer is serving.
        dropped = n <= 0;
    } else {
        // A refused connection counts as dropped too, so the firmware tests can use one check both
        // for a closed listener and for one that hangs up.
        dropped = true;
    }
    close(fd);
    return dropped;
}

// True when a socket can be bound to ::1.
bool haveIpv6Loopback() {
    const int probe = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in6 sa{};
    sa.sin6_family = AF_INET6;
    sa.sin6_addr = in6addr_loopback;
    // sin6_port stays 0, so the kernel picks a free port and a busy one cannot be mistaken for a
    // missing ::1. The && keeps bind from being called with a failed descriptor.
    const bool have = probe >= 0 && bind(probe, reinterpret_cast<sockaddr *>(&sa), sizeof sa) == 0;
    if (probe >= 0)
        close(probe);
    return have;
}

// Writes the bytes to a new file; false when they cannot all be written.
bool writeBytes(const std::string &path, const std::vector<std::uint8_t> &data) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // The count is compared before fclose, and fclose runs whatever fwrite said, so a short write
    // does not leak the handle. The result of fclose matters as well: it flushes the buffer, and a
    // full disk may show only there.
    const bool whole = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && whole;
}

// Runs one of ipptool's own test files against the printer with the file as the document.
int runIpptoolWithDocument(const std::string &file, const std::string &uri,
                           const std::string &testFile, std::chrono::seconds timeout,
                           std::string *output) {
    // The return value is the exit status of ipptool. The report asked for with -t lands in
    // output, where the callers look for [FAIL] and the failure count.
    return runProgram({"/usr/bin/ipptool", "-t", "-f", file, "-d",
                       "filetype=application/octet-stream", uri,
                       "/usr/share/cups/ipptool/" + testFile},
                      timeout, output);
}

// Goes through a file named fw.bin in dir and hands back its content, so the caller may remove dir
// before printing. Two calls with the same dir write to the same path. A failed write is recorded
// with EXPECT, which marks the test as failed but lets it run on.
std::vector<std::uint8_t> firmwareBytes(const fw::FirmwareSpec &spec, const std::string &dir) {
    std::string path = dir + "/fw.bin";
    std::string error;
    EXPECT_TRUE(fw::writeFirmwareFile(path, spec, &error)) << error;
    return readFileBytes(path);
}

} // namespace

TEST(PrinterSim, PassesIpptoolGetPrinterAttributesTest) {
    PrinterFixture printer({.model = "QX-100", .version = "1.10"});
    ASSERT_TRUE(printer.ok()) << printer.error();
    std::string output;
    int rc = runProgram({"/usr/bin/ipptool", "-t", printer.uri(),
                         "/usr/share/cups/ipptool/get-printer-attributes.test"},
                        std::chrono::seconds(30), &output);
    EXPECT_EQ(rc, 0) << output;
    // An exit status of 0 would also fit a run that checked nothing, so the report must hold at
    // least one [PASS] besides having no [FAIL].
    EXPECT_NE(output.find("[PASS]"), std::string::npos) << output;
    EXPECT_EQ(output.find("[FAIL]"), std::string::npos) << output;

    // Fetches the attributes a second time through libcups, whose validation checks each name and
    // value against the IPP syntax rules, independently of what the ipptool file happens to test.
    IppPtr attrs = getPrinterAttributes(printer.uri());
    ASSERT_TRUE(attrs);
    EXPECT_TRUE(ippValidateAttributes(attrs.get())) << cupsLastErrorString();
}

TEST(PrinterSim, PassesIpptoolIpp11ConformanceTests) {
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    std::string dir = makeTempDir("ipp11");
    ASSERT_FALSE(dir.empty());
    std::string file = dir + "/document.bin";
    ASSERT_TRUE(writeBytes(file, randomBytes(5000, 21)));
    std::string output;
    int rc = runIpptoolWithDocument(file, printer.uri(), "ipp-1.1.test", std::chrono::seconds(60),
                                    &output);
    removeTree(dir);
    EXPECT_EQ(rc, 0) << output;
    EXPECT_EQ(output.find("[FAIL]"), std::string::npos) << output;
    // The leading space matters: without it a summary with "10 failed" would match as well.
    EXPECT_NE(output.find(" 0 failed"), std::string::npos) << output;
}

TEST(PrinterSim, KeepsAnIpptoolPrintJobByteForByte) {
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    std::string dir = makeTempDir("ipptool-job");
    ASSERT_FALSE(dir.empty());
    std::string file = dir + "/document.bin";
    // The size is no multiple of a common buffer size: it makes 23 pieces of 32768 bytes and 24113
    // bytes over, so a short last read is part of the test.
    auto data = randomBytes(777777, 5);
    ASSERT_TRUE(writeBytes(file, data));
    std::string output;
    int rc = runIpptoolWithDocument(file, printer.uri(), "print-job.test", std::chrono::seconds(30),
                                    &output);
    // ipptool has ended and needs its document no more. Removing the folder before the ASSERT
    // below matters, because a failed ASSERT returns from the test at once and would leave the
    // folder behind.
    removeTree(dir);
    EXPECT_EQ(rc, 0) << output;
    // This has to be an ASSERT: front() on an empty list of jobs is undefined, so the test must
    // stop here when no job was completed.
    ASSERT_TRUE(printer.waitForCompletedJobs(1));
    // Compared with == inside EXPECT_TRUE, since EXPECT_EQ would answer a mismatch by printing
    // elements of two vectors of 777777 numbers.
    EXPECT_TRUE(readFileBytes(printer.completedJobs().front()) == data);
}

TEST(PrinterSim, CreateJobThenSendDocumentKeepsTheBytes) {
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    IppPtr created = simpleRequest(printer.uri(), IPP_OP_CREATE_JOB);
    ASSERT_TRUE(created);
    ASSERT_EQ(ippGetStatusCode(created.get()), IPP_STATUS_OK);
    int id = attrInt(created.get(), "job-id", 0);
    ASSERT_GT(id, 0);
    // A job made by Create-Job has no document yet, so it waits as pending; the Send-Document
    // below takes it to completed.
    EXPECT_EQ(attrInt(created.get(), "job-state"), IPP_JSTATE_PENDING);

    auto data = randomBytes(100000, 9);
    http_t *http = httpConnect2("127.0.0.1", printer.port(), nullptr, AF_INET,
                                HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    ASSERT_TRUE(http);
    ipp_t *request = ippNewRequest(IPP_OP_SEND_DOCUMENT);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printer.uri().c_str());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    ippAddBoolean(request, IPP_TAG_OPERATION, "last-document", 1);
    // CUPS_LENGTH_VARIABLE sends the body chunked, with no length given in advance.
    // HTTP_STATUS_CONTINUE is the sign that document data may follow. With any other status the
    // data is not written, and the response read afterwards tells what went wrong.
    http_status_t st = cupsSendRequest(http, request, "/ipp/print", CUPS_LENGTH_VARIABLE);
    if (st == HTTP_STATUS_CONTINUE)
        st = cupsWriteRequestData(http, reinterpret_cast<const char *>(data.data()), data.size());
    // cupsSendRequest leaves the request with the caller, so it is freed here. The cupsDoRequest
    // further down frees its request itself, and an ippDelete there would free it twice.
    ippDelete(request);
    IppPtr response(cupsGetResponse(http, "/ipp/print"));
    httpClose(http);
    ASSERT_TRUE(response);
    EXPECT_EQ(ippGetStatusCode(response.get()), IPP_STATUS_OK);
    EXPECT_EQ(attrInt(response.get(), "job-state"), IPP_JSTATE_COMPLETED);
    EXPECT_TRUE(readFileBytes(printer.jobPath(id)) == data);

    // Without last-document the request is malformed; a second document is refused.
    IppPtr noLast = simpleRequest(printer.uri(), IPP_OP_SEND_DOCUMENT, id);
    ASSERT_TRUE(noLast);
    EXPECT_EQ(ippGetStatusCode(noLast.get()), IPP_STATUS_ERROR_BAD_REQUEST);
    http = httpConnect2("127.0.0.1", printer.port(), nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1,
                        5000, nullptr);
    ASSERT_TRUE(http);
    request = ippNewRequest(IPP_OP_SEND_DOCUMENT);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printer.uri().c_str());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    // With last-document present the request is well formed, which leaves the completed job as the
    // reason for the refusal.
    ippAddBoolean(request, IPP_TAG_OPERATION, "last-document", 1);
    IppPtr again(cupsDoRequest(http, request, "/ipp/print"));
    httpClose(http);
    ASSERT_TRUE(again);
    EXPECT_EQ(ippGetStatusCode(again.get()), IPP_STATUS_ERROR_NOT_POSSIBLE);
}

TEST(PrinterFixture, ReportsWhyTheSimulatorDidNotStart) {
    PrinterFixture printer({.version = "not-a-version"});
    EXPECT_FALSE(printer.ok());
    // 64 is the status the simulator ends with on bad usage. The fixture has to pass on both that
    // status and the simulator's own message, or a mistyped option in a test would be hard to
    // trace.
    EXPECT_NE(printer.error().find("exit status 64"), std::string::npos) << printer.error();
    EXPECT_NE(printer.error().find("--version needs"), std::string::npos) << printer.error();
    // rfind with position 0 can match only at the start, so this is a prefix test that gives 0 on
    // a match and npos otherwise. A command sent to a simulator that did not start must come back
    // as an error text.
    EXPECT_EQ(printer.control("state idle").rfind("error:", 0), 0u);
}

struct StateCase {
    // Also becomes the last part of the test's name, so it must be unique within the suite and
    // made of letters, digits and underscores. The same holds for the labels of the other case
    // tables.
    const char *label;
    PrinterSimOptions options;
    // The version as the printer reports it, padded to two digits on both sides of the dot: a
    // printer started with 0.1 reports 00.01.
    const char *firmware;
    // The IPP printer-state value: 3 is idle, 4 is processing, 5 is stopped.
    int state;
    std::vector<std::string> reasons;
    bool accepting;
};

// GoogleTest finds this overload through the namespace of the parameter type, so it has to stand
// beside the struct. Without it a failure message would show the raw bytes of the struct in place
// of the label.
void PrintTo(const StateCase &c, std::ostream *os) {
    *os << c.label;
}

class PrinterSimState : public ::testing::TestWithParam<StateCase> {};

TEST_P(PrinterSimState, ReportsWhatItWasStartedWith) {
    const StateCase &c = GetParam();
    PrinterFixture printer(c.options);
    ASSERT_TRUE(printer.ok()) << printer.error();
    IppPtr attrs = getPrinterAttributes(printer.uri());
    ASSERT_TRUE(attrs);
    // The make is Velmora unless --make says otherwise, and no case of this suite passes that
    // option.
    EXPECT_EQ(attrString(attrs.get(), "printer-device-id"),
              "MFG:Velmora;MDL:" + c.options.model + ";");
    EXPECT_EQ(attrString(attrs.get(), "printer-make-and-model"), "Velmora " + c.options.model);
    EXPECT_EQ(attrString(attrs.get(), "printer-firmware-string-version"), c.firmware);
    std::string word = attrString(attrs.get(), "printer-firmware-version");
    // Guards the two index accesses below. A zero byte has to count: version 1.00 is the bytes
    // 0x01 0x00, and a conversion that stopped at a NUL would give a string of length 1.
    ASSERT_EQ(word.size(), 2u);
    char bcd[8];
    // The attribute holds the version as binary-coded decimal, one byte on each side of the dot,
    // so printing in hexadecimal gives back the decimal digits: 0x20 0x05 becomes "20.05". The
    // cast to uint8_t comes first because char may be signed; the byte 0x99 of version 9.99 would
    // otherwise be sign-extended and print as ffffff99.
    std::snprintf(bcd, sizeof bcd, "%02x.%02x", unsigned(std::uint8_t(word[0])),
                  unsigned(std::uint8_t(word[1])));
    EXPECT_EQ(std::string(bcd), c.firmware);
    EXPECT_EQ(attrInt(attrs.get(), "printer-state"), c.state);
    EXPECT_EQ(attrStrings(attrs.get(), "printer-state-reasons"), c.reasons);
    EXPECT_EQ(attrInt(attrs.get(), "printer-is-accepting-jobs"), c.accepting ? 1 : 0);
}

// The cases show which settings touch each other. A reason such as media-empty-error leaves the
// state at 3. Being offline gives state 5 and the reason offline-report, but jobs are still
// accepted. Stopped together with refuseJobs turns acceptance off and still reports the reason
// "none".
INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterSimState,
    ::testing::Values(
        StateCase{"idle", {.model = "QX-100", .version = "1.10"}, "01.10", 3, {"none"}, true},
        StateCase{"processing",
                  {.model = "QX-200", .version = "9.99", .state = "processing"},
                  "09.99",
                  4,
                  {"none"},
                  true},
        StateCase{"error_reason",
                  {.model = "QX-100", .version = "20.05", .reasons = {"media-empty-error"}},
                  "20.05",
                  3,
                  {"media-empty-error"},
                  true},
        StateCase{"warning_reason",
                  {.model = "QX-100",
                   .version = "0.1",
                   .reasons = {"toner-low-warning", "cover-open-report"}},
                  "00.01",
                  3,
                  {"toner-low-warning", "cover-open-report"},
                  true},
        StateCase{"offline",
                  {.model = "QX-100", .version = "1.00", .offline = true},
                  "01.00",
                  5,
                  {"offline-report"},
                  true},
        StateCase{"stopped_refusing",
                  {.model = "QX-100", .version = "1.00", .state = "stopped", .refuseJobs = true},
                  "01.00",
                  5,
                  {"none"},
                  false}),
    [](const auto &p) { return std::string(p.param.label); });

struct JobCase {
    const char *label;
    std::size_t size;
    // True sends the document in HTTP chunks without a length; false announces its length first.
    bool chunked;
    // How many bytes the client hands over at a time, also when the transfer is not chunked.
    std::size_t chunk;
};

void PrintTo(const JobCase &c, std::ostream *os) {
    *os << c.label;
}

class PrinterSimJob : public ::testing::TestWithParam<JobCase> {};

TEST_P(PrinterSimJob, KeepsTheJobBytesExactly) {
    const JobCase &c = GetParam();
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    // The size doubles as the seed, so the cases differ in content as well as in length.
    auto data = randomBytes(c.size, unsigned(c.size));
    JobResult r = printJob(printer.uri(), data, c.chunked, c.chunk);
    ASSERT_TRUE(r.answered);
    EXPECT_EQ(r.status, IPP_STATUS_OK);
    EXPECT_EQ(r.jobState, IPP_JSTATE_COMPLETED);
    // Must hold before the id is used to build the log text and the path of the job file.
    ASSERT_GT(r.jobId, 0);
    EXPECT_NE(printer.log().find("job " + std::to_string(r.jobId) + " completed"),
              std::string::npos)
        << printer.log();
    EXPECT_TRUE(readFileBytes(printer.jobPath(r.jobId)) == data)
        << "job file differs from what was sent";
}

// The sizes sit at the edges: nothing at all, one byte, exactly one piece of 32768, and one byte
// more, which needs a second piece. 1000003 bytes in pieces of 4097 make 244 full pieces and a
// rest of 335, so no boundary falls on a round offset. 8u << 20 is 8388608 bytes, or 256 pieces.
INSTANTIATE_TEST_SUITE_P(Cases, PrinterSimJob,
                         ::testing::Values(JobCase{"empty", 0, true, 32768},
                                           JobCase{"one_byte", 1, false, 32768},
                                           JobCase{"one_chunk", 32768, true, 32768},
                                           JobCase{"chunk_plus_one", 32769, true, 32768},
                                           JobCase{"odd_pieces_length", 1000003, false, 4097},
                                           JobCase{"eight_mib_chunked", 8u << 20, true, 32768}),
                         [](const auto &p) { return std::string(p.param.label); });

// With --arrival-times each job's reads are kept in job-ID.times: they cover the document in
// order, and no piece is noted before the client wrote it (the same clock on both sides).
TEST(PrinterSim, KeepsWhenEachPartOfTheDocumentArrived) {
    PrinterFixture printer({.extraArgs = {"--arrival-times"}});
    ASSERT_TRUE(printer.ok()) << printer.error();
    constexpr std::size_t kPiece = 32768;
    // Three full pieces and 100 bytes, 98404 in all, so the client writes four times and the last
    // piece is short.
    const auto data = randomBytes(3 * kPiece + 100, 11);
    std::vector<std::int64_t> written; // nanoseconds, just before each piece was written
    // On Linux steady_clock counts from a point shared by the whole system, so times taken in this
    // process can be compared with those the simulator writes down.
    const auto nowNs = [] {
        return std::int64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count());
    };
    // The callback runs just before each piece is written. From the second piece on it sleeps 30
    // ms first, which spreads the pieces out in time; without the gaps a time noted for the wrong
    // piece could pass unseen. The clock is read after the sleep, so it gives the latest moment
    // before the write.
    JobResult r = printJob(printer.uri(), data, true, kPiece, "application/octet-stream",
                           [&](std::size_t offset) {
                               if (offset > 0)
                                   std::this_thread::sleep_for(std::chrono::milliseconds(30));
                               written.push_back(nowNs());
                           });
    ASSERT_EQ(r.status, IPP_STATUS_OK);
    ASSERT_EQ(written.size(), 4u);
    std::ifstream times(printer.jobsDir() + "/job-" + std::to_string(r.jobId) + ".times");
    ASSERT_TRUE(times) << "no arrival times kept";
    std::uint64_t offset = 0, next = 0;
    long length = 0;
    std::int64_t at = 0, previous = 0;
    // Index k holds the time of the first read that brought a byte of piece k.
    std::vector<std::int64_t> firstOfPiece;
    // Each entry is one read: offset, length and time. Offsets must join without a gap or an
    // overlap, and times must not go backwards.
    while (times >> offset >> length >> at) {
        EXPECT_EQ(offset, next);
        EXPECT_GT(length, 0);
        EXPECT_GE(at, previous);
        // Reads need not line up with the client's pieces. A read of 2000 bytes at offset 32000
        // ends with byte 33999, so it touches piece 0 and, as 33999 / 32768 is 1, piece 1 too. A
        // time is stored only when the piece is the next one not yet seen, so later reads of the
        // same piece leave its first time alone.
        for (std::uint64_t piece = offset / kPiece;
             piece <= (offset + std::uint64_t(length) - 1) / kPiece; ++piece)
            if (piece == firstOfPiece.size())
                firstOfPiece.push_back(at);
        next = offset + std::uint64_t(length);
        previous = at;
    }
    // The entries joined up so far; ending at the size of the document shows that the tail is
    // covered too.
    EXPECT_EQ(next, data.size());
    // Both vectors are indexed with the same k below, so unequal lengths must end the test here.
    ASSERT_EQ(firstOfPiece.size(), written.size());
    for (std::size_t k = 0; k < written.size(); ++k)
        EXPECT_GE(firstOfPiece[k], written[k]) << "piece " << k;
}

TEST(PrinterSim, KeepsNoArrivalTimesUnlessAsked) {
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    JobResult r = printJob(printer.uri(), randomBytes(5000, 2), true);
    ASSERT_EQ(r.status, IPP_STATUS_OK);
    EXPECT_FALSE(
        std::filesystem::exists(printer.jobsDir() + "/job-" + std::to_string(r.jobId) + ".times"));
}

TEST(PrinterSim, RefusesJobsWhenToldTo) {
    PrinterFixture printer({.refuseJobs = true});
    ASSERT_TRUE(printer.ok()) << printer.error();
    JobResult r = printJob(printer.uri(), randomBytes(5000, 1), true);
    ASSERT_TRUE(r.answered);
    EXPECT_EQ(r.status, IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS);
    // Validate-Job carries no document. It has to give the same refusal, so that a client can
    // learn of it before sending any data.
    IppPtr v = simpleRequest(printer.uri(), IPP_OP_VALIDATE_JOB);
    ASSERT_TRUE(v);
    EXPECT_EQ(ippGetStatusCode(v.get()), IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS);
    EXPECT_TRUE(printer.completedJobs().empty());
}

struct FailCase {
    const char *label;
    // Passed on to --fail-mode: "drop" ends the connection without an answer, "status" answers
    // with an internal error.
    const char *mode;
    bool answered;
};

void PrintTo(const FailCase &c, std::ostream *os) {
    *os << c.label;
}

class PrinterSimFail : public ::testing::TestWithParam<FailCase> {};

TEST_P(PrinterSimFail, FailsInTheMiddleOfAJob) {
    const FailCase &c = GetParam();
    PrinterFixture printer({.extraArgs = {"--fail-after", "100000", "--fail-mode", c.mode}});
    ASSERT_TRUE(printer.ok()) << printer.error();
    // Four times the failure limit, so the failure falls well inside the document.
    auto data = randomBytes(400000, 7);
    JobResult r = printJob(printer.uri(), data, true);
    EXPECT_EQ(r.answered, c.answered);
    if (c.answered) {
        EXPECT_EQ(r.status, IPP_STATUS_ERROR_INTERNAL);
    }
    EXPECT_TRUE(printer.completedJobs().empty());
    // The printer is fresh and this is its first job, which gives it the id 1. The fixed name is
    // needed because a dropped connection brings no job id back to the client.
    auto kept = readFileBytes(printer.jobsDir() + "/job-1.aborted");
    // Exactly 100000 bytes: the limit is kept to the byte and not rounded up to the end of the
    // read that crossed it.
    ASSERT_EQ(kept.size(), 100000u);
    // This form of std::equal takes the second range to be at least as long as the first. The size
    // check above ensures that, with 100000 kept bytes against 400000 sent.
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), data.begin()));
    // The printer still works after the failure.
    IppPtr attrs = getPrinterAttributes(printer.uri());
    EXPECT_TRUE(attrs);
}

INSTANTIATE_TEST_SUITE_P(Modes, PrinterSimFail,
                         ::testing::Values(FailCase{"drop", "drop", false},
                                           FailCase{"status", "status", true}),
                         [](const auto &p) { return std::string(p.param.label); });

struct FirmwareCase {
    const char *label;
    fw::FirmwareSpec spec;
    // Whether the printer takes the file as firmware and goes away to restart.
    bool restarts;
    // The version reported in the end; it stays at 01.00, the one the printer started with, when
    // the file is not taken.
    const char *versionAfter;
    std::vector<std::string> extraArgs = {};
};

void PrintTo(const FirmwareCase &c, std::ostream *os) {
    *os << c.label;
}

class PrinterSimFirmware : public ::testing::TestWithParam<FirmwareCase> {};

TEST_P(PrinterSimFirmware, RestartsWithTheNewVersionOnlyForItsOwnFirmware) {
    const FirmwareCase &c = GetParam();
    // Three seconds of restart leave room for the check that follows the answer to find the
    // printer still away. A much shorter delay could be over before that check connects.
    PrinterFixture printer(
        {.model = "QX-100", .version = "1.00", .restartDelayMs = 3000, .extraArgs = c.extraArgs});
    ASSERT_TRUE(printer.ok()) << printer.error();
    std::string dir = makeTempDir("fwcase");
    auto data = firmwareBytes(c.spec, dir);
    removeTree(dir);
    JobResult r = printJob(printer.uri(), data, true);
    ASSERT_TRUE(r.answered);
    // The job is answered as successful whether or not the printer takes the firmware, so the
    // status alone does not tell a client that an update happened.
    EXPECT_EQ(r.status, IPP_STATUS_OK);
    EXPECT_EQ(connectionDropped(printer.port()), c.restarts);
    // Poll within a bound until the restart is over.
    std::string version;
    // 200 rounds of 50 ms give at least ten seconds, well above the delay of three. When the bound
    // runs out, version is still empty and the comparison below fails.
    for (int i = 0; i < 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Asked first, so that attributes are requested only from a printer that is answering
        // again.
        if (connectionDropped(printer.port()))
            continue;
        IppPtr attrs = getPrinterAttributes(printer.uri());
        if (attrs) {
            version = attrString(attrs.get(), "printer-firmware-string-version");
            break;
        }
    }
    EXPECT_EQ(version, c.versionAfter);
    // Firmware is kept as a job file like any other document, and the file outlasts the restart.
    EXPECT_TRUE(readFileBytes(printer.jobPath(r.jobId)) == data);
}

// A file is taken when the printer's model is among those it names, in any layout listed here and
// also as the second model. A revision left out reads as 00, so version 2 gives 02.00. The device
// name "QX-1000::02.00" begins with the printer's model, so a mere prefix comparison would wrongly
// take it. A device name without a version and version 10.01 both leave the printer as it was.
INSTANTIATE_TEST_SUITE_P(
    Files, PrinterSimFirmware,
    ::testing::Values(
        FirmwareCase{
            "own_fixed", {.models = {"QX-100"}, .version = 2, .revision = 5}, true, "02.05"},
        FirmwareCase{"own_items_second_model",
                     {.models = {"QX-200", "QX-100"},
                      .version = 1,
                      .revision = 10,
                      .layout = fw::Layout::Items},
                     true,
                     "01.10"},
        FirmwareCase{"other_model", {.models = {"QX-200"}, .version = 2}, false, "01.00"},
        FirmwareCase{"other_model_taken_when_told",
                     {.models = {"QX-200"}, .version = 2},
                     true,
                     "02.00",
                     {"--firmware-any-model"}},
        FirmwareCase{"version_out_of_range",
                     {.models = {"QX-100"}, .version = 10, .revision = 1},
                     false,
                     "01.00"},
        FirmwareCase{"no_version", {.deviceNameOverride = "QX-100"}, false, "01.00"},
        FirmwareCase{
            "model_prefix_only", {.deviceNameOverride = "QX-1000::02.00"}, false, "01.00"}),
    [](const auto &p) { return std::string(p.param.label); });

// A reserved port is kept from other sockets and refuses connections until a program that
// binds it with SO_REUSEADDR listens there; a port that was merely free once is not.
TEST(ReservedPort, IsKeptFromOtherSocketsUntilPrinterSimTakesIt) {
    ReservedPort reserved;
    ASSERT_GT(reserved.port(), 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(uint16_t(reserved.port()));
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int other = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(other, 0);
    // This socket does not set SO_REUSEADDR, so the reservation must turn it away even though
    // nobody listens on the port.
    EXPECT_NE(bind(other, reinterpret_cast<sockaddr *>(&sa), sizeof sa), 0);
    EXPECT_EQ(errno, EADDRINUSE);
    const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(client, 0);
    EXPECT_NE(connect(client, reinterpret_cast<sockaddr *>(&sa), sizeof sa), 0);
    // errno has to be read straight after the failed call, before another call can change it.
    // ECONNREFUSED shows that the reserved port is bound but has no listener.
    EXPECT_EQ(errno, ECONNREFUSED);
    close(client);
    close(other);
    // The reservation is still held while the simulator starts, which leaves no moment in which
    // another program could take the port between the choice and the bind.
    PrinterFixture printer({.model = "QX-100",
                            .version = "1.00",
                            .extraArgs = {"--port", std::to_string(reserved.port())}});
    ASSERT_TRUE(printer.ok()) << printer.error();
    EXPECT_EQ(printer.port(), reserved.port());
    EXPECT_TRUE(getPrinterAttributes(printer.uri()));
}

// A program binding with SO_REUSEADDR may take the IPv4 loopback of a shared reservation but not
// of a kept one; ::1 it may take in both.
TEST(ReservedPort, KeptIpv4LoopbackIsTakenByNoProgram) {
    if (!haveIpv6Loopback())
        GTEST_SKIP() << "this machine has no IPv6 loopback";
    for (const auto ipv4 : {ReservedPort::Ipv4::Shared, ReservedPort::Ipv4::Kept}) {
        const bool shared = ipv4 == ReservedPort::Ipv4::Shared;
        SCOPED_TRACE(shared ? "shared" : "kept");
        ReservedPort reserved(ipv4);
        ASSERT_GT(reserved.port(), 0);
        const int other = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(other, 0);
        const int one = 1;
        // Must be set before bind. On Linux two sockets can share an address and port when both
        // have this option and neither is listening, which is what a shared reservation allows.
        setsockopt(other, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(uint16_t(reserved.port()));
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(other, reinterpret_cast<sockaddr *>(&sa), sizeof sa) == 0, shared);
        close(other);
        PrinterFixture only6(
            {.extraArgs = {"--port", std::to_string(reserved.port())}, .listen = "::1"});
        ASSERT_TRUE(only6.ok()) << only6.error();
        EXPECT_EQ(only6.port(), reserved.port());
        EXPECT_TRUE(getPrinterAttributes(only6.uri()));
    }
}

struct AfterFirmwareCase {
    const char *label;
    std::vector<std::string> extraArgs;
    // Whether the printer is told to come back on another port; the test then adds --restart-port
    // itself, as the number is known only at run time.
    bool movesPort;
    // The version reported once the restart is over; empty: the printer never answers again.
    const char *versionAfter;
};

void PrintTo(const AfterFirmwareCase &c, std::ostream *os) {
    *os << c.label;
}

class PrinterSimAfterFirmware : public ::testing::TestWithParam<AfterFirmwareCase> {};

TEST_P(PrinterSimAfterFirmware, ComesBackAsToldOrNotAtAll) {
    const AfterFirmwareCase &c = GetParam();
    std::vector<std::string> args = c.extraArgs;
    // Kept until the printer has moved there.
    ReservedPort reserved;
    const int newPort = c.movesPort ? reserved.port() : 0;
    if (c.movesPort) {
        ASSERT_GT(newPort, 0);
        args.insert(args.end(), {"--restart-port", std::to_string(newPort)});
    }
    PrinterFixture printer(
        {.model = "QX-100", .version = "1.00", .restartDelayMs = 500, .extraArgs = args});
    ASSERT_TRUE(printer.ok()) << printer.error();
    IppPtr before = getPrinterAttributes(printer.uri());
    ASSERT_TRUE(before);
    // Taken before the firmware is sent, to be compared with the identity shown after the restart.
    const std::string uuid = attrString(before.get(), "printer-uuid");
    std::string dir = makeTempDir("fwafter");
    auto data = firmwareBytes({.models = {"QX-100"}, .version = 1, .revision = 10}, dir);
    removeTree(dir);
    ASSERT_EQ(printJob(printer.uri(), data, true).status, IPP_STATUS_OK);
    const std::string uri =
        c.movesPort ? "ipp://127.0.0.1:" + std::to_string(newPort) + "/ipp/print" : printer.uri();
    // Bounded wait well past the restart.
    IppPtr after;
    // Up to 30 tries 100 ms apart, at least three seconds against a restart of half a second. The
    // loop ends at the first answer; for a printer that stays away it runs to the end, which is
    // the proof that case needs.
    for (int i = 0; i < 30 && !after; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        after = getPrinterAttributes(uri);
    }
    // An empty version marks the case where the printer stays away. Neither an IPP request nor a
    // bare connection may get an answer once the wait is over.
    if (!*c.versionAfter) {
        EXPECT_FALSE(after);
        EXPECT_TRUE(connectionDropped(printer.port()));
        return;
    }
    ASSERT_TRUE(after) << printer.log();
    EXPECT_EQ(attrString(after.get(), "printer-firmware-string-version"), c.versionAfter);
    // The printer keeps its identity wherever it answers.
    EXPECT_EQ(attrString(after.get(), "printer-uuid"), uuid);
    if (c.movesPort) {
        // After a move the old address must be silent, or a client could go on talking to it and
        // miss the change.
        EXPECT_FALSE(getPrinterAttributes(printer.uri()));
    }
}

// All cases start at 1.00 and send firmware 1.10. By default the printer returns with the new
// version; "old" brings it back unchanged as 01.00, and "gone" keeps it away. Moving to another
// port ends the same way in both restart modes.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, PrinterSimAfterFirmware,
    ::testing::Values(AfterFirmwareCase{"new_version", {}, false, "01.10"},
                      AfterFirmwareCase{"old_version", {"--after-firmware", "old"}, false, "01.00"},
                      AfterFirmwareCase{"never_back", {"--after-firmware", "gone"}, false, ""},
                      AfterFirmwareCase{"other_port", {}, true, "01.10"},
                      AfterFirmwareCase{
                          "other_port_busy", {"--restart-mode", "busy"}, true, "01.10"}),
    [](const auto &p) { return std::string(p.param.label); });

TEST(PrinterSim, RestartOnAFreePortSaysWhichOne) {
    // Port 0 lets the system choose, so neither the test nor the fixture knows the new port in
    // advance and it has to be read from the simulator's output.
    PrinterFixture printer({.model = "QX-100",
                            .version = "1.00",
                            .restartDelayMs = 200,
                            .extraArgs = {"--restart-port", "0"}});
    ASSERT_TRUE(printer.ok()) << printer.error();
    std::string dir = makeTempDir("fwfree");
    auto data = firmwareBytes({.models = {"QX-100"}, .version = 1, .revision = 10}, dir);
    removeTree(dir);
    ASSERT_EQ(printJob(printer.uri(), data, true).status, IPP_STATUS_OK);
    // The new port is announced on standard output before the answer to the next command; until
    // the printer has moved, the answer comes alone.
    std::string announced = "ok";
    // A plain "ok" means that the printer has not moved yet. The command serves only to draw an
    // answer: no reasons were set, so clearing them changes nothing. The bound is 100 tries 100 ms
    // apart, about ten seconds.
    for (int i = 0; i < 100 && announced == "ok"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        announced = printer.control("clear-reasons");
    }
    ASSERT_EQ(announced.rfind("listening on ", 0), 0u) << announced;
    // 13 is the length of "listening on ", so atoi starts at the number. It gives 0 when no digits
    // stand there, which the next check catches.
    const int port = std::atoi(announced.c_str() + 13);
    EXPECT_GT(port, 0);
    // The fixture still holds the port from the start, which is why the new address is put
    // together by hand below.
    EXPECT_NE(port, printer.port());
    IppPtr after = getPrinterAttributes("ipp://127.0.0.1:" + std::to_string(port) + "/ipp/print");
    ASSERT_TRUE(after);
    EXPECT_EQ(attrString(after.get(), "printer-firmware-string-version"), "01.10");
}

TEST(PrinterSim, BusyRestartReportsProcessingAndRefusesJobs) {
    // In busy mode the printer keeps answering during its restart. The three seconds must cover
    // the query and the refused job below, both of which have to arrive before the restart ends.
    PrinterFixture printer({.model = "QX-100",
                            .version = "1.00",
                            .extraArgs = {"--restart-mode", "busy", "--restart-delay", "3000"}});
    ASSERT_TRUE(printer.ok()) << printer.error();
    std::string dir = makeTempDir("fwbusy");
    auto data = firmwareBytes({.models = {"QX-100"}, .version = 3, .revision = 1}, dir);
    removeTree(dir);
    ASSERT_EQ(printJob(printer.uri(), data, false).status, IPP_STATUS_OK);
    IppPtr during = getPrinterAttributes(printer.uri());
    ASSERT_TRUE(during);
    EXPECT_EQ(attrInt(during.get(), "printer-state"), IPP_PSTATE_PROCESSING);
    // The new version must not show before the restart is over, so a client can tell an update in
    // progress from a finished one.
    EXPECT_EQ(attrString(during.get(), "printer-firmware-string-version"), "01.00");
    // A restarting printer refuses with "busy", a passing condition, unlike the "not accepting
    // jobs" of a printer told to refuse them.
    EXPECT_EQ(printJob(printer.uri(), randomBytes(10, 1), true).status, IPP_STATUS_ERROR_BUSY);
    // Bounded wait for the end of the restart.
    IppPtr after;
    // An answer alone does not end this wait, because the printer answers during the restart as
    // well; the loop looks for the new version. When the bound of about ten seconds runs out,
    // after holds the last answer, so the version is checked once more below.
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        after = getPrinterAttributes(printer.uri());
        if (after && attrString(after.get(), "printer-firmware-string-version") == "03.01")
            break;
    }
    ASSERT_TRUE(after);
    EXPECT_EQ(attrInt(after.get(), "printer-state"), IPP_PSTATE_IDLE);
    EXPECT_EQ(attrString(after.get(), "printer-firmware-string-version"), "03.01");
}

TEST(PrinterSim, ControlCommandsChangeWhatItReports) {
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    struct Step {
        const char *command;
        const char *answer;
    };
    // The order counts. The accepted commands come first and set what is checked below; the
    // rejected ones follow and must change nothing. So "version 1.234" has to leave 2.07 in place
    // and "offline maybe" has to leave the printer offline.
    const Step steps[] = {{"state stopped", "ok"},
                          {"reason media-jam-error", "ok"},
                          {"accepting no", "ok"},
                          {"version 2.07", "ok"},
                          {"offline yes", "ok"},
                          {"update-available 0", "ok"},
                          {"state sideways", "error"},
                          {"version 1.234", "error"},
                          {"fail-after lots", "error"},
                          {"offline maybe", "error"},
                          {"bogus", "error"}};
    // Only the start of the answer is compared, which leaves an error free to carry an explanation
    // after the word.
    for (const auto &s : steps)
        EXPECT_EQ(printer.control(s.command).rfind(s.answer, 0), 0u) << s.command;
    IppPtr attrs = getPrinterAttributes(printer.uri());
    ASSERT_TRUE(attrs);
    EXPECT_EQ(attrInt(attrs.get(), "printer-state"), IPP_PSTATE_STOPPED);
    // offline-report is listed ahead of the reason that was set, although the offline command was
    // sent later.
    EXPECT_EQ(attrStrings(attrs.get(), "printer-state-reasons"),
              (std::vector<std::string>{"offline-report", "media-jam-error"}));
    EXPECT_EQ(attrInt(attrs.get(), "printer-is-accepting-jobs"), 0);
    EXPECT_EQ(attrString(attrs.get(), "printer-firmware-string-version"), "02.07");
    EXPECT_EQ(attrInt(attrs.get(), "velmora-update-available-state"), 0);

    // Failure after some bytes, switched on and off while running.
    EXPECT_EQ(printer.control("accepting yes"), "ok");
    // The blank at the end is deliberate input: it must not spoil the number.
    EXPECT_EQ(printer.control("fail-after 10 "), "ok");
    // 1000 bytes go well past the limit of 10. No fail mode was chosen, and the failure then shows
    // as a connection that ends without an answer.
    EXPECT_EQ(printJob(printer.uri(), randomBytes(1000, 2), true).answered, false);
    EXPECT_EQ(printer.control("fail-after off"), "ok");
    EXPECT_EQ(printJob(printer.uri(), randomBytes(1000, 2), true).status, IPP_STATUS_OK);
}

// The count of Get-Printer-Attributes requests grows with each one and not with other requests.
TEST(PrinterSim, CountsAttributeRequests) {
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    // Starting the fixture must not count, or tests that compare this number would depend on how
    // the fixture waits for the simulator.
    EXPECT_EQ(printer.control("attribute-requests"), "ok 0");
    ASSERT_TRUE(getPrinterAttributes(printer.uri()));
    ASSERT_TRUE(getPrinterAttributes(printer.uri()));
    EXPECT_EQ(printer.control("attribute-requests"), "ok 2");
    JobResult r = printJob(printer.uri(), randomBytes(100, 4), false);
    ASSERT_EQ(r.status, IPP_STATUS_OK);
    ASSERT_TRUE(simpleRequest(printer.uri(), IPP_OP_GET_JOB_ATTRIBUTES, r.jobId));
    // Printing a job and asking for the attributes of that job both leave the count alone; only
    // requests for the printer's attributes raise it.
    EXPECT_EQ(printer.control("attribute-requests"), "ok 2");
}

TEST(PrinterSim, AnswersJobQueriesAndCancel) {
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    JobResult r = printJob(printer.uri(), randomBytes(2048, 3), false);
    ASSERT_EQ(r.status, IPP_STATUS_OK);
    IppPtr job = simpleRequest(printer.uri(), IPP_OP_GET_JOB_ATTRIBUTES, r.jobId);
    ASSERT_TRUE(job);
    EXPECT_EQ(ippGetStatusCode(job.get()), IPP_STATUS_OK);
    EXPECT_EQ(attrInt(job.get(), "job-state"), IPP_JSTATE_COMPLETED);
    // The size is given in units of 1024 bytes, so 2048 bytes make 2.
    EXPECT_EQ(attrInt(job.get(), "job-k-octets"), 2);
    IppPtr done = simpleRequest(printer.uri(), IPP_OP_GET_JOBS, 0, "completed");
    ASSERT_TRUE(done);
    EXPECT_EQ(attrInt(done.get(), "job-id"), r.jobId);
    IppPtr open = simpleRequest(printer.uri(), IPP_OP_GET_JOBS, 0, "not-completed");
    ASSERT_TRUE(open);
    // The list of open jobs is empty, as the single job has completed, so the answer has no job-id
    // and the helper gives -1.
    EXPECT_EQ(attrInt(open.get(), "job-id"), -1);
    IppPtr cancel = simpleRequest(printer.uri(), IPP_OP_CANCEL_JOB, r.jobId);
    ASSERT_TRUE(cancel);
    // A completed job can no longer be cancelled. This differs from the unknown id below, which is
    // answered with "not found".
    EXPECT_EQ(ippGetStatusCode(cancel.get()), IPP_STATUS_ERROR_NOT_POSSIBLE);
    IppPtr missing = simpleRequest(printer.uri(), IPP_OP_GET_JOB_ATTRIBUTES, 999);
    ASSERT_TRUE(missing);
    EXPECT_EQ(ippGetStatusCode(missing.get()), IPP_STATUS_ERROR_NOT_FOUND);
}

TEST(PrinterSim, ServesSeveralConnectionsAtOnce) {
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    std::vector<std::vector<std::uint8_t>> payloads;
    // Each payload has its own length and its own seed, so bytes that ended up in the wrong job
    // would show in the comparison.
    for (unsigned i = 0; i < 4; ++i)
        payloads.push_back(randomBytes(300000 + i, 100 + i));
    // Sized before the threads start. Each thread writes only its own element, so no lock is
    // needed; a vector that grew meanwhile would move its elements under the other threads.
    std::vector<JobResult> results(payloads.size());
    std::vector<std::thread> threads;
    // i is captured by value because the loop goes on while the threads run. The rest is captured
    // by reference, which holds because all threads are joined before the test uses the results or
    // returns. Pieces of 1000 bytes cut each job into about 300 writes, which gives the
    // connections many chances to interleave.
    for (std::size_t i = 0; i < payloads.size(); ++i)
        threads.emplace_back(
            [&, i] { results[i] = printJob(printer.uri(), payloads[i], true, 1000); });
    for (auto &t : threads)
        t.join();
    for (std::size_t i = 0; i < payloads.size(); ++i) {
        ASSERT_EQ(results[i].status, IPP_STATUS_OK);
        EXPECT_TRUE(readFileBytes(printer.jobPath(results[i].jobId)) == payloads[i]);
    }
}

TEST(PrinterSim, StopsCleanlyOnSigterm) {
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    // Noted before stop(), so that the check below asks about the process that was running.
    pid_t pid = printer.pid();
    EXPECT_TRUE(printer.stop());
    // Signal 0 sends nothing and only asks whether the process exists. A child that has ended but
    // was not waited for still exists in this sense, so the check also shows that stop() collected
    // it.
    EXPECT_NE(kill(pid, 0), 0) << "the simulator is still running";
}

struct UsageCase {
    std::vector<std::string> args;
    int exitCode;
};

TEST(PrinterSim, CommandLineErrorsAndHelp) {
    // Three outcomes are told apart: help ends with 0, a bad option or value with 64, and an
    // address that cannot be listened on with 1, since that fails when the simulator tries to
    // start and not while the arguments are read.
    const UsageCase cases[] = {
        {{"--help"}, 0},
        {{"--version", "1.234"}, 64},
        {{"--state", "sleeping"}, 64},
        {{"--reason", "Not A Keyword"}, 64},
        {{"--port", "70000"}, 64},
        {{"--attr", "velmora-x=float:1"}, 64},
        {{"--frobnicate"}, 64},
        {{"--listen", "not-an-address"}, 1},
    };
    // A simulator that does not start leaves no jobs folder behind in TMPDIR.
    std::string tmp = makeTempDir("sim-usage");
    ASSERT_FALSE(tmp.empty());
    for (const auto &c : cases) {
        std::vector<std::string> argv = {PrinterFixture::programPath()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string out;
        // TMPDIR points each run at the folder made above, so whatever a failed start left behind
        // would show up there.
        EXPECT_EQ(runProgram(argv, std::chrono::seconds(10), &out, {"TMPDIR=" + tmp}), c.exitCode)
            << c.args[0];
        if (c.exitCode == 0) {
            EXPECT_NE(out.find("Usage: printer-sim"), std::string::npos);
        }
    }
    // Checked before the removal, and after all cases, so one leftover from any of them is enough
    // to fail.
    EXPECT_TRUE(std::filesystem::is_empty(tmp)) << "a folder was left in " << tmp;
    removeTree(tmp);
}

TEST(PrinterSim, SetPrinterAttributesChangesTextsAllOrNothing) {
    PrinterFixture printer({.extraArgs = {"--contact", "Ada Admin"}});
    ASSERT_TRUE(printer.ok()) << printer.error();
    IppPtr before = getPrinterAttributes(printer.uri());
    ASSERT_TRUE(before);
    // The attribute belongs to the response in before, so that response must stay alive while
    // contact is used. The contact is a collection, and the name is one of its members.
    ipp_attribute_t *contact = ippFindAttribute(before.get(), "printer-contact-col", IPP_TAG_ZERO);
    ASSERT_TRUE(contact);
    EXPECT_EQ(attrString(ippGetCollection(contact, 0), "contact-name"), "Ada Admin");

    struct Case {
        std::vector<std::pair<const char *, std::string>> texts;
        ipp_status_t status;
        const char *infoAfter;
        const char *locationAfter;
    };
    // The cases build on each other, as one printer serves them all: the second and third expect
    // the texts the first has set. The second mixes a text that may be changed with a printer-name
    // that may not, and the good half must not take effect either. The third sends no attribute at
    // all. The three escaped bytes are one non-ASCII character in UTF-8, which must come back
    // unchanged.
    const Case cases[] = {
        {{{"printer-info", "Plotter \xE5\x8C\x97"}, {"printer-location", "Room 2"}},
         IPP_STATUS_OK,
         "Plotter \xE5\x8C\x97",
         "Room 2"},
        {{{"printer-info", "Changed"}, {"printer-name", "nope"}},
         IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES,
         "Plotter \xE5\x8C\x97",
         "Room 2"},
        {{}, IPP_STATUS_ERROR_BAD_REQUEST, "Plotter \xE5\x8C\x97", "Room 2"},
    };
    for (const auto &c : cases) {
        std::string resource = "/ipp/print";
        http_t *http = httpConnect2("127.0.0.1", printer.port(), nullptr, AF_INET,
                                    HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
        ASSERT_TRUE(http);
        ipp_t *request = ippNewRequest(IPP_OP_SET_PRINTER_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     printer.uri().c_str());
        // printer-name is sent with its proper name syntax, so that its refusal cannot come from a
        // wrong value type.
        for (const auto &[name, value] : c.texts)
            ippAddString(request, IPP_TAG_PRINTER,
                         std::string(name) == "printer-name" ? IPP_TAG_NAME : IPP_TAG_TEXT, name,
                         nullptr, value.c_str());
        // cupsDoRequest frees the request, so only the connection is left to close.
        IppPtr response(cupsDoRequest(http, request, resource.c_str()));
        httpClose(http);
        ASSERT_TRUE(response);
        EXPECT_EQ(ippGetStatusCode(response.get()), c.status);
        IppPtr now = getPrinterAttributes(printer.uri());
        ASSERT_TRUE(now);
        EXPECT_EQ(attrString(now.get(), "printer-info"), c.infoAfter);
        EXPECT_EQ(attrString(now.get(), "printer-location"), c.locationAfter);
    }
}

TEST(PrinterSim, ExtraAttributesAreAddedOrReplaced) {
    PrinterFixture printer({.extraArgs = {"--update-available", "1", "--attr",
                                          "printer-firmware-string-version=text:7.3", "--attr",
                                          "velmora-test-flags=keyword:a,b"}});
    ASSERT_TRUE(printer.ok()) << printer.error();
    IppPtr attrs = getPrinterAttributes(printer.uri());
    ASSERT_TRUE(attrs);
    EXPECT_EQ(attrInt(attrs.get(), "velmora-update-available-state"), 1);
    // The whole list is compared: exactly one value shows that the option replaced the printer's
    // own version and did not add a second value to it. The text is also passed on as given,
    // without padding.
    EXPECT_EQ(attrStrings(attrs.get(), "printer-firmware-string-version"),
              std::vector<std::string>{"7.3"});
    // A comma in the option separates values, so "a,b" becomes two keywords.
    EXPECT_EQ(attrStrings(attrs.get(), "velmora-test-flags"), (std::vector<std::string>{"a", "b"}));
}

TEST(PrinterSim, AnswersOnBothLoopbacksOrTheOneAskedFor) {
    if (!haveIpv6Loopback())
        GTEST_SKIP() << "this machine has no IPv6 loopback";

    PrinterFixture both;
    ASSERT_TRUE(both.ok()) << both.error();
    // The same port number on the other loopback; an IPv6 address in a URI needs the square
    // brackets.
    std::string v6 = "ipp://[::1]:" + std::to_string(both.port()) + "/ipp/print";
    EXPECT_TRUE(getPrinterAttributes(both.uri()));
    EXPECT_TRUE(getPrinterAttributes(v6));

    // The port is kept from every program on 127.0.0.1, so none can listen there and answer for
    // a simulator that rightly left the IPv4 loopback alone.
    ReservedPort reserved(ReservedPort::Ipv4::Kept);
    ASSERT_GT(reserved.port(), 0);
    PrinterFixture only6(
        {.extraArgs = {"--port", std::to_string(reserved.port())}, .listen = "::1"});
    ASSERT_TRUE(only6.ok()) << only6.error();
    EXPECT_EQ(only6.port(), reserved.port());
    EXPECT_EQ(only6.uri(), "ipp://[::1]:" + std::to_string(only6.port()) + "/ipp/print");
    EXPECT_TRUE(getPrinterAttributes(only6.uri()));
    // The attributes were just served on ::1, so silence here means that the simulator keeps to
    // the address it was given.
    EXPECT_TRUE(connectionDropped(only6.port())) << "IPv4 loopback answered";
}

TEST(PrinterSim, LinkLocalAddressGoesIntoItsUrisWithAnEncodedZone) {
    // In a network namespace of its own, where the loopback gets a link-local address, the
    // simulator listens there and ipptool checks every URI it reports.
    const std::string script =
        "ip link set lo up && ip -6 addr add fe80::1/64 dev lo nodad || exit 77\n"
        "out=$(mktemp) || exit 1\n"
        "\"$0\" --listen 'fe80::1%lo' --port 8631 >\"$out\" 2>/dev/null &\n"
        "sim=$!\n"
        "for i in $(seq 100); do grep -q listening \"$out\" 2>/dev/null && break; sleep 0.05; "
        "done\n"
        "/usr/bin/ipptool -tv 'ipp://[fe80::1%25lo]:8631/ipp/print' "
        "/usr/share/cups/ipptool/get-printer-attributes.test\n"
        "rc=$?\nkill $sim\nwait $sim\nrm -f \"$out\"\nexit $rc\n";
    std::string output;
    // unshare -n gives the script an empty network of its own, so the fixed port 8631 cannot clash
    // with anything on the machine and the added address disappears with the namespace.
    const int rc = runProgram(
        {"/usr/bin/unshare", "-n", "/bin/bash", "-c", script, PrinterFixture::programPath()},
        std::chrono::seconds(30), &output);
    // Two ways of lacking the rights lead to a skip: the script's own 77, and a failure whose
    // output names unshare, which puts its name in front of its error messages.
    if (rc == 77 || (rc != 0 && output.find("unshare") != std::string::npos))
        GTEST_SKIP() << "no network namespace of its own here (needs root): " << output;
    EXPECT_EQ(rc, 0) << output;
    EXPECT_NE(output.find("[PASS]"), std::string::npos) << output;
    EXPECT_EQ(output.find("[FAIL]"), std::string::npos) << output;
    // Inside a URI the percent sign before the zone must itself be encoded, so the zone lo is
    // written as %25lo. The backslash before the bracket belongs to the way ipptool lists the
    // value.
    EXPECT_NE(output.find("printer-more-info (uri) = http://\\[fe80::1%25lo]:8631/"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("printer-uri-supported (uri) = ipp://\\[fe80::1%25lo]:8631/ipp/print"),
              std::string::npos)
        << output;
}

namespace {

// Starts a Print-Job and sends the first bytes, chunked or (with declared > 0) announcing a
// document of declared bytes; the caller goes on or drops it.
http_t *startStreamedJob(const PrinterFixture &printer, const std::vector<std::uint8_t> &first,
                         std::size_t declared = 0) {
    http_t *http = httpConnect2("127.0.0.1", printer.port(), nullptr, AF_INET,
                                HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    if (!http)
        return nullptr;
    ipp_t *request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printer.uri().c_str());
    http_status_t st = cupsSendRequest(http, request, "/ipp/print", CUPS_LENGTH_VARIABLE);
    // Freed on all paths from here, as cupsSendRequest does not take over the request.
    ippDelete(request);
    if (st == HTTP_STATUS_CONTINUE)
        st = cupsWriteRequestData(http, reinterpret_cast<const char *>(first.data()), first.size());
    // Pushes out what libcups still holds in its buffer. Without it the printer might not see the
    // last bytes while the request stays open, and the tests compare exact sizes.
    httpFlushWrite(http);
    // One check covers both steps: cupsWriteRequestData also returns HTTP_STATUS_CONTINUE as long
    // as more data may follow. On failure the connection is closed here; otherwise the caller owns
    // it and has to close it.
    if (st != HTTP_STATUS_CONTINUE) {
        httpClose(http);
        return nullptr;
    }
    return http;
}

// The id of the job now streaming in, from Get-Jobs; 0 when none shows within the bound.
int processingJobId(const PrinterFixture &printer) {
    // The printer handles the streamed request in its own time, so the job may not be listed at
    // once. 100 tries 20 ms apart wait about two seconds. The caller must have no other open job,
    // as the first id listed is taken.
    for (int i = 0; i < 100; ++i) {
        IppPtr jobs = simpleRequest(printer.uri(), IPP_OP_GET_JOBS, 0, "not-completed");
        if (jobs && attrInt(jobs.get(), "job-id", 0) > 0)
            return attrInt(jobs.get(), "job-id", 0);
        usleep(20000);
    }
    return 0;
}

} // namespace

TEST(PrinterSim, CancelDuringStreamingEndsTheJobCancelled) {
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    auto data = randomBytes(65536, 11);
    http_t *http = startStreamedJob(printer, data);
    ASSERT_TRUE(http);
    int id = processingJobId(printer);
    ASSERT_GT(id, 0);
    IppPtr state = simpleRequest(printer.uri(), IPP_OP_GET_JOB_ATTRIBUTES, id);
    ASSERT_TRUE(state);
    EXPECT_EQ(attrInt(state.get(), "job-state"), IPP_JSTATE_PROCESSING);
    // Goes over a second connection while the first is still in the middle of its document, so the
    // printer has to serve both at once.
    IppPtr cancel = simpleRequest(printer.uri(), IPP_OP_CANCEL_JOB, id);
    ASSERT_TRUE(cancel);
    EXPECT_EQ(ippGetStatusCode(cancel.get()), IPP_STATUS_OK);

    // The same bytes are sent a second time after the cancel. The printer must go on reading them,
    // so that the client can finish its request and receive a proper answer.
    cupsWriteRequestData(http, reinterpret_cast<const char *>(data.data()), data.size());
    IppPtr response(cupsGetResponse(http, "/ipp/print"));
    httpClose(http);
    ASSERT_TRUE(response);
    EXPECT_EQ(attrInt(response.get(), "job-state"), IPP_JSTATE_CANCELED);
    // Twice the size, 131072 bytes: what arrives after the cancel is kept as well, under the name
    // for jobs that did not complete.
    EXPECT_EQ(readFileBytes(printer.jobsDir() + "/job-" + std::to_string(id) + ".aborted").size(),
              2 * data.size());
    EXPECT_TRUE(printer.completedJobs().empty());
}

class PrinterSimDrop : public ::testing::TestWithParam<std::size_t> {};

TEST_P(PrinterSimDrop, ClientThatDropsMidJobLeavesAnAbortedJob) {
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    auto data = randomBytes(50000, 12);
    http_t *http = startStreamedJob(printer, data, GetParam());
    ASSERT_TRUE(http);
    int id = processingJobId(printer);
    ASSERT_GT(id, 0);
    // Closes the connection with the document unfinished, which is how the printer sees a client
    // that has gone away.
    httpClose(http);
    std::string aborted = printer.jobsDir() + "/job-" + std::to_string(id) + ".aborted";
    std::vector<std::uint8_t> kept;
    // The printer notices the close in its own time, so the file is polled for about two seconds
    // until it has content.
    for (int i = 0; i < 100 && kept.empty(); ++i) {
        usleep(20000);
        kept = readFileBytes(aborted);
    }
    EXPECT_TRUE(kept == data);
    IppPtr job = simpleRequest(printer.uri(), IPP_OP_GET_JOB_ATTRIBUTES, id);
    ASSERT_TRUE(job);
    // Aborted, not cancelled: the printer ended this job itself, without a request from a client.
    EXPECT_EQ(attrInt(job.get(), "job-state"), IPP_JSTATE_ABORTED);
    // The printer goes on serving.
    JobResult next = printJob(printer.uri(), data, true);
    EXPECT_EQ(next.status, IPP_STATUS_OK);
}

// Chunked, and with a length that promises more than is sent.
INSTANTIATE_TEST_SUITE_P(Bodies, PrinterSimDrop, ::testing::Values(0u, 200000u), [](const auto &p) {
    return std::string(p.param ? "with_length" : "chunked");
});

TEST(PrinterSim, StopsWhenItsControllingInputEnds) {
    std::string error;
    std::string dir = makeTempDir("sim-eof");
    SpawnedProcess p =
        spawnProcess({PrinterFixture::programPath(), "--control", "--jobs-dir", dir + "/jobs"},
                     true, true, "", error);
    ASSERT_GT(p.pid, 0) << error;
    std::string buffer, line;
    // Waits until the simulator is serving. Its input must end while it runs, not while it is
    // still starting.
    ASSERT_TRUE(readLineFrom(p.stdoutFd, buffer, line, std::chrono::seconds(10)));
    EXPECT_EQ(line.rfind("listening on ", 0), 0u);
    // Closing this end of the pipe gives the simulator an end of file on its input. No signal is
    // sent, so the exit that follows must come from that alone.
    close(p.stdinFd);
    int status = waitProcess(p.pid, std::chrono::seconds(10));
    // -1 means that it had not ended within ten seconds. It is stopped here, ahead of the ASSERT
    // below, so that a failing test leaves no process behind.
    if (status == -1)
        stopProcess(p.pid);
    close(p.stdoutFd);
    removeTree(dir);
    ASSERT_NE(status, -1) << "still running after its input ended";
    // WIFEXITED rules out death by a signal, and WEXITSTATUS has a meaning only when it holds.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(PrinterSimOptions, TextAndChoiceOptionsReachTheAttributes) {
    // The settings go in as command-line words, so this checks the options themselves; values with
    // blanks must arrive as one word.
    PrinterFixture printer(
        {.model = "QX-100",
         .extraArgs = {"--make", "Acme", "--name", "lab-printer", "--info", "Info text",
                       "--location", "Hall 9", "--organization", "Org X", "--state", "stopped"}});
    ASSERT_TRUE(printer.ok()) << printer.error();
    IppPtr attrs = getPrinterAttributes(printer.uri());
    ASSERT_TRUE(attrs);
    EXPECT_EQ(attrString(attrs.get(), "printer-make-and-model"), "Acme QX-100");
    EXPECT_EQ(attrString(attrs.get(), "printer-name"), "lab-printer");
    EXPECT_EQ(attrString(attrs.get(), "printer-info"), "Info text");
    EXPECT_EQ(attrString(attrs.get(), "printer-location"), "Hall 9");
    EXPECT_EQ(attrString(attrs.get(), "printer-organization"), "Org X");
    EXPECT_EQ(attrInt(attrs.get(), "printer-state"), IPP_PSTATE_STOPPED);
}

TEST(PrinterSimOptions, BadUsageNamesTheOptionAndEndsWith64) {
    // An option without its value says "needs", one with a wrong value says "must be". The last
    // case puts a valid option first, so the message has to name the argument that is wrong and
    // not simply the first one.
    const struct {
        std::vector<std::string> args;
        const char *message;
    } cases[] = {
        {{"--state", "bogus"}, "--state must be idle, processing or stopped"},
        {{"--state"}, "--state needs idle, processing or stopped"},
        {{"--fail-mode", "close"}, "--fail-mode must be drop or status"},
        {{"--restart-mode", "wait"}, "--restart-mode must be refuse or busy"},
        {{"--make"}, "--make needs a manufacturer"},
        {{"--jobs-dir"}, "--jobs-dir needs a folder"},
        {{"--contact"}, "--contact needs a name"},
        {{"--restart-mode", "busy", "--bogus"}, "unknown argument \"--bogus\""},
    };
    for (const auto &c : cases) {
        // The shell sends standard error to standard output, so the message is captured whichever
        // stream it goes to. exec replaces the shell, so the status is the simulator's own, and
        // the quoted "$@" passes the arguments on unsplit.
        std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1",
                                         PrinterFixture::programPath()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string output;
        EXPECT_EQ(runProgram(argv, std::chrono::seconds(10), &output), 64) << c.message;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
}
