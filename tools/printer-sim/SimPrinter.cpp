// The simulated printer's state, its jobs and its answers to IPP requests.
#include "SimPrinter.h"

#include "FirmwareFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>
#include <time.h>
#include <vector>

namespace printersim {

namespace {

// Answers IPP requests from in-memory state and stores each received document in the jobs folder.
// handle checks a request's opening attributes and passes it to one method per operation, while
// applyCommand changes the same state from text commands. One mutex guards settings, jobs and
// restart state; methods ending in Locked expect it to be held already. Slow work, such as
// receiving a document or delaying an answer, runs without it. A received firmware file starts a
// restart that no timer ends: updateRestartLocked finishes it when a later call finds its time is
// up.
constexpr std::size_t kChunk = 64 * 1024;

// CLOCK_MONOTONIC does not jump when the wall clock is set, so the times of two reads can be
// subtracted. The seconds are widened to 64 bits before the multiplication; 2 s and 5 ns give
// 2000000005.
std::int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Decides whether the caller's host text may go into the URIs of an answer. Only length (1 to 255)
// and characters are checked, not the form. "[fe80::1%eth0]:8631" passes, while a slash, a space
// or '@' fails and makes printerUri use its own address.
bool hostIsSane(const std::string &host) {
    if (host.empty() || host.size() > 255)
        return false;
    for (char c : host) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == ':' || c == '[' || c == ']' || c == '-' || c == '_' || c == '%';
        if (!ok)
            return false;
    }
    return true;
}

// Pads but does not shorten: 1 becomes "01" and 10 stays "10". Versions and revisions stay within
// 0 to 99, so two digits are enough.
std::string twoDigits(int v) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", v);
    return buffer;
}

// Puts the tens digit in the high four bits and the units in the low four: 42 gives 4 * 16 + 2 =
// 66, which is 0x42. It holds for 0 to 99 only.
std::uint8_t bcd(int v) {
    return static_cast<std::uint8_t>(((v / 10) << 4) | (v % 10));
}

// Call this before adding job, printer or unsupported attributes: the message belongs to the
// operation group, which comes ahead of those groups. With an empty message only the status code
// is set.
void setStatus(ipp_t *response, ipp_status_t status, const std::string &message) {
    ippSetStatusCode(response, status);
    if (!message.empty())
        ippAddString(response, IPP_TAG_OPERATION, IPP_TAG_TEXT, "status-message", nullptr,
                     message.c_str());
}

// Requested attribute names; an empty set means everything.
std::vector<std::string> requestedNames(ipp_t *request) {
    std::vector<std::string> names;
    ipp_attribute_t *attr = ippFindAttribute(request, "requested-attributes", IPP_TAG_KEYWORD);
    // A missing attribute and "all" give the same empty list. getJobs has a shorter default, so it
    // looks for the attribute itself to tell the two apart.
    if (!attr)
        return names;
    for (int i = 0; i < ippGetCount(attr); ++i) {
        std::string n = ippGetString(attr, i, nullptr);
        // One group name widens the whole request: "printer-name" together with "job-template"
        // returns the empty list and therefore selects everything.
        if (n == "all" || n == "printer-description" || n == "job-template" ||
            n == "job-description" || n == "printer-defaults")
            return {};
        names.push_back(n);
    }
    return names;
}

// Copies the attributes of from whose names are listed, in the order of from and not of the
// request. Names that match nothing are passed over silently.
void copyFiltered(ipp_t *to, ipp_t *from, const std::vector<std::string> &names) {
    for (ipp_attribute_t *a = ippFirstAttribute(from); a; a = ippNextAttribute(from)) {
        // Separators between groups have no name, and passing null on to the string comparison
        // would fail.
        const char *name = ippGetName(a);
        if (!name)
            continue;
        // The last argument, 0, asks for a full copy instead of shared values. Callers delete the
        // source right after this, so the copy has to stand alone.
        if (names.empty() || std::find(names.begin(), names.end(), name) != names.end())
            ippCopyAttribute(to, a, 0);
    }
}

// Adds an attribute from --attr, replacing one of the same name. It relies on the checks in
// parseExtraAttribute: there is at least one value, integers fit an int and booleans are "true" or
// "false".
void addExtra(ipp_t *attrs, const ExtraAttribute &extra) {
    // Adding does not replace in IPP messages, so without this deletion the name would appear
    // twice. When --attr is given twice for one name, the later one wins.
    if (ipp_attribute_t *old = ippFindAttribute(attrs, extra.name.c_str(), IPP_TAG_ZERO))
        ippDeleteAttribute(attrs, old);
    const auto &v = extra.values;
    const char *name = extra.name.c_str();
    if (extra.type == "integer" || extra.type == "enum") {
        std::vector<int> ints;
        for (const auto &s : v)
            ints.push_back(int(std::strtoll(s.c_str(), nullptr, 10)));
        ippAddIntegers(attrs, IPP_TAG_PRINTER,
                       extra.type == "enum" ? IPP_TAG_ENUM : IPP_TAG_INTEGER, name,
                       int(ints.size()), ints.data());
    } else if (extra.type == "boolean") {
        // The first value creates the attribute and the loop appends the others at the next free
        // index. ippSetBoolean takes the address of the pointer because growing the attribute can
        // move it.
        ipp_attribute_t *a = ippAddBoolean(attrs, IPP_TAG_PRINTER, name, v[0] == "true");
        for (std::size_t i = 1; i < v.size(); ++i)
            ippSetBoolean(attrs, &a, int(i), v[i] == "true");
    } else if (extra.type == "octetString") {
        ippAddOctetString(attrs, IPP_TAG_PRINTER, name, v[0].data(), int(v[0].size()));
    } else {
        ipp_tag_t tag = extra.type == "keyword" ? IPP_TAG_KEYWORD
                        : extra.type == "text"  ? IPP_TAG_TEXT
                        : extra.type == "name"  ? IPP_TAG_NAME
                        : extra.type == "uri"   ? IPP_TAG_URI
                                                : IPP_TAG_MIMETYPE;
        // The library wants an array of C strings. These pointers lead into the strings of extra,
        // which outlive the call.
        std::vector<const char *> ptrs;
        for (const auto &s : v)
            ptrs.push_back(s.c_str());
        ippAddStrings(attrs, IPP_TAG_PRINTER, tag, name, int(ptrs.size()), nullptr, ptrs.data());
    }
}

} // namespace

// Two clocks are started. upSince_ is steady, measures up time and is set again when a firmware
// restart ends. startTime_ is wall-clock time and is the base from which the jobs' time-at
// attributes are counted.
SimPrinter::SimPrinter(SimOptions options)
    : options_(std::move(options)), upSince_(std::chrono::steady_clock::now()),
      startTime_(time(nullptr)) {}

