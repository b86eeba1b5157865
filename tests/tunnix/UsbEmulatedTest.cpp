// The built Tunnix program against USB printers emulated with umockdev: libusb enumerates the
// devices of a test bed and talks to their nodes, whose usbdevfs requests usb-emulator.py
// answers (descriptors, the printer class's requests, bulk OUT transfers and their faults).
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TempHome.h"
#include "TunnixProcess.h"
#include "VOK_Errors.h"
#include "accessor/codec/AccessorCommands.h"

namespace tunnix {
namespace {

using brivo::accessor::Command;
using test::TempHome;
using test::TicketReply;
using test::TunnixProcess;

// One emulated device, written into the emulator's JSON description.
struct EmulatedDevice {
    // Becomes the last part of the device node's path: with the default 2 the access test finds
    // the printer at /dev/bus/usb/001/002. Two devices of one test bed need different values.
    int address = 2;
    std::string portPath;
    int vendor = 0x1234;
    int product = 0x5678;
    std::string serial = "QX1000001"; // empty for none
    // The expected attributes derive from this text: MDL gives the model, DES the device name and
    // FWVER 1.05 the firmware word 0x01050000. Change it and the first test's expectations must
    // follow.
    std::string deviceId = "MFG:Velmora;MDL:QX-100;DES:Plotter A;FWVER:1.05;";
    // Interface classes in interface order; 7 is the USB printer class, 0xff the vendor-specific
    // one.
    std::vector<int> interfaces = {7};
    int portStatus = 0x18;              // selected, no error
    // Maps a fault's name to the number of bulk OUT bytes that still get through before it
    // strikes.
    std::map<std::string, long> faults; // stallAfter, unplugAfter, hangAfter
    std::string mode;                   // the node's mode, e.g. "000"

    // Builds the JSON object by hand and puts the texts in unescaped, so a quote or backslash in a
    // field would break the whole description. Numbers come out in decimal, for example vendor
    // 0x1234 as 4660.
    std::string json(const std::string &outPath, const std::string &resetLog) const {
        std::ostringstream out;
        out << R"({"address": )" << address << R"(, "vendor": )" << vendor << R"(, "product": )"
            << product << R"(, "manufacturer": "Velmora", "productName": "QX-100")"
            << R"(, "deviceId": ")" << deviceId << R"(", "portStatus": )" << portStatus
            << R"(, "bulkOut": ")" << outPath << R"(", "resetLog": ")" << resetLog << '"';
        // An empty serial leaves the key out altogether, which is how a test describes a printer
        // that has no serial number. The port path and the mode work the same way.
        if (!serial.empty()) {
            out << R"(, "serial": ")" << serial << '"';
        }
        if (!portPath.empty()) {
            out << R"(, "portPath": ")" << portPath << '"';
        }
        if (!mode.empty()) {
            out << R"(, "mode": ")" << mode << '"';
        }
        // The position in the list is the interface number: {0xff, 7} is written as [255, 7] and
        // puts the printer on interface 1.
        out << R"(, "interfaces": [)";
        for (std::size_t i = 0; i < interfaces.size(); ++i) {
            out << (i ? ", " : "") << interfaces[i];
        }
        out << "]";
        // A fault becomes a key of the device itself, for example "stallAfter": 40000.
        for (const auto &[name, value] : faults) {
            out << ", \"" << name << "\": " << value;
        }
        out << "}";
        return out.str();
    }
};

class UsbEmulatedTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A non-zero result covers both a missing python3 and a missing binding. Skipping in SetUp
        // keeps the test body from running, so a machine without umockdev reports a skip and not a
        // failure.
        if (std::system("/usr/bin/python3 -c 'import gi; gi.require_version(\"UMockdev\", "
                        "\"1.0\")' 2>/dev/null") != 0) {
            GTEST_SKIP() << "umockdev's Python binding (gir1.2-umockdev-1.0, python3-gi) is "
                            "not installed";
        }
    }

    // Starts Tunnix under the emulator with these devices; with asUser, both run as that user.
    std::unique_ptr<TunnixProcess> start(const std::vector<EmulatedDevice> &devices,
                                         const std::string &asUser = {}) {
        // The description lies in the temporary home and its path is the last word of the
        // emulator's own arguments.
        const std::string devicesFile = home.path() + "/usb.json";
        std::ofstream out(devicesFile);
        out << R"({"devices": [)";
        // The index ties a device to its files: device 0 writes bulk-0 and reset-0, device 1
        // writes bulk-1 and reset-1. Tests find the records by the order in which they passed the
        // devices.
        for (std::size_t i = 0; i < devices.size(); ++i) {
            out << (i ? ", " : "")
                << devices[i].json(outPath(i), home.path() + "/reset-" + std::to_string(i));
        }
        out << "]}";
        // The stream would otherwise stay open until this method returns, and the emulator could
        // read a description that is still partly in the buffer.
        out.close();
        // The program gets exactly these variables and PATH. The home and configuration lie in the
        // temporary directory, and the CUPS and D-Bus entries point away from the machine's own
        // services, so its printers and settings do not leak into the results.
        std::map<std::string, std::string> env = {
            {"HOME", home.path()},
            {"XDG_CONFIG_HOME", home.config()},
            {"BRIVO_BROWSE_SECONDS", "0"},
            {"CUPS_SERVER", "127.0.0.1:1"},
            {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + home.path() + "/no-bus"}};
        // The child does not inherit this process's environment, so the switch has to be copied
        // over by hand.
        if (const char *debug = std::getenv("USB_EMULATOR_DEBUG")) {
            env["USB_EMULATOR_DEBUG"] = debug; // the emulator logs every request
        }
        std::vector<std::string> wrapper;
        // Clearing the supplementary groups matters as much as the ids: a membership kept from the
        // caller, such as lp, could still open the printer's node.
        if (!asUser.empty()) {
            wrapper = {"/usr/bin/setpriv", "--reuid=" + asUser, "--regid=" + asUser,
                       "--clear-groups"};
        }
        // The resulting command reads from the outside in: setpriv if a user was given, then
        // python3, the emulator script and the description; TunnixProcess adds the program and its
        // language argument after them.
        for (const std::string &word :
             {std::string("/usr/bin/python3"), std::string(USB_EMULATOR_PATH), devicesFile}) {
            wrapper.push_back(word);
        }
        // Standard error goes to a file in the temporary home, which tests read for messages and
        // print when an expectation fails.
        return std::make_unique<TunnixProcess>("en_US.", env, home.path() + "/stderr", wrapper);
    }

    // Used both for the description and by the tests, so the emulator's output path and the path
    // read back cannot drift apart.
    std::string outPath(std::size_t device) const {
        return home.path() + "/bulk-" + std::to_string(device);
    }
    // A file that does not exist reads as an empty string, so "nothing written yet" and "no file
    // yet" look the same to a test.
    std::string read(const std::string &path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The USB printers Tunnix lists: objName and address.
    static std::vector<std::pair<std::string, std::string>> search(TunnixProcess &t) {
        Ticket request = Ticket::create();
        request.setString("iomName", "USB");
        const auto reply = t.call(Command::kPrinterListCreate, &request, 30000);
        EXPECT_EQ(reply.status, 0);
        std::vector<std::pair<std::string, std::string>> out;
        // The status check above records a failure but goes on, so a reply without a list must end
        // here; callers then see zero printers.
        if (!reply.ok || !reply.ticket) {
            return out;
        }
        const Value entries = reply.ticket.getArray("ostrel.PrinterAddressList");
        for (std::int64_t i = 0; i < VOK_ValArrayGetCount(entries.get()); ++i) {
            VOK_ValueRef entry = VOK_ValArrayGetAt(entries.get(), i);
            VOK_ValueRef name = VOK_ValDictGet(entry, "objName");
            VOK_ValueRef address = VOK_ValDictGet(entry, "PrinterAddress");
            const char *text = VOK_ValStringGetUTF8(name);
            const auto *bytes = reinterpret_cast<const char *>(VOK_ValDataGetBytes(address));
            // The address is a data value with a length and not a terminated string, so it is
            // copied by its byte count. A missing name becomes an empty one, because a std::string
            // must not be built from a null pointer.
            out.emplace_back(
                text ? text : "",
                std::string(bytes, static_cast<std::size_t>(VOK_ValDataGetLength(address))));
        }
        return out;
    }

    // Sends the address back in the form in which the search delivered it: the plain bytes without
    // a terminating zero.
    static Ticket addressTicket(const std::string &address) {
        Ticket ticket = Ticket::create();
        ticket.setString("iomName", "USB");
        ticket.setData("PrinterAddress", std::vector<std::uint8_t>(address.begin(), address.end()));
        return ticket;
    }

    // The attributes of the printer at address, through an admin connection.
    static TicketReply attributes(TunnixProcess &t, const std::string &address) {
        // Takes two calls: opening the connection yields a context, and the information request
        // carries that context in a list ticket with one empty ticket inside.
        Ticket open = addressTicket(address);
        const auto admin = t.call(Command::kAdminOpen, &open);
        EXPECT_EQ(admin.status, 0);
        Ticket envelope = Ticket::create(kTicketListType);
        // When the open gave no context the request still goes out with an empty one, so a failed
        // open does not crash the helper; the caller judges the outcome by the returned status.
        envelope.setData(
            "iosContext",
            admin.ticket ? admin.ticket.getData("iosContext").value_or(std::vector<std::uint8_t>{})
                         : std::vector<std::uint8_t>{});
        envelope.addSubTicket(Ticket::create());
        return t.call(Command::kAdminGetInfo, &envelope);
    }

    // Opens a job on the printer at address; its context, empty when it could not open.
    static std::vector<std::uint8_t> openJob(TunnixProcess &t, const std::string &address) {
        // A missing reply, an error status, a reply without a ticket and a ticket without a
        // context all give the same empty result, so callers need just one check.
        Ticket open = addressTicket(address);
        const auto reply = t.call(Command::kJobOpen, &open);
        return reply.ok && reply.status == 0 && reply.ticket
                   ? reply.ticket.getData("iosContext").value_or(std::vector<std::uint8_t>{})
                   : std::vector<std::uint8_t>{};
    }

    // The request that sends chunk, whole; with endOfJob it ends the job.
    static Ticket chunkRequest(const std::vector<std::uint8_t> &context, const std::string &chunk,
                               bool endOfJob) {
        Ticket send = Ticket::create();
        send.setSInt32("SendDataSize", static_cast<std::int32_t>(chunk.size()));
        send.setBoolean("eojFlag", endOfJob);
        send.setData("iosContext", context);
        send.setData("SendData", std::vector<std::uint8_t>(chunk.begin(), chunk.end()));
        return send;
    }

    // Sends one chunk; the reply's status, -12345 when no reply came.
    static std::int32_t sendChunk(TunnixProcess &t, const std::vector<std::uint8_t> &context,
                                  const std::string &chunk, bool endOfJob) {
        Ticket send = chunkRequest(context, chunk, endOfJob);
        const auto reply = t.call(Command::kJobSend, &send, 30000);
        return reply.ok ? reply.status : -12345;
    }

    // Sends data in 32 KiB chunks, the last one ending the job; the status of the first send
    // that failed (0 when none did).
    static std::int32_t sendAll(TunnixProcess &t, const std::vector<std::uint8_t> &context,
                                const std::string &data) {
        for (std::size_t at = 0; at < data.size(); at += 32768) {
            const std::int32_t status =
                sendChunk(t, context, data.substr(at, 32768), at + 32768 >= data.size());
            if (status != 0) {
                return status;
            }
        }
        return 0;
    }

    // The offset of the first character of a request's data text at or after from.
    static std::size_t textAt(const std::vector<std::uint8_t> &xml, std::size_t from) {
        while (xml[from] == '\n' || xml[from] == '\t') {
            ++from;
        }
        return from;
    }

    // With abort set the job is cancelled, otherwise it is closed normally. As in sendAll, -12345
    // means that no reply came.
    static std::int32_t closeJob(TunnixProcess &t, const std::vector<std::uint8_t> &context,
                                 bool abort) {
        Ticket close = Ticket::create();
        close.setBoolean("abortFlag", abort);
        close.setData("iosContext", context);
        const auto reply = t.call(Command::kJobClose, &close, 30000);
        return reply.ok ? reply.status : -12345;
    }

    // Makes the same bytes for the same size on each run. The i / 7 term stretches the pattern's
    // period from 256 to 1792 bytes, which does not divide the 32768-byte chunk: swapped or
    // repeated chunks therefore show up in a comparison.
    static std::string firmware(std::size_t size) {
        std::string data;
        for (std::size_t i = 0; i < size; ++i) {
            data += static_cast<char>((i * 131 + i / 7) & 0xFF);
        }
        return data;
    }

    // New for each test, but shared by the starts within one test, which is why loops remove the
    // bulk file between rounds. The process objects are locals of the test bodies and end before
    // this directory's owner does.
    TempHome home;
};

