// Fake I/O service library for the application's tests: the 50 IOS_ functions over scripted
// printers held in the process (control interface and script format in FakeIOS.h).
#include "FakeIOS.h"
#include "VOK_Errors.h"

#include "FirmwareFormat.h"
#include "binding/ACSIOSProcTypes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <time.h>
#include <type_traits>
#include <variant>
#include <vector>

// The library's own records, opaque to the binding.
struct IOSPrinterAddress {
    // Filled through copyOut, so a connection name longer than 31 bytes is cut to make room for
    // the terminating null.
    char iomName[32];
    // Index into State::printers, not a pointer: adding a printer may move that vector's elements.
    // printerOfAddress resolves it again at each use.
    int printer;
};
// Serves for both jobs and administration. isJob keeps the two apart: IOS_JobSend and IOS_JobClose
// refuse an administration connection, IOS_AdminGetInfo and IOS_AdminClose refuse a job.
struct IOSConnection {
    int printer;
    bool isJob;
    // Index into the printer's jobs; -1 for an administration connection.
    int job;
};

namespace {

// Marker is a key that was asked for with IOS_TicketSetAttribute and has no value yet. The getters
// answer for it as if the key were absent.
enum class Kind { Marker, String, SInt32, Boolean, Data };
struct Value {
    Kind kind = Kind::Marker;
    // The class number given to IOS_TicketSetAttribute. It has meaning for a Marker alone.
    uint32_t markerClass = 0;
    std::string text;   // String
    int32_t number = 0; // SInt32, Boolean (0, 1, 2 unknown, 3 failure)
    std::vector<uint8_t> bytes;
};

// The value kinds the setters store, each made in one place.
Value textValue(std::string text) {
    Value v;
    v.kind = Kind::String;
    v.text = std::move(text);
    return v;
}

Value numberValue(Kind kind, int32_t number) {
    Value v;
    v.kind = kind;
    v.number = number;
    return v;
}

Value dataValue(const void *bytes, int32_t size) {
    Value v;
    v.kind = Kind::Data;
    // Null bytes give an empty Data value whatever the size. A negative size must be refused by
    // the caller, as both callers do, because b + size would then lie before b.
    if (const auto *b = static_cast<const uint8_t *>(bytes))
        v.bytes.assign(b, b + size);
    return v;
}

// Values by key, plus the keys in the order they were first set. The map alone would sort them,
// and FakeIOS_TicketKeys has to show the caller's own order.
struct Ticket {
    std::map<std::string, Value> entries;
    std::vector<std::string> order;
    void set(const std::string &key, const Value &value) {
        // Tested before the assignment below, which creates the key. A key set again keeps its
        // first place: setting A, B, A leaves the order A, B with the newer value for A.
        if (!entries.count(key))
            order.push_back(key);
        entries[key] = value;
    }
};

// A scripted failure of one operation: the first skip calls pass, the next count calls fail and
// later ones pass again. A negative count fails without end. With skip 1 and count 2, calls 0 and
// 3 pass while 1 and 2 fail.
struct Failure {
    int32_t code = 0;
    int32_t statusCode = 0;
    int skip = 0;
    int count = 0;
    // Calls seen so far, the passing ones included; failing() advances it, and FakeIOS_SetFailure
    // starts it again at 0.
    int calls = 0;
};

// CLOCK_MONOTONIC in nanoseconds: the clock of std::chrono::steady_clock, so that a test can
// compare these times with its own.
int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The cast comes before the multiplication so that it is done in 64 bits whatever the width of
    // time_t. 2 s and 5 ns give 2000000005.
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// One IOS_JobSend call on a job. Refused and failed sends are recorded too, as long as the
// connection and arguments were valid.
struct Send {
    // The length the caller offered, which can be more than the printer accepted.
    uint32_t offered = 0;
    int endOfJob = 0;
    int64_t entered = 0;  // when the call came in
    int64_t returned = 0; // when it was about to return
};

// The record of one job. It belongs to the printer, not to the connection, so it can still be read
// after IOS_JobClose has deleted the connection.
struct Job {
    // The accepted bytes of all sends so far, in order.
    std::vector<uint8_t> bytes;
    std::vector<Send> sends;
    int64_t closeEntered = 0; // when the first close call came in; 0 before
    // 0 while open, 1 closed, 2 aborted.
    int end = 0;
    // The Boolean under ostrel.IgnoreOffLine in the options of IOS_JobOpen, or -1 when the options
    // held none.
    int ignoreOffline = -1;
    // Sends of this job that are still to accept nothing; starts from the printer's zeroAccepts
    // when the job opens.
    int zeroLeft = 0;
};

// A scripted printer: how searches find it, what it answers to administration requests, and how it
// treats the jobs sent to it.
struct Printer {
    // Compared with the iomName of a search; listName is compared with the search keys.
    std::string connection;
    std::string listName;
    std::map<std::string, Value> attributes;
    // Keyed by the operation without its IOS_ prefix, such as "JobSend".
    std::map<std::string, Failure> failures;
    // The most bytes one send accepts; 0 sets no limit.
    uint32_t sendLimit = 0;
    int zeroAccepts = 0;
    // Added to the length that a successful send reports, not to the bytes stored.
    uint32_t overReport = 0;
    std::vector<Job> jobs;
};

// All that the fake holds, shared by the control functions and the IOS_ functions. Each access
// must be made with the mutex held; the helpers that take no lock rely on their caller for it.
struct State {
    // Recursive because control functions call each other: FakeIOS_LoadScript holds the lock while
    // it calls FakeIOS_AddPrinter, which takes it again. A plain mutex would deadlock there.
    std::recursive_mutex mutex;
    std::vector<Printer> printers;
    std::map<std::string, Failure> globalFailures;
    // Keyed by the full function name, such as "IOS_JobSend", unlike the failures.
    std::map<std::string, int> calls;
    // This set and the three below hold the live objects handed out as opaque pointers. Membership
    // is what makes a pointer valid, so it is looked up before the pointer is followed, and an
    // object must leave its set when it is deleted.
    std::set<Ticket *> tickets;
    std::set<IOSPrinterAddress *> addresses;
    std::set<std::vector<std::string> *> keyLists;
    std::set<IOSConnection *> connections;
    // When set, a search ignores its keys and lists every printer of the connection.
    bool matchAll = false;
    // Keys of the latest search, joined by line feeds.
    std::string lastKeys;
    std::string lastConnection;
};

// Built on first use, because gLoader already needs it while static objects are being constructed.
// A namespace-level object could be reached from another source file before its own constructor
// had run.
State &state() {
    static State s;
    return s;
}

using Lock = std::lock_guard<std::recursive_mutex>;

// Each IOS_ function calls this right after taking the lock, before it looks at its arguments, so
// refused calls are counted as well.
void count(const char *name) {
    state().calls[name]++;
}

// One call of an operation: true (with its code) when it is to fail.
bool failing(std::map<std::string, Failure> &failures, const char *operation, int32_t &code,
             int32_t &statusCode) {
    auto it = failures.find(operation);
    if (it == failures.end())
        return false;
    Failure &f = it->second;
    // Counted before the comparisons, so that passing calls move the window forward too. call is
    // the number of earlier calls: 0 for the first.
    const int call = f.calls++;
    if (call < f.skip)
        return false;
    // Past the failing window. The test is left out for a negative count, which therefore has no
    // end.
    if (f.count >= 0 && call >= f.skip + f.count)
        return false;
    // The code may be 0: the caller then returns early with success. IOS_TicketGetData makes use
    // of that.
    code = f.code;
    statusCode = f.statusCode;
    return true;
}

// For operations that belong to no printer. The scripted status code is dropped, since these
// functions have no place to report it.
bool globalFailing(const char *operation, int32_t &code) {
    int32_t unused = 0;
    return failing(state().globalFailures, operation, code, unused);
}

// Null for an index outside the list. The pointer holds until the next printer is added or the
// state is reset, so keep the index, not the pointer, beyond one locked call.
Printer *printerAt(int index) {
    auto &printers = state().printers;
    if (index < 0 || index >= static_cast<int>(printers.size()))
        return nullptr;
    return &printers[static_cast<size_t>(index)];
}

// Turns an opaque reference back into a Ticket without following it: the set alone decides. Null,
// disposed and foreign pointers all give null, since only newTicket adds to the set. Printer and
// module lists pass as well, being tickets themselves.
Ticket *asTicket(ACS_IOSTicketRef ref) {
    auto *t = reinterpret_cast<Ticket *>(const_cast<struct VOK_Value *>(ref));
    return state().tickets.count(t) ? t : nullptr;
}

// Key lists have a set of their own, so a ticket given as a key list is refused, and the other way
// round.
std::vector<std::string> *asKeyList(ACS_IOSListRef ref) {
    auto *l = reinterpret_cast<std::vector<std::string> *>(const_cast<struct VOK_Value *>(ref));
    return state().keyLists.count(l) ? l : nullptr;
}

// A printer list is a ticket whose entries "0", "1", ... hold printer numbers.
Ticket *newTicket() {
    auto *t = new Ticket;
    // Without this asTicket would not accept the pointer, and FakeIOS_Reset would not release it.
    state().tickets.insert(t);
    return t;
}

void disposeTicket(ACS_IOSTicketRef ref) {
    // An unknown or already disposed reference is ignored, so disposing twice does not delete
    // twice.
    Ticket *t = asTicket(ref);
    if (!t)
        return;
    // Left in the set, the deleted pointer would still count as valid and would be deleted again
    // by FakeIOS_Reset.
    state().tickets.erase(t);
    delete t;
}

// Copies what fits and returns the full length without the null, so a caller can tell that the
// text was cut or ask for the size with a null buffer. "Rendezvous" into 5 bytes writes "Rend" and
// returns 10.
int copyOut(const std::string &text, char *buffer, int size) {
    if (buffer && size > 0) {
        // One byte is kept back for the terminating null.
        const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<int>(text.size());
}

// The data copy protocol of the library: a null buffer asks for the length.
int32_t copyData(const std::vector<uint8_t> &bytes, void *buffer, int32_t *ioSize) {
    // With nowhere to report a length, a given buffer counts as too small because its capacity is
    // unknown.
    if (!ioSize)
        return buffer ? VOK_kErrBufferTooSmall : 0;
    // Read before it is overwritten: *ioSize brings in the capacity and takes out the true length,
    // even when nothing is copied. Ten bytes into a capacity of 4 leave the buffer untouched, set
    // *ioSize to 10 and return VOK_kErrBufferTooSmall.
    const int32_t capacity = *ioSize;
    *ioSize = static_cast<int32_t>(bytes.size());
    if (capacity >= static_cast<int32_t>(bytes.size())) {
        if (buffer && !bytes.empty())
            std::memcpy(buffer, bytes.data(), bytes.size());
        return 0;
    }
    // With a null buffer a small capacity is no error: the call only asked for the length.
    return buffer ? VOK_kErrBufferTooSmall : 0;
}

// Mirrors a job to disk for a test that runs the application as another process. Does nothing
// unless the environment names a folder. The whole file is rewritten each time, so it holds all
// bytes accepted so far.
void writeJobFile(int printer, int jobIndex, const Job &job) {
    const char *dir = std::getenv("QUENTA_FAKE_IOS_JOB_DIR");
    if (!dir || !*dir)
        return;
    // The third job of the first printer is written to job-0-2.bin and job-0-2.state.
    const std::string base =
        std::string(dir) + "/job-" + std::to_string(printer) + "-" + std::to_string(jobIndex);
    // A file that cannot be opened is skipped without a message; the job goes on in memory.
    if (std::FILE *f = std::fopen((base + ".bin").c_str(), "wb")) {
        if (!job.bytes.empty())
            std::fwrite(job.bytes.data(), 1, job.bytes.size(), f);
        std::fclose(f);
    }
    // Written after the bytes file is closed, so a reader that finds "closed" here finds the
    // complete bytes next to it.
    if (std::FILE *f = std::fopen((base + ".state").c_str(), "w")) {
        std::fputs(job.end == 0 ? "open\n" : job.end == 1 ? "closed\n" : "aborted\n", f);
        std::fclose(f);
    }
}

void loadScriptFromEnvironment() {
    // An unset or empty variable means no script. A bad script is reported on standard error and
    // does not stop the program; the commands before the bad line stay in force.
    const char *path = std::getenv("QUENTA_FAKE_IOS_SCRIPT");
    if (path && *path && FakeIOS_LoadScript(path) != 0)
        std::fprintf(stderr, "fake I/O service: cannot use script %s\n", path);
}

// Its constructor runs during static initialization, so the printers are there before the first
// IOS_ call of a program that knows nothing of the control interface. FakeIOS_Reset drops them,
// and the script is not read again.
struct Loader {
    Loader() { loadScriptFromEnvironment(); }
} gLoader;

} // namespace

extern "C" {

// ---- Control interface -------------------------------------------------------------------

void FakeIOS_Reset(void) {
    // Pointers that a caller still holds become unknown afterwards: calls with them return an
    // error, a count of 0 or do nothing.
    Lock lock(state().mutex);
    State &s = state();
    // Everything handed out before is released with the printers it refers to.
    for (Ticket *t : s.tickets)
        delete t;
    s.tickets.clear();
    for (IOSPrinterAddress *a : s.addresses)
        delete a;
    s.addresses.clear();
    for (auto *l : s.keyLists)
        delete l;
    s.keyLists.clear();
    for (IOSConnection *c : s.connections)
        delete c;
    s.connections.clear();
    // Every field of State but the mutex is put back here; one that is forgotten would carry over
    // from one test to the next.
    s.printers.clear();
    s.globalFailures.clear();
    s.calls.clear();
    s.matchAll = false;
    s.lastKeys.clear();
    s.lastConnection.clear();
}

// Returns the new printer's number, counted from 0 in the order of adding. Numbers stay valid
// until FakeIOS_Reset, as single printers are never removed. Null names become empty ones.
int FakeIOS_AddPrinter(const char *connection, const char *listName) {
    Lock lock(state().mutex);
    Printer p;
    p.connection = connection ? connection : "";
    p.listName = listName ? listName : "";
    // May move the existing printers, which ends the life of any Printer or Job pointer taken
    // before.
    state().printers.push_back(std::move(p));
    return static_cast<int>(state().printers.size()) - 1;
}

// Like the other attribute setters, does nothing for an unknown printer or a null key. Setting a
// key again replaces its value and its kind. A null value is stored as empty text.
void FakeIOS_SetString(int printer, const char *key, const char *value) {
    Lock lock(state().mutex);
    if (Printer *p = printerAt(printer); p && key) {
        p->attributes[key] = textValue(value ? value : "");
    }
}

void FakeIOS_SetSInt32(int printer, const char *key, int32_t value) {
    Lock lock(state().mutex);
    if (Printer *p = printerAt(printer); p && key) {
        p->attributes[key] = numberValue(Kind::SInt32, value);
    }
}

// The number is stored as given, so a test can set the states 2 and 3, which IOS_TicketSetBoolean
// and IOS_TicketGetBoolean cannot pass on as such.
void FakeIOS_SetBoolean(int printer, const char *key, int value) {
    Lock lock(state().mutex);
    if (Printer *p = printerAt(printer); p && key) {
        p->attributes[key] = numberValue(Kind::Boolean, value);
    }
}

void FakeIOS_SetData(int printer, const char *key, const void *bytes, int32_t size) {
    Lock lock(state().mutex);
    // The size check protects the copy in dataValue. A size of 0 is accepted and makes an empty
    // value.
    if (Printer *p = printerAt(printer); p && key && size >= 0) {
        p->attributes[key] = dataValue(bytes, size);
    }
}

// IOS_AdminGetInfo then leaves the key out of its reply, as for a printer that does not know it.
void FakeIOS_RemoveAttribute(int printer, const char *key) {
    Lock lock(state().mutex);
    if (Printer *p = printerAt(printer); p && key)
        p->attributes.erase(key);
}

void FakeIOS_SetMatchAll(int matchAll) {
    Lock lock(state().mutex);
    state().matchAll = matchAll != 0;
}

void FakeIOS_SetFailure(int printer, const char *operation, int32_t code, int32_t statusCode,
                        int skip, int count) {
    Lock lock(state().mutex);
    if (!operation)
        return;
    // The last 0 starts the call counter afresh, and the new entry replaces an earlier one for the
    // same operation. A count of 0 never fails, so it lifts a failure set before.
    Failure f{code, statusCode, skip, count, 0};
    // A negative printer number means the operations that concern no printer, such as
    // "TicketCreate" or "PrinterListCreate".
    if (printer < 0)
        state().globalFailures[operation] = f;
    else if (Printer *p = printerAt(printer))
        p->failures[operation] = f;
}

// Read at every send, so it also changes jobs already open; 0 lifts the limit.
void FakeIOS_SetSendLimit(int printer, uint32_t maxBytesPerSend) {
    Lock lock(state().mutex);
    if (Printer *p = printerAt(printer))
        p->sendLimit = maxBytesPerSend;
}

// Copied into a job when it opens, so it applies to jobs opened after this call, and to each of
// them in full.
void FakeIOS_SetZeroAccepts(int printer, int count) {
    Lock lock(state().mutex);
    if (Printer *p = printerAt(printer))
        p->zeroAccepts = count;
}

void FakeIOS_SetOverReport(int printer, uint32_t extraBytes) {
    Lock lock(state().mutex);
    if (Printer *p = printerAt(printer))
        p->overReport = extraBytes;
}

// Expects the full name, with IOS_. A name that was never called, or a null one, gives 0.
int FakeIOS_CallCount(const char *functionName) {
    Lock lock(state().mutex);
    auto it = state().calls.find(functionName ? functionName : "");
    return it == state().calls.end() ? 0 : it->second;
}

// Returns the full length even if the buffer is too small or null.
int FakeIOS_LastSearchKeys(char *buffer, int size) {
    Lock lock(state().mutex);
    return copyOut(state().lastKeys, buffer, size);
}

int FakeIOS_LastConnection(char *buffer, int size) {
    Lock lock(state().mutex);
    return copyOut(state().lastConnection, buffer, size);
}

// Addresses handed out and not yet disposed of; a test can check that it returns to its earlier
// value.
int FakeIOS_LiveAddressCount(void) {
    Lock lock(state().mutex);
    return static_cast<int>(state().addresses.size());
}

// Includes module lists and printer lists, which are tickets too, but not search key lists.
int FakeIOS_LiveTicketCount(void) {
    Lock lock(state().mutex);
    return static_cast<int>(state().tickets.size());
}

// The caller holds the lock. The pointer holds until another job is opened on this printer or a
// printer is added, as both may move the vectors.
static Job *jobAt(int printer, int job) {
    Printer *p = printerAt(printer);
    if (!p || job < 0 || job >= static_cast<int>(p->jobs.size()))
        return nullptr;
    return &p->jobs[static_cast<size_t>(job)];
}

int FakeIOS_JobCount(int printer) {
    Lock lock(state().mutex);
    Printer *p = printerAt(printer);
    return p ? static_cast<int>(p->jobs.size()) : 0;
}

int FakeIOS_JobBytes(int printer, int job, void *buffer, int size) {
    Lock lock(state().mutex);
    Job *j = jobAt(printer, job);
    if (!j)
        return -1;
    // Copies all or nothing: a buffer that is too small stays untouched, and the returned length
    // tells the size needed. -1 stands for an unknown job, so it differs from an empty one.
    if (buffer && size >= static_cast<int>(j->bytes.size()) && !j->bytes.empty())
        std::memcpy(buffer, j->bytes.data(), j->bytes.size());
    return static_cast<int>(j->bytes.size());
}

int FakeIOS_JobEnd(int printer, int job) {
    Lock lock(state().mutex);
    Job *j = jobAt(printer, job);
    // -1 means that there is no such job, not one of the three states.
    return j ? j->end : -1;
}

int FakeIOS_JobSendCount(int printer, int job) {
    Lock lock(state().mutex);
    Job *j = jobAt(printer, job);
    return j ? static_cast<int>(j->sends.size()) : -1;
}

// The send at this index of this job, or null; the caller holds the state's lock.
static const Send *sendAt(int printer, int job, int send) {
    Job *j = jobAt(printer, job);
    if (!j || send < 0 || send >= static_cast<int>(j->sends.size()))
        return nullptr;
    return &j->sends[static_cast<size_t>(send)];
}

// Returns -1 and leaves both outputs alone when there is no such send. Either output may be null.
int FakeIOS_JobSendInfo(int printer, int job, int send, uint32_t *offered, int *endOfJob) {
    Lock lock(state().mutex);
    const Send *s = sendAt(printer, job, send);
    if (!s)
        return -1;
    if (offered)
        *offered = s->offered;
    if (endOfJob)
        *endOfJob = s->endOfJob;
    return 0;
}

int FakeIOS_JobSendTimes(int printer, int job, int send, int64_t *entered, int64_t *returned) {
    Lock lock(state().mutex);
    const Send *s = sendAt(printer, job, send);
    if (!s)
        return -1;
    if (entered)
        *entered = s->entered;
    if (returned)
        *returned = s->returned;
    return 0;
}

int64_t FakeIOS_JobCloseTime(int printer, int job) {
    Lock lock(state().mutex);
    Job *j = jobAt(printer, job);
    // 0 when no close call came in yet, -1 for an unknown job.
    return j ? j->closeEntered : -1;
}

// -1 has two meanings here: no such job, or a job opened without the option.
int FakeIOS_JobIgnoreOffline(int printer, int job) {
    Lock lock(state().mutex);
    Job *j = jobAt(printer, job);
    return j ? j->ignoreOffline : -1;
}

// Lets a test put bytes straight into a ticket, which none of the IOS_ setters can do.
int32_t FakeIOS_TicketSetData(const void *ticket, const char *key, const void *bytes,
                              int32_t size) {
    Lock lock(state().mutex);
    Ticket *t = asTicket(static_cast<ACS_IOSTicketRef>(ticket));
    if (!t || !key || size < 0)
        return VOK_kErrBadArgument;
    t->set(key, dataValue(bytes, size));
    return 0;
}

int32_t FakeIOS_TicketRequestedClass(const void *ticket, const char *key) {
    Lock lock(state().mutex);
    Ticket *t = asTicket(static_cast<ACS_IOSTicketRef>(ticket));
    if (!t || !key)
        return -1;
    auto it = t->entries.find(key);
    // A key that holds a value instead of a request gives -1 as well.
    if (it == t->entries.end() || it->second.kind != Kind::Marker)
        return -1;
    return static_cast<int32_t>(it->second.markerClass);
}

int FakeIOS_TicketKeys(const void *ticket, char *buffer, int size) {
    Lock lock(state().mutex);
    Ticket *t = asTicket(static_cast<ACS_IOSTicketRef>(ticket));
    std::string keys;
    if (t) {
        // Follows the order of first setting. Lists write to the entries directly and leave the
        // order empty, so they give an empty text here.
        for (size_t i = 0; i < t->order.size(); ++i)
            keys += (i ? "\n" : "") + t->order[i];
    }
    return copyOut(keys, buffer, size);
}

// Returns 0 when the whole script was applied, -1 when it cannot be opened, or else the number of
// the first bad line, counted from 1. Nothing is undone on failure: the commands above that line
// remain.
int FakeIOS_LoadScript(const char *path) {
    std::ifstream in(path ? path : "");
    if (!in)
        return -1;
    // Held to the end, so that no other thread sees half a script.
    Lock lock(state().mutex);
    std::string line;
    int lineNumber = 0;
    // The printer that the following lines describe. While it is still -1, a fail command sets a
    // global failure; most other commands are refused.
    int current = -1;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number matches the one in an editor.
        ++lineNumber;
        // Cuts at the first # anywhere in the line, so a value cannot contain one.
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string command;
        if (!(words >> command))
            continue;
        // The remainder of the line with inner spaces kept. Blanks at both ends are dropped, and
        // so is the carriage return of a file with Windows line ends.
        auto rest = [&words] {
            std::string text;
            std::getline(words >> std::ws, text);
            while (!text.empty() && (text.back() == ' ' || text.back() == '\r'))
                text.pop_back();
            return text;
        };
        // The connection is a single word; the name is all that follows, so it may hold spaces or
        // be empty.
        if (command == "printer") {
            std::string connection;
            if (!(words >> connection))
                return lineNumber;
            const std::string name = rest();
            current = FakeIOS_AddPrinter(connection.c_str(), name.c_str());
        } else if (command == "matchall") {
            FakeIOS_SetMatchAll(1);
        } else if (command == "fail") {
            std::string operation;
            long long code = 0, status = 0;
            // -1 makes the failure endless when the line gives no number of times.
            int skip = 0, times = -1;
            if (!(words >> operation >> code))
                return lineNumber;
            // The optional numbers are read in turn, each only if the one before was there. "fail
            // JobSend 10502 0 1 2" lets the first send pass and fails the second and third with
            // 10502.
            if (words >> status && words >> skip)
                words >> times;
            FakeIOS_SetFailure(current, operation.c_str(), static_cast<int32_t>(code),
                               static_cast<int32_t>(status), skip, times);
        } else {
            std::string key;
            // All remaining commands need a printer line above them and at least one more word.
            if (current < 0 || !(words >> key))
                return lineNumber;
            const std::string value = rest();
            if (command == "string") {
                FakeIOS_SetString(current, key.c_str(), value.c_str());
            } else if (command == "int" || command == "bool") {
                char *end = nullptr;
                // Base 0 accepts decimal, 0x for hexadecimal and a leading 0 for octal: "0x10"
                // gives 16 and "010" gives 8.
                const long long number = std::strtoll(value.c_str(), &end, 0);
                // Anything left after the number makes the line bad. The empty value needs its own
                // test: strtoll would stop at its terminating null and it would pass as 0.
                if (value.empty() || *end)
                    return lineNumber;
                if (command == "int")
                    FakeIOS_SetSInt32(current, key.c_str(), static_cast<int32_t>(number));
                else
                    FakeIOS_SetBoolean(current, key.c_str(), static_cast<int>(number));
            } else if (command == "data") {
                std::vector<uint8_t> bytes;
                std::string hex;
                // White space is taken out first, so bytes may be written in groups: "01 ff"
                // becomes "01ff" and then the two bytes 1 and 255.
                for (char c : value) {
                    if (!std::isspace(static_cast<unsigned char>(c)))
                        hex += c;
                }
                // Two digits make one byte, so an odd number of them cannot be split.
                if (hex.size() % 2 != 0)
                    return lineNumber;
                for (size_t i = 0; i < hex.size(); i += 2) {
                    char *end = nullptr;
                    const std::string pair = hex.substr(i, 2);
                    const long b = std::strtol(pair.c_str(), &end, 16);
                    // strtol stops at the first character that is not a hexadecimal digit; unless
                    // it reached the end of the pair, the line is bad.
                    if (*end)
                        return lineNumber;
                    bytes.push_back(static_cast<uint8_t>(b));
                }
                FakeIOS_SetData(current, key.c_str(), bytes.data(),
                                static_cast<int32_t>(bytes.size()));
            } else if (command == "sendlimit") {
                // This command and zeroaccepts have no key: their number is the word already read
                // as key.
                FakeIOS_SetSendLimit(current,
                                     static_cast<uint32_t>(std::strtoul(key.c_str(), nullptr, 0)));
            } else if (command == "zeroaccepts") {
                FakeIOS_SetZeroAccepts(current, std::atoi(key.c_str()));
            } else {
                return lineNumber;
            }
        }
    }
    return 0;
}

// ---- The I/O service -----------------------------------------------------------------------

#ifndef FAKE_IOS_OMIT_GetVersion
uint16_t IOS_GetVersion(void) {
    // A build that defines the macro above has no such function, like a library that does not
    // export it.
    Lock lock(state().mutex);
    count("IOS_GetVersion");
    return 0x0320;
}
#endif

ACS_Status IOS_IOMListCreate(ACS_IOSListRef *outList) {
    Lock lock(state().mutex);
    count("IOS_IOMListCreate");
    if (!outList)
        return VOK_kErrBadArgument;
    Ticket *t = newTicket();
    // The module names are kept as texts under "0", "1" and "2". The size is read before the new
    // entry is added, so each key equals the number of entries before it.
    for (const char *name : {"Rendezvous", "USB", "VOK_LPR"}) {
        t->entries[std::to_string(t->entries.size())] = textValue(name);
    }
    *outList = reinterpret_cast<ACS_IOSListRef>(t);
    return 0;
}

int32_t IOS_IOMListGetCount(ACS_IOSListRef list) {
    Lock lock(state().mutex);
    count("IOS_IOMListGetCount");
    Ticket *t = asTicket(list);
    return t ? static_cast<int32_t>(t->entries.size()) : 0;
}

ACS_Status IOS_IOMListGetName(ACS_IOSListRef list, uint32_t index, char *name) {
    Lock lock(state().mutex);
    count("IOS_IOMListGetName");
    Ticket *t = asTicket(list);
    // Emptied first, so the caller has a valid string on failure too.
    if (name)
        name[0] = '\0';
    // The range must be checked here: the lookup below uses operator[], which would add an entry
    // for a missing index.
    if (!t || !name || index >= t->entries.size())
        return VOK_kErrBadArgument;
    // The call passes no buffer size, so name must have room for 255 bytes including the null.
    copyOut(t->entries[std::to_string(index)].text, name, 255);
    return 0;
}

void IOS_IOMListDispose(ACS_IOSListRef list) {
    Lock lock(state().mutex);
    count("IOS_IOMListDispose");
    disposeTicket(list);
}

ACS_Status IOS_SearchKeyListCreate(ACS_IOSListRef *outList) {
    Lock lock(state().mutex);
    count("IOS_SearchKeyListCreate");
    if (!outList)
        return VOK_kErrBadArgument;
    // On a scripted failure *outList is left as the caller had it.
    int32_t code = 0;
    if (globalFailing("SearchKeyListCreate", code))
        return code;
    auto *l = new std::vector<std::string>;
    // Registers the list for asKeyList; it is released by IOS_SearchKeyListDispose or
    // FakeIOS_Reset.
    state().keyLists.insert(l);
    *outList = reinterpret_cast<ACS_IOSListRef>(l);
    return 0;
}

ACS_Status IOS_SearchKeyListAppend(ACS_IOSListRef list, const char *key) {
    Lock lock(state().mutex);
    count("IOS_SearchKeyListAppend");
    auto *l = asKeyList(list);
    if (!l || !key)
        return VOK_kErrBadArgument;
    int32_t code = 0;
    if (globalFailing("SearchKeyListAppend", code))
        return code;
    // Keys are kept in order and duplicates stay, so FakeIOS_LastSearchKeys shows what was really
    // appended.
    l->push_back(key);
    return 0;
}

void IOS_SearchKeyListDispose(ACS_IOSListRef list) {
    Lock lock(state().mutex);
    count("IOS_SearchKeyListDispose");
    if (auto *l = asKeyList(list)) {
        state().keyLists.erase(l);
        delete l;
    }
}

ACS_Status IOS_PrinterListCreate(const char *iomName, const ACS_IOSSearchOptions *options,
                                 ACS_IOSListRef searchKeys, ACS_IOSListRef *outList) {
    Lock lock(state().mutex);
    count("IOS_PrinterListCreate");
    if (!outList || !iomName)
        return VOK_kErrBadArgument;
    // This connection insists on search options; the others accept null.
    if (std::strcmp(iomName, "VOK_LPR") == 0 && !options)
        return VOK_kErrBadArgument;
    std::vector<std::string> keys;
    // A list that is not null but unknown leaves keys empty. As searchKeys itself is set, the
    // filter below still applies and no printer passes it unless matchAll is on.
    if (auto *l = asKeyList(searchKeys))
        keys = *l;
    State &s = state();
    // Noted before the scripted failure, so a test can see what a failing search asked for.
    s.lastConnection = iomName;
    s.lastKeys.clear();
    for (size_t i = 0; i < keys.size(); ++i)
        s.lastKeys += (i ? "\n" : "") + keys[i];
    int32_t code = 0;
    if (globalFailing("PrinterListCreate", code))
        return code;
    Ticket *t = newTicket();
    for (size_t i = 0; i < s.printers.size(); ++i) {
        const Printer &p = s.printers[i];
        if (p.connection != iomName)
            continue;
        // Without a key list every printer of the connection is listed, as in the library.
        if (searchKeys && !s.matchAll &&
            std::find(keys.begin(), keys.end(), p.listName) == keys.end())
            continue;
        // Stores the printer's number under its place in the result. With printers 0 and 2 on
        // "USB" and 1 elsewhere, a search of "USB" gives "0" -> 0 and "1" -> 2.
        t->entries[std::to_string(t->entries.size())] =
            numberValue(Kind::SInt32, static_cast<int32_t>(i));
    }
    *outList = reinterpret_cast<ACS_IOSListRef>(t);
    return 0;
}

int32_t IOS_PrinterListGetCount(ACS_IOSListRef list) {
    Lock lock(state().mutex);
    count("IOS_PrinterListGetCount");
    Ticket *t = asTicket(list);
    return t ? static_cast<int32_t>(t->entries.size()) : 0;
}

ACS_Status IOS_PrinterListGetAddress(ACS_IOSListRef list, uint32_t index, char *name,
                                     ACS_IOSPrinterAddress **outAddress) {
    Lock lock(state().mutex);
    count("IOS_PrinterListGetAddress");
    Ticket *t = asTicket(list);
    if (!t || !outAddress)
        return VOK_kErrBadArgument;
    *outAddress = nullptr;
    // An index past the end is simply not found and adds nothing to the list.
    auto entry = t->entries.find(std::to_string(index));
    if (entry == t->entries.end())
        return VOK_kErrBadArgument;
    Printer *p = printerAt(entry->second.number);
    int32_t code = 0, status = 0;
    // The failure table belongs to the printer, so it can be asked only once the printer is known.
    if (!p || failing(p->failures, "GetAddress", code, status))
        return p ? code : VOK_kErrBadArgument;
    auto *address = new IOSPrinterAddress{};
    copyOut(p->connection, address->iomName, sizeof address->iomName);
    address->printer = entry->second.number;
    // From here on the address is valid for IOS_JobOpen and IOS_AdminOpen. It does not depend on
    // the list, which may be disposed of first.
    state().addresses.insert(address);
    // Optional; if given, it must have room for 255 bytes.
    if (name)
        copyOut(p->listName, name, 255);
    *outAddress = address;
    return 0;
}

void IOS_PrinterListDispose(ACS_IOSListRef list) {
    Lock lock(state().mutex);
    count("IOS_PrinterListDispose");
    disposeTicket(list);
}

ACS_Status IOS_PrinterAddressCreate(const char *iomName, const char *printerName,
                                    const char *typeName, const char *zoneName,
                                    ACS_IOSPrinterAddress **outAddress) {
    Lock lock(state().mutex);
    count("IOS_PrinterAddressCreate");
    if (outAddress)
        *outAddress = nullptr;
    if (!outAddress || !iomName || !printerName)
        return VOK_kErrBadArgument;
    State &s = state();
    for (size_t i = 0; i < s.printers.size(); ++i) {
        // Both names must match exactly, and the first such printer wins. The type and zone names
        // play no part.
        if (s.printers[i].connection == iomName && s.printers[i].listName == printerName) {
            auto *address = new IOSPrinterAddress{};
            copyOut(iomName, address->iomName, sizeof address->iomName);
            address->printer = static_cast<int>(i);
            s.addresses.insert(address);
            *outAddress = address;
            return 0;
        }
    }
    return VOK_kErrKeyNotFound;
}

void IOS_PrinterAddressDispose(ACS_IOSPrinterAddress *address) {
    Lock lock(state().mutex);
    count("IOS_PrinterAddressDispose");
    // erase returns 1 for a known address and 0 otherwise, so an address is deleted once and a
    // second dispose does nothing.
    if (address && state().addresses.erase(address))
        delete address;
}

// Keeps no "initialized" state: apart from the count and a scripted failure it has no effect, and
// the other functions work without it.
ACS_Status IOS_Initialize(void) {
    Lock lock(state().mutex);
    count("IOS_Initialize");
    int32_t code = 0;
    return globalFailing("Initialize", code) ? code : 0;
}

void IOS_Terminate(void) {
    Lock lock(state().mutex);
    count("IOS_Terminate");
}

static Printer *printerOfAddress(const ACS_IOSPrinterAddress *address) {
    // The pointer is looked up before address->printer is read, since a disposed address must not
    // be followed.
    if (!address || !state().addresses.count(const_cast<ACS_IOSPrinterAddress *>(address)))
        return nullptr;
    return printerAt(address->printer);
}

ACS_Status IOS_JobOpen(ACS_IOSConnection **outJob, const ACS_IOSPrinterAddress *address,
                       ACS_IOSTicketRef options, int32_t *outStatus) {
    Lock lock(state().mutex);
    count("IOS_JobOpen");
    // Both outputs are cleared before any check, so they hold defined values on every way out.
    if (outStatus)
        *outStatus = 0;
    if (outJob)
        *outJob = nullptr;
    Printer *p = printerOfAddress(address);
    if (!outJob || !p)
        return VOK_kErrBadArgument;
    int32_t code = 0, status = 0;
    if (failing(p->failures, "JobOpen", code, status)) {
        // The status is passed on with VOK_kErrPrinterError alone; with another code it stays 0.
        // IOS_JobSend differs and reports it with each failure.
        if (outStatus && code == VOK_kErrPrinterError)
            *outStatus = status;
        return code;
    }
    Job job;
    job.zeroLeft = p->zeroAccepts;
    if (Ticket *t = asTicket(options)) {
        auto it = t->entries.find("ostrel.IgnoreOffLine");
        // An entry of another kind counts as not given. No other option is looked at.
        if (it != t->entries.end() && it->second.kind == Kind::Boolean)
            job.ignoreOffline = it->second.number;
    }
    // Comes before the connection is made, whose job index is the new size minus 1.
    p->jobs.push_back(job);
    *outJob = new IOSConnection{address->printer, true, static_cast<int>(p->jobs.size()) - 1};
    state().connections.insert(*outJob);
    // Writes an empty bytes file and the state "open", so a job without any send leaves its files
    // too.
    writeJobFile(address->printer, (*outJob)->job, p->jobs.back());
    return 0;
}

// Notes when a send returns, whichever way it leaves (it is made after the lock is taken, so it
// ends before the lock is let go).
class SendReturn {
public:
    // Keeps the numbers and looks the job up again at the end, so no pointer has to stay valid in
    // between.
    SendReturn(int printer, int job) : printer_(printer), job_(job) {}
    ~SendReturn() {
        Job *j = jobAt(printer_, job_);
        if (j && !j->sends.empty())
            j->sends.back().returned = monotonicNanoseconds();
    }
    SendReturn(const SendReturn &) = delete;
    SendReturn &operator=(const SendReturn &) = delete;

private:
    int printer_;
    int job_;
};

ACS_Status IOS_JobSend(ACS_IOSConnection *job, const void *data, uint32_t *ioLength,
                       ACS_Boolean endOfJob, int32_t *outStatus) {
    // Taken before the lock, so time spent waiting for another call counts as part of this one.
    const int64_t entered = monotonicNanoseconds();
    Lock lock(state().mutex);
    count("IOS_JobSend");
    if (outStatus)
        *outStatus = 0;
    // Membership is tested before isJob is read, so a closed connection is not followed. Null data
    // is refused even for a length of 0.
    if (!job || !state().connections.count(job) || !job->isJob || !data || !ioLength) {
        if (ioLength)
            *ioLength = 0;
        return VOK_kErrBadArgument;
    }
    Printer *p = printerAt(job->printer);
    Job *j = jobAt(job->printer, job->job);
    if (!p || !j)
        return VOK_kErrBadArgument;
    // Saved because *ioLength also carries the accepted length back.
    const uint32_t offered = *ioLength;
    // Recorded before the scripted failure is consulted, so failed sends appear in the job's list.
    j->sends.push_back({offered, endOfJob ? 1 : 0, entered, 0});
    // Must follow the line above: its destructor stamps the last send of the job, which would
    // otherwise be the previous one.
    const SendReturn stamp(job->printer, job->job);
    int32_t code = 0, status = 0;
    if (failing(p->failures, "JobSend", code, status)) {
        if (outStatus)
            *outStatus = status;
        // 10502 and 10501 are failures that still took the chunk.
        if (code == VOK_kErrPrinterError || code == 10502) {
            // *ioLength keeps the offered length on this way out, which tells the caller that all
            // of it was taken despite the error.
            const auto *b = static_cast<const uint8_t *>(data);
            j->bytes.insert(j->bytes.end(), b, b + offered);
            writeJobFile(job->printer, job->job, *j);
            return code;
        }
        *ioLength = 0;
        // Any other failure took nothing: the length is 0 and the job's bytes are unchanged.
        return code;
    }
    uint32_t accepted = offered;
    // Success with a length of 0; the caller has to offer the chunk again. Such sends come before
    // the limit applies: with one of them and a limit of 1000, a chunk of 2500 offered until it is
    // gone is taken as 0, 1000, 1000 and 500.
    if (j->zeroLeft > 0) {
        --j->zeroLeft;
        accepted = 0;
    } else if (p->sendLimit > 0 && accepted > p->sendLimit) {
        accepted = p->sendLimit;
    }
    const auto *b = static_cast<const uint8_t *>(data);
    // Stores what was accepted. overReport changes the reported number alone: 100 bytes with an
    // overReport of 5 are stored as 100 and reported as 105.
    j->bytes.insert(j->bytes.end(), b, b + accepted);
    *ioLength = accepted + p->overReport;
    writeJobFile(job->printer, job->job, *j);
    return 0;
}

// A printer that received a whole firmware file for its model runs its version at once, as a
// real one does after its restart.
void takeFirmware(Printer &p, const Job &j) {
    // Without a model name as text there is nothing to compare the file with, and the version
    // stays as it is.
    const auto model = p.attributes.find("ostrel.ComponentModel");
    if (model == p.attributes.end() || model->second.kind != Kind::String)
        return;
    const auto firmware =
        quenta::fwformat::parseFirmware(j.bytes.data(), j.bytes.size(), j.bytes.size());
    // An ordinary print job, or firmware for another model, changes nothing.
    if (!firmware || !quenta::fwformat::namesModel(*firmware, model->second.text))
        return;
    // Packs a number from 0 to 99 into two decimal digits of four bits each: 23 becomes 0x23.
    const auto bcd = [](int v) { return uint32_t(((v / 10) << 4) | (v % 10)); };
    // The version goes into the top byte and the revision into the next: version 1, revision 23
    // gives 0x01230000.
    const uint32_t word = (bcd(firmware->version) << 24) | (bcd(firmware->revision) << 16);
    // The next IOS_AdminGetInfo that asks for this key reports the new version.
    p.attributes["ostrel.FirmVersion"] = numberValue(Kind::SInt32, int32_t(word));
}

ACS_Status IOS_JobClose(ACS_IOSConnection *job, ACS_Boolean abort, int32_t *outStatus) {
    const int64_t entered = monotonicNanoseconds();
    Lock lock(state().mutex);
    count("IOS_JobClose");
    if (outStatus)
        *outStatus = 0;
    if (!job || !state().connections.count(job) || !job->isJob)
        return VOK_kErrBadArgument;
    Printer *p = printerAt(job->printer);
    Job *j = jobAt(job->printer, job->job);
    if (!p || !j)
        return VOK_kErrBadArgument;
    // Kept from the first call, so a close that failed and is tried again does not move the time.
    if (j->closeEntered == 0)
        j->closeEntered = entered;
    int32_t code = 0, status = 0;
    // An abort skips the scripted failure: it neither fails by script nor uses up one of its
    // calls.
    if (!abort && failing(p->failures, "JobClose", code, status)) {
        if (outStatus && code == VOK_kErrPrinterError)
            *outStatus = status;
        return code; // the job stays open
    }
    // Set before writeJobFile, which derives the text of the state file from it.
    j->end = abort ? 2 : 1;
    writeJobFile(job->printer, job->job, *j);
    // Only a completed job can install firmware; an aborted one may hold part of the file.
    if (!abort)
        takeFirmware(*p, *j);
    // Ends the handle, not the record: the job stays in its printer for the FakeIOS_Job functions.
    state().connections.erase(job);
    delete job;
    return 0;
}

ACS_Status IOS_AdminOpen(ACS_IOSConnection **outConnection, const ACS_IOSPrinterAddress *address,
                         ACS_IOSTicketRef options) {
    Lock lock(state().mutex);
    count("IOS_AdminOpen");
    if (outConnection)
        *outConnection = nullptr;
    Printer *p = printerOfAddress(address);
    if (!outConnection || !p)
        return VOK_kErrBadArgument;
    int32_t code = 0, status = 0;
    if (failing(p->failures, "AdminOpen", code, status))
        return code;
    *outConnection = new IOSConnection{address->printer, false, -1};
    // Entered as no job, with index -1, so the job functions refuse it.
    state().connections.insert(*outConnection);
    return 0;
}

ACS_Status IOS_AdminGetInfo(ACS_IOSConnection *connection, ACS_IOSTicketRef request,
                            ACS_IOSTicketRef reply) {
    Lock lock(state().mutex);
    count("IOS_AdminGetInfo");
    Ticket *req = asTicket(request);
    Ticket *rep = asTicket(reply);
    // All three handles must be live, and a job connection is refused.
    if (!connection || !state().connections.count(connection) || connection->isJob || !req || !rep)
        return VOK_kErrBadArgument;
    Printer *p = printerAt(connection->printer);
    if (!p)
        return VOK_kErrBadArgument;
    int32_t code = 0, status = 0;
    if (failing(p->failures, "AdminGetInfo", code, status))
        return code;
    // The keys of the request are what counts; the class asked for is not compared with the kind
    // of the attribute. Keys the printer does not have are left out of the reply and the call
    // still succeeds, so the caller must check each key.
    for (const auto &[key, value] : req->entries) {
        auto it = p->attributes.find(key);
        if (it != p->attributes.end())
            rep->set(key, it->second);
    }
    return 0;
}

ACS_Status IOS_AdminSetInfo(ACS_IOSConnection *connection, ACS_IOSTicketRef request,
                            ACS_IOSTicketRef reply) {
    Lock lock(state().mutex);
    count("IOS_AdminSetInfo");
    // Checks the arguments and changes no attribute; the reply stays as it was.
    // IOS_AdminControlInfo does the same.
    return connection && asTicket(request) && asTicket(reply) ? 0 : VOK_kErrBadArgument;
}

ACS_Status IOS_AdminControlInfo(ACS_IOSConnection *connection, ACS_IOSTicketRef request,
                                ACS_IOSTicketRef reply) {
    Lock lock(state().mutex);
    count("IOS_AdminControlInfo");
    return connection && asTicket(request) && asTicket(reply) ? 0 : VOK_kErrBadArgument;
}

ACS_Status IOS_AdminSetEventCallBack(ACS_IOSConnection *connection,
                                     ACS_IOSAdminEventProcPtr callback, void *refCon) {
    Lock lock(state().mutex);
    count("IOS_AdminSetEventCallBack");
    // The callback is not kept, so the fake never calls it.
    return connection ? 0 : VOK_kErrBadArgument;
}

ACS_Status IOS_AdminResetEventCallBack(ACS_IOSConnection *connection) {
    Lock lock(state().mutex);
    count("IOS_AdminResetEventCallBack");
    return connection ? 0 : VOK_kErrBadArgument;
}

#ifndef FAKE_IOS_OMIT_AdminIdleProc
ACS_Status IOS_AdminIdleProc(ACS_IOSConnection *connection) {
    Lock lock(state().mutex);
    count("IOS_AdminIdleProc");
    return connection ? 0 : VOK_kErrBadArgument;
}
#endif

ACS_Status IOS_AdminClose(ACS_IOSConnection *connection) {
    Lock lock(state().mutex);
    count("IOS_AdminClose");
    // A job connection is refused here: it has to end through IOS_JobClose, which also sets the
    // job's final state.
    if (!connection || !state().connections.count(connection) || connection->isJob)
        return VOK_kErrBadArgument;
    state().connections.erase(connection);
    delete connection;
    return 0;
}

ACS_Status IOS_TicketCreate(ACS_IOSTicketRef *outTicket) {
    Lock lock(state().mutex);
    count("IOS_TicketCreate");
    if (!outTicket)
        return VOK_kErrBadArgument;
    int32_t code = 0;
    if (globalFailing("TicketCreate", code))
        return code;
    *outTicket = reinterpret_cast<ACS_IOSTicketRef>(newTicket());
    return 0;
}

ACS_Status IOS_TicketSetAttribute(ACS_IOSTicketRef ticket, const char *key, int32_t valueClass) {
    Lock lock(state().mutex);
    count("IOS_TicketSetAttribute");
    Ticket *t = asTicket(ticket);
    if (!t || !key)
        return VOK_kErrBadArgument;
    // Accepts 1, 2, 4 and 8 and the same four with 0x100 added. Any other class is refused before
    // the scripted failure is consulted, so it uses up none of its calls.
    switch (valueClass) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 0x101:
    case 0x102:
    case 0x104:
    case 0x108:
        break;
    default:
        return VOK_kErrBadArgument;
    }
    int32_t code = 0;
    if (globalFailing("TicketSetAttribute", code))
        return code;
    // A new Value is a Marker by default. Setting it over an existing value hides that value from
    // the getters.
    Value v;
    v.markerClass = static_cast<uint32_t>(valueClass);
    t->set(key, v);
    return 0;
}

