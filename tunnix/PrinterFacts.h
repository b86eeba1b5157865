// What Tunnix knows about one printer, independent of how it was reached (IPP or USB).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tunnix {

// Each field is set only when the printer reported what it is made from; unset fields are left
// out of replies so that the library's readers see a missing key.
struct PrinterFacts {
    std::optional<std::string> model;
    std::optional<std::uint32_t> firmwareWord;
    std::optional<bool> online;
    std::optional<std::int32_t> stateWord;
    std::optional<std::int32_t> detailCode;
    std::optional<std::string> deviceName;
    std::optional<std::string> location;
    std::optional<std::string> managerName;
    std::optional<std::int32_t> updateAvailableState;
    // The address the printer was reached at (its ipp://, ipps:// or usb:// URI).
    std::optional<std::string> deviceUri;
};

} // namespace tunnix
