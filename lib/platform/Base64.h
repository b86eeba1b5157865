// Base64 (RFC 4648, standard alphabet, padded) for the data elements of property lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Bytes.h"

namespace brivo::platform {

// Appends the base64 form of the bytes to out, broken into lines of lineLength characters
// (rounded down to whole groups of four; 0: one line), each line preceded by indent and
// followed by a newline. Nothing is appended for no bytes.
void appendBase64(std::string &out, const uint8_t *bytes, size_t length, size_t lineLength = 0,
                  std::string_view indent = {});

// The number of characters appendBase64 writes for these arguments.
size_t base64EncodedSize(size_t length, size_t lineLength, size_t indentSize);

// Writes what appendBase64 appends to out, which must have room for base64EncodedSize
// characters; returns the end of what was written.
char *encodeBase64To(char *out, const uint8_t *bytes, size_t length, size_t lineLength,
                     std::string_view indent);

// Decodes base64 text into a buffer that is not cleared first. Spaces, tabs and line breaks
// anywhere are skipped. Anything else outside the alphabet, a group of characters that is not a
// multiple of four, or padding that is not at the very end gives nothing.
std::optional<Bytes> decodeBase64(std::string_view text);

// Room that decoding text of this many characters needs (more than it writes).
constexpr size_t base64DecodeRoom(size_t textSize) {
    return textSize / 4 * 3 + 3;
}
// Decodes into out, which has room for base64DecodeRoom(text.size()) bytes: the number of
// bytes written, or nothing (with out in any state) where decodeBase64 gives nothing.
std::optional<size_t> decodeBase64To(uint8_t *out, std::string_view text);

// What decodeBase64 gives for text, in size, without decoding it: the size for every text it
// decodes, nothing for a text whose characters (whitespace aside) are not whole groups of four
// or which ends in more than two '='. A text with other faults gets a size but does not decode.
std::optional<size_t> base64DecodedSize(std::string_view text);

} // namespace brivo::platform