// Builds the printer's URI from the host the client used, so that the URIs in an answer can be
// reached from where it stands. An unusable host is replaced by the first listening address and
// the current port. Call it with the mutex held, since port_ can change.
std::string SimPrinter::printerUri(const std::string &host) const {
    std::string h = host;
    if (!hostIsSane(h)) {
        std::string address =
            options_.listenAddresses.empty() ? "127.0.0.1" : options_.listenAddresses.front();
        // An IPv6 address needs brackets, or its colons would run into the port: "::1" with port
        // 8631 becomes "[::1]:8631".
        if (address.find(':') != std::string::npos)
            address = "[" + address + "]";
        h = address + ":" + std::to_string(port_);
    }
    // A zone in an IPv6 host ("fe80::1%eth0") is written "%25" in a URI, as RFC 6874 asks;
    // a Host field that has it so already is kept.
    std::string encoded;
    for (std::size_t i = 0; i < h.size(); ++i) {
        encoded += h[i];
        // "fe80::1%eth0" becomes "fe80::1%25eth0", while "%25eth0" is left alone. A '%' at the
        // very end compares an empty rest, which is valid for compare and gets its "25" too.
        if (h[i] == '%' && h.compare(i + 1, 2, "25") != 0)
            encoded += "25";
    }
    return "ipp://" + encoded + "/ipp/print";
}

// The suffix brings its own dot. receiveJob uses .part while a document arrives, then .bin or
// .aborted, and .times for the arrival times.
std::string SimPrinter::jobPath(int id, const char *suffix) const {
    return jobsDir_ + "/job-" + std::to_string(id) + suffix;
}

// Stores the port used in fallback URIs. The UUID is made from the first port only, so a printer
// that moves to another port after a restart can still be recognised as the same one.
void SimPrinter::setPort(int port) {
    std::lock_guard lock(mutex_);
    port_ = port;
    if (uuid_.empty()) {
        char b[16];
        // Fills the last twelve hex digits of the UUID: port 8631 is 0x21b7 and gives
        // "0000000021b7". Twelve digits and the terminator fit the 16-byte buffer.
        std::snprintf(b, sizeof b, "%012x", unsigned(port) & 0xFFFFu);
        uuid_ = "urn:uuid:5e1d0000-0000-4000-8000-" + std::string(b);
    }
}

// Ends a firmware restart once its time has passed. Nothing calls this on a schedule, so code that
// depends on the restart state calls it first, with the mutex held; otherwise it would still see a
// restart that is over.
void SimPrinter::updateRestartLocked() {
    // A printer that is gone after its firmware never ends its restart.
    if (restarting_ && options_.afterFirmware != "gone" &&
        std::chrono::steady_clock::now() >= restartEnd_) {
        restarting_ = false;
        // Only "new" takes over the version from the firmware file. With "old" the pending numbers
        // are left unused and the previous version is reported again.
        if (options_.afterFirmware == "new") {
            options_.version = pendingVersion_;
            options_.revision = pendingRevision_;
        }
        // Only marks the move. refusesConnections keeps answering true until takePortMove has
        // collected the new port, so the printer does not appear on the old port in between.
        if (options_.restartPort)
            movePending_ = true;
        upSince_ = std::chrono::steady_clock::now();
        if (options_.verbose)
            std::fprintf(stderr, "printer-sim: restarted with firmware %02d.%02d\n",
                         options_.version, options_.revision);
    }
}

// True while connections should be closed unanswered: during a restart in refuse mode, while a
// port move is waiting, and for good after "gone" firmware. With "gone" this applies in busy mode
// as well, because that restart never ends.
bool SimPrinter::refusesConnections() {
    std::lock_guard lock(mutex_);
    updateRestartLocked();
    return (restarting_ &&
            (options_.restartMode == "refuse" || options_.afterFirmware == "gone")) ||
           movePending_;
}

// Hands over a waiting port move once and clears it; later calls return false until another
// restart ends. port is written only on true, and 0 asks for a free port. port_ keeps the old
// number until setPort is called.
bool SimPrinter::takePortMove(int &port) {
    std::lock_guard lock(mutex_);
    updateRestartLocked();
    if (!movePending_)
        return false;
    movePending_ = false;
    port = options_.restartPort.value_or(0);
    return true;
}

// The one test for refusing new jobs with a busy status. A job being received does not count, so
// several can arrive at once.
bool SimPrinter::busyLocked() const {
    return restarting_;
}

// The order of the tests decides which state wins. A restart comes before everything, so an
// offline printer reports processing while it restarts. Offline or stopped comes before running
// jobs, so a stopped printer stays stopped even while it receives a document.
int SimPrinter::printerStateLocked() const {
    if (busyLocked())
        return IPP_PSTATE_PROCESSING;
    if (options_.offline || options_.state == "stopped")
        return IPP_PSTATE_STOPPED;
    if (options_.state == "processing" || activeJobs_ > 0)
        return IPP_PSTATE_PROCESSING;
    return IPP_PSTATE_IDLE;
}

