// Tests of the ticket access layer: symbol look-ups, the back-end choice, forwarding, file
// writing with permissions, merging and the look-ups by kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "CFWrapTicket.h"
#include "TicketTestSupport.h"
#include "VOK_CheckAndGet.h"
#include "VOK_Errors.h"
#include "VOK_PrintSettings.h"
#include "VOK_Utl_PMTicket.h"
#include "VOK_Value.h"
#include "platform/SystemVersion.h"
#include "platform/Value.h"
#include "ticket/TicketBackend.h"

using namespace tickettest;
using brivo::ticket::TicketBackend;
namespace fs = std::filesystem;
namespace platform = brivo::platform;
namespace ticketns = brivo::ticket;

namespace {

// Restores the real system version and a fresh back-end choice around each test.
class AccessLayer : public ::testing::Test {
protected:
    // The faked version and the kept back-end choice both belong to the whole process, not to one
    // fixture object. Both are reset here, so a test starts with no choice made, and its first
    // ticketBackend() call decides from the version in force at that moment.
    void SetUp() override {
        platform::resetSystemVersionForTesting();
        ticketns::resetTicketBackendForTesting();
    }
    // GoogleTest also runs this after a failed ASSERT, so a test that stops half way cannot hand
    // its faked version or its PrintCore choice to the next one.
    void TearDown() override {
        platform::resetSystemVersionForTesting();
        ticketns::resetTicketBackendForTesting();
    }
    // The order matters: the version is faked first and the kept choice is dropped after it.
    // ticketBackend() keeps its first answer, so without the reset a choice made earlier would
    // survive the new version. The last line makes the new choice at once, so the calls that
    // follow in a test already run on PrintCore.
    void usePrintCoreBackend() {
        platform::setSystemVersionForTesting(0x1068);
        ticketns::resetTicketBackendForTesting();
        ASSERT_EQ(ticketns::ticketBackend(), TicketBackend::PrintCore);
    }
};

// The two property-list look-ups must give the address of the library's own function, while the
// PMTicket look-ups find nothing and answer null. A caller therefore has to test the pointer
// before it calls through it.
TEST_F(AccessLayer, LookUpsFindThePropertyListFunctionsOnlyAndConcurrentFirstCallsAgree) {
    // Several threads make the first calls together; every one sees the same pointers.
    std::vector<std::thread> threads;
    // Eight threads add to this counter, so it is atomic. It is read after every thread has been
    // joined, so 0 means that none of the 24 look-ups gave a wrong answer.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&wrong] {
            if (VOK_CheckAndGet_CFPropertyListCreateData() != &VOK_PropertyListCreateData)
                ++wrong;
            if (VOK_CheckAndGet_CFPropertyListCreateWithData() != &VOK_PropertyListCreateWithData)
                ++wrong;
            if (VOK_CheckAndGet_PMTicketCreate() != nullptr)
                ++wrong;
        });
    }
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    // The look-ups return pointers of many different function types. The cast to void * lets one
    // table hold them all, and a null function pointer stays null through it. Each look-up runs
    // once while the table is built.
    const std::pair<const char *, void *> printCore[] = {
        {"Copy", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketCopy())},
        {"Create", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketCreate())},
        {"Release", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketRelease())},
        {"ReleaseItem", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketReleaseItem())},
        {"ToXML", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketToXML())},
        {"XMLToTicket", reinterpret_cast<void *>(VOK_CheckAndGet_PMXMLToTicket())},
        {"ReadXMLFromFile", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketReadXMLFromFile())},
        {"WriteXMLToFile", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketWriteXMLToFile())},
        {"GetTicket", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketGetTicket())},
        {"SetTicket", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketSetTicket())},
        {"GetBoolean", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketGetBoolean())},
        {"GetCFArray", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketGetCFArray())},
        {"GetCFData", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketGetCFData())},
        {"GetCFDictionary", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketGetCFDictionary())},
        {"GetCFNumber", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketGetCFNumber())},
        {"GetCFString", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketGetCFString())},
        {"GetCString", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketGetCString())},
        {"GetDouble", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketGetDouble())},
        {"GetPMRect", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketGetPMRect())},
        {"GetSInt32", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketGetSInt32())},
        {"GetUInt32", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketGetUInt32())},
        {"SetBoolean", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketSetBoolean())},
        {"SetCFArray", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketSetCFArray())},
        {"SetCFData", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketSetCFData())},
        {"SetCFDictionary", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketSetCFDictionary())},
        {"SetCFNumber", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketSetCFNumber())},
        {"SetCFString", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketSetCFString())},
        {"SetDouble", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketSetDouble())},
        {"SetPMRect", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketSetPMRect())},
        {"SetSInt32", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketSetSInt32())},
        {"SetSInt32Array", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketSetSInt32Array())},
        {"SetUInt32", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketSetUInt32())},
        {"SetUInt32Array", reinterpret_cast<void *>(VOK_CheckAndGet_PMTicketSetUInt32Array())},
    };
    for (const auto &[name, pointer] : printCore)
        EXPECT_EQ(pointer, nullptr) << name;
    // Asked again after all the failed look-ups, a name that was found must still give the same
    // pointer: an answer of null for one name may not disturb the answer kept for another.
    EXPECT_EQ(VOK_CheckAndGet_CFPropertyListCreateData(), &VOK_PropertyListCreateData)
        << "cached answers stay";
}

