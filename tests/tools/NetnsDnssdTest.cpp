// DNS-SD between two network namespaces: the simulator advertises itself only when asked, and a
// browser on the other side finds it at its veth address.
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
    std::string all;
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::string out;
        runProgram(argv, std::chrono::seconds(10), &out, env);
        all += out;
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
    std::string expected = ";" + pair.hostName(NetnsSide::A) + ".local;" +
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
