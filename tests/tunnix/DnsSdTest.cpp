// Tunnix finding a printer by DNS-SD: the simulator advertises itself in one network namespace,
// Tunnix browses from the other one; both joined only by a veth pair of the test's own.
#include <gtest/gtest.h>

#include <chrono>

#include "NetnsPair.h"
#include "NetnsTunnix.h"
#include "PrinterFixture.h"
#include "ScopedEnv.h"
#include "TempHome.h"
#include "TunnixProcess.h"
#include "accessor/codec/AccessorCommands.h"

namespace tunnix {
namespace {

using brivo::accessor::Command;

using quenta::test::NetnsPair;
using quenta::test::NetnsSide;
using quenta::test::PrinterFixture;

// Follows a printer from its announcement to a working connection across two network namespaces,
// with the simulator in side A and Tunnix in side B. Search replies are flattened into plain
// records, whose addresses are compared with where the simulator really listens. The same printers
// are then looked up by instance name, which must lead to the same address. One test goes on to
// open that address and read the printer's details, the other checks printers that listen on a
// single address family. Both skip when namespaces cannot be made.
struct Listed {
    std::string objName;
    std::string iomName;
    std::string address;
};

std::vector<Listed> entriesOf(const Ticket &list) {
    std::vector<Listed> out;
    const Value entries = list.getArray("ostrel.PrinterAddressList");
    for (std::int64_t i = 0; i < VOK_ValArrayGetCount(entries.get()); ++i) {
        VOK_ValueRef e = VOK_ValArrayGetAt(entries.get(), i);
        VOK_ValueRef data = VOK_ValDictGet(e, "PrinterAddress");
        // The address is stored as bytes, so the string is built from pointer and length and not
        // up to a NUL. A negative length is raised to 0 first: cast directly to size_t, -1 would
        // become the largest possible size.
        out.push_back(
            {stringOf(VOK_ValDictGet(e, "objName")), stringOf(VOK_ValDictGet(e, "iomName")),
             std::string(
                 reinterpret_cast<const char *>(VOK_ValDataGetBytes(data)),
                 static_cast<std::size_t>(std::max<std::int64_t>(VOK_ValDataGetLength(data), 0)))});
    }
    return out;
}

TEST(DnsSdTest, BrowsesAndResolvesAPrinterInAnotherNamespace) {
    const std::string why = NetnsPair::unavailableReason();
    if (!why.empty()) {
        GTEST_SKIP() << "network namespaces cannot be made here: " << why;
    }
    NetnsPair pair;
    ASSERT_TRUE(pair.ok()) << pair.error();
    // Listens on side A's address instead of loopback, which the other namespace could not reach.
    // The model and version given here come back in the last checks.
    PrinterFixture printer({.model = "PX-7000",
                            .version = "3.05",
                            .extraArgs = {"--dnssd", "--name", "Plotter East"},
                            .launcher = pair.enter(NetnsSide::A, {}),
                            .listen = pair.address(NetnsSide::A)});
    ASSERT_TRUE(printer.ok()) << printer.error();

    test::TempHome home;
    std::optional<test::TunnixProcess> accessor;
    // The bus address belongs to side B as well, so Tunnix asks the daemon in its own namespace
    // and the answer has to cross the link.
    test::startInSide(accessor, pair, NetnsSide::B,
                      {{"HOME", home.path()},
                       {"XDG_CONFIG_HOME", home.config()},
                       {"BRIVO_BROWSE_SECONDS", "5"},
                       {"DBUS_SYSTEM_BUS_ADDRESS", pair.systemBusAddress(NetnsSide::B)}});
    ASSERT_TRUE(accessor && accessor->running());

    Ticket search = Ticket::create();
    search.setString("iomName", "Rendezvous");
    // The search list holds model names; this one equals the simulator's model.
    Value keys(VOK_ValArrayCreate());
    VOK_ValArrayAppend(keys.get(), Value::string("PX-7000").get());
    search.setArray("searchList", keys);
    const std::string expected =
        "ipp://" + pair.address(NetnsSide::A) + ":" + std::to_string(printer.port()) + "/ipp/print";
    // Asks for one entry with a limit of 30 s, because an announcement may need longer than a
    // single 5 s browse to arrive.
    const std::vector<Listed> found =
        entriesOf(test::searchUntil(*accessor, search, 1, std::chrono::seconds(30)));
    // Has to stop the test on a mismatch, since the lines below index the first entry.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].iomName, "Rendezvous");
    EXPECT_EQ(found[0].address, expected);
    // Listed under its printer-uuid, not its instance name, which another printer may share.
    EXPECT_EQ(found[0].objName, printer.uuid());

    // The instance name resolves to the same address.
    Ticket create = Ticket::create();
    create.setString("iomName", "Rendezvous");
    create.setString("objName", "Plotter East");
    create.setString("typeName", "_ipp._tcp.");
    create.setString("zoneName", "local.");
    const auto made = accessor->call(Command::kPrinterAddressCreate, &create, 30000);
    ASSERT_EQ(made.status, 0);
    // A reply without an address turns into an empty vector, so the comparison fails with a
    // readable message instead of reading an empty optional.
    const auto address =
        made.ticket.getData("PrinterAddress").value_or(std::vector<std::uint8_t>{});
    EXPECT_EQ(std::string(address.begin(), address.end()), expected);

    // And the printer answers there.
    Ticket open = Ticket::create();
    open.setString("iomName", "Rendezvous");
    open.setData("PrinterAddress", address);
    const auto admin = accessor->call(Command::kAdminOpen, &open);
    ASSERT_EQ(admin.status, 0);
    // The admin request is a list ticket: the context returned by kAdminOpen sits at the top
    // level, and the request proper is a sub-ticket, empty here.
    Ticket envelope = Ticket::create(kTicketListType);
    envelope.setData("iosContext",
                     admin.ticket.getData("iosContext").value_or(std::vector<std::uint8_t>{}));
    envelope.addSubTicket(Ticket::create());
    const auto info = accessor->call(Command::kAdminGetInfo, &envelope);
    ASSERT_EQ(info.status, 0);
    EXPECT_EQ(info.ticket.getString("ostrel.ComponentModel"), "PX-7000");
    // The version is packed by bytes from the top: "3.05" gives 0x03, then 0x05, and the two low
    // bytes stay zero.
    EXPECT_EQ(info.ticket.getNumber("ostrel.FirmVersion"), 0x03050000);
}

TEST(DnsSdTest, APrinterOnOneAddressFamilyIsFoundWhereItAnswers) {
    const std::string why = NetnsPair::unavailableReason();
    if (!why.empty()) {
        GTEST_SKIP() << "network namespaces cannot be made here: " << why;
    }
    // Both daemons speak mDNS over IPv6 too, so every service resolves to an IPv4 and an IPv6
    // address, while each printer listens on one of them only.
    test::ScopedEnv ipv6("QF_AVAHI_IPV6", "yes");
    // Declared after the environment variable, so the variable is set while the pair is being
    // built and is restored only after the pair is gone.
    NetnsPair pair;
    ASSERT_TRUE(pair.ok()) << pair.error();
    PrinterFixture sixOnly({.model = "PX-7000",
                            .extraArgs = {"--dnssd", "--name", "Six Only"},
                            .launcher = pair.enter(NetnsSide::A, {}),
                            .listen = "fd00:213::1"});
    // Must hold before the second printer is made, whose port is this one's plus 1.
    ASSERT_TRUE(sixOnly.ok()) << sixOnly.error();
    // Another port, so that neither printer answers at the other's address (nor shares its
    // uuid, which the simulator makes from the port).
    PrinterFixture fourOnly({.model = "PX-7000",
                             .extraArgs = {"--dnssd", "--name", "Four Only", "--port",
                                           std::to_string(sixOnly.port() + 1)},
                             .launcher = pair.enter(NetnsSide::A, {}),
                             .listen = pair.address(NetnsSide::A)});
    ASSERT_TRUE(fourOnly.ok()) << fourOnly.error();

    test::TempHome home;
    std::optional<test::TunnixProcess> accessor;
    test::startInSide(accessor, pair, NetnsSide::B,
                      {{"HOME", home.path()},
                       {"XDG_CONFIG_HOME", home.config()},
                       {"BRIVO_BROWSE_SECONDS", "5"},
                       {"BRIVO_IPP_TIMEOUT_SECONDS", "3"},
                       {"DBUS_SYSTEM_BUS_ADDRESS", pair.systemBusAddress(NetnsSide::B)}});
    ASSERT_TRUE(accessor && accessor->running());

    Ticket search = Ticket::create();
    search.setString("iomName", "Rendezvous");
    // No search list this time, so both printers should appear. The call asks for two entries and
    // allows 40 s.
    const std::vector<Listed> found =
        entriesOf(test::searchUntil(*accessor, search, 2, std::chrono::seconds(40)));
    ASSERT_EQ(found.size(), 2u);
    // Keyed by uuid because the order in which the printers are listed is not part of the check.
    // If one were missing, the lookup would yield an empty string and the comparison would fail.
    std::map<std::string, std::string> addressOf;
    for (const auto &printer : found) {
        addressOf[printer.objName] = printer.address;
    }
    // Each printer must be listed with the address it listens on: an IPv6 one for the first, an
    // IPv4 one for the second.
    EXPECT_EQ(addressOf[sixOnly.uuid()], sixOnly.uri());
    EXPECT_EQ(addressOf[fourOnly.uuid()], fourOnly.uri());

    // An address made from the instance name is one the printer answers on.
    for (const auto *printer : {&sixOnly, &fourOnly}) {
        Ticket create = Ticket::create();
        create.setString("iomName", "Rendezvous");
        create.setString("objName", printer == &sixOnly ? "Six Only" : "Four Only");
        create.setString("typeName", "_ipp._tcp.");
        create.setString("zoneName", "local.");
        const auto made = accessor->call(Command::kPrinterAddressCreate, &create, 30000);
        ASSERT_EQ(made.status, 0);
        const auto address =
            made.ticket.getData("PrinterAddress").value_or(std::vector<std::uint8_t>{});
        // The service also resolves to an address of the other family, where this printer does not
        // listen, so taking whichever came first could fail here.
        EXPECT_EQ(std::string(address.begin(), address.end()), printer->uri());
    }
}

} // namespace
} // namespace tunnix