TEST_F(UsbEmulatedTest, SearchAndAttributesComeFromTheDeviceId) {
    auto t = start({EmulatedDevice{}});
    const auto printers = search(*t);
    // The program's standard error is printed with a wrong count, since it may tell why a device
    // was not listed.
    ASSERT_EQ(printers.size(), 1u) << read(home.path() + "/stderr");
    EXPECT_EQ(printers[0].second, "usb://Velmora/QX-100?serial=QX1000001");
    const auto info = attributes(*t, printers[0].second);
    ASSERT_EQ(info.status, 0);
    EXPECT_EQ(info.ticket.getString("ostrel.ComponentModel"), "QX-100");
    EXPECT_EQ(info.ticket.getString("ostrel.DeviceName"), "Plotter A");
    // FWVER 1.05 puts version 1 in the top byte and revision 5 in the next one.
    EXPECT_EQ(info.ticket.getNumber("ostrel.FirmVersion"), 0x01050000);
    EXPECT_EQ(info.ticket.getString("ostrel.PrinterOnline"), "true");
}

TEST_F(UsbEmulatedTest, AJobsBulkOutBytesEqualTheFirmware) {
    // The second layout has a vendor-specific interface in front, so the program must pick the
    // printer by its interface class; taking interface 0 would fail.
    for (const auto &interfaces : {std::vector<int>{7}, std::vector<int>{0xff, 7}}) {
        EmulatedDevice device;
        device.interfaces = interfaces;
        auto t = start({device});
        const auto printers = search(*t);
        ASSERT_EQ(printers.size(), 1u) << interfaces.size();
        const auto context = openJob(*t, printers[0].second);
        ASSERT_FALSE(context.empty());
        const std::string data = firmware(150000);
        EXPECT_EQ(sendAll(*t, context, data), 0);
        EXPECT_EQ(closeJob(*t, context, false), 0);
        // The printer on interface 1 of a multifunction device gets the bytes on its own
        // endpoint (the emulator refuses transfers on an interface that was not claimed).
        EXPECT_EQ(read(outPath(0)), data) << "interfaces: " << interfaces.size();
        // The next round's device is again device 0 and uses the same path, so bytes left here
        // could be mistaken for its output.
        std::remove(outPath(0).c_str());
    }
}

