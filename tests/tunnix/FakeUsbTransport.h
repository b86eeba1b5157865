// A USB transport for tests: a fixed set of devices whose port status and received bytes the
// test controls and inspects.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "UsbTransport.h"
#include "VOK_Errors.h"

namespace tunnix::test {

// Keeps a list of shared `Device` records that stand for plugged-in printers. A test adds a record
// and keeps the returned pointer; `enumerate` copies out its `info`, and `open` gives a channel
// holding the same record. Changes made by the test therefore reach channels that are already
// open, and bytes written through a channel show up in `received`. Lookups compare only bus and
// address.
class FakeUsbTransport : public UsbTransport {
public:
    struct Device {
        UsbPrinterDevice info;
        // Reset this to nullopt to make `portStatus` answer as it does for a device that is not in
        // the list.
        std::optional<std::uint8_t> portStatus = kUsbPortSelected | kUsbPortNotError;
        std::vector<std::uint8_t> received;
        // With 4 here, a 10-byte `bulkOut` stores 4 bytes, sets `transferred` to 4 and returns a
        // communication error.
        std::size_t maxPerTransfer = 0; // 0: all at once
        // Checked before the size limit, so a failing transfer stores nothing and reports 0 bytes.
        bool failTransfers = false;
        int softResets = 0;
        int opens = 0;
    };

    std::vector<std::shared_ptr<Device>> devices;

    std::shared_ptr<Device> add(const std::string &deviceId, const std::string &serial,
                                int address) {
        auto d = std::make_shared<Device>();
        d->info.bus = 1;
        d->info.address = address;
        // The bus is fixed at 1, so the address alone must tell devices apart: `find` returns the
        // first match and would hide a second device with the same address.
        d->info.portPath = "1-" + std::to_string(address);
        d->info.vendorId = 0x1234;
        d->info.productId = 0x5678;
        d->info.deviceId = deviceId;
        d->info.serial = serial;
        d->info.product = "USB Printer";
        devices.push_back(d);
        return d;
    }

    std::vector<UsbPrinterDevice> enumerate() override {
        std::vector<UsbPrinterDevice> out;
        for (const auto &d : devices) {
            out.push_back(d->info);
        }
        return out;
    }
    std::optional<std::uint8_t> portStatus(const UsbPrinterDevice &device) override {
        auto d = find(device);
        return d ? d->portStatus : std::nullopt;
    }
    std::unique_ptr<UsbChannel> open(const UsbPrinterDevice &device) override {
        auto d = find(device);
        if (!d) {
            return nullptr;
        }
        // Counted after the lookup, so opening an unknown device leaves every counter as it was.
        ++d->opens;
        return std::make_unique<Channel>(d);
    }

private:
    class Channel : public UsbChannel {
    public:
        explicit Channel(std::shared_ptr<Device> d) : d_(std::move(d)) {}
        Status bulkOut(const std::uint8_t *bytes, std::size_t size,
                       std::size_t &transferred) override {
            transferred = 0;
            if (d_->failTransfers) {
                return VOK_kErrCommunication;
            }
            transferred = d_->maxPerTransfer == 0 ? size : std::min(size, d_->maxPerTransfer);
            d_->received.insert(d_->received.end(), bytes, bytes + transferred);
            // A short write is an error even though its bytes are already in `received`; a caller
            // that retries has to continue after `transferred`, or the start is stored twice.
            return transferred == size ? VOK_kNoErr : VOK_kErrCommunication;
        }
        Status softReset() override {
            ++d_->softResets;
            return VOK_kNoErr;
        }

    private:
        std::shared_ptr<Device> d_;
    };

    std::shared_ptr<Device> find(const UsbPrinterDevice &device) {
        for (const auto &d : devices) {
            if (d->info.bus == device.bus && d->info.address == device.address) {
                return d;
            }
        }
        return nullptr;
    }
};

} // namespace tunnix::test
