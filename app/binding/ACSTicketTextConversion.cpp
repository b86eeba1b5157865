// Printer texts (administrator, device name, location) read from tickets and turned into UTF-8.
#include "binding/ACSTicketTextConversion.h"

#include "binding/ACSIOSWrapInterface.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <vector>

namespace {

// Ties together the three ticket attributes that describe one printer text. Callers name only
// textKey; findRow supplies the other two, so requesting and reading a text use the same set of
// keys.
struct TextKeyRow {
    const char *textKey;
    const char *codeKey;
    const char *dataKey;
};

constexpr TextKeyRow kTextKeys[] = {
    {"ostrel.ManagerName", "ostrel.ManagerNameCode", "ostrel.ManagerNameByData"},
    {"ostrel.DeviceName", "ostrel.DeviceNameCode", "ostrel.DeviceNameByData"},
    {"ostrel.DeviceLocations", "ostrel.DeviceLocationsCode", "ostrel.DeviceLocationsByData"},
};

// Matches the whole key, case included. Null and unknown keys both give null, which the two ticket
// functions answer with kACS_ErrNotCallable.
const TextKeyRow *findRow(const char *key) {
    if (!key)
        return nullptr;
    for (const TextKeyRow &row : kTextKeys) {
        if (std::strcmp(row.textKey, key) == 0)
            return &row;
    }
    return nullptr;
}

// Copies at most size - 1 bytes and a terminating zero.
void copyCut(char *buffer, size_t size, const char *bytes, size_t count) {
    if (!buffer || size == 0)
        return;
    // With size 4 and count 10, n is 3 and the zero goes to index 3; with count 2, both bytes are
    // copied. Size 0 was turned away above because size - 1 would wrap to a huge number.
    const size_t n = count < size - 1 ? count : size - 1;
    if (n > 0)
        std::memcpy(buffer, bytes, n);
    buffer[n] = '\0';
}

const char *encodingName(ACS_TextEncoding encoding) {
    switch (encoding) {
    case kACS_EncodingISOLatin1:
        return "ISO-8859-1";
    case kACS_EncodingISOLatin2:
        return "ISO-8859-2";
    case kACS_EncodingShiftJIS:
        return "Shift_JIS";
    }
    // Reached for a value outside the enum; decode then fails and the caller's buffer stays as it
    // was.
    return nullptr;
}

// iconv in place of a Qt decoder that this Qt build does not offer.
bool decodeWithIconv(const char *name, const uint8_t *bytes, size_t count, QByteArray &utf8) {
    iconv_t cd = iconv_open("UTF-8", name);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // Four output bytes per input byte are enough for the encodings named above: a one-byte
    // half-width katakana of Shift_JIS, for example, grows to three bytes in UTF-8. The extra 4
    // keep the buffer from being empty when count is 0.
    std::vector<char> out(count * 4 + 4);
    char *in = const_cast<char *>(reinterpret_cast<const char *>(bytes));
    size_t inLeft = count;
    char *outPtr = out.data();
    size_t outLeft = out.size();
    const size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // Input left over means the text was converted only in part. Such a text is refused as a
    // whole, and utf8 is not touched.
    if (done == static_cast<size_t>(-1) || inLeft != 0)
        return false;
    utf8 = QByteArray(out.data(), static_cast<qsizetype>(out.size() - outLeft));
    return true;
}

bool decode(ACS_TextEncoding encoding, const uint8_t *bytes, size_t count, QByteArray &utf8) {
    const char *name = encodingName(encoding);
    if (!name)
        return false;
    // In Latin-1 each byte is a character of its own, so this branch cannot fail and needs no
    // decoder.
    if (encoding == kACS_EncodingISOLatin1) {
        utf8 = QString::fromLatin1(reinterpret_cast<const char *>(bytes),
                                   static_cast<qsizetype>(count))
                   .toUtf8();
        return true;
    }
    QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
    // Whether Qt knows an encoding by name depends on how it was built, so an invalid decoder
    // means "not offered here" and not "bad bytes".
    if (!decoder.isValid())
        return decodeWithIconv(name, bytes, count, utf8);
    const QString text = decoder.decode(
        QByteArrayView(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(count)));
    if (decoder.hasError())
        return false;
    utf8 = text.toUtf8();
    return true;
}

// Big-endian 16-bit units; a lone surrogate is not valid UCS-2.
bool decodeUcs2(const uint8_t *bytes, size_t count, QByteArray &utf8) {
    QString text;
    text.reserve(static_cast<qsizetype>(count / 2));
    // The bytes 0x30 0x42 give the unit 0x3042. The condition i + 1 < count leaves out a single
    // last byte, though the caller only passes even counts.
    for (size_t i = 0; i + 1 < count; i += 2) {
        const char16_t unit = static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1]);
        text.append(QChar(unit));
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A high surrogate followed by a low one is accepted as a single character, and the extra
        // step skips its second half. Without that step the low half would be seen alone and
        // refuse the text.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return false;
    }
    utf8 = text.toUtf8();
    return true;
}

