// firmware-writer: writes a valid firmware file for given models and version (tests and the demo).
#include "FirmwareFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Turns the command line into a FirmwareSpec and passes it to writeFirmwareFile, which makes the
// file. The main loop reads the options one after the other and stops with exit status 64 at the
// first bad one. Options may come in any order, so the rules that involve several of them are
// checked after the loop, before anything is written.
const char *kUsage =
    "Usage: firmware-writer --models MODEL[/MODEL...] --version V.RR [options] -o FILE\n"
    "Writes a firmware file whose header names the models and the firmware version.\n"
    "\n"
    "  --models A/B          models the firmware is for, separated by \"/\"\n"
    "  --version V.RR        version and revision, each 0 to 99 (for example 1.10)\n"
    "  --layout fixed|items  header layout: fixed offset (default) or item list\n"
    "  --size N              length of the whole file in bytes\n"
    "  --payload-size N      bytes after the header (default 4096; ignored with --size)\n"
    "  --pattern TEXT        repeat TEXT as the payload (default: pseudo-random bytes\n"
    "                        that depend on the device name)\n"
    "  --device-name TEXT    write TEXT as the device name instead of MODELS::VV.RR\n"
    "                        (for files that readers must refuse)\n"
    "  -o, --output FILE     the file to write (replaced when it exists)\n"
    "  --help                show this help\n"
    "\n"
    "Exit status: 0 written, 1 the file could not be written, 64 bad usage.\n";

// Returns the exit status so that a caller can print the message and leave main in one statement.
int usageError(const std::string &message) {
    std::fprintf(stderr, "firmware-writer: %s\nTry 'firmware-writer --help'.\n", message.c_str());
    return 64;
}

// Accepts a decimal number that fills the whole text; "12k" fails because characters are left
// over. A null text is refused as well, so callers can pass on a missing option value unchecked.
// On failure out keeps its value. Zero is accepted here, and the callers turn it down themselves.
bool parseCount(const char *text, std::uint64_t &out) {
    // A leading minus has to be caught first, because strtoull would turn "-1" into the largest
    // number instead of failing.
    if (!text || !*text || *text == '-')
        return false;
    char *end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an old error would make
    // a good number fail.
    errno = 0;
    unsigned long long v = std::strtoull(text, &end, 10);
    if (errno || *end)
        return false;
    out = v;
    return true;
}

} // namespace

int main(int argc, char **argv) {
    quenta::fwformat::FirmwareSpec spec;
    std::string output;
    bool haveModels = false, haveVersion = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves the loop's index on to the value, so the loop does not read it as an option.
        // Returns null when the option is the last argument. The next word is taken whatever it
        // looks like, even if it starts with a dash.
        auto value = [&](const char *name) -> const char * {
            if (i + 1 >= argc)
                return nullptr;
            (void)name;
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--models") {
            const char *v = value("--models");
            if (!v)
                return usageError("--models needs a value");
            std::string text = v;
            std::size_t start = 0;
            // For "A/B" the first round adds "A" and moves start to 2; the second finds no slash,
            // adds the rest, "B", and ends. "A/" adds an empty second name, which the check after
            // the loop refuses. A repeated option adds to the list.
            while (true) {
                std::size_t slash = text.find('/', start);
                spec.models.push_back(text.substr(start, slash - start));
                if (slash == std::string::npos)
                    break;
                start = slash + 1;
            }
            haveModels = true;
        } else if (arg == "--version") {
            const char *v = value("--version");
            if (!v || !quenta::fwformat::parseVersionText(v, spec.version, spec.revision))
                return usageError("--version needs VERSION.REVISION, each 0 to 99 (e.g. 1.10)");
            haveVersion = true;
        } else if (arg == "--layout") {
            const char *v = value("--layout");
            if (v && std::strcmp(v, "fixed") == 0)
                spec.layout = quenta::fwformat::Layout::Fixed;
            else if (v && std::strcmp(v, "items") == 0)
                spec.layout = quenta::fwformat::Layout::Items;
            else
                return usageError("--layout must be fixed or items");
        } else if (arg == "--size") {
            // A missing value arrives as null and gives the same message as a bad number or zero.
            if (!parseCount(value("--size"), spec.totalSize) || spec.totalSize == 0)
                return usageError("--size needs a positive number of bytes");
        } else if (arg == "--payload-size") {
            if (!parseCount(value("--payload-size"), spec.payloadSize) || spec.payloadSize == 0)
                return usageError("--payload-size needs a positive number of bytes");
        } else if (arg == "--pattern") {
            const char *v = value("--pattern");
            if (!v || !*v)
                return usageError("--pattern needs a non-empty text");
            spec.pattern = v;
        } else if (arg == "--device-name") {
            const char *v = value("--device-name");
            if (!v || !*v)
                return usageError("--device-name needs a non-empty text");
            spec.deviceNameOverride = v;
        } else if (arg == "-o" || arg == "--output") {
            const char *v = value("-o");
            if (!v || !*v)
                return usageError("-o needs a file name");
            output = v;
        } else {
            return usageError("unknown argument \"" + arg + "\"");
        }
    }
    if (output.empty())
        return usageError("no output file given (-o FILE)");
    // An explicit device name replaces the one made from models and version, so neither is
    // required then.
    if (spec.deviceNameOverride.empty() && (!haveModels || !haveVersion))
        return usageError("--models and --version are required (or --device-name)");
    // The device name has the form MODELS::VV.RR, so a "::" inside a model would make the place
    // where the version starts ambiguous.
    for (const auto &model : spec.models)
        if (model.empty() || model.find("::") != std::string::npos)
            return usageError("model names must be non-empty and must not contain \"::\"");

    std::string error;
    // The writer supplies the reason for a failure; status 1 keeps it apart from bad usage.
    if (!quenta::fwformat::writeFirmwareFile(output, spec, &error)) {
        std::fprintf(stderr, "firmware-writer: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