TEST_F(UsbEmulatedTest, AFaultDuringTheTransferFailsTheJob) {
    // A stall (EPIPE), an unplug (ENODEV) and a transfer that never completes.
    for (const char *fault : {"stallAfter", "unplugAfter", "hangAfter"}) {
        EmulatedDevice device;
        // The limit falls inside the second 32 KiB chunk: the first send succeeds with 32768 bytes
        // and the second fails after 7232 more.
        device.faults[fault] = 40000;
        auto t = start({device});
        const auto printers = search(*t);
        ASSERT_EQ(printers.size(), 1u) << fault;
        const auto context = openJob(*t, printers[0].second);
        ASSERT_FALSE(context.empty()) << fault;
        const std::string data = firmware(200000);
        // For the hanging transfer this also requires Tunnix to give up by itself within the 30
        // seconds that sendAll waits; otherwise the result would be -12345.
        EXPECT_EQ(sendAll(*t, context, data), VOK_kErrCommunication) << fault;
        // The status is not checked, as the device may be gone by now. What counts is that the
        // program gets through the abort and exits with 0 below.
        closeJob(*t, context, true);
        // Exactly the first 40000 bytes must be there, so resending part of the data after the
        // fault would be noticed.
        EXPECT_EQ(read(outPath(0)), data.substr(0, 40000)) << fault;
        EXPECT_EQ(t->closeAndWait(), 0) << fault << read(home.path() + "/stderr");
        std::remove(outPath(0).c_str());
    }
}