ACS_Status IOS_TicketSetCString(ACS_IOSTicketRef ticket, const char *key, const char *value) {
    Lock lock(state().mutex);
    count("IOS_TicketSetCString");
    Ticket *t = asTicket(ticket);
    if (!t || !key || !value)
        return VOK_kErrBadArgument;
    t->set(key, textValue(value));
    return 0;
}

ACS_Status IOS_TicketSetSInt32(ACS_IOSTicketRef ticket, const char *key, int32_t value) {
    Lock lock(state().mutex);
    count("IOS_TicketSetSInt32");
    Ticket *t = asTicket(ticket);
    if (!t || !key)
        return VOK_kErrBadArgument;
    t->set(key, numberValue(Kind::SInt32, value));
    return 0;
}

ACS_Status IOS_TicketSetBoolean(ACS_IOSTicketRef ticket, const char *key, ACS_Boolean value) {
    Lock lock(state().mutex);
    count("IOS_TicketSetBoolean");
    Ticket *t = asTicket(ticket);
    if (!t || !key)
        return VOK_kErrBadArgument;
    // Anything above 1 is stored as 2, the unknown state: 7 becomes 2.
    t->set(key, numberValue(Kind::Boolean, value <= 1 ? value : 2));
    return 0;
}

// The shared lookup of the getters. error is set only when null is returned. The pointer leads
// into the ticket, so it must be used under the same lock and before the ticket changes.
static const Value *entryOf(ACS_IOSTicketRef ticket, const char *key, int32_t &error) {
    Ticket *t = asTicket(ticket);
    if (!t || !key) {
        error = VOK_kErrBadArgument;
        return nullptr;
    }
    auto it = t->entries.find(key);
    if (it == t->entries.end() || it->second.kind == Kind::Marker) {
        error = VOK_kErrKeyNotFound;
        return nullptr;
    }
    return &it->second;
}

