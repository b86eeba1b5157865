// The USB transport on libusb: printer-class interfaces, their class requests, bulk OUT.
#include "LibusbTransport.h"

#include <cstdio>
#include <libusb.h>

#include <cstring>

#include "SystemLibraries.h"

namespace tunnix {

namespace {

// Finds USB printer interfaces through libusb and opens a bulk OUT channel to one of them.
// enumerate() describes the interfaces and keeps none open; portStatus() and open() take such a
// description and look the device up again in a fresh list. These three share one libusb context,
// started on first use, and free their device list before returning. An open handle holds its own
// reference to the device, so a channel outlives that list, but it must be destroyed before the
// transport, whose destructor ends the context.
constexpr unsigned kTimeoutMs = 5000;
constexpr std::uint8_t kClassPrinter = 7;
constexpr std::uint8_t kGetDeviceId = 0;
constexpr std::uint8_t kGetPortStatus = 1;
constexpr std::uint8_t kSoftReset = 2;
// bmRequestType of the printer class's requests to an interface.
constexpr std::uint8_t kClassInterfaceIn = 0xA1;
// 0x20 marks a class request and 0x01 an interface as recipient; the IN form adds 0x80, the
// direction bit for data towards the host.
constexpr std::uint8_t kClassInterfaceOut = 0x21;

// Index 0 is how a USB descriptor says that it has no such string. A failed read gives the same
// empty result.
std::string stringDescriptor(libusb_device_handle *handle, std::uint8_t index) {
    if (index == 0) {
        return {};
    }
    unsigned char buffer[256];
    const int n = usb().libusb_get_string_descriptor_ascii(handle, index, buffer, sizeof buffer);
    return n > 0 ? std::string(reinterpret_cast<char *>(buffer), static_cast<std::size_t>(n))
                 : std::string();
}

std::string portPathOf(libusb_device *device) {
    std::uint8_t ports[8];
    const int n = usb().libusb_get_port_numbers(device, ports, sizeof ports);
    if (n <= 0) {
        return {};
    }
    std::string path = std::to_string(usb().libusb_get_bus_number(device)) + "-";
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            path += '.';
        }
        path += std::to_string(ports[i]);
    }
    return path;
}

// The list goes back to the caller, who must free it even when nothing was found. The returned
// device is valid only as long as the list holds its reference, unless it has been opened.
libusb_device *findDevice(libusb_context *context, const UsbPrinterDevice &wanted,
                          libusb_device **&list) {
    list = nullptr;
    const ssize_t count = usb().libusb_get_device_list(context, &list);
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor descriptor{};
        // Bus and address alone are not enough: an address is handed out anew on each plugging and
        // may by now belong to another device, so vendor and product must match too.
        if (usb().libusb_get_bus_number(list[i]) == wanted.bus &&
            usb().libusb_get_device_address(list[i]) == wanted.address &&
            usb().libusb_get_device_descriptor(list[i], &descriptor) == 0 &&
            descriptor.idVendor == wanted.vendorId && descriptor.idProduct == wanted.productId) {
            return list[i];
        }
    }
    return nullptr;
}

class LibusbChannel : public UsbChannel {
public:
    // Takes over a handle whose interface is already claimed; the destructor releases the
    // interface and closes the handle, in that order.
    LibusbChannel(libusb_device_handle *handle, int interfaceNumber, std::uint8_t endpoint)
        : handle_(handle), interface_(interfaceNumber), endpoint_(endpoint) {}
    ~LibusbChannel() override {
        usb().libusb_release_interface(handle_, interface_);
        usb().libusb_close(handle_);
    }
    // Sends pieces of at most 65536 bytes, so 150000 bytes go out as 65536, 65536 and 18928.
    // transferred is kept up to date after each piece and tells on failure how much went out.
    Status bulkOut(const std::uint8_t *bytes, std::size_t size, std::size_t &transferred) override {
        transferred = 0;
        while (transferred < size) {
            int done = 0;
            const int piece = static_cast<int>(std::min<std::size_t>(size - transferred, 65536));
            const int rc = usb().libusb_bulk_transfer(
                handle_, endpoint_, const_cast<std::uint8_t *>(bytes + transferred), piece, &done,
                kTimeoutMs);
            transferred += static_cast<std::size_t>(done > 0 ? done : 0);
            // A timeout may come after part of a piece was sent. If 4096 bytes went out, the loop
            // goes on 4096 bytes further, so a slow printer neither loses nor repeats data.
            if (rc != 0 && rc != LIBUSB_ERROR_TIMEOUT) {
                return VOK_kErrCommunication;
            }
            // A full timeout without a single byte ends the write, or a stalled printer would hold
            // the caller forever.
            if (rc == LIBUSB_ERROR_TIMEOUT && done == 0) {
                return VOK_kErrCommunication;
            }
        }
        return VOK_kNoErr;
    }
    Status softReset() override {
        const int rc = usb().libusb_control_transfer(handle_, kClassInterfaceOut, kSoftReset, 0,
                                                     static_cast<std::uint16_t>(interface_),
                                                     nullptr, 0, kTimeoutMs);
        // The request has no data stage, so success is 0 bytes and only negative values are
        // errors.
        return rc >= 0 ? VOK_kNoErr : VOK_kErrCommunication;
    }

private:
    libusb_device_handle *handle_;
    int interface_;
    std::uint8_t endpoint_;
};

} // namespace

