// DNS-SD browsing through the library: a printer advertised by Avahi in one network namespace is
// found from another one, the two joined by a veth pair; nothing reaches the host's network.
#include "AvahiNamespace.h"
#include "PrinterFixture.h"
#include "ProcessUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace quenta::test;

namespace {

// Two named network namespaces joined by a veth pair, removed again at the end.
class NamespacePair {
public:
    NamespacePair() {
        const std::string tag = std::to_string(getpid() % 100000);
        a_ = "brivo-dnssd-a-" + tag;
        b_ = "brivo-dnssd-b-" + tag;
        // A per-process subnet keeps parallel runs apart.
        subnet_ = "10.231." + std::to_string(getpid() % 250 + 1) + ".";
        const std::vector<std::vector<std::string>> steps = {
            {"/usr/sbin/ip", "netns", "add", a_},
            {"/usr/sbin/ip", "netns", "add", b_},
            {"/usr/sbin/ip", "link", "add", "vbra" + tag, "netns", a_, "type", "veth", "peer",
             "name", "vbrb" + tag, "netns", b_},
            {"/usr/sbin/ip", "-n", a_, "addr", "add", subnet_ + "1/24", "dev", "vbra" + tag},
            {"/usr/sbin/ip", "-n", b_, "addr", "add", subnet_ + "2/24", "dev", "vbrb" + tag},
            {"/usr/sbin/ip", "-n", a_, "link", "set", "vbra" + tag, "up"},
            {"/usr/sbin/ip", "-n", b_, "link", "set", "vbrb" + tag, "up"},
            {"/usr/sbin/ip", "-n", a_, "link", "set", "lo", "up"},
            {"/usr/sbin/ip", "-n", b_, "link", "set", "lo", "up"}};
        for (const auto &step : steps) {
            if (runProgram(step, std::chrono::seconds(10)) != 0) {
                error_ = "failed: " + step[1] + " " + step[2] + " " + step[3];
                return;
            }
        }
        ok_ = true;
    }
    ~NamespacePair() {
        runProgram({"/usr/sbin/ip", "netns", "del", a_}, std::chrono::seconds(10));
        runProgram({"/usr/sbin/ip", "netns", "del", b_}, std::chrono::seconds(10));
    }
    NamespacePair(const NamespacePair &) = delete;
    NamespacePair &operator=(const NamespacePair &) = delete;

    bool ok() const { return ok_; }
    const std::string &error() const { return error_; }
    const std::string &a() const { return a_; }
    const std::string &b() const { return b_; }
    std::string printerAddress() const { return subnet_ + "1"; }

private:
    std::string a_;
    std::string b_;
    std::string subnet_;
    std::string error_;
    bool ok_ = false;
};

TEST(DnsSd, BrowsesAPrinterAdvertisedInAnotherNetworkNamespace) {
    const std::string reason = AvahiNamespace::unavailableReason();
    if (!reason.empty()) {
        GTEST_SKIP() << "DNS-SD browsing across network namespaces cannot run here: " << reason;
    }
    NamespacePair pair;
    ASSERT_TRUE(pair.ok()) << pair.error();
    AvahiNamespace printerSide("brivo-printer-host", pair.a());
    ASSERT_TRUE(printerSide.ok()) << printerSide.error();
    AvahiNamespace browserSide("brivo-browser-host", pair.b());
    ASSERT_TRUE(browserSide.ok()) << browserSide.error();

    const std::string jobs = makeTempDir("brivo-dnssd-jobs");
    std::string error;
    SpawnedProcess printer = spawnProcess(
        printerSide.enter({PrinterFixture::programPath(), "--model", "QX-DNSSD", "--name",
                           "QX-DNSSD", "--info", "Namespace printer", "--listen",
                           pair.printerAddress(), "--dnssd", "--jobs-dir", jobs},
                          true),
        false, true, jobs + "/printer.log", error);
    ASSERT_GT(printer.pid, 0) << error;
    std::string buffered;
    std::string line;
    ASSERT_TRUE(readLineFrom(printer.stdoutFd, buffered, line, std::chrono::seconds(10)))
        << "the printer did not start";
    EXPECT_EQ(line.rfind("listening on ", 0), 0u) << line;

    char config[] = "/tmp/brivo-dnssd-config-XXXXXX";
    ASSERT_NE(mkdtemp(config), nullptr);
    setenv("XDG_CONFIG_HOME", config, 1);
    setenv("BRIVO_TUNNIX_PATH", TUNNIX_PATH, 1);
    setenv("BRIVO_BROWSE_SECONDS", "5", 1);
    unsetenv("BRIVO_PRINTER_URIS");

    // The announcement can take a moment to reach the other side; a few bounded tries.
    std::string output;
    for (int attempt = 0; attempt < 3; ++attempt) {
        output.clear();
        const int status = runProgram(browserSide.enter({DNSSD_BROWSE_PATH, "QX-DNSSD"}, true),
                                      std::chrono::seconds(30), &output);
        ASSERT_EQ(status, 0) << output;
        if (output.rfind("count 0", 0) != 0) {
            break;
        }
    }
    EXPECT_EQ(output.rfind("count 1\n", 0), 0u) << output;
    EXPECT_NE(output.find("printer QX-DNSSD"), std::string::npos) << output;
    EXPECT_NE(output.find("ipp://" + pair.printerAddress() + ":"), std::string::npos)
        << "the resolved address, not a .local name: " << output;

    stopProcess(printer.pid);
    close(printer.stdoutFd);
    removeTree(jobs);
    removeTree(config);
}

} // namespace
