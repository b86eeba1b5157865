// Base64 (RFC 4648, standard alphabet, padded) for the data elements of property lists.
#include "platform/Base64.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace brivo::platform {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0-63 for alphabet characters, 64 for whitespace, 65 for '=', 255 for anything else.
constexpr std::array<uint8_t, 256> makeDecodeTable() {
    std::array<uint8_t, 256> t{};
    for (auto &v : t)
        v = 255;
    for (int i = 0; i < 64; ++i)
        t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
    t[' '] = t['\t'] = t['\n'] = t['\r'] = 64;
    t['='] = 65;
    return t;
}
constexpr auto kDecode = makeDecodeTable();

// The value of a character already moved to its place in a group of four, with bit 24 set
// for anything outside the alphabet, so that four look-ups and three ORs decode a group.
constexpr std::array<uint32_t, 256> makeShiftedTable(int shift) {
    std::array<uint32_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        uint8_t v = kDecode[static_cast<size_t>(c)];
        t[static_cast<size_t>(c)] = v < 64 ? uint32_t(v) << shift : 0x01000000u;
    }
    return t;
}
constexpr auto kDecode0 = makeShiftedTable(18);
constexpr auto kDecode1 = makeShiftedTable(12);
constexpr auto kDecode2 = makeShiftedTable(6);
constexpr auto kDecode3 = makeShiftedTable(0);

} // namespace

namespace {

// Two output characters for every 12-bit value, so that a group of three bytes takes two
// look-ups instead of four.
constexpr std::array<uint16_t, 4096> makePairTable() {
    std::array<uint16_t, 4096> t{};
    for (int v = 0; v < 4096; ++v) {
        // Stored in memory order (first character first) whatever the byte order.
        const auto first = static_cast<uint8_t>(kAlphabet[v >> 6]);
        const auto second = static_cast<uint8_t>(kAlphabet[v & 63]);
        t[static_cast<size_t>(v)] = std::endian::native == std::endian::little
                                        ? static_cast<uint16_t>(first | (second << 8))
                                        : static_cast<uint16_t>((first << 8) | second);
    }
    return t;
}
constexpr auto kPairs = makePairTable();

// Encodes whole groups of three bytes and the padded tail; returns the end of the output.
char *encodeRun(char *p, const uint8_t *bytes, size_t length) {
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        std::memcpy(p, &kPairs[v >> 12], 2);
        std::memcpy(p + 2, &kPairs[v & 0xFFF], 2);
        p += 4;
    }
    size_t rest = length - i;
    if (rest) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (rest == 2)
            v |= uint32_t(bytes[i + 1]) << 8;
        p[0] = kAlphabet[(v >> 18) & 63];
        p[1] = kAlphabet[(v >> 12) & 63];
        p[2] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        p[3] = '=';
        p += 4;
    }
    return p;
}

size_t bytesPerLineFor(size_t length, size_t lineLength) {
    // Each line holds whole groups, so every line but the last is lineLength characters.
    size_t groupsPerLine = lineLength ? std::max<size_t>(1, lineLength / 4) : (length + 2) / 3;
    return groupsPerLine * 3;
}

} // namespace

size_t base64EncodedSize(size_t length, size_t lineLength, size_t indentSize) {
    if (length == 0)
        return 0;
    const size_t bytesPerLine = bytesPerLineFor(length, lineLength);
    const size_t lines = (length + bytesPerLine - 1) / bytesPerLine;
    return (length + 2) / 3 * 4 + lines * (indentSize + 1);
}

char *encodeBase64To(char *out, const uint8_t *bytes, size_t length, size_t lineLength,
                     std::string_view indent) {
    if (length == 0)
        return out;
    const size_t bytesPerLine = bytesPerLineFor(length, lineLength);
    char *p = out;
    for (size_t done = 0; done < length; done += bytesPerLine) {
        for (char c : indent)
            *p++ = c;
        p = encodeRun(p, bytes + done, std::min(bytesPerLine, length - done));
        *p++ = '\n';
    }
    return p;
}

void appendBase64(std::string &out, const uint8_t *bytes, size_t length, size_t lineLength,
                  std::string_view indent) {
    const size_t start = out.size();
    out.resize(start + base64EncodedSize(length, lineLength, indent.size()));
    encodeBase64To(out.data() + start, bytes, length, lineLength, indent);
}

std::optional<size_t> decodeBase64To(uint8_t *out, std::string_view text) {
    uint8_t *o = out;
    const auto *s = reinterpret_cast<const uint8_t *>(text.data());
    const size_t n = text.size();
    uint32_t group = 0;
    int count = 0;   // characters in the current group, padding included
    int padding = 0; // '=' seen so far; 3 once a padded group ended the data
    for (size_t i = 0; i < n;) {
        // Runs of four alphabet characters at a group boundary: the common case.
        if (count == 0 && padding == 0) {
            while (i + 4 <= n) {
                uint32_t v =
                    kDecode0[s[i]] | kDecode1[s[i + 1]] | kDecode2[s[i + 2]] | kDecode3[s[i + 3]];
                if (v >> 24)
                    break;
                o[0] = static_cast<uint8_t>(v >> 16);
                o[1] = static_cast<uint8_t>(v >> 8);
                o[2] = static_cast<uint8_t>(v);
                o += 3;
                i += 4;
            }
            if (i == n)
                break;
        }
        uint8_t v = kDecode[s[i++]];
        if (v == 64)
            continue;
        if (v == 255)
            return std::nullopt;
        if (v == 65) {
            // Padding only in the last two places of a group.
            if (count < 2 || padding == 3)
                return std::nullopt;
            ++padding;
            ++count;
            group <<= 6;
        } else {
            if (padding)
                return std::nullopt; // data after padding
            group = (group << 6) | v;
            ++count;
        }
        if (count == 4) {
            *o++ = static_cast<uint8_t>(group >> 16);
            if (padding < 2)
                *o++ = static_cast<uint8_t>(group >> 8);
            if (padding < 1)
                *o++ = static_cast<uint8_t>(group);
            group = 0;
            count = 0;
            if (padding)
                padding = 3; // the end: nothing but whitespace may follow
        }
    }
    if (count != 0)
        return std::nullopt;
    return static_cast<size_t>(o - out);
}

std::optional<Bytes> decodeBase64(std::string_view text) {
    Bytes out(base64DecodeRoom(text.size()));
    const auto size = decodeBase64To(out.data(), text);
    if (!size)
        return std::nullopt;
    out.resize(*size);
    return out;
}

std::optional<size_t> base64DecodedSize(std::string_view text) {
    // Whitespace is the only thing at or below the space that decodes. The bytes are counted
    // in runs of 255 with a one-byte count, which the compiler turns into wide byte compares.
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    size_t blank = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t end = std::min(text.size(), i + 255);
        unsigned char run = 0;
        for (; i < end; ++i)
            run = static_cast<unsigned char>(run + (s[i] <= ' ' ? 1 : 0));
        blank += run;
    }
    const size_t significant = text.size() - blank;
    if (significant % 4 != 0)
        return std::nullopt;
    size_t padding = 0;
    for (size_t i = text.size(); i > 0 && padding < 3; --i) {
        const unsigned char c = static_cast<unsigned char>(text[i - 1]);
        if (c <= ' ')
            continue;
        if (c != '=')
            break;
        ++padding;
    }
    if (padding > 2)
        return std::nullopt;
    return significant / 4 * 3 - padding;
}

} // namespace brivo::platform