// The plain C-string reading of the text key. It reads into a scratch buffer so that a failed
// reading leaves the caller's buffer as it was.
ACS_Status fallback(ACS_IOSTicketRef ticket, const char *textKey, char *buffer,
                    uint32_t bufferSize) {
    auto getCString =
        reinterpret_cast<ACS_IOS_TicketGetCStringProcPtr>(ACS_IOSProc(kACS_IOS_TicketGetCString));
    if (!getCString)
        return kACS_ErrNotCallable;
    // At least one byte, so that data() points to real storage even when the caller's size is 0.
    std::vector<char> scratch(bufferSize > 0 ? bufferSize : 1, '\0');
    const ACS_Status result =
        getCString(ticket, textKey, scratch.data(), static_cast<int32_t>(bufferSize));
    if (result == 0 && bufferSize > 0) {
        // The strlen below needs a terminator inside the buffer, whatever the library wrote.
        scratch[bufferSize - 1] = '\0';
        copyCut(buffer, bufferSize, scratch.data(), std::strlen(scratch.data()));
    }
    return result;
}

} // namespace

void z_ConvertEncode(const uint8_t *bytes, size_t count, ACS_TextEncoding encoding, char *buffer,
                     size_t bufferSize) {
    // Null bytes are accepted only together with count 0, which gives an empty string.
    if (!buffer || bufferSize == 0 || (!bytes && count > 0))
        return;
    QByteArray utf8;
    if (!decode(encoding, bytes, count, utf8))
        return;
    copyCut(buffer, bufferSize, utf8.constData(), static_cast<size_t>(utf8.size()));
}

ACS_Status ACS_ORG_IOS_TicketSetAttributeForByDataStr(ACS_IOSTicketRef ticket, const char *key) {
    const TextKeyRow *row = findRow(key);
    if (!row)
        return kACS_ErrNotCallable;
    auto setAttribute = reinterpret_cast<ACS_IOS_TicketSetAttributeProcPtr>(
        ACS_IOSProc(kACS_IOS_TicketSetAttribute));
    if (!setAttribute)
        return kACS_ErrNotCallable;
    const struct {
        const char *key;
        int32_t valueClass;
    } requests[] = {{row->textKey, ACS_kIOSClassCString},
                    {row->codeKey, ACS_kIOSClassSInt32},
                    {row->dataKey, ACS_kIOSClassData}};
    // Stops at the first error; requests added before it stay in the ticket.
    for (const auto &request : requests) {
        const ACS_Status result = setAttribute(ticket, request.key, request.valueClass);
        if (result != 0)
            return result;
    }
    return 0;
}

