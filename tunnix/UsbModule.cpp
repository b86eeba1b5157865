// The "USB" I/O module: printer-class USB devices, their device ID for the model and bulk OUT
// transfers for jobs, through a UsbTransport.
#include "UsbModule.h"

#include <cstdio>

#include "DeviceId.h"
#include "StateMapping.h"

namespace tunnix {

namespace {

// Finds USB printers, names them, derives their state and opens jobs on them. Each operation
// enumerates the bus afresh and keeps no device list, so an address is resolved by rebuilding the
// address of every attached device and comparing text. addressOf() is therefore the key that ties
// search() and makeAddress() to later readFacts() and openJob() calls; a change in its format
// breaks stored addresses. openJob() checks permission and port status, then hands an open channel
// to a UsbJobStream, which shares ownership of the transport and so can outlive the module.
std::string percentEncode(const std::string &text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a byte of 0x80 or more held in a signed char would shift to a
    // negative index into kHex. Each encoded byte becomes three characters, so "A/4 x" turns into
    // "A%2F4%20x".
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

// A job on an open printer interface: each chunk is one bulk OUT transfer. Once a chunk failed
// (it did not decode, or its transfer failed) the document on the printer has a hole: nothing
// more is written, and every later send and the end of the job answer that failure until the
// job is cancelled or dropped, as a network job's queue holds its writer's failure.
class UsbJobStream : public JobStream {
public:
    UsbJobStream(std::shared_ptr<UsbTransport> transport, UsbPrinterDevice device,
                 std::unique_ptr<UsbChannel> channel)
        : transport_(std::move(transport)), device_(std::move(device)),
          channel_(std::move(channel)) {}

    Status write(const std::uint8_t *bytes, std::size_t size, std::size_t &accepted) override {
        accepted = 0;
        if (failed_ != VOK_kNoErr) {
            return failed_;
        }
        if (!channel_) {
            channel_ = transport_->open(device_);
            if (!channel_) {
                return failed_ = VOK_kErrCommunication;
            }
        }
        if (size == 0) {
            return VOK_kNoErr;
        }
        const Status s = channel_->bulkOut(bytes, size, accepted);
        if (s != VOK_kNoErr) {
            failed_ = s;
        }
        return s;
    }
    Status writeEncoded(EncodedChunk &&chunk, std::size_t size, std::size_t &accepted) override {
        accepted = 0;
        if (failed_ != VOK_kNoErr) {
            return failed_;
        }
        const Status s = JobStream::writeEncoded(std::move(chunk), size, accepted);
        if (s != VOK_kNoErr) {
            failed_ = s;
        }
        return s;
    }
    Status finish(std::int32_t &statusCode) override {
        statusCode = 0;
        if (failed_ != VOK_kNoErr) {
            // The channel stays open for the abort to reset the printer's buffer.
            return failed_;
        }
        channel_.reset();
        return VOK_kNoErr;
    }
    Status cancel() override {
        failed_ = VOK_kNoErr;
        if (channel_) {
            channel_->softReset();
            channel_.reset();
        }
        return VOK_kNoErr;
    }

private:
    std::shared_ptr<UsbTransport> transport_;
    UsbPrinterDevice device_;
    std::unique_ptr<UsbChannel> channel_;
    Status failed_ = VOK_kNoErr;
};

// Prefers the USB string over the device ID's serial number; an empty result sends both
// addressOf() and uniqueIdOf() to their bus-based fallbacks.
std::string serialOf(const UsbPrinterDevice &device) {
    return !device.serial.empty() ? device.serial
                                  : DeviceId::parse(device.deviceId).serialNumber().value_or("");
}

} // namespace

UsbModule::UsbModule(std::shared_ptr<UsbTransport> transport) : transport_(std::move(transport)) {}

std::string UsbModule::uniqueIdOf(const UsbPrinterDevice &device) {
    const std::string serial = serialOf(device);
    if (!serial.empty()) {
        return ticketText(serial);
    }
    if (!device.portPath.empty()) {
        return "usb:" + device.portPath;
    }
    // Reached with neither serial nor port path, so the address ends in bus and device numbers,
    // which can change when the printer is plugged in again.
    return addressOf(device);
}

std::string UsbModule::addressOf(const UsbPrinterDevice &device) {
    const DeviceId id = DeviceId::parse(device.deviceId);
    std::string uri =
        "usb://" + percentEncode(id.manufacturer().value_or("Unknown")) + "/" +
        percentEncode(id.model().value_or(device.product.empty() ? "Printer" : device.product));
    const std::string serial = serialOf(device);
    if (!serial.empty()) {
        uri += "?serial=" + percentEncode(serial);
    } else {
        // Without a serial number the bus position tells two equal printers apart.
        uri += "?bus=" + std::to_string(device.bus) + "&address=" + std::to_string(device.address);
    }
    return uri;
}

PrinterFacts UsbModule::factsOf(const UsbPrinterDevice &device,
                                std::optional<std::uint8_t> portStatus) {
    PrinterFacts facts;
    const DeviceId id = DeviceId::parse(device.deviceId);
    if (auto model = id.model()) {
        facts.model = ticketText(*model);
    }
    if (auto des = id.description()) {
        facts.deviceName = printerText(*des);
    } else if (!device.product.empty()) {
        facts.deviceName = printerText(device.product);
    }
    if (auto version = id.field({"FWVER"})) {
        facts.firmwareWord = firmwareWordFromText(*version);
    }
    // Without a status byte the online flag, state word and detail code are not set here, which
    // lets openJob() tell "unknown" from "offline".
    if (portStatus) {
        const bool selected = (*portStatus & kUsbPortSelected) != 0;
        // This bit is inverted: set means no error. A status of 0x18 is selected and without
        // error, so online is true and the detail code 0; 0x30 is selected, out of paper and in
        // error.
        const bool error = (*portStatus & kUsbPortNotError) == 0;
        const bool paperEmpty = (*portStatus & kUsbPortPaperEmpty) != 0;
        facts.online = selected;
        // The state goes into the upper 16 bits, and the flags are then combined into the same
        // word.
        std::uint32_t word = static_cast<std::uint32_t>(kIppStateIdle) << 16;
        if (error || paperEmpty) {
            word |= kStateErrorReason;
        }
        if (!selected) {
            word |= kStateOffline;
        }
        facts.stateWord = static_cast<std::int32_t>(word);
        // Paper is tested before the general error so that the more specific reason wins when both
        // are reported.
        if (paperEmpty) {
            facts.detailCode = static_cast<std::int32_t>(0x04000000u | reasonNumber("media-empty"));
        } else if (error) {
            facts.detailCode = static_cast<std::int32_t>(0x04000000u | reasonNumber("other"));
        } else {
            facts.detailCode = 0;
        }
    }
    return facts;
}

std::vector<FoundPrinter> UsbModule::search(const SearchOptions &) {
    std::vector<FoundPrinter> found;
    for (const auto &device : transport_->enumerate()) {
        FoundPrinter printer;
        printer.address = addressOf(device);
        printer.facts = factsOf(device, transport_->portStatus(device));
        printer.objName = uniqueIdOf(device);
        // A device that cannot be opened is still listed, with the problem text telling the user
        // how to gain access. The buffer suffices: two 16-bit values print as nine characters plus
        // the terminator.
        if (device.accessDenied) {
            char ids[16];
            std::snprintf(ids, sizeof ids, "%04x:%04x", device.vendorId, device.productId);
            printer.problem = std::string("no permission to open the USB printer ") + ids + " at " +
                              device.node +
                              "; install the udev rule 70-brivo-printers.rules, or add the "
                              "user to the group lp";
        }
        found.push_back(std::move(printer));
    }
    return found;
}

std::optional<UsbPrinterDevice> UsbModule::find(const std::string &address) {
    for (auto &device : transport_->enumerate()) {
        if (addressOf(device) == address) {
            // Returns a copy, since the enumerated list is gone once this function returns.
            return device;
        }
    }
    return std::nullopt;
}

Status UsbModule::makeAddress(const std::string &objName, const std::optional<std::string> &,
                              const std::optional<std::string> &, std::string &address) {
    if (objName.empty()) {
        return VOK_kErrBadArgument;
    }
    for (const auto &device : transport_->enumerate()) {
        const std::string uri = addressOf(device);
        // Accepts the full address, the unique name or the bare model. With two printers of the
        // same model, the model name picks whichever is enumerated first.
        if (uri == objName || uniqueIdOf(device) == objName ||
            DeviceId::parse(device.deviceId).model() == objName) {
            address = uri;
            return VOK_kNoErr;
        }
    }
    return VOK_kErrPrinterNotFound;
}

bool UsbModule::acceptsAddress(const std::string &address) const {
    return address.rfind("usb://", 0) == 0;
}

Status UsbModule::readFacts(const std::string &address, PrinterFacts &facts) {
    const auto device = find(address);
    if (!device) {
        return VOK_kErrPrinterNotFound;
    }
    if (device->accessDenied) {
        return VOK_kErrUsbAccessDenied;
    }
    // Assigned only after both checks, so on an error the caller's facts stay as they were.
    facts = factsOf(*device, transport_->portStatus(*device));
    return VOK_kNoErr;
}

Status UsbModule::writeTexts(const std::string &, const PrinterTexts &) {
    return VOK_kErrBadArgument;
}

Status UsbModule::openJob(const std::string &address, const JobSettings &settings,
                          std::unique_ptr<JobStream> &job, std::int32_t &statusCode) {
    statusCode = 0;
    const auto device = find(address);
    if (!device) {
        return VOK_kErrPrinterNotFound;
    }
    if (device->accessDenied) {
        return VOK_kErrUsbAccessDenied;
    }
    const PrinterFacts facts = factsOf(*device, transport_->portStatus(*device));
    // Refuses only a printer known to be offline; one that did not answer the status request goes
    // on to open(). The state word is passed back as the reason.
    if (!settings.ignoreOffline && facts.online && !*facts.online) {
        statusCode = facts.stateWord.value_or(0);
        return VOK_kErrPrinterError;
    }
    auto channel = transport_->open(*device);
    if (!channel) {
        return VOK_kErrCommunication;
    }
    job = std::make_unique<UsbJobStream>(transport_, *device, std::move(channel));
    return VOK_kNoErr;
}

} // namespace tunnix
