// The seam between the USB module and the USB bus: enumeration of printer-class interfaces,
// their class requests and bulk OUT transfers. LibusbTransport is the real one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Status.h"
#include "UsbChannel.h"

namespace tunnix {

// One printer-class (class 7) interface found on the bus.
struct UsbPrinterDevice {
    int bus = 0;
    int address = 0;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    int interfaceNumber = 0;
    int altSetting = 0;
    std::string deviceId;      // the IEEE 1284 device ID (GET_DEVICE_ID), empty when unreadable
    std::string product;       // the USB product string
    std::string serial;        // the USB serial number string
    std::string portPath;      // bus and port numbers as sysfs names the device, "1-4.2"
    std::string node;          // the device node, "/dev/bus/usb/001/004"
    bool accessDenied = false; // the node could not be opened for lack of permission
};

class UsbTransport {
public:
    virtual ~UsbTransport() = default;
    virtual std::vector<UsbPrinterDevice> enumerate() = 0;
    // The printer class's GET_PORT_STATUS byte; nothing when the device does not answer.
    virtual std::optional<std::uint8_t> portStatus(const UsbPrinterDevice &device) = 0;
    virtual std::unique_ptr<UsbChannel> open(const UsbPrinterDevice &device) = 0;
};

// GET_PORT_STATUS bits.
inline constexpr std::uint8_t kUsbPortPaperEmpty = 0x20;
inline constexpr std::uint8_t kUsbPortSelected = 0x10;
inline constexpr std::uint8_t kUsbPortNotError = 0x08;

// The device ID text of a GET_DEVICE_ID answer: a 2-byte big-endian length (counting itself)
// followed by the text; a little-endian length is accepted when the big-endian one cannot fit.
std::string deviceIdFromResponse(const std::uint8_t *bytes, std::size_t size);

} // namespace tunnix