// The entry under key when it holds a value of that kind; another kind is not found either.
static const Value *entryOfKind(ACS_IOSTicketRef ticket, const char *key, Kind kind,
                                int32_t &error) {
    // Passes on the error of entryOf, which tells a bad argument from a missing key.
    const Value *v = entryOf(ticket, key, error);
    if (v && v->kind != kind) {
        error = VOK_kErrKeyNotFound;
        return nullptr;
    }
    return v;
}

ACS_Status IOS_TicketGetCString(ACS_IOSTicketRef ticket, const char *key, char *buffer,
                                int32_t bufferSize) {
    Lock lock(state().mutex);
    count("IOS_TicketGetCString");
    if (!buffer)
        return VOK_kErrBadArgument;
    int32_t error = 0;
    const Value *v = entryOf(ticket, key, error);
    if (!v)
        return error;
    // Reached only for an existing value; with a missing key the buffer keeps its old content.
    if (bufferSize > 0)
        buffer[0] = '\0';
    if (v->kind != Kind::String)
        return VOK_kErrKeyNotFound;
    // Texts longer than the buffer or than 255 bytes do not fit and leave it empty.
    const size_t limit = std::min<size_t>(bufferSize > 0 ? bufferSize - 1 : 0, 255);
    // A buffer of 64 takes up to 63 bytes. A text of 300 bytes does not fit even a buffer of 1024,
    // and the call still returns 0, so an empty result can also mean a text that was too long.
    if (v->text.size() <= limit)
        copyOut(v->text, buffer, static_cast<int>(bufferSize));
    return 0;
}