LibusbTransport::LibusbTransport() = default;

// Tries once and remembers the result, so after a failure each later call returns false at once.
// The library is checked first because libusb_init is called through it.
bool LibusbTransport::start() {
    if (!tried_) {
        tried_ = true;
        started_ = usbApi() != nullptr && usb().libusb_init(&context_) == 0;
    }
    return started_;
}

LibusbTransport::~LibusbTransport() {
    // libusb_exit may only follow a successful libusb_init; a transport that was never used has no
    // context to end.
    if (started_) {
        usb().libusb_exit(context_);
    }
}

std::vector<UsbPrinterDevice> LibusbTransport::enumerate() {
    std::vector<UsbPrinterDevice> out;
    if (!start()) {
        return out;
    }
    libusb_device **list = nullptr;
    const ssize_t count = usb().libusb_get_device_list(context_, &list);
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device *device = list[i];
        libusb_device_descriptor descriptor{};
        libusb_config_descriptor *config = nullptr;
        // A device without an active configuration fails here and is passed over; nothing has been
        // allocated for it yet.
        if (usb().libusb_get_device_descriptor(device, &descriptor) != 0 ||
            usb().libusb_get_active_config_descriptor(device, &config) != 0) {
            continue;
        }
        for (int n = 0; n < config->bNumInterfaces; ++n) {
            const libusb_interface &interface = config->interface[n];
            for (int a = 0; a < interface.num_altsetting; ++a) {
                const libusb_interface_descriptor &alt = interface.altsetting[a];
                // Takes the first alternate setting of the printer class. If setting 0 has another
                // class and setting 1 is a printer, the entry carries setting 1, which open()
                // selects later.
                if (alt.bInterfaceClass != kClassPrinter) {
                    continue;
                }
                UsbPrinterDevice found;
                found.bus = usb().libusb_get_bus_number(device);
                found.address = usb().libusb_get_device_address(device);
                found.vendorId = descriptor.idVendor;
                found.productId = descriptor.idProduct;
                found.interfaceNumber = alt.bInterfaceNumber;
                found.altSetting = alt.bAlternateSetting;
                found.portPath = portPathOf(device);
                char node[32];
                // Bus 1 and address 5 give "/dev/bus/usb/001/005".
                std::snprintf(node, sizeof node, "/dev/bus/usb/%03d/%03d", found.bus,
                              found.address);
                found.node = node;
                libusb_device_handle *handle = nullptr;
                const int opened = usb().libusb_open(device, &handle);
                // A device that cannot be opened is still listed, without product, serial and
                // device ID; this flag tells missing permission from other failures.
                found.accessDenied = opened == LIBUSB_ERROR_ACCESS;
                if (opened == 0) {
                    found.product = stringDescriptor(handle, descriptor.iProduct);
                    found.serial = stringDescriptor(handle, descriptor.iSerialNumber);
                    std::uint8_t buffer[1024];
                    // The index carries the interface in the high byte and the alternate setting
                    // in the low one: interface 1 with setting 0 gives 0x0100. A failed request
                    // just leaves the device ID empty.
                    const int got = usb().libusb_control_transfer(
                        handle, kClassInterfaceIn, kGetDeviceId, config->bConfigurationValue - 1,
                        static_cast<std::uint16_t>((alt.bInterfaceNumber << 8) |
                                                   alt.bAlternateSetting),
                        buffer, sizeof buffer, kTimeoutMs);
                    if (got > 0) {
                        found.deviceId =
                            deviceIdFromResponse(buffer, static_cast<std::size_t>(got));
                    }
                    usb().libusb_close(handle);
                }
                out.push_back(std::move(found));
                break; // one entry per interface
            }
        }
        // Freed only after the interface loops, as alt points into this descriptor.
        usb().libusb_free_config_descriptor(config);
    }
    if (list != nullptr) {
        usb().libusb_free_device_list(list, 1);
    }
    return out;
}

