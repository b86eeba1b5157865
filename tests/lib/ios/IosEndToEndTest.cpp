// The I/O service end to end through the shared library's C ABI: the real accessor program and a
// real IPP printer (the project's printer simulator) on loopback.
#include "../accessor/FakeAccessorFixture.h"
#include "IOS.h"
#include "PrinterFixture.h"
#include "SilentPeer.h"
#include "VOK_Errors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

using brivo::test::childPids;
using brivo::test::openDescriptorCount;
using quenta::test::PrinterFixture;
using quenta::test::PrinterSimOptions;

namespace {

// Runs the library's search, admin and job calls against printer simulators that run as child
// processes. The fixture steers the library through environment variables: SetUp points it at a
// fresh directory and at the accessor program, and startPrinter adds the simulator's URI, so it
// has to run before a search or address() needs the printer. Printer, connection and tickets are
// opened in that order and released by the test. Several tests end by counting the process's
// remaining children, which shows whether a call left an accessor behind. The digest helper here
// lets the large job be compared with the file the printer stored.
std::string sha256Of(const std::string &path) {
    const std::string command = "sha256sum '" + path + "'";
    FILE *pipe = popen(command.c_str(), "r");
    // An empty result stands for failure. The caller checks that the first digest has 64
    // characters, so two failed runs cannot compare as equal.
    if (pipe == nullptr) {
        return {};
    }
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    // sha256sum prints 64 hexadecimal digits and then the file name. The name differs between the
    // two files compared, so only the digits are kept.
    return read ? std::string(line).substr(0, 64) : std::string();
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array and not a string literal.
        char pattern[] = "/tmp/brivo-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        std::filesystem::create_directories(dir_ + "/config");
        // These settings belong to the whole process and outlive the test. The last argument, 1,
        // overwrites what an earlier test left, so the next SetUp points to its own directory
        // again.
        setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
        setenv("HOME", dir_.c_str(), 1);
        setenv("BRIVO_TUNNIX_PATH", TUNNIX_PATH, 1);
        // No browsing wait: the configured printer is all these tests look for.
        setenv("BRIVO_BROWSE_SECONDS", "0", 1);
    }
    void TearDown() override {
        // The printer goes first, so that its process is no longer in use when the directory is
        // deleted. The error code overload keeps a failed removal from throwing out of the
        // teardown.
        printer_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // The default arguments are used only when the caller gives none; one argument of the caller's
    // own replaces the whole set. Tests that set just a version or a reason still get "Hall 2" and
    // "Ana Lima", while one that passes only a location gets a printer without the update setting.
    void startPrinter(PrinterSimOptions options = {}) {
        if (options.extraArgs.empty()) {
            options.extraArgs = {"--location",         "Hall 2", "--contact", "Ana Lima",
                                 "--update-available", "1"};
        }
        printer_ = std::make_unique<PrinterFixture>(options);
        ASSERT_TRUE(printer_->ok()) << printer_->error();
        // The URI is read from the running fixture, so this can only follow the check that it
        // started. Calls made before this line would search with whatever value the variable had.
        setenv("BRIVO_PRINTER_URIS", printer_->uri().c_str(), 1);
    }

    // Needs a printer started by startPrinter, because it reads printer_ without a check. It uses
    // EXPECT because the ASSERT macros only work in functions that return void; on failure the
    // caller sees a null pointer and has to test for it. The caller disposes of the result.
    IOSPrinterAddress *address() {
        IOSPrinterAddress *made = nullptr;
        EXPECT_EQ(
            IOS_PrinterAddressCreate("VOK_LPR", printer_->uri().c_str(), nullptr, nullptr, &made),
            0);
        return made;
    }

    // An admin connection to the configured printer, with an empty request and reply ticket.
    struct AdminSession {
        // The fields start as null and are filled in this order by openAdmin. closeAdmin releases
        // them from last to first, so the printer address outlives the connection opened on it.
        IOSPrinterAddress *printer = nullptr;
        IOSConnection *connection = nullptr;
        IOSTicketRef request = nullptr;
        IOSTicketRef reply = nullptr;
    };
    // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore wrap
    // the call in ASSERT_NO_FATAL_FAILURE, or they would go on with null handles.
    void openAdmin(AdminSession &admin) {
        admin.printer = address();
        ASSERT_NE(admin.printer, nullptr);
        ASSERT_EQ(IOS_AdminOpen(&admin.connection, admin.printer, nullptr), 0);
        ASSERT_EQ(IOS_TicketCreate(&admin.request), 0);
        ASSERT_EQ(IOS_TicketCreate(&admin.reply), 0);
    }
    // Closing is itself checked, since a close that reports an error would otherwise pass unseen.
    // Call it before counting accessors: the connection is still open until then.
    void closeAdmin(AdminSession &admin) {
        IOS_TicketDispose(admin.reply);
        IOS_TicketDispose(admin.request);
        EXPECT_EQ(IOS_AdminClose(admin.connection), 0);
        IOS_PrinterAddressDispose(admin.printer);
    }

    // Children other than the printer: accessors that are still running or not yet reaped.
    std::vector<pid_t> accessors() const {
        std::vector<pid_t> pids;
        for (pid_t pid : childPids()) {
            // Only the fixture's own printer is left out. A test that starts further printers in
            // local variables would see them counted here, so it has to compare the full child
            // list instead.
            if (!printer_ || pid != printer_->pid()) {
                pids.push_back(pid);
            }
        }
        return pids;
    }
    int accessorCount() const { return static_cast<int>(accessors().size()); }

    std::string dir_;
    std::unique_ptr<PrinterFixture> printer_;
};

TEST_F(EndToEnd, ModuleListNamesTheThreeModules) {
    IOSIOMListRef list = nullptr;
    ASSERT_EQ(IOS_IOMListCreate(&list), 0);
    // The exact count is asserted first, because the loop below asks for indexes 0 to 2 and stops
    // being meaningful with a shorter list.
    ASSERT_EQ(IOS_IOMListGetCount(list), 3);
    const char *expected[] = {"Rendezvous", "USB", "VOK_LPR"};
    for (uint32_t i = 0; i < 3; ++i) {
        char name[255];
        ASSERT_EQ(IOS_IOMListGetName(list, i, name), 0);
        EXPECT_STREQ(name, expected[i]);
    }
    IOS_IOMListDispose(list);
}

// The rows fix the matching rule for a printer of model "QX-100". A null key list finds it, but an
// empty key list finds nothing. A key has to equal the model: "QX-1" is only a prefix and "qx-100"
// differs in case, so that row gives 0. With "Other" and "QX-100" one matching key is enough.
TEST_F(EndToEnd, SearchWithAndWithoutKeys) {
    startPrinter();
    struct Row {
        std::vector<const char *> keys;
        // Tells a null key list from an empty one, which an empty vector alone could not do; the
        // first and last rows differ only in this flag.
        bool useKeys;
        int32_t count;
    };
    const Row rows[] = {{{}, false, 1},
                        {{"QX-100"}, true, 1},
                        {{"QX-1", "qx-100"}, true, 0},
                        {{"Other", "QX-100"}, true, 1},
                        {{}, true, 0}};
    for (const Row &row : rows) {
        IOSSearchKeyListRef keys = nullptr;
        if (row.useKeys) {
            ASSERT_EQ(IOS_SearchKeyListCreate(&keys), 0);
            for (const char *key : row.keys) {
                ASSERT_EQ(IOS_SearchKeyListAppend(keys, key), 0);
            }
        }
        IOSPrinterListRef list = nullptr;
        ASSERT_EQ(IOS_PrinterListCreate("Rendezvous", nullptr, keys, &list), 0);
        EXPECT_EQ(IOS_PrinterListGetCount(list), row.count) << row.keys.size();
        if (IOS_PrinterListGetCount(list) > 0) {
            char name[256] = {};
            IOSPrinterAddress *found = nullptr;
            ASSERT_EQ(IOS_PrinterListGetAddress(list, 0, name, &found), 0);
            EXPECT_STREQ(found->iomName, "Rendezvous");
            EXPECT_NE(name[0], '\0');
            VOK_ValueRef data = nullptr;
            ASSERT_EQ(IOS_PrinterAddressGetCFPrinterAddress(found, &data), 0);
            EXPECT_GT(VOK_ValDataGetLength(data), 0);
            IOS_PrinterAddressDispose(found);
            // The pointer starts as a non-null dummy, so finding null afterwards proves that the
            // failed call cleared it. Index 5 lies past the end of the one-entry list.
            IOSPrinterAddress *none = reinterpret_cast<IOSPrinterAddress *>(0x1);
            EXPECT_NE(IOS_PrinterListGetAddress(list, 5, nullptr, &none), 0);
            EXPECT_EQ(none, nullptr);
        }
        IOS_PrinterListDispose(list);
        // For the row without keys this passes null, as the list creation above did.
        IOS_SearchKeyListDispose(keys);
    }
}

// The listings made with one key list wait for a silent address once: the second passes it
// over without connecting to it. A new key list, or no key list, asks it again.
TEST_F(EndToEnd, ListingsWithOneKeyListWaitForASilentAddressOnce) {
    startPrinter();
    quenta::test::SilentPeer silent;
    ASSERT_TRUE(silent.ok());
    // The variable takes several URIs separated by spaces. The silent one accepts the library's
    // attention without ever being listed, so the expected count stays 1 throughout.
    setenv("BRIVO_PRINTER_URIS", (printer_->uri() + " " + silent.uri()).c_str(), 1);
    // Bounds how long a listing waits for the silent address; the test makes four listings that do
    // wait.
    setenv("BRIVO_IPP_TIMEOUT_SECONDS", "2", 1);
    auto listWith = [](IOSSearchKeyListRef keys) {
        IOSPrinterListRef list = nullptr;
        EXPECT_EQ(IOS_PrinterListCreate("Rendezvous", nullptr, keys, &list), 0);
        const int32_t count = IOS_PrinterListGetCount(list);
        IOS_PrinterListDispose(list);
        return count;
    };
    auto newKeys = [] {
        IOSSearchKeyListRef keys = nullptr;
        EXPECT_EQ(IOS_SearchKeyListCreate(&keys), 0);
        EXPECT_EQ(IOS_SearchKeyListAppend(keys, "QX-100"), 0);
        return keys;
    };

    IOSSearchKeyListRef search = newKeys();
    EXPECT_EQ(listWith(search), 1);
    // The peer's count is cumulative over the test. It goes 1, 1, 2, 3, 4: only the second listing
    // with the same key list adds nothing.
    EXPECT_EQ(silent.connections(), 1);
    EXPECT_EQ(listWith(search), 1);
    EXPECT_EQ(silent.connections(), 1);

    // Made while the first key list still exists, so the two cannot share an address and the new
    // connection must come from the list being a different one.
    IOSSearchKeyListRef next = newKeys();
    EXPECT_EQ(listWith(next), 1);
    EXPECT_EQ(silent.connections(), 2);
    IOS_SearchKeyListDispose(next);
    IOS_SearchKeyListDispose(search);
    // A key list made after the others were disposed of starts afresh, whatever its address.
    IOSSearchKeyListRef later = newKeys();
    EXPECT_EQ(listWith(later), 1);
    EXPECT_EQ(silent.connections(), 3);
    IOS_SearchKeyListDispose(later);
    EXPECT_EQ(listWith(nullptr), 1);
    EXPECT_EQ(silent.connections(), 4);
    // The variable would otherwise stay set for the tests that run later in this process.
    unsetenv("BRIVO_IPP_TIMEOUT_SECONDS");
}

// Several threads at once: each reads entries of one shared printer list, and opens and reads
// its own printer on its own connection.
TEST_F(EndToEnd, SeveralThreadsReadOneListAndTheirOwnPrinters) {
    constexpr int kPrinters = 4;
    // These printers are held here and not in printer_, so accessorCount() would count them. The
    // test compares complete child lists at its start and end instead.
    std::vector<std::unique_ptr<PrinterFixture>> printers;
    std::string uris;
    for (int i = 0; i < kPrinters; ++i) {
        PrinterSimOptions options;
        options.extraArgs = {"--info", "printer-" + std::to_string(i)};
        printers.push_back(std::make_unique<PrinterFixture>(options));
        ASSERT_TRUE(printers.back()->ok()) << printers.back()->error();
        uris += printers.back()->uri() + " ";
    }
    // Set before the threads start, since changing the environment while other threads read it is
    // not safe.
    setenv("BRIVO_PRINTER_URIS", uris.c_str(), 1);
    // The printers are the only children before; every accessor is reaped at the end.
    const std::vector<pid_t> printerPids = childPids();
    IOSPrinterListRef list = nullptr;
    ASSERT_EQ(IOS_PrinterListCreate("Rendezvous", nullptr, nullptr, &list), 0);
    ASSERT_EQ(IOS_PrinterListGetCount(list), kPrinters);

    constexpr int kRounds = 3;
    // Thread t writes only to element t of names and of failures. Both have their full size before
    // the first thread starts, so no lock is needed.
    std::vector<std::string> names[kPrinters];
    std::vector<int> failures(kPrinters, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kPrinters; ++t) {
        // The index is captured by value because the loop goes on changing t while the thread
        // runs. The rest is captured by reference and has to live until the joins below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                char name[256] = {};
                IOSPrinterAddress *address = nullptr;
                if (IOS_PrinterListGetAddress(list, static_cast<uint32_t>(t), name, &address) !=
                    0) {
                    ++failures[t];
                    // A round without an address records no name, so the size check after the
                    // joins fails as well as the failure count.
                    continue;
                }
                IOSConnection *connection = nullptr;
                IOSTicketRef request = nullptr;
                IOSTicketRef reply = nullptr;
                char info[256] = {};
                // The chain stops at the first failing step, and later handles then stay null.
                // That is why the connection is tested before it is closed below. Failures are
                // counted here and checked on the main thread.
                if (IOS_AdminOpen(&connection, address, nullptr) != 0 ||
                    IOS_TicketCreate(&request) != 0 || IOS_TicketCreate(&reply) != 0 ||
                    IOS_TicketSetAttribute(request, "ostrel.DeviceName", 1) != 0 ||
                    IOS_AdminGetInfo(connection, request, reply) != 0 ||
                    IOS_TicketGetCString(reply, "ostrel.DeviceName", info, sizeof info) != 0) {
                    ++failures[t];
                }
                names[t].push_back(std::string(name) + " " + info);
                if (connection != nullptr) {
                    IOS_AdminClose(connection);
                }
                IOS_TicketDispose(request);
                IOS_TicketDispose(reply);
                IOS_PrinterAddressDispose(address);
            }
        });
    }
    // Every thread must have finished before the shared list is disposed of, because they read
    // entries from it by index.
    for (auto &thread : threads) {
        thread.join();
    }
    IOS_PrinterListDispose(list);
    for (int t = 0; t < kPrinters; ++t) {
        EXPECT_EQ(failures[t], 0) << t;
        // The size is asserted before names[t][0] is read. The next check expects "printer-2" from
        // thread 2, so it relies on the list keeping the order in which the URIs were written.
        ASSERT_EQ(names[t].size(), size_t(kRounds)) << t;
        // Each thread saw its own entry, the same every round; the entries are all different.
        EXPECT_NE(names[t][0].find("printer-" + std::to_string(t)), std::string::npos)
            << names[t][0];
        for (const auto &seen : names[t]) {
            EXPECT_EQ(seen, names[t][0]);
        }
    }
    EXPECT_EQ(childPids(), printerPids);
}