TEST_F(UsbEmulatedTest, AChunkWhoseTextDoesNotDecodeWritesNothing) {
    auto t = start({EmulatedDevice{}});
    const auto printers = search(*t);
    ASSERT_EQ(printers.size(), 1u) << read(home.path() + "/stderr");
    // More than two bulk transfers (64 KiB each), and whole groups of three bytes, so that the
    // text's last character is data, not padding.
    const std::string data = firmware(150000);
    // The offset of the text's last character.
    const auto lastOf = [](const std::vector<std::uint8_t> &xml, std::size_t text) {
        const std::string s(xml.begin(), xml.end());
        return s.find_last_not_of("\n\t", s.find("</data>", text) - 1);
    };
    const struct {
        const char *name;
        test::ChunkEdit edit;
        bool decodes;
    } cases[] = {
        {"as written", [](std::vector<std::uint8_t> &, std::size_t) {}, true},
        {"a character outside base64 past the first transfer's bytes",
         [&](std::vector<std::uint8_t> &xml, std::size_t text) {
             xml[textAt(xml, (text + lastOf(xml, text)) / 2)] = '!';
         },
         false},
        {"its very last character outside base64",
         [&](std::vector<std::uint8_t> &xml, std::size_t text) { xml[lastOf(xml, text)] = '!'; },
         false},
        {"padding before its last character",
         [&](std::vector<std::uint8_t> &xml, std::size_t text) {
             xml[lastOf(xml, text) - 1] = '=';
         },
         false},
    };
    for (const auto &c : cases) {
        const auto context = openJob(*t, printers[0].second);
        ASSERT_FALSE(context.empty()) << c.name;
        const auto reply =
            t->callEdited(Command::kJobSend, chunkRequest(context, data, false), c.edit, 30000);
        ASSERT_TRUE(reply.ok) << c.name;
        // A USB job has no writer of its own: the send decodes the chunk and answers once it
        // went out, so the reply carries the fault and the device already has what it got.
        EXPECT_EQ(reply.status, c.decodes ? 0 : VOK_kErrTicketFailed) << c.name;
        // Compared whole, but only the sizes printed.
        const auto expectReceived = [&](const char *when) {
            const std::string received = read(outPath(0));
            const std::string expected = c.decodes ? data : std::string();
            EXPECT_EQ(received.size(), expected.size()) << c.name << when;
            EXPECT_TRUE(received == expected) << c.name << when;
        };
        expectReceived(", after the send");
        EXPECT_EQ(closeJob(*t, context, !c.decodes), 0) << c.name;
        expectReceived(", after the close");
        std::remove(outPath(0).c_str());
    }
}

TEST_F(UsbEmulatedTest, AFailedChunkHoldsTheJobFailedUntilAbortOrCancel) {
    const std::string first = firmware(32768);
    const std::string second(30000, '\x5a');
    const std::string later(20000, '\x33');
    const auto spoil = [](std::vector<std::uint8_t> &xml, std::size_t text) {
        xml[textAt(xml, text + 100)] = '!';
    };
    const struct {
        const char *name;
        long stallAfter; // 0: no stall
        test::ChunkEdit edit;
        std::int32_t failure;
        std::size_t keptOfSecond; // of the failing chunk, the bytes the device got
        bool thenCancel;          // cancelled (command 15) instead of aborted
    } cases[] = {
        {"a chunk that does not decode", 0, spoil, VOK_kErrTicketFailed, 0, false},
        {"a bulk transfer that stalls", 32768 + 1000,
         [](std::vector<std::uint8_t> &, std::size_t) {}, VOK_kErrCommunication, 1000, false},
        {"a chunk that does not decode, then a cancel", 0, spoil, VOK_kErrTicketFailed, 0, true},
    };
    for (const auto &c : cases) {
        EmulatedDevice device;
        if (c.stallAfter != 0) {
            device.faults["stallAfter"] = c.stallAfter;
        }
        auto t = start({device});
        const auto printers = search(*t);
        ASSERT_EQ(printers.size(), 1u) << c.name;
        const auto context = openJob(*t, printers[0].second);
        ASSERT_FALSE(context.empty()) << c.name;
        ASSERT_EQ(sendChunk(*t, context, first, false), 0) << c.name;
        const auto reply =
            t->callEdited(Command::kJobSend, chunkRequest(context, second, false), c.edit, 30000);
        ASSERT_TRUE(reply.ok) << c.name;
        EXPECT_EQ(reply.status, c.failure) << c.name;
        // Nothing after the failure reaches the device, a chunk that ends the job included, and
        // every later send and normal close answers the failure: the printer must not be left
        // with a document that has a hole while the caller hears that all went well.
        const std::string kept = first + second.substr(0, c.keptOfSecond);
        EXPECT_EQ(sendChunk(*t, context, later, false), c.failure) << c.name;
        EXPECT_EQ(sendChunk(*t, context, std::string(), false), c.failure) << c.name;
        EXPECT_EQ(sendChunk(*t, context, later, true), c.failure) << c.name;
        EXPECT_EQ(closeJob(*t, context, false), c.failure) << c.name;
        EXPECT_EQ(closeJob(*t, context, false), c.failure) << c.name << ", closed again";
        const std::string received = read(outPath(0));
        EXPECT_EQ(received.size(), kept.size()) << c.name;
        EXPECT_TRUE(received == kept) << c.name;
        if (c.thenCancel) {
            // A cancel drops the document on the printer; the next chunk starts a new one.
            Ticket cancel = Ticket::create();
            cancel.setData("iosContext", context);
            EXPECT_EQ(t->call(Command::kJobCancel, &cancel).status, 0) << c.name;
            EXPECT_EQ(read(home.path() + "/reset-0"), "soft reset\n") << c.name;
            EXPECT_EQ(sendChunk(*t, context, later, true), 0) << c.name;
            EXPECT_EQ(closeJob(*t, context, false), 0) << c.name;
            EXPECT_TRUE(read(outPath(0)) == kept + later) << c.name;
        } else {
            // The abort ends the job as ever: the device's buffer is dropped and the job is
            // gone.
            EXPECT_EQ(closeJob(*t, context, true), 0) << c.name;
            EXPECT_EQ(read(home.path() + "/reset-0"), "soft reset\n") << c.name;
        }
        EXPECT_EQ(closeJob(*t, context, true), VOK_kErrBadArgument) << c.name;
        EXPECT_EQ(t->closeAndWait(), 0) << c.name << read(home.path() + "/stderr");
        std::remove(outPath(0).c_str());
        std::remove((home.path() + "/reset-0").c_str());
    }
}

