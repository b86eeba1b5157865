// A print ticket read from or written as the raw XML form, through the library's ticket access
// layer; keys are set under the client id "ostrel.ioservice".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Status.h"
#include "VOK_Utl_PMTicket.h"
#include "Value.h"

namespace tunnix {

inline constexpr const char *kJobTicketType = "com.apple.print.JobTicket";
inline constexpr const char *kTicketListType = "com.apple.print.TicketList";

class Ticket {
public:
    Ticket() = default;
    Ticket(Ticket &&) noexcept = default;
    Ticket &operator=(Ticket &&) noexcept = default;

    // A new empty ticket of the type; an empty Ticket when it cannot be made.
    static Ticket create(const char *type = kJobTicketType);
    // Parses the raw XML form; status receives the ticket layer's code.
    static Ticket fromXml(const std::uint8_t *bytes, std::size_t length, Status &status);
    // As fromXml, but for a document in our own writer's form the top-level data entry under
    // deferKey is left out and its base64 text given in deferred (a view into bytes), not
    // decoded; deferred stays empty otherwise and the entry is read as fromXml reads it.
    static Ticket fromXmlDeferring(const std::uint8_t *bytes, std::size_t length,
                                   const char *deferKey, std::optional<std::string_view> &deferred,
                                   Status &status);
    // A borrowed ticket seen through this wrapper (retained for its lifetime).
    static Ticket wrap(VOK_PMTicketRef borrowed);

    explicit operator bool() const { return static_cast<bool>(ticket_); }
    VOK_PMTicketRef get() const { return ticket_.get(); }

    // The raw XML form, as the data value the ticket layer made (no copy); empty on failure.
    Value toXmlData() const;

    // Whether the key is stored in the ticket or one of its sub-tickets.
    bool has(const char *key) const;
    std::optional<std::string> getString(const char *key) const;
    std::optional<std::int64_t> getNumber(const char *key) const;
    // A Boolean value, the strings "true"/"false" (any case), or a number (non-zero is true).
    std::optional<bool> getBoolean(const char *key) const;
    std::optional<std::vector<std::uint8_t>> getData(const char *key) const;
    // A new reference to the array stored under the key.
    Value getArray(const char *key) const;
    // The first direct sub-ticket of the type (borrowed through the wrapper).
    Ticket subTicket(const char *type) const;

    Status setString(const char *key, const std::string &value);
    Status setSInt32(const char *key, std::int32_t value);
    Status setData(const char *key, const std::uint8_t *bytes, std::size_t length);
    Status setData(const char *key, const std::vector<std::uint8_t> &bytes) {
        return setData(key, bytes.data(), bytes.size());
    }
    // Booleans travel as the strings "true" and "false" in I/O tickets.
    Status setBooleanWord(const char *key, bool value) {
        return setString(key, value ? "true" : "false");
    }
    Status setArray(const char *key, const Value &array);
    // A real Boolean value (as the channel's own setters store flags).
    Status setBoolean(const char *key, bool value);
    // Adds the ticket as a sub-ticket (held by reference).
    Status addSubTicket(const Ticket &sub);

private:
    explicit Ticket(Value v) : ticket_(std::move(v)) {}
    Value ticket_;
};

// Text of a string value (empty when not a string).
std::string stringOf(VOK_ValueRef value);

} // namespace tunnix
