// The USB transport on libusb: printer-class interfaces, their class requests, bulk OUT.
#pragma once

#include "UsbTransport.h"

struct libusb_context;

namespace tunnix {

class LibusbTransport : public UsbTransport {
public:
    LibusbTransport();
    ~LibusbTransport() override;
    LibusbTransport(const LibusbTransport &) = delete;
    LibusbTransport &operator=(const LibusbTransport &) = delete;

    // Without a USB bus (libusb cannot start) there are simply no printers.
    std::vector<UsbPrinterDevice> enumerate() override;
    std::optional<std::uint8_t> portStatus(const UsbPrinterDevice &device) override;
    std::unique_ptr<UsbChannel> open(const UsbPrinterDevice &device) override;

private:
    // libusb starts at the first use, so that a process that never asks for USB does not pay.
    bool start();

    libusb_context *context_ = nullptr;
    bool tried_ = false;
    bool started_ = false;
};

} // namespace tunnix
