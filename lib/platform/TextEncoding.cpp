// Text conversion between UTF-8 and the encodings the library's callers name, through iconv.
#include "platform/TextEncoding.h"

#include <cerrno>
#include <iconv.h>

#include "platform/ValueOps.h"

namespace brivo::platform {

// Turns encoding constants into iconv names, which the two conversions below hand to convert(); a
// null name makes both of them fail. Plain Unicode maps to the same big-endian name as UTF16BE.
const char *iconvNameOf(VOK_StringEncoding encoding) {
    switch (encoding) {
    case VOK_kStringEncodingMacRoman:
        return "MACINTOSH";
    case VOK_kStringEncodingUnicode:
    case VOK_kStringEncodingUTF16BE:
        return "UTF-16BE";
    case VOK_kStringEncodingUTF16LE:
        return "UTF-16LE";
    case VOK_kStringEncodingISOLatin1:
        return "ISO-8859-1";
    case VOK_kStringEncodingISOLatin2:
        return "ISO-8859-2";
    case VOK_kStringEncodingWindowsLatin1:
        return "CP1252";
    case VOK_kStringEncodingASCII:
        return "ASCII";
    case VOK_kStringEncodingShiftJIS:
        return "SHIFT_JIS";
    case VOK_kStringEncodingUTF8:
        return "UTF-8";
    default:
        return nullptr;
    }
}

namespace {

std::optional<std::string> convert(std::string_view in, const char *from, const char *to) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // Only a first guess at the size: 10 input bytes start with 36 of output, and the loop doubles
    // that whenever iconv reports E2BIG.
    std::string out(in.size() * 2 + 16, '\0');
    char *src = const_cast<char *>(in.data());
    size_t srcLeft = in.size();
    size_t used = 0;
    bool ok = true;
    // One pass over the input, then one call with no input to flush any shift state; both
    // grow the output when it is full.
    for (bool flushing = false;;) {
        // Worked out anew each round, because the resize below may move the buffer; used is an
        // offset and survives that.
        char *dst = out.data() + used;
        size_t dstLeft = out.size() - used;
        size_t r = flushing ? iconv(cd, nullptr, nullptr, &dst, &dstLeft)
                            : iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        // Taken before the error check: iconv may have written part of the output before it stops
        // with E2BIG, and the next round must go on after it.
        used = out.size() - dstLeft;
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            // Invalid or incomplete input, or a character with no form in the target.
            ok = false;
            // Leaves the loop rather than returning, so that the descriptor is still closed below.
            break;
        }
        if (flushing)
            break;
        flushing = true;
    }
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    // Cuts off the unused zero bytes behind the converted text.
    out.resize(used);
    return out;
}

} // namespace

std::optional<std::string> decodeToUtf8(std::string_view bytes, VOK_StringEncoding encoding) {
    // UTF-8 input needs no iconv, only the check; both directions take this shortcut.
    if (encoding == VOK_kStringEncodingUTF8) {
        if (!isValidUtf8(bytes))
            return std::nullopt;
        return std::string(bytes);
    }
    const char *name = iconvNameOf(encoding);
    if (!name)
        return std::nullopt;
    auto text = convert(bytes, name, "UTF-8");
    if (text && !isValidUtf8(*text))
        return std::nullopt;
    return text;
}

std::optional<std::string> encodeFromUtf8(std::string_view utf8, VOK_StringEncoding encoding) {
    if (!isValidUtf8(utf8))
        return std::nullopt;
    if (encoding == VOK_kStringEncodingUTF8)
        return std::string(utf8);
    const char *name = iconvNameOf(encoding);
    if (!name)
        return std::nullopt;
    return convert(utf8, "UTF-8", name);
}

} // namespace brivo::platform
