// DNS-SD browsing through the library: a printer advertised by Avahi in one network namespace is
// found from another one, the two joined by a veth pair; nothing reaches the host's network.
#include "IOS.h"
#include "NetnsPair.h"
#include "PrinterFixture.h"
#include "VOK_Value.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace quenta::test;

namespace {

struct Found {
    int32_t count = -1;
    std::string name;
    std::string address;
};

// One "Rendezvous" search for the model, from the calling thread's network namespace.
Found browse(const char *model) {
    Found found;
    IOSSearchKeyListRef keys = nullptr;
    IOSPrinterListRef list = nullptr;
    if (IOS_SearchKeyListCreate(&keys) != 0 || IOS_SearchKeyListAppend(keys, model) != 0) {
        return found;
    }
    if (IOS_PrinterListCreate("Rendezvous", nullptr, keys, &list) == 0) {
        found.count = IOS_PrinterListGetCount(list);
        char name[256] = {};
        IOSPrinterAddress *address = nullptr;
        VOK_ValueRef data = nullptr;
        if (found.count > 0 && IOS_PrinterListGetAddress(list, 0, name, &address) == 0 &&
            IOS_PrinterAddressGetCFPrinterAddress(address, &data) == 0) {
            found.name = name;
            found.address.assign(reinterpret_cast<const char *>(VOK_ValDataGetBytes(data)),
                                 static_cast<std::size_t>(VOK_ValDataGetLength(data)));
        }
        IOS_PrinterAddressDispose(address);
        IOS_PrinterListDispose(list);
    }
    IOS_SearchKeyListDispose(keys);
    return found;
}

TEST(DnsSd, BrowsesAPrinterAdvertisedInAnotherNetworkNamespace) {
    const std::string reason = NetnsPair::unavailableReason();
    if (!reason.empty()) {
        GTEST_SKIP() << "DNS-SD browsing across network namespaces cannot run here: " << reason;
    }
    NetnsPair pair;
    ASSERT_TRUE(pair.ok()) << pair.error();

    PrinterSimOptions options;
    options.model = "QX-DNSSD";
    options.launcher = pair.enter(NetnsSide::A, {});
    options.listen = pair.address(NetnsSide::A);
    options.extraArgs = {"--dnssd", "--name", "QX-DNSSD", "--info", "Namespace printer"};
    PrinterFixture printer(options);
    ASSERT_TRUE(printer.ok()) << printer.error();

    char config[] = "/tmp/brivo-dnssd-config-XXXXXX";
    ASSERT_NE(mkdtemp(config), nullptr);
    setenv("XDG_CONFIG_HOME", config, 1);
    setenv("BRIVO_TUNNIX_PATH", TUNNIX_PATH, 1);
    setenv("BRIVO_BROWSE_SECONDS", "5", 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", pair.systemBusAddress(NetnsSide::B).c_str(), 1);
    unsetenv("BRIVO_PRINTER_URIS");

    Found found;
    {
        // The accessor the library starts from this thread lives on side B.
        ScopedNetns onSideB(pair, NetnsSide::B);
        ASSERT_TRUE(onSideB.ok());
        // The announcement can take a moment to reach the other side; a few bounded tries.
        for (int attempt = 0; attempt < 3; ++attempt) {
            found = browse("QX-DNSSD");
            if (found.count != 0) {
                break;
            }
        }
    }
    EXPECT_EQ(found.count, 1);
    // Listed under its printer-uuid: its instance name may be another printer's too.
    EXPECT_EQ(found.name, printer.uuid());
    EXPECT_EQ(found.address.rfind("ipp://" + pair.address(NetnsSide::A) + ":", 0), 0u)
        << "the resolved address, not a .local name: " << found.address;
    // From the host's own namespace, where no Avahi daemon runs, nothing is found.
    unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    EXPECT_EQ(browse("QX-DNSSD").count, 0);

    std::error_code ignored;
    std::filesystem::remove_all(config, ignored);
}

} // namespace
