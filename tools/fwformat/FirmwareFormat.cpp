// Writing and reading the header of printer firmware files.
#include "FirmwareFormat.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace quenta::fwformat {

namespace {

// Builds and decodes the binary header that carries a device name such as "A/B::01.10", either at
// a fixed offset or inside a list of tagged items. Writing goes from a spec through deviceNameFor
// and makeHeader to writeFirmwareFile, which adds the payload. Reading goes the other way:
// locateDeviceName finds the bytes, isValidUtf8 checks them, parseDeviceName splits the text and
// isAcceptedVersion decides last. Both directions share the offsets below, so a changed offset
// changes writer and reader together. No state is kept between calls.
constexpr std::uint8_t kMagic0 = 0xCD;
constexpr std::uint8_t kMagic1 = 0xCA;
// The length byte at 57 is directly followed by the text at 58; makeHeader appends one after the
// other, so the two offsets must stay adjacent.
constexpr std::size_t kFixedNameLengthOffset = 57;
constexpr std::size_t kFixedNameOffset = 58;
// The 16-bit item count fills bytes 20 and 21 and the first item starts right after it. An item is
// a 16-bit tag, a 16-bit length and that many bytes of value.
constexpr std::size_t kItemCountOffset = 20;
constexpr std::size_t kFirstItemOffset = 22;
// Bytes in a name item's value before the text. The item's length includes them, so a 10-byte name
// is stored with length 13.
constexpr std::size_t kNameItemPrefix = 3;

void setError(std::string *error, const std::string &text) {
    if (error)
        *error = text;
}

// High byte first: 0x006B becomes 00 6B. Bits above the low 16 are dropped, so callers must stay
// within 65535.
void put16(std::vector<std::uint8_t> &out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

unsigned get16(const std::uint8_t *p) {
    return (unsigned(p[0]) << 8) | unsigned(p[1]);
}

// Decodes every sequence to its code point, because the bit patterns alone do not rule out bad
// values. E2 82 AC gives 2, then 0x82, then 0x20AC, which is above the three-byte minimum 0x800
// and passes; C0 80 gives 0, below 0x80, and fails.
bool isValidUtf8(const std::uint8_t *p, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        std::uint8_t c = p[i];
        std::size_t extra;
        std::uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The sequence's last byte is at i + extra, so a character cut off by the end of the name
        // is refused before it is read.
        if (i + extra >= n)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values above the Unicode range are not UTF-8.
        static const std::uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// Integer value of a text as the catalog reader takes it: leading blanks, an optional sign,
// digits up to the first other character, 0 when there are none.
int leadingInt(const std::string &text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        value = value * 10 + (text[i] - '0');
        // Clamping after each digit keeps value from overflowing however many digits follow. The
        // negative limit is one larger, so "-9999999999" ends as -2147483648 and still fits an
        // int.
        if (value > 0x7FFFFFFFLL)
            value = 0x7FFFFFFFLL + (negative ? 1 : 0);
        ++i;
    }
    return static_cast<int>(negative ? -value : value);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Deterministic filler so that a payload depends only on its seed.
struct Filler {
    // Must not start at zero: shifts and xors of zero stay zero, and every filler byte would be
    // zero.
    std::uint64_t state;
    std::uint8_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<std::uint8_t>(state >> 24);
    }
};

// Mixes in one byte at a time by xor and multiplication, wrapping modulo 2^64, so the order of
// characters counts. A result of 0 becomes 1 because Filler cannot leave state 0.
std::uint64_t seedFrom(const std::string &text) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : text)
        h = (h ^ c) * 1099511628211ULL;
    return h ? h : 1;
}

} // namespace

// Checks nothing itself; makeHeader checks the parts before it calls this. Models A and B with 1
// and 5 give "A/B::01.05".
std::string deviceNameFor(const std::vector<std::string> &models, int version, int revision) {
    std::string text;
    for (std::size_t i = 0; i < models.size(); ++i) {
        if (i)
            text += '/';
        text += models[i];
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "::%02d.%02d", version, revision);
    return text + buffer;
}