TEST_F(EndToEnd, AdminInfoAnswersEveryMappedKey) {
    PrinterSimOptions options;
    options.version = "2.05";
    options.reasons = {"toner-low-warning"};
    startPrinter(options);
    AdminSession admin;
    ASSERT_NO_FATAL_FAILURE(openAdmin(admin));
    EXPECT_STREQ(admin.printer->iomName, "VOK_LPR");
    IOSTicketRef request = admin.request;
    IOSTicketRef reply = admin.reply;
    // The number beside a key is the kind of value asked for: 1 text, 2 integer, 4 Boolean, 8
    // data. The request carries these markers, and the answers are read from the separate reply
    // ticket.
    const struct {
        const char *key;
        int32_t type;
    } asks[] = {{"ostrel.ComponentModel", 1},
                {"ostrel.PrinterOnline", 4},
                {"ostrel.PrinterStateAndReason", 2},
                {"ostrel.PrinterDetailCode", 2},
                {"ostrel.ManagerName", 1},
                {"ostrel.ManagerNameCode", 2},
                {"ostrel.ManagerNameByData", 8},
                {"ostrel.DeviceName", 1},
                {"ostrel.DeviceNameCode", 2},
                {"ostrel.DeviceNameByData", 8},
                {"ostrel.DeviceLocations", 1},
                {"ostrel.DeviceLocationsCode", 2},
                {"ostrel.DeviceLocationsByData", 8},
                {"ostrel.FirmVersion", 2},
                {"ostrel.XelpGetUpdateAvailableState", 2}};
    for (const auto &ask : asks) {
        ASSERT_EQ(IOS_TicketSetAttribute(request, ask.key, ask.type), 0) << ask.key;
    }
    ASSERT_EQ(IOS_AdminGetInfo(admin.connection, request, reply), 0);

    char text[256];
    EXPECT_EQ(IOS_TicketGetCString(reply, "ostrel.ComponentModel", text, sizeof text), 0);
    EXPECT_STREQ(text, "QX-100");
    // Starts at 9, which is neither Boolean value, so the 1 checked below must have been written
    // by the getter.
    uint8_t online = 9;
    EXPECT_EQ(IOS_TicketGetBoolean(reply, "ostrel.PrinterOnline", &online), 0);
    EXPECT_EQ(online, 1);
    int32_t word = 0;
    EXPECT_EQ(IOS_TicketGetSInt32(reply, "ostrel.PrinterStateAndReason", &word), 0);
    // The word has two halves: the state is in the upper 16 bits and the reason bits are in the
    // lower ones. The cast to unsigned keeps the shift from spreading a sign bit. The warning bit
    // tested next comes from the reason set in the options.
    EXPECT_EQ(static_cast<uint32_t>(word) >> 16, 3u);
    EXPECT_EQ(word & 0x2, 0x2) << "a warning reason is reported";
    EXPECT_EQ(IOS_TicketGetSInt32(reply, "ostrel.PrinterDetailCode", &word), 0);
    EXPECT_EQ(static_cast<uint32_t>(word), 0x0300000Au);
    EXPECT_EQ(IOS_TicketGetSInt32(reply, "ostrel.FirmVersion", &word), 0);
    // The version text "2.05" becomes 0x02050000: the major number 02 is in the top byte, the
    // minor digits 05 in the next, and the lower 16 bits are zero.
    EXPECT_EQ(static_cast<uint32_t>(word), 0x02050000u);
    EXPECT_EQ(IOS_TicketGetSInt32(reply, "ostrel.XelpGetUpdateAvailableState", &word), 0);
    EXPECT_EQ(word, 1);
    const struct {
        const char *key;
        const char *code;
        const char *bytes;
        const char *value;
    } texts[] = {
        {"ostrel.ManagerName", "ostrel.ManagerNameCode", "ostrel.ManagerNameByData", "Ana Lima"},
        {"ostrel.DeviceName", "ostrel.DeviceNameCode", "ostrel.DeviceNameByData", "Velmora QX-100"},
        {"ostrel.DeviceLocations", "ostrel.DeviceLocationsCode", "ostrel.DeviceLocationsByData",
         "Hall 2"}};
    for (const auto &t : texts) {
        EXPECT_EQ(IOS_TicketGetCString(reply, t.key, text, sizeof text), 0) << t.key;
        EXPECT_STREQ(text, t.value);
        EXPECT_EQ(IOS_TicketGetSInt32(reply, t.code, &word), 0) << t.code;
        EXPECT_EQ(word, 106);
        // The size goes in as the buffer's capacity and comes back as the number of bytes copied.
        // The buffer is cleared first, because it still holds the same text from the string getter
        // and would hide a copy that never happened.
        int32_t size = sizeof text;
        std::memset(text, 0, sizeof text);
        EXPECT_EQ(IOS_TicketGetData(reply, t.bytes, text, &size), 0) << t.bytes;
        EXPECT_EQ(std::string(text, static_cast<std::size_t>(size)), t.value);
    }
    closeAdmin(admin);
    EXPECT_EQ(accessorCount(), 0);
}