TEST_F(UsbEmulatedTest, PortStatusGivesOfflineAndPaperErrors) {
    // Bit 0x08 means no error, 0x10 selected and 0x20 paper empty. So 0x08 alone is offline
    // without an error detail, 0x38 is online but out of paper, and 0x10 is online with an error
    // because the no-error bit is missing.
    const struct {
        int portStatus;
        const char *online;
        bool detail;
    } cases[] = {
        {0x18, "true", false}, {0x08, "false", false}, {0x38, "true", true}, {0x10, "true", true}};
    for (const auto &c : cases) {
        EmulatedDevice device;
        device.portStatus = c.portStatus;
        auto t = start({device});
        const auto printers = search(*t);
        ASSERT_EQ(printers.size(), 1u);
        const auto info = attributes(*t, printers[0].second);
        ASSERT_EQ(info.status, 0) << c.portStatus;
        EXPECT_EQ(info.ticket.getString("ostrel.PrinterOnline"), c.online) << c.portStatus;
        // A missing code counts as 0, and just the presence of an error is compared here; the
        // exact codes are covered by the port status test of the module.
        EXPECT_EQ(info.ticket.getNumber("ostrel.PrinterDetailCode").value_or(0) != 0, c.detail)
            << c.portStatus;
    }
}

TEST_F(UsbEmulatedTest, AnAbortSoftResetsThePrinter) {
    auto t = start({EmulatedDevice{}});
    const auto printers = search(*t);
    ASSERT_EQ(printers.size(), 1u);
    const auto context = openJob(*t, printers[0].second);
    ASSERT_FALSE(context.empty());
    Ticket send = Ticket::create();
    send.setSInt32("SendDataSize", 1000);
    // Without the end flag the job is still open when it is aborted.
    send.setBoolean("eojFlag", false);
    send.setData("iosContext", context);
    send.setData("SendData", std::vector<std::uint8_t>(1000, 0x5a));
    ASSERT_EQ(t->call(Command::kJobSend, &send).status, 0);
    // Must come before the abort: it shows that opening the job and sending data do not reset the
    // printer.
    EXPECT_EQ(read(home.path() + "/reset-0"), "");
    EXPECT_EQ(closeJob(*t, context, true), 0);
    // Comparing the whole log also catches a second reset, which would add another line.
    EXPECT_EQ(read(home.path() + "/reset-0"), "soft reset\n");
}

