// Tests of the USB I/O module against a fake transport, and of the device ID answer reader.
#include <gtest/gtest.h>

#include "FakeUsbTransport.h"
#include "UsbModule.h"
#include "VOK_Errors.h"

namespace tunnix {
namespace {

using test::FakeUsbTransport;

// Fixture in which the module under test and the test body hold the same fake transport. A test
// adds devices to it, calls the module, then reads the bytes and soft resets the fake recorded.
// GoogleTest builds a new fixture for each test, so devices and counters never carry over.
class UsbModuleTest : public ::testing::Test {
protected:
    // Must stay declared above the module: members are initialised in declaration order, and the
    // module's initialiser reads this pointer.
    std::shared_ptr<FakeUsbTransport> transport = std::make_shared<FakeUsbTransport>();
    UsbModule module{transport};
};

// The two devices differ in what they report: the first has a serial, a description and a firmware
// version, the second has none of these and is out of paper. So the second half checks the
// fallbacks.
TEST_F(UsbModuleTest, SearchListsEveryPrinterWithAddressAndFacts) {
    transport->add("MFG:Velmora;MDL:PX-9000;DES:Velmora PX 9000;FWVER:1.07;", "SN1", 4);
    auto other = transport->add("MFG:Velmora;MDL:QX-100;", "", 5);
    other->portStatus = kUsbPortPaperEmpty | kUsbPortSelected | kUsbPortNotError;

    const auto found = module.search(SearchOptions{});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].address, "usb://Velmora/PX-9000?serial=SN1");
    EXPECT_EQ(found[0].objName, "SN1");
    EXPECT_EQ(found[0].facts.model, "PX-9000");
    EXPECT_EQ(found[0].facts.deviceName, "Velmora PX 9000");
    // The version's parts fill the word from the top byte down: 1.07 gives 0x01, then 0x07, then
    // two zero bytes.
    EXPECT_EQ(found[0].facts.firmwareWord, 0x01070000u);
    EXPECT_EQ(found[0].facts.online, true);
    EXPECT_EQ(found[0].facts.stateWord, 0x00030000);
    EXPECT_EQ(found[0].facts.detailCode, 0);

    // With no serial to tell the device apart, the address carries bus and device number instead.
    EXPECT_EQ(found[1].address, "usb://Velmora/QX-100?bus=1&address=5");
    EXPECT_EQ(found[1].objName, "usb:1-5");
    EXPECT_EQ(found[1].facts.deviceName, "USB Printer");
    EXPECT_EQ(found[1].facts.detailCode, 0x04000001);
    EXPECT_EQ(found[1].facts.stateWord, 0x00030001);
}

// Each row takes away one more source of identity. The USB serial comes first, then the SN field
// of the device ID, then the port path prefixed with "usb:", and with none of these the whole
// address, which still differs by bus and device number.
TEST_F(UsbModuleTest, UniqueIdIsTheSerialElseThePortPath) {
    const struct {
        const char *deviceId;
        const char *serial;
        const char *portPath;
        const char *uniqueId;
    } cases[] = {
        {"MFG:Velmora;MDL:PX-9000;DES:Same;", "SN1", "1-4.2", "SN1"},
        {"MFG:Velmora;MDL:PX-9000;DES:Same;SN:DEV7;", "", "1-4.2", "DEV7"},
        {"MFG:Velmora;MDL:PX-9000;DES:Same;", "", "1-4.2", "usb:1-4.2"},
        {"MFG:Velmora;MDL:PX-9000;DES:Same;", "", "", "usb://Velmora/PX-9000?bus=1&address=9"},
    };
    for (const auto &c : cases) {
        UsbPrinterDevice device;
        device.bus = 1;
        device.address = 9;
        device.deviceId = c.deviceId;
        device.serial = c.serial;
        device.portPath = c.portPath;
        EXPECT_EQ(UsbModule::uniqueIdOf(device), c.uniqueId) << c.serial << " " << c.portPath;
    }

    // Two printers of the same model and description on two ports are listed under two names,
    // and each name makes the address of its own printer.
    transport->add("MFG:Velmora;MDL:PX-9000;DES:Plotter;", "", 4);
    // Differs from the device before it only in the last argument, so a name built from model or
    // description would clash.
    transport->add("MFG:Velmora;MDL:PX-9000;DES:Plotter;", "", 5);
    const auto found = module.search(SearchOptions{});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NE(found[0].objName, found[1].objName);
    for (const auto &printer : found) {
        std::string address;
        ASSERT_EQ(module.makeAddress(printer.objName, std::nullopt, std::nullopt, address),
                  VOK_kNoErr);
        EXPECT_EQ(address, printer.address);
    }
}

