// Tests of the ippeveprinter fixture: the independent IPP peer starts, answers and keeps jobs.
#include "AvahiNamespace.h"
#include "IppEvePrinterFixture.h"
#include "IppTestClient.h"
#include "ProcessUtil.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

using namespace quenta::test;

namespace {

// Exercises the fixtures that run avahi-daemon in a network namespace of its own and ippeveprinter
// as an IPP peer, along with the startUntilReady helper. Tests that need one of the two fixtures
// first ask for unavailableReason and skip when it returns text. The printer tests start a
// fixture, talk to it through the libcups client and, for accepted jobs, compare the spooled file
// with the bytes sent. The process tests follow pids and marker files to see that helpers start,
// report failure and end when they should.
std::string netnsOf(pid_t pid) {
    std::error_code ec;
    // The link text names the namespace, so two processes share a network when their texts are
    // equal. With the error code passed in, a failed read gives an empty string and does not
    // throw.
    return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/ns/net", ec).string();
}

std::vector<std::uint8_t> rasterLike(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    // The fixed seed makes the same bytes on each run, so a failure can be repeated.
    std::mt19937 gen(42);
    for (auto &b : v)
        b = std::uint8_t(gen());
    std::string prefix = IppEvePrinterFixture::acceptedDocumentPrefix();
    // Overwrites the start of the random bytes with the signature. n must be at least the length
    // of the prefix, or the copy would run past the end.
    std::copy(prefix.begin(), prefix.end(), v.begin());
    return v;
}

// Runs ipptool's attribute test against the printer, then reads the attributes it reports.
IppPtr attributesAfterIpptool(const std::string &uri) {
    std::string output;
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns one. The attributes are therefore read even after ipptool has failed.
    EXPECT_EQ(runProgram({"/usr/bin/ipptool", "-t", uri,
                          "/usr/share/cups/ipptool/get-printer-attributes.test"},
                         std::chrono::seconds(30), &output),
              0)
        << output;
    return getPrinterAttributes(uri);
}

} // namespace

TEST(AvahiNamespace, RunsOutsideTheHostNetworkAndStopsByPid) {
    std::string why = AvahiNamespace::unavailableReason();
    if (!why.empty())
        GTEST_SKIP() << why;
    // Declared outside the block so that the pid can still be checked after the namespace object
    // is destroyed.
    pid_t holder;
    {
        // The test's own pid keeps the names of parallel runs apart.
        AvahiNamespace ns("qf-nscheck-" + std::to_string(getpid()));
        ASSERT_TRUE(ns.ok()) << ns.error();
        holder = ns.holderPid();
        std::string own = netnsOf(getpid());
        // An unreadable link would give an empty text, which differs from the holder's and would
        // let the next check pass without proving anything.
        ASSERT_FALSE(own.empty());
        EXPECT_NE(netnsOf(holder), own) << "avahi-daemon must not share the host's network";
        // The private bus answers inside the namespace, with avahi on it.
        std::string out;
        EXPECT_EQ(runProgram(ns.enter({"/usr/bin/dbus-send", "--system", "--print-reply",
                                       "--dest=org.freedesktop.Avahi", "/",
                                       "org.freedesktop.Avahi.Server.GetHostName"},
                                      true),
                             std::chrono::seconds(10), &out),
                  0);
        // The reply has to carry the name given above, which shows that the private daemon
        // answered and not one on the host.
        EXPECT_NE(out.find("qf-nscheck-"), std::string::npos) << out;
    }
    // Signal 0 sends nothing and only asks whether the pid exists. A zombie still exists, so by
    // the end of the block the holder must have been reaped as well as stopped.
    EXPECT_NE(kill(holder, 0), 0) << "the holder is still running";
}

TEST(IppEvePrinter, PassesIpptoolAndReportsItsModel) {
    std::string why = IppEvePrinterFixture::unavailableReason();
    if (!why.empty())
        GTEST_SKIP() << why;
    IppEvePrinterFixture printer({.model = "QX-200", .location = "Lab 4"});
    ASSERT_TRUE(printer.ok()) << printer.error();
    IppPtr attrs = attributesAfterIpptool(printer.uri());
    ASSERT_TRUE(attrs);
    EXPECT_EQ(attrString(attrs.get(), "printer-make-and-model"), "Velmora QX-200");
    EXPECT_EQ(attrString(attrs.get(), "printer-location"), "Lab 4");
    EXPECT_EQ(attrInt(attrs.get(), "printer-state"), IPP_PSTATE_IDLE);
}

