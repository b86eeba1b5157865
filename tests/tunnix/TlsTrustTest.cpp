// Tunnix against ippeveprinter serving TLS (ipps://): the first certificate is pinned, a changed
// or expired one (made with openssl and put in the printer's key folder) is refused, and a
// review connection shows and pins the new one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "IppEvePrinterFixture.h"
#include "TempHome.h"
#include "TlsCertificate.h"
#include "TunnixProcess.h"
#include "VOK_Errors.h"
#include "accessor/codec/AccessorCommands.h"

namespace tunnix {
namespace {

using brivo::accessor::Command;

using quenta::test::IppEveOptions;
using quenta::test::IppEvePrinterFixture;

// Runs a real printer server and a real Tunnix process against each other over TLS and checks
// which certificates are accepted. The fixture starts the printer first, then Tunnix with the
// printer's address in its environment; the tests send commands through listedCount, open and
// info. Results are read from three places: the replies, the stderr log, and the certificate store
// below the temporary config folder. Tests change the outcome by swapping the certificate in the
// printer's key folder or by editing client.conf and the store while both processes run.
std::string readText(const std::string &path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TlsTrustTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why = IppEvePrinterFixture::unavailableReason();
        if (!why.empty()) {
            // GTEST_SKIP leaves SetUp at once and the test body does not run, so nothing uses the
            // empty printer and tunnix members.
            GTEST_SKIP() << "ippeveprinter cannot run here: " << why;
        }
        if (const std::string no = quenta::test::opensslUnavailableReason(); !no.empty()) {
            GTEST_SKIP() << no;
        }
        keys = home.path() + "/printer-keys";
        std::filesystem::create_directories(keys);
        IppEveOptions options;
        options.model = "PX-5000";
        options.firmwareVersion = "01.10";
        options.extraArgs = {"-K", keys};
        // The port is known only once the printer runs, so the address, and the Tunnix environment
        // that carries it, are built afterwards.
        printer.emplace(options);
        ASSERT_TRUE(printer->ok()) << printer->error();
        uri = "ipps://127.0.0.1:" + std::to_string(printer->port()) + "/ipp/print";
        // No client.conf but libcups's defaults: CUPS_SERVERROOT is the test's own folder.
        tunnix.emplace("en_US.",
                       std::map<std::string, std::string>{
                           {"HOME", home.path()},
                           {"XDG_CONFIG_HOME", home.config()},
                           {"CUPS_SERVERROOT", home.path()},
                           {"BRIVO_BROWSE_SECONDS", "0"},
                           {"BRIVO_PRINTER_URIS", uri},
                           {"BRIVO_IPP_TIMEOUT_SECONDS", "5"},
                           {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + home.path() + "/no-bus"}},
                       home.path() + "/tunnix.err");
    }

    // A refused printer is left out of the list while the status stays 0, so callers tell
    // acceptance from refusal by the count.
    std::size_t listedCount() {
        Ticket search = Ticket::create();
        search.setString("iomName", "Rendezvous");
        const auto list = tunnix->call(Command::kPrinterListCreate, &search);
        EXPECT_EQ(list.status, 0);
        return list.ticket ? static_cast<std::size_t>(VOK_ValArrayGetCount(
                                 list.ticket.getArray("ostrel.PrinterAddressList").get()))
                           : 0;
    }

    // Opens an admin connection (a review connection when asked) and answers status and context.
    std::int32_t open(bool review, std::vector<std::uint8_t> &context) {
        Ticket request = Ticket::create();
        request.setString("iomName", "Rendezvous");
        request.setData("PrinterAddress", std::vector<std::uint8_t>(uri.begin(), uri.end()));
        if (review) {
            Ticket options = Ticket::create();
            options.setBooleanWord("ostrel.CertificateReview", true);
            request.addSubTicket(options);
        }
        const auto reply = tunnix->call(Command::kAdminOpen, &request);
        // A reply without a context leaves the caller's old one in place.
        context = reply.ticket ? reply.ticket.getData("iosContext").value_or(context) : context;
        return reply.status;
    }

    // One envelope serves getting, setting and controlling: the context, plus a sub-ticket with
    // the certificate keys. An empty fingerprint is sent as UNKNOWN; with kAdminSetInfo the
    // fingerprint says which certificate to pin.
    test::TicketReply info(const std::vector<std::uint8_t> &context, Command command,
                           const std::string &fingerprint = {}) {
        Ticket envelope = Ticket::create(kTicketListType);
        envelope.setData("iosContext", context);
        Ticket asked = Ticket::create();
        asked.setString("ostrel.CertificateFingerprint",
                        fingerprint.empty() ? "UNKNOWN" : fingerprint);
        asked.setString("ostrel.PinnedCertificateFingerprint", "UNKNOWN");
        asked.setString("ostrel.CertificateTrust", "UNKNOWN");
        asked.setString("ostrel.CertificateExpiration", "UNKNOWN");
        envelope.addSubTicket(asked);
        return tunnix->call(command, &envelope);
    }

