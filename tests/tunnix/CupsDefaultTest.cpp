// The default printer (command 17) against a private cupsd: it runs with its own ServerRoot on a
// loopback port inside a network namespace of the test, beside two simulated printers, and
// Tunnix finds each printer's queue although the queue names it another way: a DNS-SD queue of
// _ipps._tcp by the uuid in its device URI, a queue set up by address by host name and a
// trailing "/".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "NetnsPair.h"
#include "NetnsTunnix.h"
#include "PrinterFixture.h"
#include "ProcessUtil.h"
#include "TempHome.h"
#include "TunnixProcess.h"

namespace tunnix {
namespace {

using brivo::accessor::Command;

using quenta::test::NetnsPair;
using quenta::test::NetnsSide;
using quenta::test::PrinterFixture;

constexpr const char *kCupsd = "/usr/sbin/cupsd";

std::string readText(const std::string &path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// cupsd in side A of the pair, with every folder of its own inside dir.
class PrivateCupsd {
public:
    PrivateCupsd(const NetnsPair &pair, const std::string &dir, const std::string &printersConf)
        : dir_(dir) {
        for (const char *sub : {"root", "spool", "cache", "state", "tmp"}) {
            std::filesystem::create_directories(dir + "/" + sub);
        }
        // A port inside the namespace: nothing else listens there.
        port_ = 8631;
        std::ofstream(dir + "/cups-files.conf")
            << "ServerRoot " << dir << "/root\nRequestRoot " << dir << "/spool\nCacheDir " << dir
            << "/cache\nStateDir " << dir << "/state\nTempDir " << dir << "/tmp\nErrorLog " << dir
            << "/error_log\nAccessLog " << dir << "/access_log\nPageLog " << dir << "/page_log\n";
        std::ofstream(dir + "/cupsd.conf")
            << "Listen 127.0.0.1:" << port_
            << "\nLogLevel warn\nBrowsing No\nDefaultAuthType None\n<Location />\nOrder "
               "allow,deny\nAllow all\n</Location>\n";
        std::ofstream(dir + "/root/printers.conf") << printersConf;
        std::string error;
        const auto p = quenta::test::spawnProcess(
            pair.enter(NetnsSide::A,
                       {kCupsd, "-f", "-c", dir + "/cupsd.conf", "-s", dir + "/cups-files.conf"}),
            false, false, dir + "/cupsd.log", error);
        pid_ = p.pid;
        error_ = error;
    }
    ~PrivateCupsd() {
        if (pid_ > 0) {
            quenta::test::stopProcess(pid_);
        }
    }
    bool ok() const { return pid_ > 0; }
    const std::string &error() const { return error_; }
    std::string server() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string serverRoot() const { return dir_ + "/root"; }
    std::string log() const {
        return readText(dir_ + "/error_log") + readText(dir_ + "/cupsd.log");
    }

private:
    std::string dir_;
    int port_ = 0;
    pid_t pid_ = -1;
    std::string error_;
};

TEST(CupsDefaultTest, QueuesAreFoundByUuidAndByAddressForIppAndIpps) {
    if (access(kCupsd, X_OK) != 0) {
        GTEST_SKIP() << "cupsd is not installed (package cups-daemon)";
    }
    const std::string why = NetnsPair::unavailableReason();
    if (!why.empty()) {
        GTEST_SKIP() << "network namespaces cannot be made here: " << why;
    }
    NetnsPair pair;
    ASSERT_TRUE(pair.ok()) << pair.error();
    PrinterFixture east({.model = "PX-9000", .launcher = pair.enter(NetnsSide::A, {})});
    ASSERT_TRUE(east.ok()) << east.error();
    PrinterFixture west({.model = "PX-9000", .launcher = pair.enter(NetnsSide::A, {})});
    ASSERT_TRUE(west.ok()) << west.error();
    const std::string eastUuid = east.uuid().substr(std::string("urn:uuid:").size());

    test::TempHome home;
    const std::string printers =
        "<Printer east>\nDeviceURI dnssd://Plotter%20East._ipps._tcp.local/?uuid=" + eastUuid +
        "\nState Idle\nAccepting Yes\n</Printer>\n"
        "<Printer west>\nDeviceURI ipp://localhost:" +
        std::to_string(west.port()) +
        "/ipp/print/\nState Idle\nAccepting Yes\n</Printer>\n"
        "<Printer elsewhere>\nDeviceURI ipp://127.0.0.2:1/ipp/print\nState Idle\nAccepting "
        "Yes\n</Printer>\n";
    PrivateCupsd cupsd(pair, home.path() + "/cups", printers);
    ASSERT_TRUE(cupsd.ok()) << cupsd.error();

    // In side A, Tunnix reaches cupsd and the printers.
    std::optional<test::TunnixProcess> accessor;
    test::startInSide(accessor, pair, NetnsSide::A,
                      {{"HOME", home.path()},
                       {"XDG_CONFIG_HOME", home.config()},
                       {"CUPS_SERVER", cupsd.server()},
                       {"CUPS_SERVERROOT", cupsd.serverRoot()},
                       {"BRIVO_BROWSE_SECONDS", "0"},
                       {"BRIVO_IPP_TIMEOUT_SECONDS", "5"},
                       {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + home.path() + "/no-bus"}});
    ASSERT_TRUE(accessor && accessor->running());

    auto setDefault = [&](const std::string &uri, bool waitForCupsd = false) {
        Ticket request = Ticket::create();
        request.setString("iomName", "Rendezvous");
        request.setData("PrinterAddress", std::vector<std::uint8_t>(uri.begin(), uri.end()));
        // cupsd may still be starting: a bounded wait for its answer.
        test::TicketReply reply;
        for (int attempt = 0; attempt < 50; ++attempt) {
            reply = accessor->call(Command::kPrinterAddressSetDefaultOfPrintMonitor, &request);
            if (!waitForCupsd || reply.status != VOK_kErrNoCupsQueue) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return reply.status;
    };
    // libcups stores the default in the user's lpoptions file.
    const std::string lpoptions = home.path() + "/.cups/lpoptions";

    ASSERT_EQ(setDefault(east.uri(), true), 0) << cupsd.log();
    EXPECT_NE(readText(lpoptions).find("Default east"), std::string::npos) << readText(lpoptions);
    ASSERT_EQ(setDefault(west.uri()), 0) << cupsd.log();
    EXPECT_NE(readText(lpoptions).find("Default west"), std::string::npos) << readText(lpoptions);
    EXPECT_EQ(setDefault("ipp://127.0.0.1:1/ipp/print"), VOK_kErrNoCupsQueue);
}

} // namespace
} // namespace tunnix