// From its choice until ippeveprinter has stopped, the fixture's port is kept from the other
// programs of the suite: before ippeveprinter starts, a bind to it by number already fails on
// 127.0.0.1 and ::1, yet ippeveprinter, binding with SO_REUSEADDR, then listens there.
TEST(IppEvePrinter, ItsPortIsKeptFromOtherProgramsFromChoiceToStop) {
    std::string why = IppEvePrinterFixture::unavailableReason();
    if (!why.empty())
        GTEST_SKIP() << why;
    const int probe6 = loopbackBound(AF_INET6, 0, false);
    const bool have6 = probe6 >= 0;
    if (have6)
        close(probe6);
    std::vector<int> families = {AF_INET};
    if (have6)
        families.push_back(AF_INET6);
    // The bind by number each family's loopback gave before ippeveprinter started: 0 when it was
    // bound (the port was anyone's), else its errno.
    std::vector<int> bindErrors;
    int chosen = 0;
    IppEvePrinterFixture printer({.beforeStart = [&](int port) {
        chosen = port;
        bindErrors.clear();
        for (int family : families) {
            const int fd = loopbackBound(family, port, false);
            bindErrors.push_back(fd >= 0 ? 0 : errno);
            if (fd >= 0)
                close(fd);
        }
    }});
    ASSERT_TRUE(printer.ok()) << printer.error();
    ASSERT_EQ(printer.port(), chosen);
    for (std::size_t i = 0; i < families.size(); ++i) {
        SCOPED_TRACE(families[i] == AF_INET ? "127.0.0.1" : "::1");
        EXPECT_EQ(bindErrors[i], EADDRINUSE);
    }
    EXPECT_TRUE(getPrinterAttributes(printer.uri()));
    if (have6) {
        EXPECT_TRUE(
            getPrinterAttributes("ipp://[::1]:" + std::to_string(printer.port()) + "/ipp/print"));
    }
}

TEST(IppEvePrinter, ReportsTheFirmwareVersionItWasGiven) {
    std::string why = IppEvePrinterFixture::unavailableReason();
    if (!why.empty())
        GTEST_SKIP() << why;
    IppEvePrinterFixture printer({.model = "QX-300", .firmwareVersion = "02.05"});
    ASSERT_TRUE(printer.ok()) << printer.error();
    IppPtr attrs = attributesAfterIpptool(printer.uri());
    ASSERT_TRUE(attrs);
    EXPECT_EQ(attrString(attrs.get(), "printer-device-id"), "MFG:Velmora;MDL:QX-300;");
    EXPECT_EQ(attrString(attrs.get(), "printer-make-and-model"), "Velmora QX-300");
    EXPECT_EQ(attrString(attrs.get(), "printer-firmware-name"), "main");
    EXPECT_EQ(attrString(attrs.get(), "printer-firmware-string-version"), "02.05");
}

struct EveJobCase {
    const char *label;
    const char *format; // null: no document-format
    bool raster;        // data starts like PWG raster ("RaS2PwgRaster")
    bool accepted;
    // False sends the job with a Content-Length in place of chunked encoding.
    bool chunked = true;
};

void PrintTo(const EveJobCase &c, std::ostream *os) {
    *os << c.label;
}

class IppEveJob : public ::testing::TestWithParam<EveJobCase> {};