TEST_F(EndToEnd, AttributeThePrinterCannotAnswerIsMissing) {
    PrinterSimOptions options;
    // Giving a location alone suppresses the default arguments, so this printer is started without
    // the update setting.
    options.extraArgs = {"--location", "Hall 2"};
    startPrinter(options);
    AdminSession admin;
    ASSERT_NO_FATAL_FAILURE(openAdmin(admin));
    IOSTicketRef request = admin.request;
    IOSTicketRef reply = admin.reply;
    ASSERT_EQ(IOS_TicketSetAttribute(request, "ostrel.XelpGetUpdateAvailableState", 2), 0);
    // The call as a whole succeeds even though its one attribute has no answer. The gap shows only
    // in the reply, where the entry is absent and the getter leaves the 77 in place.
    ASSERT_EQ(IOS_AdminGetInfo(admin.connection, request, reply), 0);
    int32_t value = 77;
    EXPECT_EQ(IOS_TicketGetSInt32(reply, "ostrel.XelpGetUpdateAvailableState", &value),
              VOK_kErrKeyNotFound);
    EXPECT_EQ(value, 77);
    closeAdmin(admin);
}

TEST_F(EndToEnd, JobOf64MiBArrivesIdentical) {
    startPrinter();
    IOSPrinterAddress *printer = address();
    ASSERT_NE(printer, nullptr);
    constexpr std::size_t kSize = 64u * 1024u * 1024u;
    // Sending 67,108,864 bytes in pieces of 32,768 takes 2,048 calls when each piece is accepted
    // whole.
    constexpr uint32_t kChunk = 32768;
    std::vector<unsigned char> bytes(kSize);
    // The fixed seed gives the same bytes on every run, so a mismatch can be reproduced.
    std::mt19937 random(1234);
    for (auto &b : bytes) {
        b = static_cast<unsigned char>(random());
    }
    const std::string sent = dir_ + "/sent.bin";
    {
        FILE *out = std::fopen(sent.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
        // Closing flushes the buffered bytes, which the separate sha256sum process could otherwise
        // miss.
        std::fclose(out);
    }
    IOSConnection *job = nullptr;
    int32_t status = -1;
    ASSERT_EQ(IOS_JobOpen(&job, printer, nullptr, &status), 0);
    std::size_t offset = 0;
    while (offset < kSize) {
        // The length goes in as the bytes offered and comes back as the bytes accepted. The offset
        // moves by the accepted number, so whatever was not taken is offered again in the next
        // round.
        uint32_t length = static_cast<uint32_t>(std::min<std::size_t>(kChunk, kSize - offset));
        const bool last = offset + length == kSize;
        ASSERT_EQ(IOS_JobSend(job, bytes.data() + offset, &length, last ? 1 : 0, &status), 0)
            << offset;
        // An accepted length of 0 would leave the offset where it is and the loop would never end.
        ASSERT_GT(length, 0u);
        offset += length;
    }
    ASSERT_EQ(IOS_JobClose(job, 0, &status), 0);
    // A successful close does not by itself show that the simulator has finished storing the job,
    // so the file is looked at only after this wait.
    ASSERT_TRUE(printer_->waitForCompletedJobs(1, std::chrono::seconds(20)));
    const auto jobs = printer_->completedJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(jobs[0]), kSize);
    const std::string expected = sha256Of(sent);
    ASSERT_EQ(expected.size(), 64u);
    EXPECT_EQ(sha256Of(jobs[0]), expected);
    IOS_PrinterAddressDispose(printer);
    EXPECT_EQ(accessorCount(), 0);
}