// Asks for the raw bytes and their character-set number and converts by that number. When the
// bytes or the number cannot be read, the plain C string decides the result. The buffer is zeroed
// first, so a key that is refused, or bytes that do not decode, leave an empty text; in the latter
// case the status is still 0.
ACS_Status ACS_ORG_IOS_TicketGetCStringFromData(ACS_IOSTicketRef ticket, const char *key,
                                                char *buffer, uint32_t bufferSize,
                                                bool isJapanese) {
    if (buffer && bufferSize > 0)
        std::memset(buffer, 0, bufferSize);
    const TextKeyRow *row = findRow(key);
    if (!row)
        return kACS_ErrNotCallable;
    auto getCString =
        reinterpret_cast<ACS_IOS_TicketGetCStringProcPtr>(ACS_IOSProc(kACS_IOS_TicketGetCString));
    auto getSInt32 =
        reinterpret_cast<ACS_IOS_TicketGetSInt32ProcPtr>(ACS_IOSProc(kACS_IOS_TicketGetSInt32));
    auto getData =
        reinterpret_cast<ACS_IOS_TicketGetDataProcPtr>(ACS_IOSProc(kACS_IOS_TicketGetData));
    if (!getCString || !getSInt32 || !getData)
        return kACS_ErrNotCallable;

    int32_t length = 0;
    // With no buffer given, this first call only asks for the length that sizes the allocation
    // below.
    if (getData(ticket, row->dataKey, nullptr, &length) != 0 || length < 0)
        return fallback(ticket, row->textKey, buffer, bufferSize);

    // The extra byte makes the size at least 1, so a null result can only mean that memory ran
    // out, even for length 0.
    auto *raw = static_cast<uint8_t *>(std::calloc(static_cast<size_t>(length) + 1, 1));
    if (!raw)
        return fallback(ticket, row->textKey, buffer, bufferSize);
    int32_t readLength = length;
    if (getData(ticket, row->dataKey, raw, &readLength) != 0) {
        std::free(raw);
        return fallback(ticket, row->textKey, buffer, bufferSize);
    }
    // The bytes actually read, never more than were allocated.
    const size_t count =
        static_cast<size_t>(readLength >= 0 && readLength <= length ? readLength : length);

    int32_t charset = 0;
    // Without a character-set number the bytes go to the buffer unconverted, then the C string is
    // tried. If it succeeds it replaces them; if it fails they stay, and the caller gets the
    // failed status along with them.
    if (getSInt32(ticket, row->codeKey, &charset) != 0) {
        copyCut(buffer, bufferSize, reinterpret_cast<const char *>(raw), count);
        std::free(raw);
        return fallback(ticket, row->textKey, buffer, bufferSize);
    }

    switch (charset) {
    case kACS_MIB_USASCII:
        // ASCII is a subset of Latin-1, so plain ASCII text comes out the same and bytes above 127
        // still get a character. For Japanese those bytes are read as Shift_JIS.
        z_ConvertEncode(raw, count, isJapanese ? kACS_EncodingShiftJIS : kACS_EncodingISOLatin1,
                        buffer, bufferSize);
        break;
    case kACS_MIB_ISOLatin1:
        z_ConvertEncode(raw, count, kACS_EncodingISOLatin1, buffer, bufferSize);
        break;
    case kACS_MIB_ISOLatin2:
        z_ConvertEncode(raw, count, kACS_EncodingISOLatin2, buffer, bufferSize);
        break;
    case kACS_MIB_ShiftJIS:
        z_ConvertEncode(raw, count, kACS_EncodingShiftJIS, buffer, bufferSize);
        break;
    case kACS_MIB_UCS2:
        if (count == 0)
            break;
        // An odd count cannot be whole 16-bit units, so the bytes are copied as they are.
        if (count % 2 != 0) {
            copyCut(buffer, bufferSize, reinterpret_cast<const char *>(raw), count);
        } else {
            QByteArray utf8;
            if (decodeUcs2(raw, count, utf8))
                copyCut(buffer, bufferSize, utf8.constData(), static_cast<size_t>(utf8.size()));
        }
        break;
    default:
        // A character set without a conversion here: the bytes pass through unchanged, cut to the
        // buffer.
        copyCut(buffer, bufferSize, reinterpret_cast<const char *>(raw), count);
        break;
    }
    std::free(raw);
    return 0;
}