// Adds the complete attribute set; getPrinterAttributes picks out the requested ones afterwards.
// The mutex must be held, because settings, jobs and restart state have to come from the same
// moment.
void SimPrinter::addPrinterAttributesLocked(ipp_t *a, const std::string &host) {
    const auto &o = options_;
    std::string uri = printerUri(host);
    std::string hostPart = uri.substr(6, uri.find('/', 6) - 6);
    // The library copies strings added with a plain value tag, so passing a temporary is fine
    // here.
    auto text = [&](const char *name, ipp_tag_t tag, const std::string &value) {
        ippAddString(a, IPP_TAG_PRINTER, tag, name, nullptr, value.c_str());
    };
    auto strings = [&](const char *name, ipp_tag_t tag, std::initializer_list<const char *> v) {
        std::vector<const char *> list(v);
        ippAddStrings(a, IPP_TAG_PRINTER, tag, name, int(list.size()), nullptr, list.data());
    };

    text("printer-uri-supported", IPP_TAG_URI, uri);
    text("uri-security-supported", IPP_TAG_KEYWORD, "none");
    text("uri-authentication-supported", IPP_TAG_KEYWORD, "none");
    text("printer-name", IPP_TAG_NAME, o.name);
    text("printer-info", IPP_TAG_TEXT, o.info);
    text("printer-location", IPP_TAG_TEXT, o.location);
    text("printer-organization", IPP_TAG_TEXT, o.organization);
    // Without a contact name the whole collection is left out. Set-Printer-Attributes can bring it
    // in, or remove it again by setting an empty name.
    if (!o.contact.empty()) {
        ipp_t *col = ippNew();
        ippAddString(col, IPP_TAG_ZERO, IPP_TAG_NAME, "contact-name", nullptr, o.contact.c_str());
        ippAddString(col, IPP_TAG_ZERO, IPP_TAG_URI, "contact-uri", nullptr,
                     "mailto:admin@example.com");
        ippAddString(col, IPP_TAG_ZERO, IPP_TAG_TEXT, "contact-vcard", nullptr, "");
        ippAddCollection(a, IPP_TAG_PRINTER, "printer-contact-col", col);
        // The collection is reference-counted. The attribute holds its own reference, so this
        // gives up only the one from ippNew; leaving it out would leak a collection with each
        // answer.
        ippDelete(col);
    }
    strings("printer-settable-attributes-supported", IPP_TAG_KEYWORD,
            {"printer-contact-col", "printer-info", "printer-location", "printer-organization"});
    text("printer-more-info", IPP_TAG_URI, "http://" + hostPart + "/");
    text("printer-make-and-model", IPP_TAG_TEXT, o.make + " " + o.model);
    text("printer-device-id", IPP_TAG_TEXT, "MFG:" + o.make + ";MDL:" + o.model + ";");
    text("printer-uuid", IPP_TAG_URI, uuid_);

    // The version is reported twice, as text and as two packed bytes: 1.10 gives "01.10" and the
    // bytes 0x01 0x10. During a restart both still show the old version.
    std::string version = twoDigits(o.version) + "." + twoDigits(o.revision);
    text("printer-firmware-name", IPP_TAG_NAME, "main");
    text("printer-firmware-string-version", IPP_TAG_TEXT, version);
    std::uint8_t word[2] = {bcd(o.version), bcd(o.revision)};
    ippAddOctetString(a, IPP_TAG_PRINTER, "printer-firmware-version", word, 2);

    int state = printerStateLocked();
    ippAddInteger(a, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", state);
    std::vector<std::string> reasons;
    if (restarting_)
        reasons.push_back("moving-to-paused");
    if (o.offline)
        reasons.push_back("offline-report");
    for (const auto &r : o.reasons)
        reasons.push_back(r);
    // "none" means there is no reason at all, so it is added only when the list is empty and never
    // beside another keyword.
    if (reasons.empty())
        reasons.push_back("none");
    // Collected after reasons is complete. Taking the pointers while strings are still being added
    // could leave them dangling when the vector grows.
    std::vector<const char *> rp;
    for (const auto &r : reasons)
        rp.push_back(r.c_str());
    ippAddStrings(a, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "printer-state-reasons", int(rp.size()),
                  nullptr, rp.data());
    // The restart is tested before the state, since printerStateLocked reports a restarting
    // printer as processing and the text would otherwise read "Processing".
    text("printer-state-message", IPP_TAG_TEXT,
         restarting_                      ? "Restarting"
         : state == IPP_PSTATE_STOPPED    ? (o.offline ? "Offline" : "Stopped")
         : state == IPP_PSTATE_PROCESSING ? "Processing"
                                          : "Ready");
    // False during a restart although the setting itself is untouched, so the printer accepts jobs
    // again by itself once the restart is over.
    ippAddBoolean(a, IPP_TAG_PRINTER, "printer-is-accepting-jobs", o.acceptingJobs && !restarting_);
    auto up = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                               upSince_)
                  .count();
    // Counted from 1: the first second after the start, or after a finished firmware restart,
    // reports 1 and not 0.
    ippAddInteger(a, IPP_TAG_PRINTER, IPP_TAG_INTEGER, "printer-up-time", int(up) + 1);
    ippAddDate(a, IPP_TAG_PRINTER, "printer-current-time", ippTimeToDate(time(nullptr)));
    // Adds one for each job that waits for its document or is receiving it; finished jobs stay in
    // jobs_ but do not count.
    int queued = 0;
    for (const auto &[id, job] : jobs_)
        queued += job.state == IPP_JSTATE_PENDING || job.state == IPP_JSTATE_PROCESSING;
    ippAddInteger(a, IPP_TAG_PRINTER, IPP_TAG_INTEGER, "queued-job-count", queued);

    static const int ops[] = {IPP_OP_PRINT_JOB,
                              IPP_OP_VALIDATE_JOB,
                              IPP_OP_CREATE_JOB,
                              IPP_OP_SEND_DOCUMENT,
                              IPP_OP_CANCEL_JOB,
                              IPP_OP_GET_JOB_ATTRIBUTES,
                              IPP_OP_GET_JOBS,
                              IPP_OP_GET_PRINTER_ATTRIBUTES,
                              IPP_OP_SET_PRINTER_ATTRIBUTES};
    ippAddIntegers(a, IPP_TAG_PRINTER, IPP_TAG_ENUM, "operations-supported",
                   int(sizeof ops / sizeof ops[0]), ops);
    // IPP_CONST_TAG tells the library to keep the pointer instead of copying the text. That is
    // valid only for strings that live as long as the message, such as these literals.
    ippAddString(a, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_CHARSET), "charset-configured", nullptr,
                 "utf-8");
    ippAddString(a, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_CHARSET), "charset-supported", nullptr,
                 "utf-8");
    ippAddString(a, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_LANGUAGE), "natural-language-configured",
                 nullptr, "en");
    ippAddString(a, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_LANGUAGE),
                 "generated-natural-language-supported", nullptr, "en");
    text("document-format-default", IPP_TAG_MIMETYPE, "application/octet-stream");
    strings("document-format-supported", IPP_TAG_MIMETYPE,
            {"application/octet-stream", "application/pdf", "image/pwg-raster"});
    text("compression-supported", IPP_TAG_KEYWORD, "none");
    text("pdl-override-supported", IPP_TAG_KEYWORD, "attempted");
    strings("ipp-versions-supported", IPP_TAG_KEYWORD, {"1.0", "1.1", "2.0"});
    strings("ipp-features-supported", IPP_TAG_KEYWORD, {"none"});
    ippAddBoolean(a, IPP_TAG_PRINTER, "multiple-document-jobs-supported", 0);
    ippAddInteger(a, IPP_TAG_PRINTER, IPP_TAG_INTEGER, "multiple-operation-time-out", 60);
    strings("which-jobs-supported", IPP_TAG_KEYWORD, {"completed", "not-completed", "all"});
    strings("job-creation-attributes-supported", IPP_TAG_KEYWORD, {"copies"});
    ippAddInteger(a, IPP_TAG_PRINTER, IPP_TAG_INTEGER, "copies-default", 1);
    ippAddRange(a, IPP_TAG_PRINTER, "copies-supported", 1, 1);
    // Job template defaults a large-format printer would offer, as IPP/2.0 clients expect them.
    ippAddInteger(a, IPP_TAG_PRINTER, IPP_TAG_ENUM, "finishings-default", IPP_FINISHINGS_NONE);
    ippAddInteger(a, IPP_TAG_PRINTER, IPP_TAG_ENUM, "finishings-supported", IPP_FINISHINGS_NONE);
    ippAddInteger(a, IPP_TAG_PRINTER, IPP_TAG_ENUM, "orientation-requested-default",
                  IPP_ORIENT_PORTRAIT);
    {
        const int orientations[] = {IPP_ORIENT_PORTRAIT, IPP_ORIENT_LANDSCAPE};
        ippAddIntegers(a, IPP_TAG_PRINTER, IPP_TAG_ENUM, "orientation-requested-supported", 2,
                       orientations);
        const int qualities[] = {IPP_QUALITY_DRAFT, IPP_QUALITY_NORMAL, IPP_QUALITY_HIGH};
        ippAddIntegers(a, IPP_TAG_PRINTER, IPP_TAG_ENUM, "print-quality-supported", 3, qualities);
    }
    ippAddInteger(a, IPP_TAG_PRINTER, IPP_TAG_ENUM, "print-quality-default", IPP_QUALITY_NORMAL);
    text("output-bin-default", IPP_TAG_KEYWORD, "face-up");
    text("output-bin-supported", IPP_TAG_KEYWORD, "face-up");
    ippAddResolution(a, IPP_TAG_PRINTER, "printer-resolution-default", IPP_RES_PER_INCH, 600, 600);
    ippAddResolution(a, IPP_TAG_PRINTER, "printer-resolution-supported", IPP_RES_PER_INCH, 600,
                     600);
    text("sides-default", IPP_TAG_KEYWORD, "one-sided");
    text("sides-supported", IPP_TAG_KEYWORD, "one-sided");
    ippAddBoolean(a, IPP_TAG_PRINTER, "color-supported", 1);
    ippAddInteger(a, IPP_TAG_PRINTER, IPP_TAG_INTEGER, "pages-per-minute", 1);
    ippAddInteger(a, IPP_TAG_PRINTER, IPP_TAG_INTEGER, "pages-per-minute-color", 1);
    text("media-default", IPP_TAG_KEYWORD, "iso_a0_841x1189mm");
    strings("media-supported", IPP_TAG_KEYWORD, {"iso_a0_841x1189mm", "iso_a1_594x841mm"});
    {
        ipp_t *size = ippNew();
        // Dimensions are in hundredths of a millimetre: 84100 by 118900 is 841 by 1189 mm,
        // matching the size name below.
        ippAddInteger(size, IPP_TAG_ZERO, IPP_TAG_INTEGER, "x-dimension", 84100);
        ippAddInteger(size, IPP_TAG_ZERO, IPP_TAG_INTEGER, "y-dimension", 118900);
        ipp_t *col = ippNew();
        ippAddCollection(col, IPP_TAG_ZERO, "media-size", size);
        ippAddString(col, IPP_TAG_ZERO, IPP_TAG_KEYWORD, "media-size-name", nullptr,
                     "iso_a0_841x1189mm");
        ippAddCollection(a, IPP_TAG_PRINTER, "media-col-default", col);
        // Both collections are now referenced from the message, so the two local references are
        // released here.
        ippDelete(size);
        ippDelete(col);
    }
    if (o.updateAvailable)
        ippAddInteger(a, IPP_TAG_PRINTER, IPP_TAG_INTEGER, "velmora-update-available-state",
                      *o.updateAvailable);
    // Has to come last so that --attr can replace anything added above. Only the answer changes:
    // an overridden printer-state does not affect which jobs are taken.
    for (const auto &extra : o.extraAttributes)
        addExtra(a, extra);
}

