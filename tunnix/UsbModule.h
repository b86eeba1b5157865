// The "USB" I/O module: printer-class USB devices, their device ID for the model and bulk OUT
// transfers for jobs, through a UsbTransport.
#pragma once

#include <memory>

#include "IoModule.h"
#include "UsbTransport.h"

namespace tunnix {

class UsbModule : public IoModule {
public:
    explicit UsbModule(std::shared_ptr<UsbTransport> transport);

    const char *name() const override { return "USB"; }
    std::vector<FoundPrinter> search(const SearchOptions &options) override;
    Status makeAddress(const std::string &objName, const std::optional<std::string> &typeName,
                       const std::optional<std::string> &zoneName, std::string &address) override;
    bool acceptsAddress(const std::string &address) const override;
    Status readFacts(const std::string &address, PrinterFacts &facts) override;
    Status writeTexts(const std::string &address, const PrinterTexts &texts) override;
    Status openJob(const std::string &address, const JobSettings &settings,
                   std::unique_ptr<JobStream> &job, std::int32_t &statusCode) override;

    // "usb://MFG/MDL?serial=SN", percent-encoded as CUPS's usb backend writes it.
    static std::string addressOf(const UsbPrinterDevice &device);
    // The name that tells this printer from every other: its serial number (the USB string,
    // else the device ID's), else "usb:" and its bus and port path ("usb:1-4.2"), which stays
    // the same while it is plugged into the same port.
    static std::string uniqueIdOf(const UsbPrinterDevice &device);
    // The facts of a device from its device ID and port status.
    static PrinterFacts factsOf(const UsbPrinterDevice &device,
                                std::optional<std::uint8_t> portStatus);

private:
    std::optional<UsbPrinterDevice> find(const std::string &address);

    std::shared_ptr<UsbTransport> transport_;
};

} // namespace tunnix