// This calls chooseTicketBackend(), which works the answer out anew on each call. ticketBackend()
// would keep the answer of the first row and give it for all the later ones.
TEST_F(AccessLayer, BackEndChoiceFollowsTheSystemVersion) {
    // The limit lies between 0x106F, which still takes PrintCore, and 0x1070, which takes the
    // emulation. 0x10A0 is on the emulation side because versions compare as plain numbers. In the
    // failing row the version field is not used: a query that fails leads to the emulation.
    const struct {
        bool fails;
        int32_t version;
        TicketBackend expected;
    } cases[] = {
        {true, 0, TicketBackend::Emulation},       {false, 0x1068, TicketBackend::PrintCore},
        {false, 0x106F, TicketBackend::PrintCore}, {false, 0x1070, TicketBackend::Emulation},
        {false, 0x1045, TicketBackend::PrintCore}, {false, 0x10A0, TicketBackend::Emulation},
    };
    for (const auto &c : cases) {
        if (c.fails)
            platform::setSystemVersionFailureForTesting(-1);
        else
            platform::setSystemVersionForTesting(c.version);
        EXPECT_EQ(ticketns::chooseTicketBackend(), c.expected) << std::hex << c.version;
    }
    // With the fakes gone, the version the library really reports must lead to the emulation. The
    // tests that do not call usePrintCoreBackend() rely on this.
    platform::resetSystemVersionForTesting();
    EXPECT_EQ(ticketns::chooseTicketBackend(), TicketBackend::Emulation);
}

// The first half checks that calls made together agree, the second that a later change of version
// has no effect.
TEST_F(AccessLayer, TheChoiceIsMadeOnceEvenWhenTheAnswerChangesLater) {
    std::vector<std::thread> threads;
    // The vector gets its full size before any thread starts and does not grow afterwards. Each
    // thread writes its own element, so the writes need no lock, and the elements are read after
    // the joins.
    std::vector<TicketBackend> seen(8);
    // The index is captured by value, because the loop changes it while the threads run. A
    // reference could make two threads write the same element.
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&seen, t] { seen[t] = ticketns::ticketBackend(); });
    for (auto &t : threads)
        t.join();
    for (TicketBackend b : seen)
        EXPECT_EQ(b, TicketBackend::Emulation);
    // For 0x1068 chooseTicketBackend() would answer PrintCore, as the version table above shows.
    // ticketBackend() must still give the kept answer, which stays until
    // resetTicketBackendForTesting() drops it.
    platform::setSystemVersionForTesting(0x1068);
    EXPECT_EQ(ticketns::ticketBackend(), TicketBackend::Emulation) << "kept for the process";
}