// Nothing when the device is gone, cannot be opened or does not answer with exactly one byte, so a
// status of 0 stays distinct from no status.
std::optional<std::uint8_t> LibusbTransport::portStatus(const UsbPrinterDevice &device) {
    if (!start()) {
        return std::nullopt;
    }
    libusb_device **list = nullptr;
    libusb_device *found = findDevice(context_, device, list);
    std::optional<std::uint8_t> status;
    libusb_device_handle *handle = nullptr;
    if (found != nullptr && usb().libusb_open(found, &handle) == 0) {
        std::uint8_t byte = 0;
        if (usb().libusb_control_transfer(handle, kClassInterfaceIn, kGetPortStatus, 0,
                                          static_cast<std::uint16_t>(device.interfaceNumber), &byte,
                                          1, kTimeoutMs) == 1) {
            status = byte;
        }
        usb().libusb_close(handle);
    }
    if (list != nullptr) {
        usb().libusb_free_device_list(list, 1);
    }
    return status;
}

// Returns null on any failure. The steps build on each other: find the device, find its endpoint,
// open, claim the interface, select the alternate setting.
std::unique_ptr<UsbChannel> LibusbTransport::open(const UsbPrinterDevice &device) {
    if (!start()) {
        return nullptr;
    }
    libusb_device **list = nullptr;
    libusb_device *found = findDevice(context_, device, list);
    std::unique_ptr<UsbChannel> channel;
    libusb_config_descriptor *config = nullptr;
    libusb_device_handle *handle = nullptr;
    if (found != nullptr && usb().libusb_get_active_config_descriptor(found, &config) == 0) {
        // Endpoint 0 is every device's control endpoint and never a bulk one, so 0 can stand for
        // "none found" and also ends the outer loop.
        std::uint8_t endpoint = 0;
        for (int n = 0; n < config->bNumInterfaces && endpoint == 0; ++n) {
            for (int a = 0; a < config->interface[n].num_altsetting; ++a) {
                const auto &alt = config->interface[n].altsetting[a];
                if (alt.bInterfaceNumber != device.interfaceNumber ||
                    alt.bAlternateSetting != device.altSetting) {
                    continue;
                }
                for (int e = 0; e < alt.bNumEndpoints; ++e) {
                    const auto &ep = alt.endpoint[e];
                    // The low two bits hold the transfer type and the top bit of the address the
                    // direction: a bulk endpoint 0x02 is taken, 0x81 is passed over as IN.
                    if ((ep.bmAttributes & 0x3) == LIBUSB_TRANSFER_TYPE_BULK &&
                        (ep.bEndpointAddress & LIBUSB_ENDPOINT_IN) == 0) {
                        endpoint = ep.bEndpointAddress;
                        break;
                    }
                }
            }
        }
        usb().libusb_free_config_descriptor(config);
        if (endpoint != 0 && usb().libusb_open(found, &handle) == 0) {
            // Must come before the claim: libusb then detaches a kernel driver bound to the
            // interface when claiming it and attaches it again on release. Where this is not
            // supported the claim is tried all the same.
            usb().libusb_set_auto_detach_kernel_driver(handle, 1);
            // libusb requires the interface to be claimed before its alternate setting is changed.
            // Setting 0 is the default and needs no request.
            if (usb().libusb_claim_interface(handle, device.interfaceNumber) == 0 &&
                (device.altSetting == 0 ||
                 usb().libusb_set_interface_alt_setting(handle, device.interfaceNumber,
                                                        device.altSetting) == 0)) {
                // From here the channel owns the handle; on the other branch it has no owner and
                // is closed at once.
                channel = std::make_unique<LibusbChannel>(handle, device.interfaceNumber, endpoint);
            } else {
                usb().libusb_close(handle);
            }
        }
    }
    // Freed only now because found belongs to this list until libusb_open has taken its own
    // reference.
    if (list != nullptr) {
        usb().libusb_free_device_list(list, 1);
    }
    return channel;
}

} // namespace tunnix