TEST_F(UsbEmulatedTest, TwoIdenticalPrintersWithoutSerialAreTwoPrinters) {
    EmulatedDevice first;
    first.serial.clear();
    first.portPath = "1-1";
    // Copying the first device keeps model, ids and device ID equal; what differs is the address
    // and the port.
    EmulatedDevice second = first;
    second.address = 3;
    second.portPath = "1-2";
    auto t = start({first, second});
    const auto printers = search(*t);
    ASSERT_EQ(printers.size(), 2u);
    EXPECT_NE(printers[0].second, printers[1].second);
    EXPECT_NE(printers[0].first, printers[1].first);
    // Each address reaches its own device.
    for (std::size_t i = 0; i < 2; ++i) {
        const auto context = openJob(*t, printers[i].second);
        ASSERT_FALSE(context.empty());
        // The lengths 1000 and 1001 make the two jobs different.
        const std::string data = firmware(1000 + i);
        EXPECT_EQ(sendAll(*t, context, data), 0);
        EXPECT_EQ(closeJob(*t, context, false), 0);
    }
    // The search may list the printers in either order, so the sizes are compared as a sum, 1000 +
    // 1001, and not file by file.
    EXPECT_EQ(read(outPath(0)).size() + read(outPath(1)).size(), 2001u);
    EXPECT_NE(read(outPath(0)).size(), read(outPath(1)).size());
}

TEST_F(UsbEmulatedTest, APrinterTheUserMayNotOpenIsListedWithTheFix) {
    // Root is needed to switch to another user, and the other user is needed because root passes
    // the node's permission check whatever its mode.
    if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) {
        GTEST_SKIP() << "running the emulator as another user needs root and setpriv";
    }
    // As on Debian, where printer nodes are root:lp 0664: others may only read them.
    EmulatedDevice device;
    device.mode = "0444";
    // The other user must be able to enter the temporary home and read the device description
    // there.
    ASSERT_EQ(chmod(home.path().c_str(), 0755), 0);
    auto t = start({device}, "65534");

    Ticket request = Ticket::create();
    request.setString("iomName", "USB");
    // The search asks for one model, which cannot be matched here because the device ID is out of
    // reach without opening the node.
    Value keys(VOK_ValArrayCreate());
    VOK_ValArrayAppend(keys.get(), Value::string("QX-100").get());
    request.setArray("searchList", keys);
    const auto reply = t->call(Command::kPrinterListCreate, &request, 30000);
    ASSERT_EQ(reply.status, 0);
    // Its model cannot be read, yet it is listed, with what stands in the way.
    const Value entries = reply.ticket.getArray("ostrel.PrinterAddressList");
    ASSERT_EQ(VOK_ValArrayGetCount(entries.get()), 1);
    const char *problem = VOK_ValStringGetUTF8(
        VOK_ValDictGet(VOK_ValArrayGetAt(entries.get(), 0), "ostrel.PrinterProblem"));
    ASSERT_NE(problem, nullptr);
    for (const char *part :
         {"/dev/bus/usb/001/002", "1234:5678", "70-brivo-printers.rules", "group lp"}) {
        EXPECT_NE(std::string(problem).find(part), std::string::npos) << part;
    }
    // This search has no model filter. at() throws on an empty list, which fails the test instead
    // of reading past the end.
    const std::string address = search(*t).at(0).second;
    Ticket open = addressTicket(address);
    EXPECT_EQ(t->call(Command::kAdminOpen, &open).status, VOK_kErrUsbAccessDenied);
    EXPECT_TRUE(openJob(*t, address).empty());

    // The message of the code names the fix, and the search said so on standard error.
    Ticket message = Ticket::create();
    message.setSInt32("MessageDB_ErrCode", VOK_kErrUsbAccessDenied);
    const auto text = t->call(Command::kGetErrMsg, &message);
    ASSERT_EQ(text.status, 0);
    const std::string longText = text.ticket.getString("MessageDB_CFLong").value_or("");
    EXPECT_NE(longText.find("70-brivo-printers.rules"), std::string::npos) << longText;
    EXPECT_NE(longText.find("group lp"), std::string::npos) << longText;
    // The program has to end before its standard error is read, so that the file is complete.
    EXPECT_EQ(t->closeAndWait(), 0);
    EXPECT_NE(read(home.path() + "/stderr")
                  .find("no permission to open the USB printer 1234:5678 at "
                        "/dev/bus/usb/001/002"),
              std::string::npos)
        << read(home.path() + "/stderr");
}

} // namespace
} // namespace tunnix
