// The printer attributes Tunnix asks an IPP printer for, and how they become PrinterFacts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PrinterFacts.h"

typedef struct _ipp_s ipp_t;

namespace tunnix {

// The vendor attribute that states whether the printer will take a firmware update.
inline constexpr const char *kUpdateAvailableAttribute = "velmora-update-available-state";

struct IppAttributes {
    std::optional<std::string> deviceId;
    std::optional<std::string> makeAndModel;
    std::optional<std::string> info;
    std::optional<std::string> name;
    std::optional<std::string> location;
    std::optional<std::string> contactName;
    std::vector<std::string> organizations;
    std::vector<std::string> firmwareNames;
    std::vector<std::string> firmwareStringVersions;
    std::vector<std::vector<std::uint8_t>> firmwareVersions;
    std::optional<int> state;
    std::vector<std::string> stateReasons;
    std::optional<bool> acceptingJobs;
    std::optional<int> updateAvailableState;
    std::optional<std::string> uuid; // printer-uuid, "urn:uuid:..."
};

// The names for requested-attributes of Get-Printer-Attributes.
const std::vector<const char *> &requestedIppAttributes();

// Reads the attributes above out of a Get-Printer-Attributes response.
IppAttributes readIppAttributes(ipp_t *response);

// The mapping documented in the README: model, firmware word, status words and texts.
PrinterFacts mapIppAttributes(const IppAttributes &attributes);

} // namespace tunnix