TEST_P(IppEveJob, KeepsRecognisedDocumentsAndRefusesOthers) {
    std::string why = IppEvePrinterFixture::unavailableReason();
    if (!why.empty())
        GTEST_SKIP() << why;
    const EveJobCase &c = GetParam();
    IppEvePrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    auto data = rasterLike(200000);
    // One changed byte breaks the signature and leaves the length and all other bytes as they
    // were, so a refusal can only come from the missing signature.
    if (!c.raster)
        data[0] = 'X';
    // With pieces of 32768 bytes the document goes out in seven writes, the last one of 3392
    // bytes.
    JobResult r = printJob(printer.uri(), data, c.chunked, 32768, c.format);
    ASSERT_TRUE(r.answered);
    if (!c.accepted) {
        EXPECT_EQ(r.status, IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES);
        return;
    }
    EXPECT_EQ(r.status, IPP_STATUS_OK);
    std::vector<std::string> files;
    // The printer may still be writing the file after it has answered, so poll for up to 200
    // rounds of 20 ms, about four seconds. Comparing sizes passes over a file that is only partly
    // written.
    for (int i = 0; i < 200 && files.empty(); ++i) {
        for (const auto &f : printer.spoolFiles())
            if (readFileBytes(f).size() == data.size())
                files.push_back(f);
        if (files.empty())
            usleep(20000);
    }
    // Exactly one match is required, so a document spooled twice fails as well as one that never
    // arrives.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(readFileBytes(files[0]) == data);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IppEveJob,
    ::testing::Values(
        EveJobCase{"raster_as_raster", "image/pwg-raster", true, true},
        EveJobCase{"raster_without_format", nullptr, true, true},
        EveJobCase{"raster_as_octet_stream", "application/octet-stream", true, true},
        EveJobCase{"raster_without_format_length", nullptr, true, true, false},
        EveJobCase{"raster_as_octet_length", "application/octet-stream", true, true, false},
        EveJobCase{"unknown_without_format", nullptr, false, false},
        EveJobCase{"unknown_as_octet_stream", "application/octet-stream", false, false}),
    [](const auto &p) { return std::string(p.param.label); });

namespace {

// True once pid has ended (a zombie waiting for a parent that does not reap counts as ended).
bool ended(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // Without a status file in /proc the process is gone and has been reaped.
    if (!status)
        return true;
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("State:", 0) == 0)
            return line.find('Z') != std::string::npos;
    // Reached when the file opened but gave no state line, as can happen if the process ends
    // between the open and the read.
    return true;
}

} // namespace

// It comes up where its bus is slow to listen and where the caller names a bus of its own: a
// dbus-daemon that makes its socket file well before it listens there (as one on a busy machine
// can, and an avahi-daemon that connects in between is refused and ends at once), and a
// DBUS_SYSTEM_BUS_ADDRESS in the caller's environment, which names no bus inside.
TEST(AvahiNamespace, ComesUpWithABusSlowToListenOrACallersBusAddress) {
    std::string why = AvahiNamespace::unavailableReason();
    if (!why.empty())
        GTEST_SKIP() << why;
    std::string dir = makeTempDir("avahi-late-bus");
    ASSERT_FALSE(dir.empty());
    const std::string lateBus = dir + "/late-bus";
    ASSERT_TRUE(writeProgram(lateBus,
                             "#!/usr/bin/python3\n"
                             "import os, socket, sys, time\n"
                             "s = socket.socket(socket.AF_UNIX)\n"
                             "s.bind('/run/dbus/system_bus_socket')\n"
                             "time.sleep(2)\n"
                             "os.execvp('dbus-daemon', ['dbus-daemon'] + sys.argv[1:])\n"));
    const struct {
        const char *name;
        std::string value;
    } cases[] = {
        {"QF_DBUS_DAEMON", lateBus},
        {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + dir + "/no-bus"},
    };
    for (const auto &c : cases) {
        setenv(c.name, c.value.c_str(), 1);
        AvahiNamespace ns("qf-late-" + std::to_string(getpid()));
        unsetenv(c.name);
        EXPECT_TRUE(ns.ok()) << c.name << ": " << ns.error();
    }
    removeTree(dir);
}

// A daemon that does not come up is reported with the reason and the end of its log: one that
// ends (its exit status) and one that never answers within QF_READY_SECONDS.
TEST(AvahiNamespace, ADaemonThatDoesNotComeUpIsReportedWithItsLog) {
    std::string why = AvahiNamespace::unavailableReason();
    if (!why.empty())
        GTEST_SKIP() << why;
    std::string dir = makeTempDir("avahi-no-bus");
    ASSERT_FALSE(dir.empty());
    const struct {
        const char *bus;
        const char *seconds;
        const char *reason;
    } cases[] = {
        {"echo 'bus says no' >&2; exit 7", "45", "it ended with status 7"},
        {"echo 'bus says no' >&2; exec sleep 60", "1", "no answer on the bus within 1 s"},
    };
    for (const auto &c : cases) {
        const std::string bus = dir + "/bus";
        ASSERT_TRUE(writeProgram(bus, std::string("#!/bin/sh\n") + c.bus + "\n"));
        setenv("QF_DBUS_DAEMON", bus.c_str(), 1);
        setenv("QF_READY_SECONDS", c.seconds, 1);
        AvahiNamespace ns("qf-no-bus-" + std::to_string(getpid()));
        unsetenv("QF_DBUS_DAEMON");
        unsetenv("QF_READY_SECONDS");
        EXPECT_FALSE(ns.ok()) << c.bus;
        EXPECT_NE(ns.error().find(std::string("dbus-daemon did not start: ") + c.reason),
                  std::string::npos)
            << ns.error();
        EXPECT_NE(ns.error().find("bus says no"), std::string::npos) << ns.error();
    }
    removeTree(dir);
}

