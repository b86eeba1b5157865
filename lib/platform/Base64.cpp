// Base64 (RFC 4648, standard alphabet, padded) for the data elements of property lists.
#include "platform/Base64.h"

#include <array>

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

} // namespace

void appendBase64(std::string &out, const uint8_t *bytes, size_t length, size_t lineLength,
                  std::string_view indent) {
    size_t encoded = (length + 2) / 3 * 4;
    size_t lines = lineLength ? (encoded + lineLength - 1) / lineLength : (encoded ? 1 : 0);
    size_t start = out.size();
    out.resize(start + encoded + lines * (indent.size() + 1));
    char *p = out.data() + start;
    size_t column = 0;
    auto put = [&](char c) {
        if (column == 0) {
            for (char i : indent)
                *p++ = i;
        }
        *p++ = c;
        if (++column == lineLength) {
            *p++ = '\n';
            column = 0;
        }
    };
    size_t i = 0;
    // Whole groups of three bytes without line breaks go straight through.
    if (lineLength == 0 && encoded) {
        for (char c : indent)
            *p++ = c;
        for (; i + 3 <= length; i += 3) {
            uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
            p[0] = kAlphabet[(v >> 18) & 63];
            p[1] = kAlphabet[(v >> 12) & 63];
            p[2] = kAlphabet[(v >> 6) & 63];
            p[3] = kAlphabet[v & 63];
            p += 4;
        }
        column = 1;
    } else {
        for (; i + 3 <= length; i += 3) {
            uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
            put(kAlphabet[(v >> 18) & 63]);
            put(kAlphabet[(v >> 12) & 63]);
            put(kAlphabet[(v >> 6) & 63]);
            put(kAlphabet[v & 63]);
        }
    }
    size_t rest = length - i;
    if (rest) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (rest == 2)
            v |= uint32_t(bytes[i + 1]) << 8;
        char quad[4] = {kAlphabet[(v >> 18) & 63], kAlphabet[(v >> 12) & 63],
                        rest == 2 ? kAlphabet[(v >> 6) & 63] : '=', '='};
        if (lineLength == 0) {
            for (char c : quad)
                *p++ = c;
        } else {
            for (char c : quad)
                put(c);
        }
    }
    if (column != 0)
        *p++ = '\n';
    out.resize(static_cast<size_t>(p - out.data()));
}

std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    int count = 0;   // characters in the current group, padding included
    int padding = 0; // '=' seen so far
    for (char ch : text) {
        uint8_t v = kDecode[static_cast<uint8_t>(ch)];
        if (v == 64)
            continue;
        if (v == 255)
            return std::nullopt;
        if (v == 65) {
            // Padding only in the last two places of a group.
            if (count < 2)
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
            out.push_back(static_cast<uint8_t>(group >> 16));
            if (padding < 2)
                out.push_back(static_cast<uint8_t>(group >> 8));
            if (padding < 1)
                out.push_back(static_cast<uint8_t>(group));
            group = 0;
            count = 0;
            if (padding)
                padding = 3; // marks the end: nothing may follow
        }
    }
    if (count != 0)
        return std::nullopt;
    return out;
}

} // namespace brivo::platform
