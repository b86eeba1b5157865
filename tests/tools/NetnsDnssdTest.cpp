// DNS-SD between two network namespaces: the simulator advertises itself only when asked, and a
// browser on the other side finds it at its veth address.
#include "AvahiNamespace.h"
#include "IppEvePrinterFixture.h"
#include "IppTestClient.h"
#include "NetnsPair.h"
#include "PrinterFixture.h"
#include "ProcessUtil.h"

#include <gtest/gtest.h>

using namespace quenta::test;

namespace {

// Browses _ipp._tcp until a resolved entry for model appears or the bound runs out; returns the
// resolved lines seen.
std::string browseFor(const std::vector<std::string> &argv, const std::vector<std::string> &env,
                      const std::string &model) {
    // Collects the output of all attempts, so a failed check can show everything that was seen.
    std::string all;
    // An advertisement can take a while to appear, so try up to four times, each run limited to
    // ten seconds. The exit status is not looked at; a failed run just leads to the next attempt.
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::string out;
        runProgram(argv, std::chrono::seconds(10), &out, env);
        all += out;
        // The model is matched together with its parentheses, so QX-900 does not match a longer
        // name that begins the same way. Only this run's output is searched.
        if (out.find("product=(" + model + ")") != std::string::npos)
            break;
    }
    return all;
}

} // namespace

TEST(NetnsDnssd, BrowserInOtherNamespaceFindsOnlyTheAdvertisedPrinter) {
    std::string why = NetnsPair::unavailableReason();
    if (!why.empty())
        GTEST_SKIP() << why;
    NetnsPair pair;
    ASSERT_TRUE(pair.ok()) << pair.error();

    PrinterFixture advertised({.model = "QX-900",
                               .version = "2.01",
                               .extraArgs = {"--dnssd"},
                               .launcher = pair.enter(NetnsSide::A, {}),
                               .listen = pair.address(NetnsSide::A)});
    ASSERT_TRUE(advertised.ok()) << advertised.error();
    PrinterFixture silent({.model = "QX-901",
                           .launcher = pair.enter(NetnsSide::A, {}),
                           .listen = pair.address(NetnsSide::A)});
    ASSERT_TRUE(silent.ok()) << silent.error();

    const std::vector<std::string> browse = {"/usr/bin/avahi-browse", "-r", "-t", "-p",
                                             "_ipp._tcp"};
    std::string seen = browseFor(pair.enter(NetnsSide::B, browse), {}, "QX-900");
    std::string expected = std::string(";").append(pair.hostName(NetnsSide::A)) + ".local;" +
                           pair.address(NetnsSide::A) + ";" + std::to_string(advertised.port()) +
                           ";";
    EXPECT_NE(seen.find(expected), std::string::npos) << seen;
    EXPECT_NE(seen.find("\"rp=ipp/print\""), std::string::npos) << seen;
    EXPECT_EQ(seen.find("QX-901"), std::string::npos) << "advertised without --dnssd:\n" << seen;

    // The way a program of the test process reaches side B: this thread in B's network and
    // B's bus named through the environment.
    ScopedNetns inB(pair, NetnsSide::B);
    ASSERT_TRUE(inB.ok());
    std::string viaEnv = browseFor(
        browse, {"DBUS_SYSTEM_BUS_ADDRESS=" + pair.systemBusAddress(NetnsSide::B)}, "QX-900");
    EXPECT_NE(viaEnv.find(expected), std::string::npos) << viaEnv;
    IppPtr attrs = getPrinterAttributes(advertised.uri());
    ASSERT_TRUE(attrs);
    EXPECT_EQ(attrString(attrs.get(), "printer-firmware-string-version"), "02.01");
}

// A pair that does not come up says why: which side's holder ended with which status, the daemon
// there that did not start with its own exit status, and the end of that daemon's log.
TEST(NetnsPair, AFailedStartReportsTheSideTheDaemonItsStatusAndLog) {
    std::string why = NetnsPair::unavailableReason();
    if (!why.empty())
        GTEST_SKIP() << why;
    std::string dir = makeTempDir("netns-bad-bus");
    ASSERT_FALSE(dir.empty());
    const std::string badBus = dir + "/bad-bus";
    ASSERT_TRUE(writeProgram(badBus, "#!/bin/sh\necho 'no bus here' >&2\nexit 7\n"));
    setenv("QF_DBUS_DAEMON", badBus.c_str(), 1);
    NetnsPair pair;
    unsetenv("QF_DBUS_DAEMON");
    ASSERT_FALSE(pair.ok());
    // Each side is named; the one whose start failed first with its holder's status (the other
    // may have been still starting then), its bus daemon's status and the end of its log.
    const std::string &error = pair.error();
    EXPECT_NE(error.find("side a ("), std::string::npos) << error;
    EXPECT_NE(error.find("side b ("), std::string::npos) << error;
    EXPECT_NE(error.find(") ended with status 1\n"), std::string::npos) << error;
    EXPECT_NE(error.find("dbus-daemon did not start: it ended with status 7\n"), std::string::npos)
        << error;
    EXPECT_NE(error.find("no bus here"), std::string::npos) << error;
    removeTree(dir);
}