TEST(AvahiNamespace, StopsWhenTheProcessThatStartedItDies) {
    std::string why = AvahiNamespace::unavailableReason();
    if (!why.empty())
        GTEST_SKIP() << why;
    std::string dir = makeTempDir("avahi-orphan");
    ASSERT_FALSE(dir.empty());
    // Following the -c text, the script path becomes $0 and the folder $1. The ampersand puts the
    // script in the background, and exec turns the shell into sleep under the same pid, so
    // parent.pid remains the script's parent.
    std::string script = AvahiNamespace::scriptsDir() + "/avahi-ns.sh";
    std::string error;
    // A parent that starts the holder and then is killed without stopping it.
    SpawnedProcess parent = spawnProcess(
        {"/bin/bash", "-c", "\"$0\" \"$1\" qf-orphan-test & exec sleep 60", script, dir}, false,
        false, dir + "/parent.log", error);
    ASSERT_GT(parent.pid, 0) << error;
    bool ready = false;
    // Waits up to 500 rounds of 20 ms, about ten seconds.
    for (int i = 0; i < 500 && !ready; ++i) {
        ready = std::filesystem::exists(dir + "/ready");
        if (!ready)
            usleep(20000);
    }
    // Stays 0 when the pid file is missing or holds no number, which the check below catches. That
    // matters because kill with pid 0 would signal the test's own process group.
    pid_t holder = 0;
    std::ifstream(dir + "/holder.pid") >> holder;
    // SIGKILL cannot be handled, so the parent has no chance to stop the holder itself. The kill
    // comes before the ASSERT lines so that a failed start does not leave the parent running.
    kill(parent.pid, SIGKILL);
    waitProcess(parent.pid, std::chrono::seconds(5));
    ASSERT_TRUE(ready);
    ASSERT_GT(holder, 0);
    bool gone = false;
    // The holder has 250 rounds of 20 ms, about five seconds, to notice that its parent is gone.
    for (int i = 0; i < 250 && !gone; ++i) {
        gone = ended(holder);
        if (!gone)
            usleep(20000);
    }
    // Stops the holder by hand so that a failed test does not leave it running.
    if (!gone)
        kill(holder, SIGTERM);
    EXPECT_TRUE(gone) << "the holder outlived its parent";
    removeTree(dir);
}

TEST(FixtureStart, WaitsForTheReadyFileAndReportsScriptsThatEndOrHang) {
    std::string dir = makeTempDir("fixture-start");
    ASSERT_FALSE(dir.empty());
    const struct {
        const char *script;
        bool ready;
        const char *message;
        const char *log; // what the script wrote to its log, quoted in the message
    } cases[] = {
        {"touch \"$0/ready\"; exec sleep 30", true, "", ""},
        {"echo broken >&2; exit 3", false, "ended with status 3: ", "broken"},
        {"trap 'kill $!; echo stopped while starting >&2; exit 0' TERM; sleep 30 & wait", false,
         "the helper did not become ready (see ", "stopped while starting"},
    };
    for (const auto &c : cases) {
        std::filesystem::remove(dir + "/ready");
        std::string error;
        pid_t pid = startUntilReady({"/bin/bash", "-c", c.script, dir}, dir, dir + "/log",
                                    std::chrono::milliseconds(500), std::chrono::seconds(2),
                                    "the helper", error);
        EXPECT_EQ(pid > 0, c.ready) << c.script;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.script << ": " << error;
        EXPECT_NE(error.find(c.log), std::string::npos) << c.script << ": " << error;
        if (pid > 0) {
            EXPECT_NE(stopProcess(pid), -1);
        }
        std::filesystem::remove(dir + "/log");
    }
    removeTree(dir);
}