    // Makes the printer serve a certificate made by openssl: valid now, or (expired) valid only
    // in 2020.
    void replaceCertificate(bool expired) {
        quenta::test::TlsCertificate certificate;
        std::string error;
        // A fatal assertion returns from this helper alone, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(
            quenta::test::makeCertificate(home.path(), "localhost", expired, certificate, error))
            << error;
        ASSERT_TRUE(quenta::test::serveCertificate(keys, "localhost", certificate, error)) << error;
        newFingerprint = certificate.fingerprint;
    }

    std::string storedFingerprint() const {
        const std::string store = readText(home.config() + "/Velmora/Brivo/certificates");
        const std::string key = "127.0.0.1:" + std::to_string(printer->port()) + " ";
        const auto at = store.find(key);
        return at == std::string::npos
                   ? std::string()
                   : store.substr(at + key.size(), store.find('\n', at) - at - key.size());
    }

    // The order of the members matters: they are destroyed from the last to the first, so Tunnix
    // is stopped, then the printer goes, and the folder both use is deleted after them.
    test::TempHome home;
    std::string keys;
    std::string uri;
    std::string newFingerprint;
    std::optional<IppEvePrinterFixture> printer;
    std::optional<test::TunnixProcess> tunnix;
};

TEST_F(TlsTrustTest, FirstCertificateIsPinnedAChangedOneRefusedUntilTrusted) {
    ASSERT_EQ(listedCount(), 1u);
    const std::string first = storedFingerprint();
    // SHA-256 gives 32 bytes; as hex pairs with a separator between them that is 64 + 31 = 95
    // characters.
    ASSERT_EQ(first.size(), 95u) << "a SHA-256 fingerprint in the store";
    ASSERT_EQ(listedCount(), 1u) << "the pinned certificate passes";
    EXPECT_EQ(storedFingerprint(), first);

    ASSERT_NO_FATAL_FAILURE(replaceCertificate(false));
    // Without a real change of certificate the refusals below would prove nothing.
    ASSERT_NE(newFingerprint, first);
    EXPECT_EQ(listedCount(), 0u);
    std::vector<std::uint8_t> context;
    EXPECT_EQ(open(false, context), VOK_kErrCertificateNotTrusted);
    const std::string message = readText(home.path() + "/tunnix.err");
    EXPECT_NE(message.find("the printer " + uri + " presents another TLS certificate"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find(first), std::string::npos) << message;
    EXPECT_NE(message.find(newFingerprint), std::string::npos) << message;
    EXPECT_NE(message.find("quenta trust " + uri), std::string::npos) << message;
    EXPECT_EQ(storedFingerprint(), first) << "a refused certificate is not pinned";

    // A review connection shows the new certificate beside the pinned one.
    ASSERT_EQ(open(true, context), 0);
    const auto shown = info(context, Command::kAdminGetInfo);
    ASSERT_EQ(shown.status, 0);
    EXPECT_EQ(shown.ticket.getString("ostrel.CertificateFingerprint"), newFingerprint);
    EXPECT_EQ(shown.ticket.getString("ostrel.PinnedCertificateFingerprint"), first);
    EXPECT_EQ(shown.ticket.getString("ostrel.CertificateTrust"), "changed");
    EXPECT_FALSE(shown.ticket.getString("ostrel.CertificateExpiration").value_or("").empty());
    EXPECT_FALSE(shown.ticket.has("ostrel.ComponentModel")) << "nothing read from the printer";
    EXPECT_EQ(info(context, Command::kAdminControlInfo).status, VOK_kErrBadArgument)
        << "nothing to control";

    // Only the fingerprint the printer presents can be pinned.
    EXPECT_EQ(info(context, Command::kAdminSetInfo, first).status, VOK_kErrBadArgument);
    EXPECT_EQ(storedFingerprint(), first);
    const auto pinned = info(context, Command::kAdminSetInfo, newFingerprint);
    ASSERT_EQ(pinned.status, 0);
    EXPECT_EQ(pinned.ticket.getString("ostrel.CertificateTrust"), "pinned");
    EXPECT_EQ(storedFingerprint(), newFingerprint);
    // The Tunnix that refused the printer lists it again without a restart once the new pin is
    // stored.
    EXPECT_EQ(listedCount(), 1u);
}

TEST_F(TlsTrustTest, ExpiredCertificateIsRefusedAndCannotBePinned) {
    // The certificate is replaced before the first connection, so no pin exists yet and the
    // refusal cannot come from a mismatch.
    ASSERT_NO_FATAL_FAILURE(replaceCertificate(true));
    EXPECT_EQ(listedCount(), 0u);
    const std::string message = readText(home.path() + "/tunnix.err");
    EXPECT_NE(message.find("the printer " + uri +
                           " presents an expired TLS certificate (valid until 2021-01-01"),
              std::string::npos)
        << message;
    EXPECT_EQ(storedFingerprint(), "") << "an expired certificate is not pinned on first use";

    std::vector<std::uint8_t> context;
    ASSERT_EQ(open(true, context), 0);
    const auto shown = info(context, Command::kAdminGetInfo);
    ASSERT_EQ(shown.status, 0);
    EXPECT_EQ(shown.ticket.getString("ostrel.CertificateTrust"), "expired");
    EXPECT_EQ(shown.ticket.getString("ostrel.CertificateFingerprint"), newFingerprint);
    // The fingerprint is the one presented, so the error is VOK_kErrCertificateNotTrusted and not
    // the VOK_kErrBadArgument that a differing fingerprint gets.
    EXPECT_EQ(info(context, Command::kAdminSetInfo, newFingerprint).status,
              VOK_kErrCertificateNotTrusted);
    EXPECT_EQ(storedFingerprint(), "");
}

TEST_F(TlsTrustTest, ClientConfSettingsDecideFirst) {
    // A self-signed certificate is not taken at first use when client.conf refuses it; trusted
    // by hand, it passes.
    for (const char *setting : {"AllowAnyRoot No", "TrustOnFirstUse No"}) {
        // CUPS_SERVERROOT names this folder, so libcups finds the file here. Truncating it leaves
        // one setting per round.
        std::ofstream(home.path() + "/client.conf", std::ios::trunc) << setting << "\n";
        // Tunnix runs on through both rounds, so it has to notice that the first round's pin is
        // gone; a pin held in memory would let the next open succeed.
        std::filesystem::remove(home.config() + "/Velmora/Brivo/certificates");
        std::vector<std::uint8_t> context;
        EXPECT_EQ(open(false, context), VOK_kErrCertificateNotTrusted) << setting;
        EXPECT_EQ(storedFingerprint(), "") << setting;
        ASSERT_EQ(open(true, context), 0) << setting;
        const auto shown = info(context, Command::kAdminGetInfo);
        ASSERT_EQ(shown.status, 0) << setting;
        EXPECT_EQ(shown.ticket.getString("ostrel.CertificateTrust"), "invalid") << setting;
        // The printer serves its own certificate in this test, so newFingerprint is empty and the
        // reply has to supply the value to pin.
        const std::string fingerprint =
            shown.ticket.getString("ostrel.CertificateFingerprint").value_or("");
        ASSERT_EQ(info(context, Command::kAdminSetInfo, fingerprint).status, 0) << setting;
        EXPECT_EQ(storedFingerprint(), fingerprint) << setting;
        // The pin made by hand outweighs the setting that refused the first use.
        EXPECT_EQ(open(false, context), 0) << setting;
    }
}

TEST_F(TlsTrustTest, AStoreThatCannotBeWrittenLetsTheFirstUseThrough) {
    // A file where the store's folder should be: nothing can be pinned.
    std::filesystem::create_directories(home.config() + "/Velmora");
    std::ofstream(home.config() + "/Velmora/Brivo") << "not a folder\n";
    // Failing to store the pin must not hide the printer from the list.
    EXPECT_EQ(listedCount(), 1u);
    EXPECT_EQ(listedCount(), 1u) << "again a first use";
    EXPECT_TRUE(std::filesystem::is_regular_file(home.config() + "/Velmora/Brivo"));
}

TEST_F(TlsTrustTest, ReviewNeedsAnIppsPrinter) {
    const std::string plain = "ipp://127.0.0.1:" + std::to_string(printer->port()) + "/ipp/print";
    // open() takes the address from uri, so changing the member makes it contact the same port
    // over plain IPP.
    uri = plain;
    std::vector<std::uint8_t> context;
    EXPECT_EQ(open(true, context), VOK_kErrBadArgument);
    EXPECT_EQ(open(false, context), 0) << "plain IPP is not checked";
}

} // namespace
} // namespace tunnix