ACS_Status IOS_TicketGetSInt32(ACS_IOSTicketRef ticket, const char *key, int32_t *outValue) {
    Lock lock(state().mutex);
    count("IOS_TicketGetSInt32");
    if (!outValue)
        return VOK_kErrBadArgument;
    int32_t error = 0;
    // Kinds are not converted: a Boolean is not found when asked for as a number.
    const Value *v = entryOfKind(ticket, key, Kind::SInt32, error);
    if (!v)
        return error;
    *outValue = v->number;
    return 0;
}

ACS_Status IOS_TicketGetBoolean(ACS_IOSTicketRef ticket, const char *key, ACS_Boolean *outValue) {
    Lock lock(state().mutex);
    count("IOS_TicketGetBoolean");
    if (!outValue)
        return VOK_kErrBadArgument;
    int32_t error = 0;
    const Value *v = entryOfKind(ticket, key, Kind::Boolean, error);
    if (!v)
        return error;
    // Low byte of the four-state value: unknown reads 0, failure reads 1.
    *outValue = v->number == 1 || v->number == 3 ? 1 : 0;
    return 0;
}

ACS_Status IOS_TicketGetData(ACS_IOSTicketRef ticket, const char *key, void *buffer,
                             int32_t *ioSize) {
    Lock lock(state().mutex);
    count("IOS_TicketGetData");
    // The status code of the scripted failure serves as a size here. "fail TicketGetData 0 5000"
    // ahead of the first printer line makes the call succeed and report 5000 bytes without writing
    // any.
    int32_t failure = 0, reportedSize = 0;
    if (failing(state().globalFailures, "TicketGetData", failure, reportedSize)) {
        if (failure != 0)
            return failure;
        // A faulty library: success with whatever size it was told to report.
        if (ioSize)
            *ioSize = reportedSize;
        return 0;
    }
    int32_t error = 0;
    const Value *v = entryOfKind(ticket, key, Kind::Data, error);
    if (!v)
        return error;
    // Callers can ask for the length with a null buffer first and then fetch the bytes with one of
    // that size.
    return copyData(v->bytes, buffer, ioSize);
}