// The version asks for PrintCore but the look-ups find none of its functions, so each wrapper has
// to answer by itself. There are three families of answers: 0 for setters and releasing,
// VOK_kErrKeyNotFound for getters, VOK_kErrMemFull for whatever makes or writes a ticket.
TEST_F(AccessLayer, WithoutPrintCoreFunctionsEveryCallTakesItsFallback) {
    usePrintCoreBackend();
    // A plain dictionary stands in for the ticket and a string for values of every kind. That is
    // enough here, because the fallbacks answer without looking at what they are given.
    Owned t(VOK_ValDictCreate()), k = str("k"), v = str("v");
    VOK_PMRect rect{1, 2, 3, 4};
    const int32_t ints[] = {1};
    const uint32_t uints[] = {1};
    // Setters and releasing do nothing and answer 0.
    EXPECT_EQ(VOK_Utl_PMTicketSetCFString(t, nullptr, k, v, 0), 0);
    EXPECT_EQ(VOK_Utl_PMTicketSetCString(t, nullptr, k, "text", 0), 0);
    EXPECT_EQ(VOK_Utl_PMTicketSetBoolean(t, nullptr, k, 1, 0), 0);
    EXPECT_EQ(VOK_Utl_PMTicketSetCFArray(t, nullptr, k, v, 0), 0);
    EXPECT_EQ(VOK_Utl_PMTicketSetCFData(t, nullptr, k, v, 0), 0);
    EXPECT_EQ(VOK_Utl_PMTicketSetCFDictionary(t, nullptr, k, v, 0), 0);
    EXPECT_EQ(VOK_Utl_PMTicketSetCFNumber(t, nullptr, k, v, 0), 0);
    EXPECT_EQ(VOK_Utl_PMTicketSetDouble(t, nullptr, k, 1.0, 0), 0);
    EXPECT_EQ(VOK_Utl_PMTicketSetPMRect(t, nullptr, k, &rect, 0), 0);
    EXPECT_EQ(VOK_Utl_PMTicketSetSInt32(t, nullptr, k, 1, 0), 0);
    EXPECT_EQ(VOK_Utl_PMTicketSetSInt32Array(t, nullptr, k, ints, 1, 0), 0);
    EXPECT_EQ(VOK_Utl_PMTicketSetUInt32(t, nullptr, k, 1, 0), 0);
    EXPECT_EQ(VOK_Utl_PMTicketSetUInt32Array(t, nullptr, k, uints, 1, 0), 0);
    EXPECT_EQ(VOK_Utl_PMTicketSetTicket(t, t, 0), 0);
    EXPECT_EQ(VOK_Utl_PMTicketReleaseItem(t, k), 0);
    EXPECT_EQ(VOK_Utl_PMTicketRelease(nullptr), 0);
    // The setters all answered 0, yet the dictionary is still empty. On this back-end a 0 from a
    // setter is no proof that the value was stored.
    EXPECT_EQ(VOK_ValDictGetCount(t), 0) << "nothing was stored";
    // Getters answer -9589.
    VOK_ValueRef obj = nullptr;
    VOK_Boolean b = 0;
    double d = 0;
    int32_t i = 0;
    uint32_t u = 0;
    char buf[4];
    EXPECT_EQ(VOK_Utl_PMTicketGetCFString(t, 0, 0, k, &obj), VOK_kErrKeyNotFound);
    EXPECT_EQ(VOK_Utl_PMTicketGetCFArray(t, 0, 0, k, &obj), VOK_kErrKeyNotFound);
    EXPECT_EQ(VOK_Utl_PMTicketGetCFData(t, 0, 0, k, &obj), VOK_kErrKeyNotFound);
    EXPECT_EQ(VOK_Utl_PMTicketGetCFDictionary(t, 0, 0, k, &obj), VOK_kErrKeyNotFound);
    EXPECT_EQ(VOK_Utl_PMTicketGetCFNumber(t, 0, 0, k, &obj), VOK_kErrKeyNotFound);
    EXPECT_EQ(VOK_Utl_PMTicketGetBoolean(t, 0, 0, k, &b), VOK_kErrKeyNotFound);
    EXPECT_EQ(VOK_Utl_PMTicketGetCString(t, 0, 0, k, 4, VOK_kStringEncodingUTF8, buf),
              VOK_kErrKeyNotFound);
    EXPECT_EQ(VOK_Utl_PMTicketGetDouble(t, 0, 0, k, &d), VOK_kErrKeyNotFound);
    EXPECT_EQ(VOK_Utl_PMTicketGetPMRect(t, 0, 0, k, &rect), VOK_kErrKeyNotFound);
    EXPECT_EQ(VOK_Utl_PMTicketGetSInt32(t, 0, 0, k, &i), VOK_kErrKeyNotFound);
    EXPECT_EQ(VOK_Utl_PMTicketGetUInt32(t, 0, 0, k, &u), VOK_kErrKeyNotFound);
    // The sub-ticket getter answers the same code as the plain getters here. In the emulation a
    // missing sub-ticket has a code of its own, VOK_kErrNoSubTicket.
    EXPECT_EQ(VOK_Utl_PMTicketGetTicket(t, k, 0, &obj), VOK_kErrKeyNotFound);
    // Creating, copying and the XML functions answer -108 with null outs.
    auto poisoned = [] { return reinterpret_cast<VOK_ValueRef>(0x10); };
    // The poisoned value is an address that is not an object, and it is compared but not followed.
    // Since it is not null, a null afterwards proves that the call wrote to the argument. It is
    // set again before each call, as the one before has cleared it.
    VOK_ValueRef out = poisoned(), error = poisoned();
    EXPECT_EQ(VOK_Utl_PMTicketCreate(nullptr, k, &out), VOK_kErrMemFull);
    EXPECT_EQ(out, nullptr);
    out = poisoned();
    EXPECT_EQ(VOK_Utl_PMTicketCopy(nullptr, t, &out), VOK_kErrMemFull);
    EXPECT_EQ(out, nullptr);
    out = poisoned();
    // The source is a string, not data, and still the answer is the fallback's code, not a
    // complaint about the argument. Both outs are cleared, so a caller may test either of them
    // after the failure.
    EXPECT_EQ(VOK_Utl_PMXMLToTicket(nullptr, v, &out, &error), VOK_kErrMemFull);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(error, nullptr);
    out = poisoned();
    EXPECT_EQ(VOK_Utl_PMTicketToXML(t, &out), VOK_kErrMemFull);
    EXPECT_EQ(out, nullptr);
    out = poisoned();
    // The path does not exist, but the code is the fallback's and not one for a missing file, so
    // the file is not what decided the answer.
    EXPECT_EQ(VOK_Utl_PMTicketReadXMLFromFile(nullptr, "/nonexistent", &out), VOK_kErrMemFull);
    EXPECT_EQ(out, nullptr);
    // The emulation answers VOK_kErrTicketFailed when the folder of the target is missing, as
    // TicketFileAccess checks. The different code here shows that the call did not get as far as
    // the file.
    EXPECT_EQ(VOK_Utl_PMTicketWriteXMLToFile(t, "/nonexistent/file"), VOK_kErrMemFull);
}