TEST_F(EndToEnd, OfflinePrinterRefusesTheJobWith10501) {
    PrinterSimOptions options;
    options.offline = true;
    startPrinter(options);
    IOSPrinterAddress *printer = address();
    ASSERT_NE(printer, nullptr);
    // A non-null dummy, so that the null check after the refused open shows the call cleared the
    // handle.
    IOSConnection *job = reinterpret_cast<IOSConnection *>(0x1);
    int32_t status = 0;
    EXPECT_EQ(IOS_JobOpen(&job, printer, nullptr, &status), VOK_kErrPrinterError);
    EXPECT_EQ(job, nullptr);
    EXPECT_NE(status, 0);
    EXPECT_EQ(accessorCount(), 0);

    // "ostrel.IgnoreOffLine" lets the job through.
    IOSTicketRef options2 = nullptr;
    ASSERT_EQ(IOS_TicketCreate(&options2), 0);
    ASSERT_EQ(IOS_TicketSetBoolean(options2, "ostrel.IgnoreOffLine", 1), 0);
    ASSERT_EQ(IOS_JobOpen(&job, printer, options2, &status), 0);
    // The four characters are sent without the terminating zero, and the 1 in the call marks them
    // as the last piece.
    uint32_t length = 4;
    EXPECT_EQ(IOS_JobSend(job, "RaS2", &length, 1, &status), 0);
    EXPECT_EQ(IOS_JobClose(job, 0, &status), 0);
    IOS_TicketDispose(options2);
    IOS_PrinterAddressDispose(printer);
}