ACS_Status IOS_TicketGetArray(ACS_IOSTicketRef ticket, const char *key, ACS_IOSArrayRef *outArray) {
    Lock lock(state().mutex);
    count("IOS_TicketGetArray");
    // No Value holds an array, so the answer is the same for every key, and *outArray is not
    // written.
    return VOK_kErrKeyNotFound;
}

void IOS_TicketDispose(ACS_IOSTicketRef ticket) {
    Lock lock(state().mutex);
    count("IOS_TicketDispose");
    disposeTicket(ticket);
}

ACS_Status IOS_TicketSet2ClassAttribute(ACS_IOSTicketRef ticket, const char *className,
                                        const char *key, int32_t valueClass) {
    Lock lock(state().mutex);
    count("IOS_TicketSet2ClassAttribute");
    // Checks its arguments and stores nothing, so the matching IOS_TicketGet2Class functions find
    // no key.
    return asTicket(ticket) && className && key ? 0 : VOK_kErrBadArgument;
}

ACS_Status IOS_TicketGet2ClassCString(ACS_IOSTicketRef ticket, const char *className,
                                      const char *key, char *buffer, int32_t bufferSize) {
    Lock lock(state().mutex);
    count("IOS_TicketGet2ClassCString");
    return VOK_kErrKeyNotFound;
}