// Appends the fields in file order and pads the gaps with zeros. The 10-byte name "A/B::01.10"
// makes a header of 68 bytes in the fixed layout (58 + 10) and 53 in the item layout (22 + 8 + 17
// + 6).
std::vector<std::uint8_t> makeHeader(const FirmwareSpec &spec, std::string *error) {
    std::string name = spec.deviceNameOverride;
    if (name.empty()) {
        if (spec.models.empty()) {
            setError(error, "no model given");
            return {};
        }
        // parseDeviceName splits at "/" and "::", so a model containing either would not read back
        // as the same model.
        for (const auto &model : spec.models) {
            if (model.empty() || model.find('/') != std::string::npos ||
                model.find("::") != std::string::npos) {
                setError(error,
                         "model name \"" + model + "\" is empty or contains \"/\" or \"::\"");
                return {};
            }
        }
        if (spec.version < 0 || spec.version > 99 || spec.revision < 0 || spec.revision > 99) {
            setError(error, "version and revision must be 0 to 99");
            return {};
        }
        name = deviceNameFor(spec.models, spec.version, spec.revision);
    }
    // The fixed layout has a single byte for the length, and locateDeviceName applies the same
    // limit to both layouts. An override skips the checks above but not this one.
    if (name.size() > 255) {
        setError(error, "device name longer than 255 bytes");
        return {};
    }

    std::vector<std::uint8_t> out{kMagic0, kMagic1, 0x00, 0x01};
    if (spec.layout == Layout::Fixed) {
        put16(out, 0x0011);
        out.resize(kFixedNameLengthOffset, 0);
        out.push_back(static_cast<std::uint8_t>(name.size()));
    } else {
        put16(out, 0x006B);
        out.resize(kItemCountOffset, 0);
        // An item before the name and one after it, so that readers must walk the list.
        put16(out, 3);
        put16(out, 0x0001);
        put16(out, 4);
        out.insert(out.end(), {0x00, 0x00, 0x00, 0x01});
        put16(out, 0x0004);
        put16(out, static_cast<unsigned>(kNameItemPrefix + name.size()));
        out.insert(out.end(), {0x00, 0x00, 0x00});
    }
    out.insert(out.end(), name.begin(), name.end());
    if (spec.layout == Layout::Items) {
        put16(out, 0x0002);
        put16(out, 2);
        out.insert(out.end(), {0x00, 0x00});
    }
    return out;
}