// Online follows the selected bit alone, while the state word and detail code also depend on the
// error bits. The paper-empty row lacks the not-error bit too, yet expects 0x04000001 and not the
// general 0x04000015, so paper empty takes precedence.
TEST_F(UsbModuleTest, PortStatusMapping) {
    const struct {
        // Without a status, all three facts stay empty: an unknown state is not reported as
        // offline.
        std::optional<std::uint8_t> status;
        std::optional<bool> online;
        std::optional<std::int32_t> word;
        std::optional<std::int32_t> detail;
    } cases[] = {
        {kUsbPortSelected | kUsbPortNotError, true, 0x00030000, 0},
        {kUsbPortNotError, false, 0x00030020, 0},
        {kUsbPortSelected, true, 0x00030001, 0x04000015},
        {kUsbPortSelected | kUsbPortPaperEmpty, true, 0x00030001, 0x04000001},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    UsbPrinterDevice device;
    device.deviceId = "MDL:X;";
    for (const auto &c : cases) {
        const PrinterFacts f = UsbModule::factsOf(device, c.status);
        EXPECT_EQ(f.online, c.online);
        EXPECT_EQ(f.stateWord, c.word);
        EXPECT_EQ(f.detailCode, c.detail);
    }
}

// The model holds a slash, spaces and an ampersand, which would otherwise read as a path separator
// or a query separator. They become %2F, %20 and %26, and readFacts must turn the address back
// into the same device.
TEST_F(UsbModuleTest, AddressesArePercentEncodedAndFoundAgain) {
    transport->add("MFG:Velmora Inc;MDL:PX/9000 & co;", "S N", 7);
    std::string address;
    ASSERT_EQ(module.makeAddress("PX/9000 & co", std::nullopt, std::nullopt, address), VOK_kNoErr);
    EXPECT_EQ(address, "usb://Velmora%20Inc/PX%2F9000%20%26%20co?serial=S%20N");
    EXPECT_TRUE(module.acceptsAddress(address));
    EXPECT_FALSE(module.acceptsAddress("ipp://127.0.0.1/ipp/print"));
    std::string again;
    // makeAddress also takes a finished address and gives it back unchanged, with no second round
    // of encoding.
    EXPECT_EQ(module.makeAddress(address, std::nullopt, std::nullopt, again), VOK_kNoErr);
    EXPECT_EQ(again, address);
    EXPECT_EQ(module.makeAddress("NoSuchModel", std::nullopt, std::nullopt, again),
              VOK_kErrPrinterNotFound);
    PrinterFacts facts;
    EXPECT_EQ(module.readFacts(address, facts), VOK_kNoErr);
    EXPECT_EQ(facts.model, "PX/9000 & co");
    EXPECT_EQ(module.readFacts("usb://Velmora/Gone?serial=1", facts), VOK_kErrPrinterNotFound);
}

TEST_F(UsbModuleTest, JobBytesGoOutInOrderAndCancelResets) {
    auto d = transport->add("MFG:Velmora;MDL:PX;", "1", 2);
    std::unique_ptr<JobStream> job;
    std::int32_t code = -1;
    ASSERT_EQ(module.openJob("usb://Velmora/PX?serial=1", JobSettings{}, job, code), VOK_kNoErr);
    EXPECT_EQ(code, 0);
    std::vector<std::uint8_t> data(100000);
    for (std::size_t i = 0; i < data.size(); ++i) {
        // The pattern repeats every 256 bytes, and the second write starts at 60000, which is 96
        // bytes into a repeat. Swapped or lost pieces therefore show up in the comparison.
        data[i] = static_cast<std::uint8_t>(i * 7);
    }
    std::size_t accepted = 0;
    ASSERT_EQ(job->write(data.data(), 60000, accepted), VOK_kNoErr);
    EXPECT_EQ(accepted, 60000u);
    ASSERT_EQ(job->write(data.data() + 60000, 40000, accepted), VOK_kNoErr);
    EXPECT_EQ(d->received, data);
    EXPECT_EQ(job->finish(code), VOK_kNoErr);

    ASSERT_EQ(module.openJob("usb://Velmora/PX?serial=1", JobSettings{}, job, code), VOK_kNoErr);
    ASSERT_EQ(job->write(data.data(), 10, accepted), VOK_kNoErr);
    EXPECT_EQ(job->cancel(), VOK_kNoErr);
    // The count covers both jobs, so exactly one reset also shows that finishing the first job
    // caused none.
    EXPECT_EQ(d->softResets, 1);
    // After a cancel the job can be written again.
    ASSERT_EQ(job->write(data.data(), 10, accepted), VOK_kNoErr);
    EXPECT_EQ(accepted, 10u);
}

TEST_F(UsbModuleTest, EncodedChunksAreDecodedAtTheSendAndABadOneWritesNothing) {
    auto d = transport->add("MFG:Velmora;MDL:PX;", "1", 2);
    std::unique_ptr<JobStream> job;
    std::int32_t code = -1;
    ASSERT_EQ(module.openJob("usb://Velmora/PX?serial=1", JobSettings{}, job, code), VOK_kNoErr);
    // A USB job has no queue: the send decodes the chunk and writes it before it returns.
    EXPECT_FALSE(job->writesAllOrNothing());
    // Wraps a message as a chunk whose text lies between the tags: 6 is the length of the opening
    // tag, and 13 is that plus the 7 characters of the closing one. For the first message, 22 - 13
    // leaves 9 characters, line break included.
    auto chunk = [](const std::string &message) {
        EncodedChunk c;
        c.message.assign(message.begin(), message.end());
        c.offset = 6;
        c.length = message.size() - 13;
        return c;
    };
    std::size_t accepted = 0;
    // The text decodes to the six bytes "foobar", but the size argument of 5 limits what is
    // written to "fooba". The line break inside the text is skipped.
    ASSERT_EQ(job->writeEncoded(chunk("<data>Zm9v\nYmFy</data>"), 5, accepted), VOK_kNoErr);
    EXPECT_EQ(accepted, 5u);
    EXPECT_EQ(std::string(d->received.begin(), d->received.end()), "fooba");
    // The first four characters are a valid group that decodes to "foo". Even so, none of it may
    // go out, because the bad character comes later in the same chunk.
    EXPECT_EQ(job->writeEncoded(chunk("<data>Zm9v!mFy</data>"), 6, accepted), VOK_kErrTicketFailed);
    EXPECT_EQ(accepted, 0u);
    EXPECT_EQ(d->received.size(), 5u) << "nothing of the chunk that does not decode";
}

TEST_F(UsbModuleTest, OfflinePrinterRefusesJobsUnlessAsked) {
    auto d = transport->add("MFG:Velmora;MDL:PX;", "1", 2);
    d->portStatus = kUsbPortNotError; // not selected
    std::unique_ptr<JobStream> job;
    std::int32_t code = 0;
    EXPECT_EQ(module.openJob("usb://Velmora/PX?serial=1", JobSettings{}, job, code),
              VOK_kErrPrinterError);
    // The refusal hands back the same state word that the port status mapping gives for a printer
    // that is not selected.
    EXPECT_EQ(code, 0x00030020);
    EXPECT_EQ(job, nullptr);
    JobSettings ignore;
    ignore.ignoreOffline = true;
    EXPECT_EQ(module.openJob("usb://Velmora/PX?serial=1", ignore, job, code), VOK_kNoErr);
    EXPECT_NE(job, nullptr);
}

TEST_F(UsbModuleTest, FailingTransferIsACommunicationFailure) {
    auto d = transport->add("MFG:Velmora;MDL:PX;", "1", 2);
    // The fake takes at most 3 bytes of a transfer, so the write of 8 ends short. It fails, but
    // still reports the 3 bytes that the device got.
    d->maxPerTransfer = 3;
    std::unique_ptr<JobStream> job;
    std::int32_t code = 0;
    ASSERT_EQ(module.openJob("usb://Velmora/PX?serial=1", JobSettings{}, job, code), VOK_kNoErr);
    const std::uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::size_t accepted = 0;
    EXPECT_EQ(job->write(bytes, 8, accepted), VOK_kErrCommunication);
    EXPECT_EQ(accepted, 3u);
    // That job is failed for good; a transfer that fails at once is seen on a new one.
    ASSERT_EQ(module.openJob("usb://Velmora/PX?serial=1", JobSettings{}, job, code), VOK_kNoErr);
    // Set only after the job is open, so that the failure comes from the write and not from
    // opening.
    d->failTransfers = true;
    EXPECT_EQ(job->write(bytes, 8, accepted), VOK_kErrCommunication);
    EXPECT_EQ(accepted, 0u);
    // Writing texts is refused as a bad argument, even while transfers are failing, so it does not
    // surface as a communication error.
    EXPECT_EQ(module.writeTexts("usb://Velmora/PX?serial=1", PrinterTexts{"x", {}, {}}),
              VOK_kErrBadArgument);
}

// The answer starts with a two-byte length that counts itself: a length of 6 leaves 4 characters,
// "MDL:". A length of 64 in a 10-byte answer is cut to what arrived, and an answer too short to
// hold the length gives empty text.
TEST(UsbDeviceIdResponse, ReadsLengthPrefixedText) {
    const struct {
        // Built with an explicit size because the bytes contain zeros, at which a plain C string
        // would end. In the 10-byte rows the last byte is the literal's own terminating zero.
        std::string bytes;
        std::string text;
    } cases[] = {
        {std::string("\x00\x0AMDL:PX;", 10), "MDL:PX;"},
        {std::string("\x0A\x00MDL:PX;", 10), "MDL:PX;"}, // little-endian length
        {std::string("\x00\x40MDL:PX;", 10), "MDL:PX;"}, // length beyond the answer
        {std::string("\x00\x06MDL:PX;", 10), "MDL:"},    // shorter length wins
        {std::string("\x00\x0AMD\0L:PX", 10), "MD"},     // stops at a zero byte
        {std::string("\x00", 1), ""},
        {std::string(), ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(deviceIdFromResponse(reinterpret_cast<const std::uint8_t *>(c.bytes.data()),
                                       c.bytes.size()),
                  c.text);
    }
}

} // namespace
} // namespace tunnix