ACS_Status IOS_TicketGet2ClassSInt32(ACS_IOSTicketRef ticket, const char *className,
                                     const char *key, int32_t *outValue) {
    Lock lock(state().mutex);
    count("IOS_TicketGet2ClassSInt32");
    // The output is written although the call fails, so the caller must go by the returned code
    // and not by the value.
    if (outValue)
        *outValue = static_cast<int32_t>(0x80000001u);
    return VOK_kErrKeyNotFound;
}

ACS_Status IOS_TicketGet2ClassBoolean(ACS_IOSTicketRef ticket, const char *className,
                                      const char *key, ACS_Boolean *outValue) {
    Lock lock(state().mutex);
    count("IOS_TicketGet2ClassBoolean");
    return VOK_kErrKeyNotFound;
}

ACS_Status IOS_TicketGet2ClassData(ACS_IOSTicketRef ticket, const char *className, const char *key,
                                   void *buffer, int32_t *ioSize) {
    Lock lock(state().mutex);
    count("IOS_TicketGet2ClassData");
    return VOK_kErrKeyNotFound;
}

ACS_Status IOS_TicketGet2ClassArray(ACS_IOSTicketRef ticket, const char *className, const char *key,
                                    ACS_IOSArrayRef *outArray) {
    Lock lock(state().mutex);
    count("IOS_TicketGet2ClassArray");
    return VOK_kErrKeyNotFound;
}