TEST(NetnsDnssd, ShellUpExecAndDownLeaveNothingBehind) {
    std::string why = NetnsPair::unavailableReason();
    if (!why.empty())
        GTEST_SKIP() << why;
    std::string dir = makeTempDir("netns-shell");
    ASSERT_FALSE(dir.empty());
    std::string script = AvahiNamespace::scriptsDir() + "/netns-pair.sh";
    std::string env;
    // The script prints the names of what it made as KEY=value lines, which are picked apart
    // below.
    ASSERT_EQ(runProgram({"/bin/bash", script, "up", dir}, std::chrono::seconds(40), &env), 0);
    // Returns the text between the equals sign and the end of the line, or nothing when the key is
    // missing. For "NS_A=foo" and a newline at index 8, the value starts at 5 and its length is 8
    // - 0 - 4 - 1 = 3.
    auto valueOf = [&](const std::string &key) {
        std::size_t at = env.find(key + "=");
        return at == std::string::npos
                   ? std::string()
                   : env.substr(at + key.size() + 1, env.find('\n', at) - at - key.size() - 1);
    };
    std::string nsA = valueOf("NS_A"), nsB = valueOf("NS_B");
    ASSERT_FALSE(nsA.empty());
    ASSERT_FALSE(nsB.empty());

    std::string addresses;
    // Runs ip inside side B, which must hold the second address of the pair.
    EXPECT_EQ(runProgram({"/bin/bash", script, "exec", dir, "b", "ip", "-o", "-4", "addr"},
                         std::chrono::seconds(10), &addresses),
              0);
    EXPECT_NE(addresses.find("10.213.0.2/24"), std::string::npos) << addresses;
    std::string hostLinks;
    runProgram({"/usr/bin/ip", "-o", "link"}, std::chrono::seconds(10), &hostLinks);
    // The search covers all links in the test's own namespace, so it needs a machine without other
    // veth links.
    EXPECT_EQ(hostLinks.find("veth"), std::string::npos) << "a veth end is in the host namespace";

    EXPECT_EQ(runProgram({"/bin/bash", script, "down", dir}, std::chrono::seconds(30)), 0);
    std::string names;
    runProgram({"/usr/bin/ip", "netns", "list"}, std::chrono::seconds(10), &names);
    EXPECT_EQ(names.find(nsA), std::string::npos) << names;
    EXPECT_EQ(names.find(nsB), std::string::npos) << names;
    // After "down" the folder must no longer lead to a usable namespace, so even the command
    // "true" has to fail.
    EXPECT_NE(runProgram({"/bin/bash", script, "exec", dir, "a", "true"}, std::chrono::seconds(10)),
              0);
    removeTree(dir);
}

TEST(NetnsDnssd, IppEvePrinterInOneSideIsFoundFromTheOther) {
    std::string why = IppEvePrinterFixture::unavailableReason();
    // This test needs both ippeveprinter and the namespace pair; the first reason found is the one
    // reported.
    if (why.empty())
        why = NetnsPair::unavailableReason();
    if (!why.empty())
        GTEST_SKIP() << why;
    NetnsPair pair;
    ASSERT_TRUE(pair.ok()) << pair.error();
    // The fixture gets a pointer to pair, which is declared first and is therefore destroyed last,
    // after the printer has gone.
    IppEvePrinterFixture printer({.model = "QX-500", .name = "Eve-500", .netns = &pair});
    ASSERT_TRUE(printer.ok()) << printer.error();
    EXPECT_EQ(printer.uri(), "ipp://" + pair.address(NetnsSide::A) + ":" +
                                 std::to_string(printer.port()) + "/ipp/print");

    std::string seen;
    // Stops as soon as the service name shows up, with at most four runs of up to ten seconds.
    for (int attempt = 0; attempt < 4 && seen.find(";Eve-500;") == std::string::npos; ++attempt)
        runProgram(
            pair.enter(NetnsSide::B, {"/usr/bin/avahi-browse", "-r", "-t", "-p", "_ipp._tcp"}),
            std::chrono::seconds(10), &seen);
    // Spans the fields from service name to port, so the entry must carry the right name, type,
    // host, address and port all in one line.
    std::string expected = ";Eve-500;Internet Printer;local;" + pair.hostName(NetnsSide::A) +
                           ".local;" + pair.address(NetnsSide::A) + ";" +
                           std::to_string(printer.port()) + ";";
    EXPECT_NE(seen.find(expected), std::string::npos) << seen;

    // Moves this thread into side B for the rest of the test. Being declared last, it is destroyed
    // before the printer and the pair.
    ScopedNetns inB(pair, NetnsSide::B);
    ASSERT_TRUE(inB.ok());
    IppPtr attrs = getPrinterAttributes(printer.uri());
    ASSERT_TRUE(attrs);
    EXPECT_EQ(attrString(attrs.get(), "printer-make-and-model"), "Velmora QX-500");
}
