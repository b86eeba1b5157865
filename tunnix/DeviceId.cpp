// IEEE 1284 device ID strings ("MFG:Velmora;MDL:PX-9000;...") read into their fields.
#include "DeviceId.h"

#include <cctype>

namespace tunnix {

namespace {

// Splits a device ID at ";" into pairs and each pair at its first ":" into key and value, kept in
// the order they came. parse stores keys in upper case and trimmed, and field relies on that by
// comparing them exactly, so the names passed to it must be upper case. The named getters only
// supply the alternative spellings of one key.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) {
        s.remove_prefix(1);
    }
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) {
        s.remove_suffix(1);
    }
    return s;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (auto &c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

} // namespace

DeviceId DeviceId::parse(std::string_view text) {
    DeviceId id;
    while (!text.empty()) {
        const auto end = text.find(';');
        const std::string_view pair = text.substr(0, end);
        // The npos case is handled apart because npos + 1 wraps to 0, which would leave the text
        // unshortened and the loop endless.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const auto colon = pair.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const auto key = trim(pair.substr(0, colon));
        if (key.empty()) {
            continue;
        }
        // Only the first colon separates, so "URL:a:b" keeps "a:b" as its value.
        id.fields_.emplace_back(upper(key), std::string(trim(pair.substr(colon + 1))));
    }
    return id;
}

std::optional<std::string> DeviceId::field(std::initializer_list<std::string_view> keys) const {
    // The order of the fields decides, not the order of the keys asked for. Empty values are
    // passed over: "MDL:;MODEL:PX-9000;" answers "PX-9000" for the model.
    for (const auto &[key, value] : fields_) {
        for (const auto wanted : keys) {
            if (key == wanted && !value.empty()) {
                return value;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> DeviceId::manufacturer() const {
    return field({"MFG", "MANUFACTURER"});
}
std::optional<std::string> DeviceId::model() const {
    return field({"MDL", "MODEL"});
}
std::optional<std::string> DeviceId::description() const {
    return field({"DES", "DESCRIPTION"});
}
std::optional<std::string> DeviceId::serialNumber() const {
    return field({"SN", "SERN", "SERIALNUMBER"});
}
std::optional<std::string> DeviceId::commandSet() const {
    return field({"CMD", "COMMAND SET"});
}

} // namespace tunnix