int32_t IOS_ArrayGetCount(ACS_IOSArrayRef array) {
    Lock lock(state().mutex);
    count("IOS_ArrayGetCount");
    // IOS_TicketGetArray hands out no arrays, so whatever is passed here counts as empty, and the
    // element getters below refuse every index.
    return 0;
}

ACS_Status IOS_ArrayGetCString(ACS_IOSArrayRef array, uint32_t index, char *buffer,
                               int32_t bufferSize) {
    Lock lock(state().mutex);
    count("IOS_ArrayGetCString");
    if (buffer && bufferSize > 0)
        buffer[0] = '\0';
    return VOK_kErrBadArgument;
}

ACS_Status IOS_ArrayGetSInt32(ACS_IOSArrayRef array, uint32_t index, int32_t *outValue) {
    Lock lock(state().mutex);
    count("IOS_ArrayGetSInt32");
    if (outValue)
        *outValue = 0;
    return VOK_kErrBadArgument;
}

ACS_Status IOS_ArrayGetBoolean(ACS_IOSArrayRef array, uint32_t index, ACS_Boolean *outValue) {
    Lock lock(state().mutex);
    count("IOS_ArrayGetBoolean");
    if (outValue)
        *outValue = 0;
    return VOK_kErrBadArgument;
}

ACS_Status IOS_ArrayGetData(ACS_IOSArrayRef array, uint32_t index, void *buffer, int32_t *ioSize) {
    Lock lock(state().mutex);
    count("IOS_ArrayGetData");
    return VOK_kErrBadArgument;
}