bool writeFirmwareFile(const std::string &path, const FirmwareSpec &spec, std::string *error) {
    std::vector<std::uint8_t> header = makeHeader(spec, error);
    if (header.empty())
        return false;
    // A totalSize other than 0 wins over payloadSize. At least one byte must follow the header,
    // since locateDeviceName refuses a file that ends with its name.
    std::uint64_t total = spec.totalSize ? spec.totalSize : header.size() + spec.payloadSize;
    if (total < header.size() + 1) {
        setError(error, "the file must be at least " + std::to_string(header.size() + 1) +
                            " bytes long (header and one byte of payload)");
        return false;
    }

    // Writing beside the target and renaming at the end means that a failed write leaves an
    // existing file at path as it was.
    std::string temp = path + ".part";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
        setError(error, "cannot create " + temp + ": " + std::strerror(errno));
        return false;
    }
    out.write(reinterpret_cast<const char *>(header.data()), std::streamsize(header.size()));
    std::uint64_t remaining = total - header.size();
    std::vector<char> block(64 * 1024);
    Filler filler{seedFrom(spec.deviceNameOverride.empty()
                               ? deviceNameFor(spec.models, spec.version, spec.revision)
                               : spec.deviceNameOverride)};
    // Lives outside the loop so that the pattern runs on across blocks: with "abc" the first 65536
    // bytes end in "a" and the next block starts with "b".
    std::size_t patternPos = 0;
    while (remaining && out) {
        std::size_t n = remaining < block.size() ? std::size_t(remaining) : block.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (spec.pattern.empty()) {
                block[i] = static_cast<char>(filler.next());
            } else {
                block[i] = spec.pattern[patternPos];
                patternPos = (patternPos + 1) % spec.pattern.size();
            }
        }
        out.write(block.data(), std::streamsize(n));
        remaining -= n;
    }
    // Closing flushes what is still buffered, so a full disk may show only now. The test after it
    // also catches a write that ended the loop early.
    out.close();
    if (!out) {
        setError(error, "cannot write " + temp + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        setError(error, "cannot rename " + temp + " to " + path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// prefixSize limits what may be read, while fileSize serves the rules about the file's length. For
// an item header from makeHeader the walk starts at 22, skips a 4-byte value to reach 30, finds
// tag 4 there and puts the text at 37.
std::optional<NameLocation> locateDeviceName(const std::uint8_t *p, std::size_t prefixSize,
                                             std::uint64_t fileSize) {
    const std::uint64_t n = fileSize;
    if (n < 7 || prefixSize < 7 || p[0] != kMagic0 || p[1] != kMagic1 || p[4] != 0x00)
        return std::nullopt;
    NameLocation where;
    if (p[5] == 0x11) {
        if (n <= kFixedNameOffset || prefixSize <= kFixedNameOffset)
            return std::nullopt;
        where.length = p[kFixedNameLengthOffset];
        where.offset = kFixedNameOffset;
    } else if (p[5] == 0x6B) {
        if (n < 23 || prefixSize < 23)
            return std::nullopt;
        unsigned count = get16(p + kItemCountOffset);
        std::uint64_t pos = kFirstItemOffset;
        bool found = false;
        for (unsigned i = 0; i < count; ++i) {
            // The tag and length must lie inside the prefix before get16 reads them. pos has 64
            // bits, so 65535 items of 65539 bytes cannot wrap it.
            if (pos + 4 >= n || pos + 4 > prefixSize)
                return std::nullopt;
            unsigned tag = get16(p + pos);
            unsigned length = get16(p + pos + 2);
            if (tag == 0x0004) {
                if (pos + 7 >= n)
                    return std::nullopt;
                // A name item shorter than its fixed prefix would give a negative length.
                if (length < kNameItemPrefix)
                    return std::nullopt;
                where.length = length - kNameItemPrefix;
                where.offset = std::size_t(pos + 7);
                found = true;
                break;
            }
            pos += 4 + length;
            if (pos >= n)
                return std::nullopt;
        }
        if (!found)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (where.length < 1 || where.length > 255)
        return std::nullopt;
    // One byte must remain after the name: offset 58 and length 10 need a file of at least 69
    // bytes.
    if (n < std::uint64_t(where.offset) + where.length + 1)
        return std::nullopt;
    if (where.offset + where.length > prefixSize)
        return std::nullopt;
    return where;
}

// Any piece between slashes may carry the version, and the last one that does wins:
// "A::01.00/B::02.05" gives models A and B, firmName "A", version 2 and revision 5.
std::optional<DeviceName> parseDeviceName(const std::string &text) {
    DeviceName result;
    result.text = text;
    std::size_t sep = text.find("::");
    result.firmName = sep == std::string::npos ? text : text.substr(0, sep);

    bool hasVersion = false;
    std::string versionText;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && isBlank(text[pos]))
            ++pos;
        std::size_t end = text.find('/', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string piece = text.substr(pos, end - pos);
        pos = end + 1;
        if (piece.empty())
            continue;
        std::size_t colons = piece.find("::");
        // A lone "::" is too short and is kept as a model. "A::" does count as versioned, and its
        // empty version text reads as 0.
        if (colons != std::string::npos && piece.size() >= 3) {
            versionText = piece.substr(colons + 2);
            hasVersion = true;
            result.models.push_back(piece.substr(0, colons));
        } else {
            result.models.push_back(piece);
        }
    }
    if (!hasVersion)
        return std::nullopt;

    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = versionText.find('.', start);
        parts.push_back(
            versionText.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    if (parts.size() > 2)
        return std::nullopt;
    result.version = leadingInt(parts[0]);
    result.revision = parts.size() == 2 ? leadingInt(parts[1]) : 0;
    return result;
}

// Stricter than leadingInt: each part must be one or two digits, so "1." and "1.2.3" fail. The
// revision is a number and not a fraction, so "1.5" and "1.05" both give 5.
bool parseVersionText(const std::string &text, int &version, int &revision) {
    std::size_t dot = text.find('.');
    std::string a = text.substr(0, dot);
    std::string b = dot == std::string::npos ? "0" : text.substr(dot + 1);
    auto number = [](const std::string &s, int &out) {
        if (s.empty() || s.size() > 2)
            return false;
        for (char c : s)
            if (c < '0' || c > '9')
                return false;
        out = std::atoi(s.c_str());
        return true;
    };
    int v = 0, r = 0;
    if (!number(a, v) || !number(b, r))
        return false;
    version = v;
    revision = r;
    return true;
}

// Narrower than the 0 to 99 that makeHeader writes: a file with version 15 can be written, but
// parseFirmware refuses it.
bool isAcceptedVersion(int version) {
    return (version >= 0 && version <= 9) || (version >= 20 && version <= 29) ||
           (version >= 80 && version <= 99);
}

std::optional<DeviceName> parseFirmware(const std::uint8_t *prefix, std::size_t prefixSize,
                                        std::uint64_t fileSize) {
    // Has to come first, because it ensures that the name lies inside the prefix; the steps after
    // it read those bytes without checking again.
    auto where = locateDeviceName(prefix, prefixSize, fileSize);
    if (!where)
        return std::nullopt;
    if (!isValidUtf8(prefix + where->offset, where->length))
        return std::nullopt;
    std::string text(reinterpret_cast<const char *>(prefix + where->offset), where->length);
    auto name = parseDeviceName(text);
    if (!name || !isAcceptedVersion(name->version))
        return std::nullopt;
    return name;
}

std::optional<DeviceName> parseFirmwareFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size <= 0)
        return std::nullopt;
    in.seekg(0);
    // Item lists are at most 65535 items of at most 65539 bytes; real headers are far smaller,
    // so a few MiB of the file's start is enough to find the name.
    std::size_t want = std::size_t(std::min<std::streamoff>(size, 8 << 20));
    std::vector<std::uint8_t> prefix(want);
    in.read(reinterpret_cast<char *>(prefix.data()), std::streamsize(want));
    if (std::size_t(in.gcount()) != want)
        return std::nullopt;
    // The full size goes along because the prefix may stop at 8 MiB, while the length rules
    // concern the whole file.
    return parseFirmware(prefix.data(), prefix.size(), std::uint64_t(size));
}

// Compares whole names, case included, so "QX-10" does not match "QX-100".
bool namesModel(const DeviceName &name, const std::string &model) {
    for (const auto &m : name.models)
        if (m == model)
            return true;
    return false;
}

} // namespace quenta::fwformat