// The tests compare reference counts because ownership differs by function: what
// VOK_Utl_PMTicketGetCFString returns must be released by the caller, while
// CFWrapTicketGetCFString and the sub-ticket getter lend what the ticket holds. Releasing a lent
// value would take away the ticket's own reference.
TEST_F(AccessLayer, ObjectGettersHandOutANewReference) {
    Owned t = ticket("com.apple.print.JobTicket");
    Owned k = str("k");
    // A bare reference instead of an Owned, so that the test can give up its share right after
    // storing. The count goes from 1 to 2 with the setter and back to 1 with the release, and the
    // pointer stays valid only because of the ticket.
    VOK_ValueRef value = VOK_ValStringCreate("v");
    ASSERT_EQ(VOK_Utl_PMTicketSetCFString(t, nullptr, k, value, 0), 0);
    VOK_ValRelease(value); // the ticket holds it now
    ASSERT_EQ(value->refCount(), 1);
    VOK_ValueRef got = nullptr;
    ASSERT_EQ(VOK_Utl_PMTicketGetCFString(t, 0, 0, k, &got), 0);
    EXPECT_EQ(got, value);
    EXPECT_EQ(got->refCount(), 2);
    // This returns the reference from the getter and brings the count from 2 back to 1. Without it
    // the borrowed look-up below would see 2, and the two getters could not be told apart.
    VOK_ValRelease(got);
    VOK_ValueRef borrowed = nullptr;
    ASSERT_EQ(CFWrapTicketGetCFString(t, 0, 0, k, &borrowed), 0);
    EXPECT_EQ(borrowed->refCount(), 1) << "the emulation's own getter lends the value";
    Owned missing = str("missing");
    got = nullptr;
    // A failed getter has no reference to hand out, so the caller finds its null unchanged and has
    // nothing to release.
    EXPECT_EQ(VOK_Utl_PMTicketGetCFNumber(t, 0, 0, missing, &got), VOK_kErrKeyNotFound);
    EXPECT_EQ(got, nullptr);
    // The sub-ticket getter lends its result.
    Owned sub = ticket("com.apple.print.PageTicket");
    ASSERT_EQ(VOK_Utl_PMTicketSetTicket(t, sub, 0), 0);
    Owned type = str("com.apple.print.PageTicket");
    VOK_ValueRef found = nullptr;
    ASSERT_EQ(VOK_Utl_PMTicketGetTicket(t, type, 0, &found), 0);
    EXPECT_EQ(found, sub.get());
    // One reference belongs to the Owned above and one to the ticket's sub-ticket array. A getter
    // that added its own would make it 3.
    EXPECT_EQ(found->refCount(), 2) << "held by the test and the ticket only";
}

// The ticket goes through VOK_Utl_PMTicketToXML and back through VOK_Utl_PMXMLToTicket, with a
// string entry and 40 bytes of data, and must compare equal afterwards. Both results are new
// objects, so each goes into an Owned.
TEST_F(AccessLayer, RawFormRoundTripThroughTheAccessLayer) {
    Owned t = ticket("com.apple.print.JobTicket");
    setString(t, "iomName", "VOK_LPR");
    Owned k = str("iosContext");
    Owned data(VOK_ValDataCreate("0123456789012345678901234567890123456789", 40));
    ASSERT_EQ(VOK_Utl_PMTicketSetCFData(t, nullptr, k, data, 0), 0);
    VOK_ValueRef xml = nullptr;
    ASSERT_EQ(VOK_Utl_PMTicketToXML(t, &xml), 0);
    Owned ownedXml(xml);
    VOK_ValueRef back = nullptr, error = nullptr;
    ASSERT_EQ(VOK_Utl_PMXMLToTicket(nullptr, xml, &back, &error), 0);
    Owned ownedBack(back);
    EXPECT_EQ(VOK_ValEqual(back, t), 1);
    EXPECT_EQ(error, nullptr);
}