#ifndef FAKE_IOS_OMIT_ArrayDispose
void IOS_ArrayDispose(ACS_IOSArrayRef array) {
    Lock lock(state().mutex);
    // Counted and nothing more, as there is no array to release.
    count("IOS_ArrayDispose");
}
#endif

} // extern "C"

// Every exported function has exactly the binding's pointer type.
#define FAKE_IOS_CHECK(Name)                                                                       \
    static_assert(std::is_same_v<decltype(&Name), ACS_##Name##ProcPtr>, #Name);
#ifndef FAKE_IOS_OMIT_GetVersion
// Sits under the same macro as the definition, so a build that leaves the function out leaves its
// check out too. A signature that differs from the binding's type stops the build here, before a
// call through the wrong pointer type could happen.
FAKE_IOS_CHECK(IOS_GetVersion)
#endif
FAKE_IOS_CHECK(IOS_IOMListCreate)
FAKE_IOS_CHECK(IOS_IOMListGetCount)
FAKE_IOS_CHECK(IOS_IOMListGetName)
FAKE_IOS_CHECK(IOS_IOMListDispose)
FAKE_IOS_CHECK(IOS_SearchKeyListCreate)
FAKE_IOS_CHECK(IOS_SearchKeyListAppend)
FAKE_IOS_CHECK(IOS_SearchKeyListDispose)
FAKE_IOS_CHECK(IOS_PrinterListCreate)
FAKE_IOS_CHECK(IOS_PrinterListGetCount)
FAKE_IOS_CHECK(IOS_PrinterListGetAddress)
FAKE_IOS_CHECK(IOS_PrinterListDispose)
FAKE_IOS_CHECK(IOS_PrinterAddressCreate)
FAKE_IOS_CHECK(IOS_PrinterAddressDispose)
FAKE_IOS_CHECK(IOS_Initialize)
FAKE_IOS_CHECK(IOS_Terminate)
FAKE_IOS_CHECK(IOS_JobOpen)
FAKE_IOS_CHECK(IOS_JobSend)
FAKE_IOS_CHECK(IOS_JobClose)
FAKE_IOS_CHECK(IOS_AdminOpen)
FAKE_IOS_CHECK(IOS_AdminGetInfo)
FAKE_IOS_CHECK(IOS_AdminSetInfo)
FAKE_IOS_CHECK(IOS_AdminControlInfo)
FAKE_IOS_CHECK(IOS_AdminSetEventCallBack)
FAKE_IOS_CHECK(IOS_AdminResetEventCallBack)
#ifndef FAKE_IOS_OMIT_AdminIdleProc
FAKE_IOS_CHECK(IOS_AdminIdleProc)
#endif
FAKE_IOS_CHECK(IOS_AdminClose)
FAKE_IOS_CHECK(IOS_TicketCreate)
FAKE_IOS_CHECK(IOS_TicketSetAttribute)
FAKE_IOS_CHECK(IOS_TicketSetCString)
FAKE_IOS_CHECK(IOS_TicketSetSInt32)
FAKE_IOS_CHECK(IOS_TicketSetBoolean)
FAKE_IOS_CHECK(IOS_TicketGetCString)
FAKE_IOS_CHECK(IOS_TicketGetSInt32)
FAKE_IOS_CHECK(IOS_TicketGetBoolean)
FAKE_IOS_CHECK(IOS_TicketGetData)
FAKE_IOS_CHECK(IOS_TicketGetArray)
FAKE_IOS_CHECK(IOS_TicketDispose)
FAKE_IOS_CHECK(IOS_TicketSet2ClassAttribute)
FAKE_IOS_CHECK(IOS_TicketGet2ClassCString)
FAKE_IOS_CHECK(IOS_TicketGet2ClassSInt32)
FAKE_IOS_CHECK(IOS_TicketGet2ClassBoolean)
FAKE_IOS_CHECK(IOS_TicketGet2ClassData)
FAKE_IOS_CHECK(IOS_TicketGet2ClassArray)
FAKE_IOS_CHECK(IOS_ArrayGetCount)
FAKE_IOS_CHECK(IOS_ArrayGetCString)
FAKE_IOS_CHECK(IOS_ArrayGetSInt32)
FAKE_IOS_CHECK(IOS_ArrayGetBoolean)
FAKE_IOS_CHECK(IOS_ArrayGetData)
#ifndef FAKE_IOS_OMIT_ArrayDispose
FAKE_IOS_CHECK(IOS_ArrayDispose)
#endif
