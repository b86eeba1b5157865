// Shared pieces of the I/O service functions: owned tickets and values, the client id, the
// connection record and the one-shot command pattern.
#pragma once

#include "VOK_Errors.h"
#include "VOK_Lib.h"
#include "VOK_Utl_PMTicket.h"
#include "VOK_Value.h"
#include "accessor/client/ValueHandle.h"
#include "accessor/codec/AccessorCommands.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct IOSAdminPrinterState;
typedef void (*IOSAdminEventCallBack)(struct IOSConnection *, const IOSAdminPrinterState *, void *);

namespace brivo::ios {

using brivo::accessor::Command;
using brivo::accessor::ValueHandle;
using brivo::accessor::wireNumber;

constexpr const char *kClientId = "ostrel.ioservice";
constexpr const char *kJobTicketType = "com.apple.print.JobTicket";
constexpr const char *kTicketListType = "com.apple.print.TicketList";

// Owns one ticket and releases it through the ticket layer.
class TicketHandle {
public:
    TicketHandle() = default;
    explicit TicketHandle(VOK_PMTicketRef owned) : ticket_(owned) {}
    ~TicketHandle() { reset(); }
    TicketHandle(const TicketHandle &) = delete;
    TicketHandle &operator=(const TicketHandle &) = delete;

    // Creates a ticket of the given type; the ticket layer's code on failure.
    VOK_Status create(const char *type);

    VOK_PMTicketRef get() const { return ticket_; }
    VOK_PMTicketRef release() {
        VOK_PMTicketRef out = ticket_;
        ticket_ = nullptr;
        return out;
    }
    void reset() {
        if (ticket_ != nullptr) {
            VOK_Utl_PMTicketRelease(ticket_);
            ticket_ = nullptr;
        }
    }

private:
    VOK_PMTicketRef ticket_ = nullptr;
};

// A string value for a key, a class or the client id; null when the text is not valid UTF-8.
inline ValueHandle str(const char *text) {
    return ValueHandle::string(text);
}

// The client id value every I/O service entry is set under (made once, never released).
VOK_ValueRef clientId();

// Setters used to fill requests; each returns the ticket layer's code (-108 when a key or value
// cannot be made, 10554 for a string value that is not valid UTF-8).
VOK_Status setString(VOK_PMTicketRef ticket, const char *key, const char *value);
VOK_Status setData(VOK_PMTicketRef ticket, const char *key, VOK_ValueRef data);
VOK_Status setBytes(VOK_PMTicketRef ticket, const char *key, const void *bytes, std::size_t size);
// The same without a copy of the bytes: for a request ticket that is sent and dropped while
// the caller's bytes are still valid (a job's chunk), never for one that is kept.
VOK_Status setBorrowedBytes(VOK_PMTicketRef ticket, const char *key, const void *bytes,
                            std::size_t size);
VOK_Status setUInt32(VOK_PMTicketRef ticket, const char *key, std::uint32_t value);
VOK_Status setSInt32(VOK_PMTicketRef ticket, const char *key, std::int32_t value);
VOK_Status setBoolean(VOK_PMTicketRef ticket, const char *key, VOK_Boolean value);
VOK_Status setArray(VOK_PMTicketRef ticket, const char *key, VOK_ValueRef array);

// Readers of reply entries; -9589 when missing.
VOK_Status getSInt32(VOK_PMTicketRef ticket, const char *key, std::int32_t &value);
VOK_Status getUInt32(VOK_PMTicketRef ticket, const char *key, std::uint32_t &value);
// A new reference to a data entry; -9589 when missing or not data.
VOK_Status getData(VOK_PMTicketRef ticket, const char *key, ValueHandle &data);
// A string entry as UTF-8 text cut to maxBytes (never inside a character); -9589 when missing.
VOK_Status getText(VOK_PMTicketRef ticket, const char *key, std::size_t maxBytes,
                   std::string &text);

// The 16-bit version word of a version text: the number before the first "." times 256, plus the
// two characters after it as hexadecimal digits 0 to 9 (0 for a non-digit); "3.20" gives hex
// 0320. 0 for an empty text or one without a "." within its first 255 characters.
std::uint16_t versionWord(std::string_view text);

// Copies at most maxBytes of UTF-8 text, never splitting a character.
std::string cutUtf8(const std::string &text, std::size_t maxBytes);

// Stops an accessor when it goes out of scope.
struct AccessorStop {
    VokAccessor accessor;
    ~AccessorStop() { VOK_LibAccessorExit(accessor); }
};

// Runs one command on a fresh accessor that is stopped before returning. fill sets the request
// entries (null request when fill is null); read takes the reply apart after a successful command.
template <class Fill, class Read>
VOK_Status runOneShot(Command command, const char *requestType, Fill &&fill, Read &&read) {
    TicketHandle request;
    TicketHandle reply;
    VOK_Status result = 0;
    if (requestType != nullptr) {
        result = request.create(requestType);
        if (result != 0) {
            return result;
        }
    }
    result = reply.create(kJobTicketType);
    if (result != 0) {
        return result;
    }
    VokAccessor accessor{};
    result = VOK_LibAccessorLaunch(nullptr, &accessor);
    if (result != 0) {
        return result;
    }
    // The accessor is stopped on every way out, an exception included.
    const AccessorStop stop{accessor};
    if (requestType != nullptr) {
        result = fill(request.get());
    }
    if (result == 0) {
        result =
            VOK_LibAccessorRunCommand(accessor, wireNumber(command), request.get(), reply.get());
    }
    if (result == 0) {
        result = read(reply.get());
    }
    return result;
}

} // namespace brivo::ios

// An open admin connection or job: its accessor and the private copy of the context block.
struct IOSConnection {
    VokAccessor accessor;
    VOK_ValueRef context;   // data value owned by the record
    const char *contextKey; // "iosContext" or "iosAgencyContext"
    IOSAdminEventCallBack callBack;
    void *refCon;
    std::int32_t lastState[3]; // state word, detail code, online, as last seen
};
