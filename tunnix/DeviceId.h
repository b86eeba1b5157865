// IEEE 1284 device ID strings ("MFG:Velmora;MDL:PX-9000;...") read into their fields.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tunnix {

class DeviceId {
public:
    // Parses "KEY:value;" pairs; keys are compared without regard to case and surrounding
    // spaces. Malformed pairs (no colon) are skipped.
    static DeviceId parse(std::string_view text);

    // The value of the first field whose key is one of the names given.
    std::optional<std::string> field(std::initializer_list<std::string_view> keys) const;

    std::optional<std::string> manufacturer() const;
    std::optional<std::string> model() const;
    std::optional<std::string> description() const;
    std::optional<std::string> serialNumber() const;
    std::optional<std::string> commandSet() const;

private:
    std::vector<std::pair<std::string, std::string>> fields_; // key upper-cased, value trimmed
};

} // namespace tunnix