// Adds every attribute of one job. Callers hold the mutex, pass a scratch message when the
// client's selection is to be applied, or pass the response itself when a job was just created or
// has ended.
void SimPrinter::addJobAttributesLocked(ipp_t *a, const Job &job, const std::string &host) {
    std::string uri = printerUri(host);
    ippAddInteger(a, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", job.id);
    ippAddString(a, IPP_TAG_JOB, IPP_TAG_URI, "job-uri", nullptr,
                 (uri + "/" + std::to_string(job.id)).c_str());
    ippAddString(a, IPP_TAG_JOB, IPP_TAG_URI, "job-printer-uri", nullptr, uri.c_str());
    ippAddInteger(a, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", job.state);
    ippAddString(a, IPP_TAG_JOB, IPP_TAG_KEYWORD, "job-state-reasons", nullptr,
                 job.reasons.c_str());
    ippAddString(a, IPP_TAG_JOB, IPP_TAG_NAME, "job-name", nullptr,
                 job.name.empty() ? "Untitled" : job.name.c_str());
    ippAddString(a, IPP_TAG_JOB, IPP_TAG_NAME, "job-originating-user-name", nullptr,
                 job.user.empty() ? "anonymous" : job.user.c_str());
    // Rounded up to whole units of 1024 bytes: 1 byte gives 1, 1024 give 1 and 1025 give 2.
    ippAddInteger(a, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-k-octets", int((job.bytes + 1023) / 1024));
    ippAddString(a, IPP_TAG_JOB, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 job.format.empty() ? "application/octet-stream" : job.format.c_str());
    // Seconds since the simulator started, counted from 1: a job created 30 seconds after the
    // start reports 31.
    ippAddInteger(a, IPP_TAG_JOB, IPP_TAG_INTEGER, "time-at-creation",
                  int(job.created - startTime_) + 1);
    // Zero means the job has not reached this stage. The attribute is then sent with the
    // out-of-band no-value tag instead of being left out; time-at-completed is handled the same
    // way.
    if (job.processing)
        ippAddInteger(a, IPP_TAG_JOB, IPP_TAG_INTEGER, "time-at-processing",
                      int(job.processing - startTime_) + 1);
    else
        ippAddOutOfBand(a, IPP_TAG_JOB, IPP_TAG_NOVALUE, "time-at-processing");
    if (job.completed)
        ippAddInteger(a, IPP_TAG_JOB, IPP_TAG_INTEGER, "time-at-completed",
                      int(job.completed - startTime_) + 1);
    else
        ippAddOutOfBand(a, IPP_TAG_JOB, IPP_TAG_NOVALUE, "time-at-completed");
    auto up = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                               upSince_)
                  .count();
    ippAddInteger(a, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-printer-up-time", int(up) + 1);
}

// Finds the job a request names, by job-id first and otherwise by the last part of job-uri. Null
// means there is no such job. The mutex must be held, both for the search and while the fields of
// the result are used.
SimPrinter::Job *SimPrinter::findJobLocked(ipp_t *request) {
    int id = 0;
    if (ipp_attribute_t *a = ippFindAttribute(request, "job-id", IPP_TAG_INTEGER)) {
        id = ippGetInteger(a, 0);
    } else if (ipp_attribute_t *u = ippFindAttribute(request, "job-uri", IPP_TAG_URI)) {
        std::string uri = ippGetString(u, 0, nullptr);
        // For a URI ending in "/ipp/print/7" this yields 7. Text that is not a number becomes 0,
        // which is then looked up like any other id.
        std::size_t slash = uri.rfind('/');
        if (slash != std::string::npos)
            id = std::atoi(uri.c_str() + slash + 1);
    }
    auto it = jobs_.find(id);
    return it == jobs_.end() ? nullptr : &it->second;
}

// Entry point for one request. It checks version, request id, the two leading attributes and the
// target URI in that order, then dispatches on the operation. The caller gets a response to
// release, and after says what to do with the connection; on Drop the response is not meant to be
// sent.
ipp_t *SimPrinter::handle(ipp_t *request, const std::string &host, const BodyReader &body,
                          After &after) {
    // Set before any check so that each path has a value. The failed checks below change it to
    // RespondClose; in the operations only receiveJob changes it, to Drop.
    after = After::Respond;
    ipp_t *response = ippNewResponse(request);
    int minor = 0;
    int major = ippGetVersion(request, &minor);
    if (major < 1 || major > 2) {
        setStatus(response, IPP_STATUS_ERROR_VERSION_NOT_SUPPORTED, "Unsupported IPP version.");
        after = After::RespondClose;
        return response;
    }
    if (ippGetRequestId(request) <= 0) {
        setStatus(response, IPP_STATUS_ERROR_BAD_REQUEST, "Bad request-id.");
        after = After::RespondClose;
        return response;
    }
    // The two calls share the request's internal cursor, so they must follow each other directly.
    // Charset and language have to be the first two attributes in this order; having them further
    // back is not enough.
    ipp_attribute_t *first = ippFirstAttribute(request);
    ipp_attribute_t *second = ippNextAttribute(request);
    if (!first || !second || !ippGetName(first) || !ippGetName(second) ||
        std::strcmp(ippGetName(first), "attributes-charset") ||
        ippGetValueTag(first) != IPP_TAG_CHARSET ||
        std::strcmp(ippGetName(second), "attributes-natural-language") ||
        ippGetValueTag(second) != IPP_TAG_LANGUAGE) {
        setStatus(response, IPP_STATUS_ERROR_BAD_REQUEST,
                  "Missing attributes-charset or attributes-natural-language.");
        after = After::RespondClose;
        return response;
    }
    // Either target is accepted for any operation, since job operations may name the job by its
    // URI alone.
    if (!ippFindAttribute(request, "printer-uri", IPP_TAG_URI) &&
        !ippFindAttribute(request, "job-uri", IPP_TAG_URI)) {
        setStatus(response, IPP_STATUS_ERROR_BAD_REQUEST, "Missing printer-uri.");
        after = After::RespondClose;
        return response;
    }

    ipp_op_t op = ippGetOperation(request);
    if (options_.verbose)
        std::fprintf(stderr, "printer-sim: %s from %s\n", ippOpString(op), host.c_str());
    switch (op) {
    case IPP_OP_GET_PRINTER_ATTRIBUTES: {
        // Counted before the delay, so the attribute-requests command also includes requests that
        // are still waiting. Requests that failed the checks above are not counted.
        ++attributeRequests_;
        int delayMs = 0;
        {
            // The delay is copied under the lock and slept through without it, since holding the
            // mutex would stop every other connection. A change by the answer-delay command
            // affects later requests, not those already sleeping.
            std::lock_guard lock(mutex_);
            delayMs = options_.answerDelayMs;
        }
        // A slow printer: the request waits on its own connection, the others go on.
        if (delayMs > 0) {
            // Raised only around the sleep, so the held command reports how many requests are
            // waiting at that moment.
            ++held_;
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            --held_;
        }
        return getPrinterAttributes(request, response, host);
    }
    case IPP_OP_PRINT_JOB:
        return receiveJob(request, response, host, body, after, nullptr);
    case IPP_OP_VALIDATE_JOB: {
        // Makes the same two checks in the same order as createJob and receiveJob, so the answer
        // predicts theirs. When both apply, "not accepting" wins over "restarting". No job is
        // created and no id is used up.
        std::lock_guard lock(mutex_);
        updateRestartLocked();
        if (!options_.acceptingJobs)
            setStatus(response, IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, "Not accepting jobs.");
        else if (busyLocked())
            setStatus(response, IPP_STATUS_ERROR_BUSY, "The printer is restarting.");
        else
            setStatus(response, IPP_STATUS_OK, "");
        return response;
    }
    case IPP_OP_CREATE_JOB:
        createJob(request, response, host);
        return response;
    case IPP_OP_SEND_DOCUMENT:
        sendDocument(request, response, host, body, after);
        return response;
    case IPP_OP_CANCEL_JOB:
        cancelJob(request, response);
        return response;
    case IPP_OP_SET_PRINTER_ATTRIBUTES:
        setPrinterAttributes(request, response);
        return response;
    case IPP_OP_GET_JOBS:
        getJobs(request, response, host);
        return response;
    case IPP_OP_GET_JOB_ATTRIBUTES:
        getJobAttributes(request, response, host);
        return response;
    default:
        setStatus(response, IPP_STATUS_ERROR_OPERATION_NOT_SUPPORTED, "Operation not supported.");
        return response;
    }
}

// Builds the full set in a scratch message under the lock, then filters it without the lock.
// Selecting afterwards means that attributes added or replaced with --attr are filtered like the
// built-in ones.
ipp_t *SimPrinter::getPrinterAttributes(ipp_t *request, ipp_t *response, const std::string &host) {
    ipp_t *all = ippNew();
    {
        std::lock_guard lock(mutex_);
        updateRestartLocked();
        addPrinterAttributesLocked(all, host);
    }
    setStatus(response, IPP_STATUS_OK, "");
    copyFiltered(response, all, requestedNames(request));
    ippDelete(all);
    return response;
}

// Registers a job without a document, which sendDocument delivers later. The lock is held
// throughout, so the state that was checked is the state the job is created in.
void SimPrinter::createJob(ipp_t *request, ipp_t *response, const std::string &host) {
    std::lock_guard lock(mutex_);
    updateRestartLocked();
    if (!options_.acceptingJobs) {
        setStatus(response, IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, "Not accepting jobs.");
        return;
    }
    if (busyLocked()) {
        setStatus(response, IPP_STATUS_ERROR_BUSY, "The printer is restarting.");
        return;
    }
    Job job;
    // The id is taken only after the checks, so refused requests leave no gaps in the numbering.
    job.id = nextJobId_++;
    job.created = time(nullptr);
    if (ipp_attribute_t *n = ippFindAttribute(request, "job-name", IPP_TAG_NAME))
        job.name = ippGetString(n, 0, nullptr);
    if (ipp_attribute_t *u = ippFindAttribute(request, "requesting-user-name", IPP_TAG_NAME))
        job.user = ippGetString(u, 0, nullptr);
    jobs_[job.id] = job;
    setStatus(response, IPP_STATUS_OK, "");
    // Reads the stored job and not the local one, so the answer describes what later requests will
    // find.
    addJobAttributesLocked(response, jobs_[job.id], host);
}

void SimPrinter::sendDocument(ipp_t *request, ipp_t *response, const std::string &host,
                              const BodyReader &body, After &after) {
    // One document per job: whatever last-document says, this document ends the job.
    if (!ippFindAttribute(request, "last-document", IPP_TAG_BOOLEAN)) {
        setStatus(response, IPP_STATUS_ERROR_BAD_REQUEST, "Missing last-document.");
        return;
    }
    // Checked under the lock, which is released again before receiveJob, because that method takes
    // the mutex itself and then waits for the network. A job that is receiving, finished or
    // canceled is no longer pending and gets no second document.
    Job *job = nullptr;
    {
        std::lock_guard lock(mutex_);
        job = findJobLocked(request);
        if (!job) {
            setStatus(response, IPP_STATUS_ERROR_NOT_FOUND, "No such job.");
            return;
        }
        if (job->state != IPP_JSTATE_PENDING) {
            setStatus(response, IPP_STATUS_ERROR_NOT_POSSIBLE, "The job already has its document.");
            return;
        }
    }
    receiveJob(request, response, host, body, after, job);
}

// Receives a document for Print-Job (existing is null) or Send-Document. It works in three steps:
// check and mark the job under the lock, copy the document to disk without it, then take the lock
// again to record the outcome. During the middle step the job can be listed and canceled by other
// connections.
ipp_t *SimPrinter::receiveJob(ipp_t *request, ipp_t *response, const std::string &host,
                              const BodyReader &body, After &after, Job *existing) {
    Job *job = existing;
    std::optional<std::uint64_t> failAfter;
    bool failDrop = true;
    {
        std::lock_guard lock(mutex_);
        updateRestartLocked();
        // Only Print-Job is checked here; a job from Create-Job passed the same tests when it was
        // created.
        if (!existing) {
            if (!options_.acceptingJobs) {
                setStatus(response, IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, "Not accepting jobs.");
                after = After::Respond;
                return response;
            }
            if (busyLocked()) {
                setStatus(response, IPP_STATUS_ERROR_BUSY, "The printer is restarting.");
                after = After::Respond;
                return response;
            }
        }
        // Tested before a job is created or marked, so a refusal leaves no entry behind and a job
        // from Create-Job stays pending for another try.
        if (ipp_attribute_t *c = ippFindAttribute(request, "compression", IPP_TAG_KEYWORD)) {
            if (std::strcmp(ippGetString(c, 0, nullptr), "none") != 0) {
                setStatus(response, IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES,
                          "Only compression none is supported.");
                ippCopyAttribute(response, c, 0);
                after = After::Respond;
                return response;
            }
        }
        if (!job) {
            Job fresh;
            fresh.id = nextJobId_++;
            fresh.created = time(nullptr);
            if (ipp_attribute_t *n = ippFindAttribute(request, "job-name", IPP_TAG_NAME))
                fresh.name = ippGetString(n, 0, nullptr);
            if (ipp_attribute_t *u =
                    ippFindAttribute(request, "requesting-user-name", IPP_TAG_NAME))
                fresh.user = ippGetString(u, 0, nullptr);
            jobs_[fresh.id] = fresh;
            job = &jobs_[fresh.id];
        }
        if (ipp_attribute_t *f = ippFindAttribute(request, "document-format", IPP_TAG_MIMETYPE))
            job->format = ippGetString(f, 0, nullptr);
        // From here on cancelJob only sets a flag for this job instead of ending it, because its
        // document is being written.
        job->state = IPP_JSTATE_PROCESSING;
        job->reasons = "job-printing";
        job->processing = time(nullptr);
        // The failure settings are copied while the lock is held, so a fail-after command during
        // the transfer applies to later jobs and not to this one.
        failAfter = options_.failAfter;
        failDrop = options_.failMode == "drop";
        ++activeJobs_;
    }

    // The document goes to disk outside the lock, so that other connections can be served.
    const int id = job->id;
    // The document keeps the .part name until it has ended, so a .bin file in the jobs folder is
    // not one that is still being filled.
    std::string part = jobPath(id, ".part");
    FILE *out = std::fopen(part.c_str(), "wb");
    std::vector<char> buffer(kChunk);
    std::uint64_t received = 0;
    // A file that could not be opened counts as a write error but does not stop the loop: the
    // document is still read to its end and the job is then aborted with an answer.
    bool readError = false, failed = false, writeError = !out;
    // With --arrival-times: each read's place in the document and when it returned. They are
    // kept in memory and written once the document has ended, so that the reads are not slowed.
    struct Arrival {
        std::uint64_t offset;
        long length;
        std::int64_t nanoseconds;
    };
    std::vector<Arrival> arrivals;
    // Counts the bytes of whole reads, while received counts only those kept. They differ when a
    // read is cut short by fail-after.
    std::uint64_t read = 0;
    while (true) {
        long n = body(buffer.data(), buffer.size());
        if (options_.arrivalTimes && n > 0) {
            arrivals.push_back({read, n, monotonicNanoseconds()});
            read += std::uint64_t(n);
        }
        // A negative result is a broken read and ends the job without an answer; zero is the
        // regular end of the document.
        if (n < 0) {
            readError = true;
            break;
        }
        if (n == 0)
            break;
        std::size_t take = std::size_t(n);
        // With fail-after 100000 and full reads of 65536 bytes, the second read would reach
        // 131072, so only 34464 of it are kept and the job fails. The comparison is strict: a
        // document of exactly that many bytes goes through.
        if (failAfter && received + take > *failAfter) {
            take = std::size_t(*failAfter - received);
            failed = true;
        }
        if (out && take && std::fwrite(buffer.data(), 1, take, out) != take)
            writeError = true;
        received += take;
        if (failed)
            break;
    }
    // Buffered bytes may reach the disk only at this point, so a full disk can show up here for
    // the first time. The file must also be closed before it is parsed or renamed.
    if (out && std::fclose(out) != 0)
        writeError = true;
    if (options_.arrivalTimes) {
        // A job whose times were asked for but cannot be kept is not kept as complete either.
        FILE *times = std::fopen(jobPath(id, ".times").c_str(), "w");
        if (times) {
            for (const Arrival &a : arrivals)
                std::fprintf(times, "%llu %ld %lld\n", static_cast<unsigned long long>(a.offset),
                             a.length, static_cast<long long>(a.nanoseconds));
        }
        if (!times || std::fclose(times) != 0)
            writeError = true;
    }

    // The header is read before taking the lock, so that a large firmware file does not hold
    // up the other connections.
    std::optional<quenta::fwformat::DeviceName> firmware;
    // Only a document that was received and stored whole can count as firmware. It is read under
    // its .part name, since the renaming happens further down.
    if (!readError && !failed && !writeError)
        firmware = quenta::fwformat::parseFirmwareFile(part);

    // From here to the end the outcome is recorded in one step, so other connections see the job
    // either as processing or as finished, with all its fields set.
    std::lock_guard lock(mutex_);
    --activeJobs_;
    // Looked up again by id now that the lock is held, instead of relying on the pointer from the
    // first step.
    job = &jobs_[id];
    job->bytes = received;
    job->completed = time(nullptr);
    if (readError || failed || writeError || job->cancelRequested) {
        // Cancellation wins over other failures for the recorded state. This is also the first
        // place the flag is looked at, so a cancel during the transfer takes effect only after
        // reading has ended, and a fully received document still ends up as canceled.
        job->state = job->cancelRequested ? IPP_JSTATE_CANCELED : IPP_JSTATE_ABORTED;
        job->reasons = job->cancelRequested ? "job-canceled-by-user" : "aborted-by-system";
        std::rename(part.c_str(), jobPath(id, ".aborted").c_str());
        // For the connection the order is different: a broken read, or a set failure in drop mode,
        // closes it even if the job was canceled. Otherwise a canceled job gets a successful
        // status with its attributes, and the remaining failures get an internal error.
        if (readError || (failed && failDrop)) {
            after = After::Drop;
        } else if (job->cancelRequested) {
            setStatus(response, IPP_STATUS_OK, "The job was canceled.");
            addJobAttributesLocked(response, *job, host);
        } else {
            setStatus(response, IPP_STATUS_ERROR_INTERNAL,
                      writeError ? "The job could not be stored." : "The printer failed.");
            after = After::Respond;
        }
        if (options_.verbose)
            std::fprintf(stderr, "printer-sim: job %d aborted after %llu bytes\n", id,
                         static_cast<unsigned long long>(received));
        return response;
    }
    // Renamed before the state changes and under the lock, so a client that sees the job completed
    // does not look for the .bin file too early.
    std::string done = jobPath(id, ".bin");
    std::rename(part.c_str(), done.c_str());
    job->state = IPP_JSTATE_COMPLETED;
    job->reasons = "job-completed-successfully";
    if (options_.verbose)
        std::fprintf(stderr, "printer-sim: job %d completed, %llu bytes\n", id,
                     static_cast<unsigned long long>(received));
    // Started after the job is marked completed, so the sender still gets a normal answer for it;
    // the restart affects requests handled from now on.
    if (firmware)
        startRestartLocked(*firmware);
    setStatus(response, IPP_STATUS_OK, "");
    addJobAttributesLocked(response, *job, host);
    return response;
}

// Begins the restart for a received firmware file. Firmware that does not name this model is
// ignored, unless any model is allowed, and its job stays completed. The mutex must be held.
void SimPrinter::startRestartLocked(const quenta::fwformat::DeviceName &firmware) {
    if (!options_.firmwareAny && !quenta::fwformat::namesModel(firmware, options_.model)) {
        if (options_.verbose)
            std::fprintf(stderr, "printer-sim: firmware \"%s\" is not for model %s; ignored\n",
                         firmware.text.c_str(), options_.model.c_str());
        return;
    }
    // Kept aside until updateRestartLocked ends the restart, so the old version is reported
    // meanwhile. If another firmware job completes during a restart, its version replaces this one
    // and the delay starts again.
    pendingVersion_ = firmware.version;
    pendingRevision_ = firmware.revision;
    restarting_ = true;
    // With a delay of 0 the restart is over at the next call of updateRestartLocked.
    restartEnd_ =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.restartDelayMs);
    if (options_.verbose)
        std::fprintf(stderr, "printer-sim: firmware %02d.%02d received; restarting\n",
                     firmware.version, firmware.revision);
}

// Works in two passes: the request is first read into local variables without the lock, and only a
// request with nothing unsupported in it is then applied under the lock.
void SimPrinter::setPrinterAttributes(ipp_t *request, ipp_t *response) {
    // Either every attribute is taken or none: unsupported ones are listed and nothing changes.
    std::string info, location, organization, contact;
    bool hasInfo = false, hasLocation = false, hasOrganization = false, hasContact = false;
    ipp_t *unsupported = nullptr;
    int count = 0;
    for (ipp_attribute_t *a = ippFirstAttribute(request); a; a = ippNextAttribute(request)) {
        // Skips the operation attributes and the nameless separators, so only printer attributes
        // are judged and counted.
        if (ippGetGroupTag(a) != IPP_TAG_PRINTER || !ippGetName(a))
            continue;
        ++count;
        std::string name = ippGetName(a);
        ipp_tag_t tag = ippGetValueTag(a);
        // Text with or without a language is accepted, but only a single value. A printer-info
        // with two values falls through to the last branch and is reported as unsupported.
        bool isText = (tag == IPP_TAG_TEXT || tag == IPP_TAG_TEXTLANG) && ippGetCount(a) == 1;
        if (name == "printer-info" && isText) {
            info = ippGetString(a, 0, nullptr);
            hasInfo = true;
        } else if (name == "printer-location" && isText) {
            location = ippGetString(a, 0, nullptr);
            hasLocation = true;
        } else if (name == "printer-organization" && isText) {
            organization = ippGetString(a, 0, nullptr);
            hasOrganization = true;
        } else if (name == "printer-contact-col" && tag == IPP_TAG_BEGIN_COLLECTION) {
            // The collection still belongs to the request and must not be deleted here. Searching
            // in it does not move the cursor of the request that the loop depends on.
            ipp_t *col = ippGetCollection(a, 0);
            ipp_attribute_t *n = ippFindAttribute(col, "contact-name", IPP_TAG_NAME);
            // A collection without contact-name gives an empty text, which removes the contact
            // from later answers.
            contact = n ? ippGetString(n, 0, nullptr) : "";
            hasContact = true;
        } else {
            if (!unsupported)
                unsupported = ippNew();
            // Collected in a message of its own, because the status and its message have to go
            // into the response before this group.
            ippCopyAttribute(unsupported, a, 0);
        }
    }
    if (unsupported) {
        setStatus(response, IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES,
                  "Only printer-info, printer-location, printer-organization and "
                  "printer-contact-col can be set.");
        for (ipp_attribute_t *a = ippFirstAttribute(unsupported); a;
             a = ippNextAttribute(unsupported)) {
            ipp_attribute_t *copy = ippCopyAttribute(response, a, 0);
            // The copies still carry the printer group tag; moving them to the unsupported group
            // tells the client that these were refused.
            ippSetGroupTag(response, &copy, IPP_TAG_UNSUPPORTED_GROUP);
        }
        ippDelete(unsupported);
        return;
    }
    // Reached only when nothing was unsupported, so a zero count means the request named no
    // printer attribute at all.
    if (count == 0) {
        setStatus(response, IPP_STATUS_ERROR_BAD_REQUEST, "No printer attributes to set.");
        return;
    }
    // All accepted values are stored under one lock, so no answer shows half of a change. The
    // flags matter because an empty text is a valid new value and must not be mistaken for "not
    // given".
    std::lock_guard lock(mutex_);
    if (hasInfo)
        options_.info = info;
    if (hasLocation)
        options_.location = location;
    if (hasOrganization)
        options_.organization = organization;
    if (hasContact)
        options_.contact = contact;
    setStatus(response, IPP_STATUS_OK, "");
}

// Cancels a waiting job at once and asks a receiving one to stop. In both cases the answer is
// successful straight away; finished jobs are refused.
void SimPrinter::cancelJob(ipp_t *request, ipp_t *response) {
    std::lock_guard lock(mutex_);
    Job *job = findJobLocked(request);
    if (!job) {
        setStatus(response, IPP_STATUS_ERROR_NOT_FOUND, "No such job.");
        return;
    }
    // A pending job has no document on its way, so it can be ended here completely, with its
    // completion time.
    if (job->state == IPP_JSTATE_PENDING) {
        job->state = IPP_JSTATE_CANCELED;
        job->reasons = "job-canceled-by-user";
        job->completed = time(nullptr);
    } else if (job->state == IPP_JSTATE_PROCESSING) {
        // receiveJob reads this flag when the document has ended and then sets the final state;
        // until then the job is still listed as processing.
        job->cancelRequested = true;
    } else {
        setStatus(response, IPP_STATUS_ERROR_NOT_POSSIBLE, "The job is already finished.");
        return;
    }
    setStatus(response, IPP_STATUS_OK, "");
}

// Lists jobs as separate groups, filtered by which-jobs and limit. An unknown which-jobs value is
// refused before anything is added to the response.
void SimPrinter::getJobs(ipp_t *request, ipp_t *response, const std::string &host) {
    std::string which = "not-completed";
    if (ipp_attribute_t *w = ippFindAttribute(request, "which-jobs", IPP_TAG_KEYWORD))
        which = ippGetString(w, 0, nullptr);
    if (which != "not-completed" && which != "completed" && which != "all") {
        setStatus(response, IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES, "Unsupported which-jobs.");
        return;
    }
    // Zero stands for no limit, and so does a negative value from the client.
    int limit = 0;
    if (ipp_attribute_t *l = ippFindAttribute(request, "limit", IPP_TAG_INTEGER))
        limit = ippGetInteger(l, 0);
    std::vector<std::string> names = requestedNames(request);
    // Without requested-attributes only the id and URI of each job are sent. A request for "all"
    // also leaves names empty, but has the attribute, so it keeps the full set.
    if (!ippFindAttribute(request, "requested-attributes", IPP_TAG_KEYWORD))
        names = {"job-id", "job-uri"};
    setStatus(response, IPP_STATUS_OK, "");
    std::lock_guard lock(mutex_);
    int count = 0;
    // Walks the map from its end, so when limit cuts the list short it is the jobs at the front of
    // the map that are left out.
    for (auto it = jobs_.rbegin(); it != jobs_.rend(); ++it) {
        const Job &job = it->second;
        // In IPP the states canceled, aborted and completed have the highest numbers, so one
        // comparison covers the three finished ones.
        bool finished = job.state >= IPP_JSTATE_CANCELED;
        if ((which == "completed" && !finished) || (which == "not-completed" && finished))
            continue;
        // Placed after the which-jobs filter, so skipped jobs do not use up the limit.
        if (limit > 0 && count >= limit)
            break;
        ipp_t *attrs = ippNew();
        addJobAttributesLocked(attrs, job, host);
        // Goes between jobs only, hence not before the first. Without it the attributes of two
        // jobs would run together into one group.
        if (count)
            ippAddSeparator(response);
        copyFiltered(response, attrs, names);
        ippDelete(attrs);
        ++count;
    }
}

// Describes one job and, unlike getJobs, sends every attribute when the request names none. The
// lock is held to the end because the job is read through a pointer into jobs_.
void SimPrinter::getJobAttributes(ipp_t *request, ipp_t *response, const std::string &host) {
    std::lock_guard lock(mutex_);
    Job *job = findJobLocked(request);
    if (!job) {
        setStatus(response, IPP_STATUS_ERROR_NOT_FOUND, "No such job.");
        return;
    }
    setStatus(response, IPP_STATUS_OK, "");
    ipp_t *attrs = ippNew();
    addJobAttributesLocked(attrs, *job, host);
    copyFiltered(response, attrs, requestedNames(request));
    ippDelete(attrs);
}

// Runs one control command and returns the line to answer with, "ok" or "error: ...". Only the
// first two words are read; anything after them is ignored. Changes apply to the same settings the
// command line filled, so the next request sees them.
std::string SimPrinter::applyCommand(const std::string &line) {
    std::istringstream in(line);
    std::string cmd, arg;
    in >> cmd >> arg;
    // The two counters are answered before the lock is taken, so these commands do not wait while
    // another thread holds the mutex.
    if (cmd == "held")
        return "ok " + std::to_string(held_.load());
    if (cmd == "attribute-requests")
        return "ok " + std::to_string(attributeRequests_.load());
    std::lock_guard lock(mutex_);
    // Settles a restart whose time is up before the command is applied. Otherwise "version 2.00"
    // could be stored now and then be overwritten by the pending firmware version at the next
    // request.
    updateRestartLocked();
    // Shared by the commands with a yes or no argument; any other word leaves the flag unchanged
    // and names the command in the error.
    auto yesNo = [&](bool &flag) -> std::string {
        if (arg == "yes")
            flag = true;
        else if (arg == "no")
            flag = false;
        else
            return "error: " + cmd + " takes yes or no";
        return "ok";
    };
    if (cmd == "state") {
        if (arg != "idle" && arg != "processing" && arg != "stopped")
            return "error: state takes idle, processing or stopped";
        options_.state = arg;
        return "ok";
    }
    if (cmd == "reason") {
        if (arg.empty())
            return "error: reason takes a keyword";
        options_.reasons.push_back(arg);
        return "ok";
    }
    if (cmd == "clear-reasons") {
        options_.reasons.clear();
        return "ok";
    }
    if (cmd == "accepting")
        return yesNo(options_.acceptingJobs);
    if (cmd == "offline")
        return yesNo(options_.offline);
    if (cmd == "fail-after") {
        if (arg == "off") {
            options_.failAfter.reset();
            return "ok";
        }
        char *end = nullptr;
        unsigned long long n = std::strtoull(arg.c_str(), &end, 10);
        // The test for '-' is needed because strtoull accepts a sign and wraps around: "-1" would
        // become the largest possible count. Jobs already being received keep the limit they
        // started with.
        if (arg.empty() || *end || arg[0] == '-')
            return "error: fail-after takes a byte count or off";
        options_.failAfter = n;
        return "ok";
    }
    if (cmd == "version") {
        // Stored directly, since parseVersionText changes neither number when it fails. No restart
        // takes place; the new version simply appears in the next answer.
        if (!quenta::fwformat::parseVersionText(arg, options_.version, options_.revision))
            return "error: version takes V.RR";
        return "ok";
    }
    if (cmd == "answer-delay") {
        char *end = nullptr;
        const long ms = std::strtol(arg.c_str(), &end, 10);
        // Text too large for a long comes back as the largest long and is caught by the upper
        // limit, the same 600000 milliseconds that --answer-delay allows.
        if (arg.empty() || *end || ms < 0 || ms > 600000)
            return "error: answer-delay takes 0 to 600000 milliseconds";
        options_.answerDelayMs = int(ms);
        return "ok";
    }
    if (cmd == "update-available") {
        if (arg == "off") {
            options_.updateAvailable.reset();
            return "ok";
        }
        char *end = nullptr;
        long v = std::strtol(arg.c_str(), &end, 10);
        if (arg.empty() || *end)
            return "error: update-available takes a number or off";
        options_.updateAvailable = int(v);
        return "ok";
    }
    return "error: unknown command \"" + cmd + "\"";
}

} // namespace printersim
