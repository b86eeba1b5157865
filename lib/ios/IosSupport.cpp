// Request filling, reply reading and ticket ownership shared by the I/O service functions.
#include "ios/IosSupport.h"

#include "platform/DataValue.h"

namespace brivo::ios {

// Any ticket already held is released first, so a handle can be used again and is empty after a
// failed create.
VOK_Status TicketHandle::create(const char *type) {
    reset();
    const ValueHandle typeValue = str(type);
    if (!typeValue) {
        return VOK_kErrMemFull;
    }
    VOK_PMTicketRef made = nullptr;
    const VOK_Status result = VOK_Utl_PMTicketCreate(nullptr, typeValue.get(), &made);
    // A failing create may still have written a ticket, and it is not yet owned by the handle, so
    // it has to be released by hand.
    if (result != 0) {
        if (made != nullptr) {
            VOK_Utl_PMTicketRelease(made);
        }
        return result;
    }
    ticket_ = made;
    return 0;
}

// The value is made on the first call and shared by the setters below. Callers get a borrowed
// reference and must not release it.
VOK_ValueRef clientId() {
    // Released when the library is unloaded, so that unloading it leaves nothing behind.
    static const ValueHandle value(VOK_ValStringCreate(kClientId));
    return value.get();
}

VOK_Status setString(VOK_PMTicketRef ticket, const char *key, const char *value) {
    const ValueHandle k = str(key);
    if (!k) {
        return VOK_kErrMemFull;
    }
    // A caller's text that is not valid UTF-8 has no string form: that is bad input, not a lack
    // of memory.
    const ValueHandle v = str(value);
    if (!v) {
        return VOK_kErrCannotMake;
    }
    return VOK_Utl_PMTicketSetCFString(ticket, clientId(), k.get(), v.get(), 0);
}

VOK_Status setData(VOK_PMTicketRef ticket, const char *key, VOK_ValueRef data) {
    const ValueHandle k = str(key);
    if (!k || data == nullptr) {
        return VOK_kErrMemFull;
    }
    return VOK_Utl_PMTicketSetCFData(ticket, clientId(), k.get(), data, 0);
}

// Wraps the bytes in a temporary data value that this function owns and releases on return, then
// lets setData store it under the key.
VOK_Status setBytes(VOK_PMTicketRef ticket, const char *key, const void *bytes, std::size_t size) {
    const ValueHandle data(VOK_ValDataCreate(bytes, static_cast<std::int64_t>(size)));
    if (!data) {
        return VOK_kErrMemFull;
    }
    return setData(ticket, key, data.get());
}

VOK_Status setBorrowedBytes(VOK_PMTicketRef ticket, const char *key, const void *bytes,
                            std::size_t size) {
    if (bytes == nullptr && size != 0) {
        return VOK_kErrMemFull;
    }
    const auto data =
        brivo::platform::DataValue::borrowing(static_cast<const std::uint8_t *>(bytes), size);
    return setData(ticket, key, data.get());
}

VOK_Status setUInt32(VOK_PMTicketRef ticket, const char *key, std::uint32_t value) {
    const ValueHandle k = str(key);
    if (!k) {
        return VOK_kErrMemFull;
    }
    return VOK_Utl_PMTicketSetUInt32(ticket, clientId(), k.get(), value, 0);
}

VOK_Status setSInt32(VOK_PMTicketRef ticket, const char *key, std::int32_t value) {
    const ValueHandle k = str(key);
    if (!k) {
        return VOK_kErrMemFull;
    }
    return VOK_Utl_PMTicketSetSInt32(ticket, clientId(), k.get(), value, 0);
}

// Any value other than 0 is sent as 1, so the ticket layer sees just the two plain Boolean states
// from here.
VOK_Status setBoolean(VOK_PMTicketRef ticket, const char *key, VOK_Boolean value) {
    const ValueHandle k = str(key);
    if (!k) {
        return VOK_kErrMemFull;
    }
    return VOK_Utl_PMTicketSetBoolean(ticket, clientId(), k.get(), value ? 1 : 0, 0);
}

VOK_Status setArray(VOK_PMTicketRef ticket, const char *key, VOK_ValueRef array) {
    const ValueHandle k = str(key);
    if (!k) {
        return VOK_kErrMemFull;
    }
    return VOK_Utl_PMTicketSetCFArray(ticket, clientId(), k.get(), array, 0);
}

VOK_Status getSInt32(VOK_PMTicketRef ticket, const char *key, std::int32_t &value) {
    const ValueHandle k = str(key);
    if (!k) {
        return VOK_kErrMemFull;
    }
    return VOK_Utl_PMTicketGetSInt32(ticket, 0, 0, k.get(), &value);
}

VOK_Status getUInt32(VOK_PMTicketRef ticket, const char *key, std::uint32_t &value) {
    const ValueHandle k = str(key);
    if (!k) {
        return VOK_kErrMemFull;
    }
    return VOK_Utl_PMTicketGetUInt32(ticket, 0, 0, k.get(), &value);
}

// Leaves the handle either holding a value of the data kind or empty. A value of another kind
// counts as a missing key, so callers can use the result as bytes without checking it.
VOK_Status getData(VOK_PMTicketRef ticket, const char *key, ValueHandle &data) {
    const ValueHandle k = str(key);
    if (!k) {
        return VOK_kErrMemFull;
    }
    const VOK_Status result = VOK_Utl_PMTicketGetCFData(ticket, 0, 0, k.get(), data.out());
    if (result != 0) {
        data.reset();
        return result;
    }
    if (!data || VOK_ValGetKind(data.get()) != VOK_kValueKindData) {
        data.reset();
        return VOK_kErrKeyNotFound;
    }
    return 0;
}

// Works on the first 255 characters and ignores whatever follows the two characters after the
// first dot. For "10.4.6" the major number is 10, the digits are 4 and 0 because the second
// character is a dot, and the word is 2560 + 64 = 2624, hex 0A40.
std::uint16_t versionWord(std::string_view text) {
    text = text.substr(0, 255);
    const auto dot = text.find('.');
    if (text.empty() || dot == std::string_view::npos) {
        return 0;
    }
    // Only the low 8 bits of the major number survive the multiplication by 256 modulo 65536.
    unsigned major = 0;
    // Reading stops at the first character that is not a digit, so "12a.3" has major number 12 and
    // ".5" has 0. Reducing at each step keeps a long run of digits from overflowing: "300.1" goes
    // 3, 30, 300 and ends as 44.
    for (std::size_t i = 0; i < dot && text[i] >= '0' && text[i] <= '9'; ++i) {
        major = (major * 10 + static_cast<unsigned>(text[i] - '0')) % 256u;
    }
    // A position past the end counts as 0, which is what makes "3.2" and "3.20" give the same
    // word.
    auto digit = [&](std::size_t at) -> unsigned {
        if (at >= text.size() || text[at] < '0' || text[at] > '9') {
            return 0;
        }
        return static_cast<unsigned>(text[at] - '0');
    };
    const unsigned d1 = digit(dot + 1);
    const unsigned d2 = digit(dot + 2);
    // The two digits reach at most 9 * 16 + 9 = 153, so they fit in the low byte and cannot carry
    // into the major number.
    return static_cast<std::uint16_t>(((major * 256u) % 65536u) + ((d1 * 16u + d2) % 256u));
}

std::string cutUtf8(const std::string &text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    // text[end] is the first byte that would be dropped, and it exists because the text is longer
    // than maxBytes. If it is a continuation byte, the cut falls inside a character. For the bytes
    // 61 C3 A9 and a limit of 2, end moves from 2 to 1 and only "a" is kept.
    std::size_t end = maxBytes;
    // Step back over continuation bytes so that no character is split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) {
        --end;
    }
    return text.substr(0, end);
}

// The limit does not include a terminator, so callers that copy the result into a C buffer need
// maxBytes + 1 bytes. The output text is changed only on success.
VOK_Status getText(VOK_PMTicketRef ticket, const char *key, std::size_t maxBytes,
                   std::string &text) {
    const ValueHandle k = str(key);
    if (!k) {
        return VOK_kErrMemFull;
    }
    ValueHandle value;
    const VOK_Status result = VOK_Utl_PMTicketGetCFString(ticket, 0, 0, k.get(), value.out());
    if (result != 0) {
        return result;
    }
    // The characters belong to the value, which is released on return, so they are copied into the
    // caller's string first. A value without UTF-8 text is reported as a missing key.
    const char *utf8 = VOK_ValStringGetUTF8(value.get());
    if (utf8 == nullptr) {
        return VOK_kErrKeyNotFound;
    }
    text = cutUtf8(utf8, maxBytes);
    return 0;
}

} // namespace brivo::ios
