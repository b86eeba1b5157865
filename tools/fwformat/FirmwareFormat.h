// Writing and reading the header of printer firmware files (the packet header with its device
// name).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quenta::fwformat {

// The two header layouts a firmware file may use.
enum class Layout {
    Fixed, // packet command 0x0011: the device name at a fixed offset
    Items, // packet command 0x006B: the device name inside a list of tagged items
};

// What a firmware file to be written carries.
struct FirmwareSpec {
    std::vector<std::string> models = {}; // joined with "/" in the device name
    int version = 1;                      // 0 to 99, written as two digits
    int revision = 0;                     // 0 to 99, written as two digits
    Layout layout = Layout::Fixed;
    // When not empty, written as the device name instead of the one built from models and version.
    std::string deviceNameOverride = {};
    // Length of the whole file; 0 means the header plus payloadSize bytes.
    std::uint64_t totalSize = 0;
    std::uint64_t payloadSize = 4096;
    // Bytes repeated to fill the payload; when empty the payload is a pseudo-random sequence
    // seeded from the device name, so that different firmware files differ.
    std::string pattern = {};
};

// The device name text for models and version, for example "MODELA/MODELB::01.10".
std::string deviceNameFor(const std::vector<std::string> &models, int version, int revision);

// The header bytes (everything up to and including the device name). Empty with a message in
// error when it cannot be written (no model, name too long, version out of 0..99).
std::vector<std::uint8_t> makeHeader(const FirmwareSpec &spec, std::string *error = nullptr);

// Writes the whole file next to path and renames it into place. False with a message on failure.
bool writeFirmwareFile(const std::string &path, const FirmwareSpec &spec,
                       std::string *error = nullptr);

// Where the device name lies in a file's first bytes; fileSize is the length of the whole file
// (the prefix may be shorter). Nothing when the header does not locate a usable name.
struct NameLocation {
    std::size_t offset = 0;
    std::size_t length = 0;
};
std::optional<NameLocation> locateDeviceName(const std::uint8_t *prefix, std::size_t prefixSize,
                                             std::uint64_t fileSize);

// A device name split into models and version.
struct DeviceName {
    std::string text;     // the whole name
    std::string firmName; // the text before the first "::"
    std::vector<std::string> models;
    int version = 0;
    int revision = 0;
};

// Splits a device name text; nothing when it carries no usable version.
std::optional<DeviceName> parseDeviceName(const std::string &text);

// Splits "1.10" into version 1 and revision 10 (each 0 to 99; "1" is 1.0). On failure both are
// left as they were.
bool parseVersionText(const std::string &text, int &version, int &revision);

// True for the version numbers printers accept: 0 to 9, 20 to 29 and 80 to 99.
bool isAcceptedVersion(int version);

// Reads a firmware file's header and device name. Nothing when it is not a usable firmware file
// (wrong magic or command, no name, invalid UTF-8, no version, version out of range).
std::optional<DeviceName> parseFirmware(const std::uint8_t *prefix, std::size_t prefixSize,
                                        std::uint64_t fileSize);
std::optional<DeviceName> parseFirmwareFile(const std::string &path);

// True when the device name names this model exactly.
bool namesModel(const DeviceName &name, const std::string &model);

} // namespace quenta::fwformat