// Gives each file test a new, empty folder of its own, so tests do not see each other's files. The
// base set-up runs first and its tear-down last, as the version and the back-end have to be
// settled while files are written.
class TicketFileAccess : public AccessLayer {
protected:
    void SetUp() override {
        AccessLayer::SetUp();
        // mkdtemp overwrites the six X characters in place with the name it picks, so this has to
        // be a writable array and not a pointer to a literal.
        char tmpl[] = "/tmp/ticket-access-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        fs::remove_all(dir_);
        AccessLayer::TearDown();
    }
    fs::path dir_;
};

// The test covers a good write over an old file, then two writes that fail. The file is read back
// each time, so both its mode and its content are checked.
TEST_F(TicketFileAccess, WriteReplacesTheFileAndOpensItToEveryone) {
    std::string file = (dir_ / "printer info.plist").string();
    { std::ofstream(file) << "old"; }
    // The old file starts out readable by its owner only. If the write kept the old mode, the
    // check below would find 0600 and not 0777.
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    Owned t = ticket("com.apple.print.PrinterInfoTicket");
    setString(t, "model", "X-100");
    ASSERT_EQ(VOK_Utl_PMTicketWriteXMLToFile(t, file.c_str()), 0);
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The mask drops the file-type bits but keeps the set-id and sticky bits, so the comparison
    // fails if any of those is set. A file merely created with 0777 would lose the bits in the
    // umask.
    EXPECT_EQ(st.st_mode & 07777, 0777u);
    VOK_ValueRef back = nullptr;
    ASSERT_EQ(VOK_Utl_PMTicketReadXMLFromFile(nullptr, file.c_str(), &back), 0);
    Owned owned(back);
    EXPECT_EQ(getString(back, "model"), "X-100");
    // A failed write returns its code and keeps the old file.
    setString(t, "bad", "\x01");
    // XML 1.0 has no form for the character U+0001, so this ticket cannot be written. The failure
    // must leave the file at the path as it was, and the second reading still finds X-100.
    EXPECT_EQ(VOK_Utl_PMTicketWriteXMLToFile(t, file.c_str()), VOK_kErrTicketFailed);
    Owned again;
    ASSERT_EQ(VOK_Utl_PMTicketReadXMLFromFile(nullptr, file.c_str(), again.out()), 0);
    EXPECT_EQ(getString(again, "model"), "X-100");
    // The folder of this path does not exist. The writer reports that with its general failure
    // code and does not create the folder.
    EXPECT_EQ(VOK_Utl_PMTicketWriteXMLToFile(t, (dir_ / "missing/x").c_str()),
              VOK_kErrTicketFailed);
}