TEST_F(EndToEnd, AccessorKilledDuringAJobFailsTheCallAndLeavesNoZombie) {
    startPrinter();
    IOSPrinterAddress *printer = address();
    ASSERT_NE(printer, nullptr);
    IOSConnection *job = nullptr;
    int32_t status = 0;
    ASSERT_EQ(IOS_JobOpen(&job, printer, nullptr, &status), 0);
    std::vector<unsigned char> chunk(32768, 0x42);
    uint32_t length = static_cast<uint32_t>(chunk.size());
    // One piece goes through first, so the later error comes from the kill and not from a job that
    // never worked.
    ASSERT_EQ(IOS_JobSend(job, chunk.data(), &length, 0, &status), 0);
    const auto children = accessors();
    ASSERT_EQ(children.size(), 1u);
    ASSERT_EQ(kill(children[0], SIGKILL), 0);
    const auto start = std::chrono::steady_clock::now();
    // The first send overwrote the length, so it is set again. After the failing send it must read
    // 0, meaning nothing was accepted.
    length = static_cast<uint32_t>(chunk.size());
    EXPECT_EQ(IOS_JobSend(job, chunk.data(), &length, 0, &status), VOK_kErrAccessor);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(IOS_JobClose(job, 0, &status), VOK_kErrAccessor);
    // The send and the close together have to notice the dead accessor within 5 seconds instead of
    // waiting for an answer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(accessorCount(), 0) << "the killed accessor must be reaped";
    // The failed close left the record valid; the abort the caller sends next releases it.
    EXPECT_EQ(IOS_JobClose(job, 1, nullptr), 0);
    // The host goes on working.
    IOSIOMListRef list = nullptr;
    EXPECT_EQ(IOS_IOMListCreate(&list), 0);
    IOS_IOMListDispose(list);
    IOS_PrinterAddressDispose(printer);
}

TEST_F(EndToEnd, ThousandOneShotCallsLeaveNoDescriptorAndNoChild) {
    // Taken before the first call, so even one descriptor kept over the thousand rounds makes the
    // comparison fail. No printer is started, so a child left at the end can only come from these
    // calls.
    const int fdsBefore = openDescriptorCount();
    for (int i = 0; i < 1000; ++i) {
        IOSIOMListRef list = nullptr;
        ASSERT_EQ(IOS_IOMListCreate(&list), 0) << i;
        IOS_IOMListDispose(list);
    }
    EXPECT_EQ(openDescriptorCount(), fdsBefore);
    EXPECT_EQ(accessorCount(), 0);
}

} // namespace