// The mode is set on the new file before it takes the ticket file's name: nothing changes the
// file through its path once it is there (a chmod by path would follow a link put there). The
// folder's events show the order: the mode change comes before the rename, never after it.
TEST_F(TicketFileAccess, TheModeIsSetBeforeTheFileTakesItsName) {
    const std::string name = "info.plist";
    const std::string file = (dir_ / name).string();
    // Non-blocking, so that read() returns -1 once the queue is empty and the loop below ends. A
    // blocking descriptor would wait there for an event that does not come.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch is on the folder and is added before the write, as inotify reports nothing that
    // happened earlier. The folder is new and empty, so the events in the queue all come from the
    // one write.
    ASSERT_GE(inotify_add_watch(watch, dir_.c_str(), IN_ATTRIB | IN_MOVED_TO), 0);
    Owned t = ticket("com.apple.print.PrinterInfoTicket");
    setString(t, "model", "X-100");
    ASSERT_EQ(VOK_Utl_PMTicketWriteXMLToFile(t, file.c_str()), 0);
    std::vector<std::pair<uint32_t, std::string>> events;
    // The bytes are read as inotify_event records, so the buffer needs the alignment of that type.
    alignas(inotify_event) char buffer[8192];
    ssize_t got = 0;
    while ((got = read(watch, buffer, sizeof buffer)) > 0) {
        for (char *p = buffer; p < buffer + got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            // Other flag bits are masked off so that a pair can be compared as a whole. The name
            // in a record is padded with null bytes up to its len, so it is read as a C string,
            // which stops at the first of them.
            events.emplace_back(event->mask & (IN_ATTRIB | IN_MOVED_TO),
                                event->len ? std::string(event->name) : std::string());
            // Records differ in length: the fixed part is followed by len bytes of name. A step of
            // sizeof(inotify_event) alone would land inside the name and read it as the next
            // record.
            p += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    // The rename is found by its new name and divides the list in two. After it no mode change may
    // follow; before it at least one must appear, under whatever name the file had then.
    const auto moved = std::find(events.begin(), events.end(),
                                 std::pair<uint32_t, std::string>{IN_MOVED_TO, name});
    ASSERT_NE(moved, events.end());
    EXPECT_EQ(std::find_if(moved, events.end(), [](const auto &e) { return e.first == IN_ATTRIB; }),
              events.end())
        << "the mode was changed after the rename";
    // A search over the range before the rename returns the end of that range, which is moved
    // itself, when it finds nothing. So "not equal to moved" means that a mode change was found.
    EXPECT_NE(
        std::find_if(events.begin(), moved, [](const auto &e) { return e.first == IN_ATTRIB; }),
        moved)
        << "the mode was not changed before the rename";
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0777u);
}

// Text that cannot become a string value is answered with VOK_kErrMemFull by both setters, whether
// it is null or not valid UTF-8. No separate code tells the caller which it was.
TEST_F(AccessLayer, StringSettersFromCAndLengthPrefixedStrings) {
    Owned t = ticket("com.apple.print.JobTicket");
    Owned k = str("s");
    ASSERT_EQ(VOK_Utl_PMTicketSetCString(t, nullptr, k, "caf\xC3\xA9", 0), 0);
    EXPECT_EQ(getString(t, "s"), "caf\xC3\xA9");
    EXPECT_EQ(VOK_Utl_PMTicketSetCString(t, nullptr, k, "\xC3", 0), VOK_kErrMemFull) << "not UTF-8";
    EXPECT_EQ(VOK_Utl_PMTicketSetCString(t, nullptr, k, nullptr, 0), VOK_kErrMemFull);
    // The first byte is the length. With 3 the setter takes "abc" and leaves 'd' and 'e' alone,
    // and no closing null is needed.
    const unsigned char pascal[] = {3, 'a', 'b', 'c', 'd', 'e'};
    ASSERT_EQ(VOK_Utl_PMTicketSetPString(t, nullptr, k, pascal, 0), 0);
    EXPECT_EQ(getString(t, "s"), "abc");
    // A length of 0 is a valid empty string and replaces the "abc" stored before. A null pointer,
    // further down, is refused.
    const unsigned char empty[] = {0};
    ASSERT_EQ(VOK_Utl_PMTicketSetPString(t, nullptr, k, empty, 0), 0);
    EXPECT_EQ(getString(t, "s"), "");
    // The length is right, but the byte 0xFF does not occur in UTF-8, so no string can be made of
    // it.
    const unsigned char broken[] = {1, 0xFF};
    EXPECT_EQ(VOK_Utl_PMTicketSetPString(t, nullptr, k, broken, 0), VOK_kErrMemFull);
    EXPECT_EQ(VOK_Utl_PMTicketSetPString(t, nullptr, k, nullptr, 0), VOK_kErrMemFull);
    Owned sub = ticket("com.apple.print.PageTicket");
    // The call answers 0 and the sub-ticket array still has no element. VOK_Utl_PMTicketSetTicket
    // is the call that really adds a sub-ticket.
    EXPECT_EQ(VOK_Utl_PMTicketSetSubTicket(t, sub, 0), 0);
    EXPECT_EQ(VOK_ValArrayGetCount(VOK_ValDictGet(t, "cfwrappmticket.subtickets")), 0);
}

// From 0x1000 to 0x104F the merge takes only entries that are dictionaries themselves. For 0x1050,
// for 0x0920 below the range and for a failed query it takes every entry. With 0x1000, for
// example, "nested" arrives, "replace" keeps "dest" and "added" stays out.
TEST_F(AccessLayer, MergeTakesEntriesByTheSystemVersion) {
    const struct {
        const char *name;
        bool queryFails;
        int32_t version;
        bool onlyDictionaries;
    } cases[] = {
        {"current system", false, platform::kCurrentSystemVersion, false},
        {"10.0", false, 0x1000, true},
        {"10.4.11", false, 0x104F, true},
        {"10.5", false, 0x1050, false},
        {"9.2", false, 0x0920, false},
        {"query fails", true, 0, false},
    };
    for (const auto &c : cases) {
        if (c.queryFails)
            platform::setSystemVersionFailureForTesting(-1);
        else
            platform::setSystemVersionForTesting(c.version);
        Owned dest = ticket("com.apple.print.JobTicket");
        setString(dest, "keep", "dest");
        setString(dest, "replace", "dest");
        Owned src(VOK_ValDictCreate());
        Owned s = str("src"), inner(VOK_ValDictCreate());
        VOK_ValDictSet(src, "replace", s);
        VOK_ValDictSet(src, "added", s);
        VOK_ValDictSet(src, "nested", inner);
        ASSERT_EQ(VOK_Utl_PMTicketMergeNoCopy(dest, src), 0) << c.name;
        EXPECT_EQ(getString(dest, "keep"), "dest") << c.name;
        // The destination holds the very same dictionary object as the source. A later change to
        // it through one of them is seen through the other.
        EXPECT_EQ(VOK_ValDictGet(dest, "nested"), inner.get()) << c.name << ": shared, not copied";
        EXPECT_EQ(getString(dest, "replace"), c.onlyDictionaries ? "dest" : "src") << c.name;
        EXPECT_EQ(VOK_ValDictGet(dest, "added") != nullptr, !c.onlyDictionaries) << c.name;
    }
}

// The sub-ticket array is an ordinary entry for the merge, so the source's array takes the place
// of the destination's and is not joined to it. The page ticket is gone afterwards, and both
// tickets share one array object with one element.
TEST_F(AccessLayer, MergeReplacesTheSubTicketArrayWholeAndRefusesEmptySources) {
    Owned dest = ticket("com.apple.print.JobTicket");
    Owned a = ticket("com.apple.print.PageTicket");
    ASSERT_EQ(CFWrapTicketSetTicket(dest, a, 0), 0);
    Owned src = ticket("com.apple.print.JobTicket");
    Owned b = ticket("com.apple.print.PrintSettingsTicket");
    ASSERT_EQ(CFWrapTicketSetTicket(src, b, 0), 0);
    ASSERT_EQ(VOK_Utl_PMTicketMergeNoCopy(dest, src), 0);
    VOK_ValueRef subs = VOK_ValDictGet(dest, "cfwrappmticket.subtickets");
    EXPECT_EQ(subs, VOK_ValDictGet(src, "cfwrappmticket.subtickets"));
    EXPECT_EQ(VOK_ValArrayGetCount(subs), 1);

    Owned empty(VOK_ValDictCreate());
    // A deep copy keeps the state before the refused and the self-merging calls. Comparing the
    // destination with another reference to itself would prove nothing.
    Owned before(VOK_ValCopyDeep(dest));
    EXPECT_EQ(VOK_Utl_PMTicketMergeNoCopy(dest, empty), VOK_kErrMergeEmpty);
    EXPECT_EQ(VOK_ValEqual(dest, before), 1) << "the destination is unchanged";
    EXPECT_EQ(VOK_Utl_PMTicketMergeNoCopy(nullptr, src), VOK_kErrParam);
    EXPECT_EQ(VOK_Utl_PMTicketMergeNoCopy(dest, nullptr), VOK_kErrParam);
    EXPECT_EQ(VOK_Utl_PMTicketMergeNoCopy(dest, dest), 0) << "merging into itself is harmless";
    EXPECT_EQ(VOK_ValEqual(dest, before), 1);
}

TEST_F(AccessLayer, MergeCopiesTheBaseAndNeedsAnAllocator) {
    Owned base = ticket("com.apple.print.JobTicket");
    setString(base, "a", "base");
    Owned src(VOK_ValDictCreate());
    Owned s = str("src");
    VOK_ValDictSet(src, "a", s);
    VOK_ValDictSet(src, "b", s);
    VOK_ValueRef merged = nullptr;
    // Unlike creating and reading a ticket, this call does not take a null allocator for the
    // default one.
    EXPECT_EQ(VOK_Utl_PMTicketMerge(nullptr, base, src, &merged), VOK_kErrParam)
        << "the default allocator must be given explicitly";
    EXPECT_EQ(VOK_Utl_PMTicketMerge(VOK_ValAllocatorDefault(), nullptr, src, &merged),
              VOK_kErrParam);
    EXPECT_EQ(VOK_Utl_PMTicketMerge(VOK_ValAllocatorDefault(), base, nullptr, &merged),
              VOK_kErrParam);
    ASSERT_EQ(VOK_Utl_PMTicketMerge(VOK_ValAllocatorDefault(), base, src, &merged), 0);
    Owned owned(merged);
    EXPECT_NE(merged, base.get());
    EXPECT_EQ(getString(merged, "a"), "src");
    EXPECT_EQ(getString(merged, "b"), "src");
    EXPECT_EQ(getString(base, "a"), "base") << "the base is untouched";
    EXPECT_EQ(VOK_ValDictGet(base, "b"), nullptr);
    Owned empty(VOK_ValDictCreate());
    // owned already holds the first result, so the variable can be reused. The marker must
    // survive: a merge refused for an empty source leaves its out argument alone, while a failed
    // create clears it.
    merged = reinterpret_cast<VOK_ValueRef>(4);
    EXPECT_EQ(VOK_Utl_PMTicketMerge(VOK_ValAllocatorDefault(), base, empty, &merged),
              VOK_kErrMergeEmpty);
    EXPECT_EQ(merged, reinterpret_cast<VOK_ValueRef>(4));
}

// The job ticket gains one sub-ticket per round. Each kind is asked for before its ticket is
// added, which must fail and clear the out argument, and again afterwards, which must give that
// very ticket.
TEST_F(AccessLayer, SubTicketOfAJobTicketByKind) {
    Owned job = ticket("com.apple.print.JobTicket");
    const struct {
        int32_t kind;
        const char *type;
    } kinds[] = {
        {4, "com.apple.print.PageFormatTicket"},     {5, "com.apple.print.PrintSettingsTicket"},
        {6, "com.apple.print.PrinterInfoTicket"},    {7, "com.apple.print.DestinationTicket"},
        {8, "com.apple.print.ConverterSetupTicket"}, {11, "com.apple.print.PaperInfoTicket"}};
    std::vector<Owned> subs;
    for (const auto &k : kinds) {
        VOK_ValueRef out = reinterpret_cast<VOK_ValueRef>(1);
        EXPECT_EQ(VOK_Utl_GetTicketRefFromJobTicket(job, k.kind, &out), VOK_kErrUnknownKind)
            << k.kind;
        EXPECT_EQ(out, nullptr);
        subs.push_back(ticket(k.type));
        ASSERT_EQ(CFWrapTicketSetTicket(job, subs.back(), 0), 0);
        ASSERT_EQ(VOK_Utl_GetTicketRefFromJobTicket(job, k.kind, &out), 0) << k.kind;
        EXPECT_EQ(out, subs.back().get()) << k.kind;
    }
    // By now the job ticket holds a sub-ticket for each of the six known kinds, so these failures
    // are due to the number itself. 9 and 10 are the gap inside the known range, 3 and 12 its
    // neighbours.
    for (int32_t unknown : {0, 3, 9, 10, 12, -1}) {
        VOK_ValueRef out = reinterpret_cast<VOK_ValueRef>(1);
        EXPECT_EQ(VOK_Utl_GetTicketRefFromJobTicket(job, unknown, &out), VOK_kErrUnknownKind)
            << unknown;
        EXPECT_EQ(out, nullptr);
    }
    EXPECT_EQ(VOK_Utl_GetTicketRefFromJobTicket(job, 4, nullptr), VOK_kErrUnknownKind);
}

// A session answers with a 32-bit number, not with a ticket reference. The numbers stored are 101
// to 104, one for each kind, so a mix-up of two names would show up as a wrong value.
TEST_F(AccessLayer, SessionDataByKind) {
    VOK_PrintSessionRef session = VOK_PrintSessionCreate();
    ASSERT_NE(session, nullptr);
    const struct {
        int32_t kind;
        const char *name;
    } kinds[] = {{4, "PMPageFormatTicket"},
                 {5, "PMPrintSettingsTicket"},
                 {6, "PMPrinterInfoTicket"},
                 {11, "PMPaperInfoTicket"}};
    int32_t n = 100;
    for (const auto &k : kinds) {
        int32_t value = 5;
        EXPECT_EQ(VOK_Utl_GetTicketRefFromSession(session, k.kind, &value), VOK_kErrUnknownKind)
            << k.kind;
        // On failure the out argument is set to 0, so a caller must go by the returned code and
        // not take 0 for a stored number.
        EXPECT_EQ(value, 0);
        Owned number(VOK_ValNumberCreateSInt32(++n));
        ASSERT_EQ(VOK_PrintSessionSetDataInSession(session, k.name, number), 0);
        ASSERT_EQ(VOK_Utl_GetTicketRefFromSession(session, k.kind, &value), 0) << k.kind;
        EXPECT_EQ(value, n);
    }
    int32_t value = 5;
    // Kind 7 names a sub-ticket of a job ticket, as the test before shows, but the session look-up
    // does not know it.
    EXPECT_EQ(VOK_Utl_GetTicketRefFromSession(session, 7, &value), VOK_kErrUnknownKind)
        << "no session kind 7";
    EXPECT_EQ(value, 0);
    Owned text = str("not a number");
    // This replaces the number stored under the same name in the loop. Kind 4 is known and its
    // entry exists, yet a value that is not a number gives the same code as an unknown kind.
    ASSERT_EQ(VOK_PrintSessionSetDataInSession(session, "PMPageFormatTicket", text), 0);
    EXPECT_EQ(VOK_Utl_GetTicketRefFromSession(session, 4, &value), VOK_kErrUnknownKind);
    EXPECT_EQ(VOK_Utl_GetTicketRefFromSession(nullptr, 4, &value), VOK_kErrUnknownKind);
    VOK_PrintSessionRelease(session);
}

} // namespace
