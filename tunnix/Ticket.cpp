// A print ticket read from or written as the raw XML form, through the library's ticket access
// layer; keys are set under the client id "ostrel.ioservice".
#include "Ticket.h"

#include <strings.h>

#include "platform/DataValue.h"
#include "platform/PropertyListReader.h"
#include "ticket/TicketBackend.h"

namespace tunnix {

namespace {

// Wraps a reference-counted library ticket in a move-only handle and turns its entries into C++
// values and back. A ticket comes from create(), fromXml(), wrap() or subTicket(), and a failure
// there yields an empty Ticket rather than an exception. The typed getters share lookUp(), which
// fetches a value of whatever kind, and then check that kind themselves. The setters build
// temporary library values, refuse an empty ticket, and pass clientId() along with the key.
// toXml() copies the serialised bytes out, so its result does not depend on the ticket's lifetime.
VOK_ValueRef clientId() {
    // Built on the first call and kept until the program ends, so the returned reference is
    // borrowed: callers must not release it.
    static const Value kClient = Value::string("ostrel.ioservice");
    return kClient.get();
}

} // namespace

std::string stringOf(VOK_ValueRef value) {
    const char *text = VOK_ValStringGetUTF8(value);
    return text != nullptr ? std::string(text) : std::string();
}

Ticket Ticket::create(const char *type) {
    const Value typeValue = Value::string(type);
    VOK_PMTicketRef ticket = nullptr;
    if (VOK_Utl_PMTicketCreate(VOK_ValAllocatorDefault(), typeValue.get(), &ticket) != 0) {
        return Ticket();
    }
    return Ticket(Value(ticket));
}

Ticket Ticket::fromXml(const std::uint8_t *bytes, std::size_t length, Status &status) {
    // The message is only read during the parse: it is not copied into a value of its own.
    const auto data = brivo::platform::DataValue::borrowing(bytes, length);
    VOK_PMTicketRef ticket = nullptr;
    VOK_ValueRef error = nullptr;
    status = VOK_Utl_PMXMLToTicket(VOK_ValAllocatorDefault(), data.get(), &ticket, &error);
    VOK_ValRelease(error);
    if (status != 0 || ticket == nullptr) {
        VOK_Utl_PMTicketRelease(ticket);
        if (status == 0) {
            status = VOK_kErrTicketFailed;
        }
        return Ticket();
    }
    // Only a dictionary is a ticket; anything else the reader accepted is refused here.
    if (VOK_ValGetKind(ticket) != VOK_kValueKindDictionary) {
        VOK_Utl_PMTicketRelease(ticket);
        status = VOK_kErrTicketFailed;
        return Ticket();
    }
    return Ticket(Value(ticket));
}

Ticket Ticket::fromXmlDeferring(const std::uint8_t *bytes, std::size_t length, const char *deferKey,
                                std::optional<std::string_view> &deferred, Status &status) {
    deferred.reset();
    // Only the ticket back-end of this process reads tickets as property lists itself.
    if (brivo::ticket::ticketBackend() != brivo::ticket::TicketBackend::Emulation) {
        return fromXml(bytes, length, status);
    }
    brivo::platform::ValuePtr value = brivo::platform::PropertyListReader::read(
        std::string_view(reinterpret_cast<const char *>(bytes), length), deferKey, deferred,
        nullptr);
    // Only a dictionary is a ticket, as fromXml rules.
    if (!value || VOK_ValGetKind(value.get()) != VOK_kValueKindDictionary) {
        deferred.reset();
        status = VOK_kErrTicketFailed;
        return Ticket();
    }
    status = VOK_kNoErr;
    return Ticket(Value(value.leak()));
}

Ticket Ticket::wrap(VOK_PMTicketRef borrowed) {
    // Retaining first gives the wrapper a reference of its own; its destructor then leaves the
    // lender's reference untouched.
    return Ticket(Value::retain(borrowed));
}

Value Ticket::toXmlData() const {
    VOK_ValueRef data = nullptr;
    if (!ticket_ || VOK_Utl_PMTicketToXML(ticket_.get(), &data) != 0 || data == nullptr) {
        VOK_ValRelease(data);
        return Value();
    }
    Value owned(data);
    if (VOK_ValDataGetBytes(data) == nullptr || VOK_ValDataGetLength(data) <= 0) {
        return Value();
    }
    return owned;
}

bool Ticket::has(const char *key) const {
    if (!ticket_) {
        return false;
    }
    // The look-up hands out whatever kind is stored under the key.
    const Value k = Value::string(key);
    VOK_ValueRef value = nullptr;
    if (VOK_Utl_PMTicketGetCFString(ticket_.get(), 0, 0, k.get(), &value) != 0) {
        return false;
    }
    // The look-up hands over a new reference even though only its status matters here, so skipping
    // this release would leak one value per call.
    VOK_ValRelease(value);
    return true;
}

namespace {

// Returns an owning handle, empty when there is no ticket or the look-up fails; the getters
// therefore report an absent key and a failed look-up alike.
Value lookUp(VOK_PMTicketRef ticket, const char *key) {
    if (ticket == nullptr) {
        return Value();
    }
    const Value k = Value::string(key);
    VOK_ValueRef value = nullptr;
    if (VOK_Utl_PMTicketGetCFString(ticket, 0, 0, k.get(), &value) != 0) {
        return Value();
    }
    return Value(value);
}

} // namespace

std::optional<std::string> Ticket::getString(const char *key) const {
    const Value v = lookUp(ticket_.get(), key);
    // The kind is tested first so that a stored empty string comes back as "" while a missing key
    // or another kind comes back as no value.
    if (VOK_ValGetKind(v.get()) != VOK_kValueKindString) {
        return std::nullopt;
    }
    return stringOf(v.get());
}

std::optional<std::int64_t> Ticket::getNumber(const char *key) const {
    const Value v = lookUp(ticket_.get(), key);
    std::int64_t out = 0;
    // No conversion from text is tried: a string "5" gives no value, as does a number that cannot
    // be read as 64-bit signed.
    if (VOK_ValGetKind(v.get()) != VOK_kValueKindNumber ||
        VOK_ValNumberGetSInt64(v.get(), &out) != 0) {
        return std::nullopt;
    }
    return out;
}

std::optional<bool> Ticket::getBoolean(const char *key) const {
    const Value v = lookUp(ticket_.get(), key);
    // Accepts several kinds because setBooleanWord() stores a word and setBoolean() a real
    // Boolean. "TRUE" gives true, "False" gives false, and "yes" gives no value rather than false.
    switch (VOK_ValGetKind(v.get())) {
    case VOK_kValueKindBoolean:
        return VOK_ValBooleanGet(v.get()) == 1;
    case VOK_kValueKindString: {
        const std::string text = stringOf(v.get());
        if (strcasecmp(text.c_str(), "true") == 0) {
            return true;
        }
        if (strcasecmp(text.c_str(), "false") == 0) {
            return false;
        }
        return std::nullopt;
    }
    case VOK_kValueKindNumber: {
        std::int64_t n = 0;
        VOK_ValNumberGetSInt64(v.get(), &n);
        return n != 0;
    }
    default:
        return std::nullopt;
    }
}

std::optional<std::vector<std::uint8_t>> Ticket::getData(const char *key) const {
    const Value v = lookUp(ticket_.get(), key);
    if (VOK_ValGetKind(v.get()) != VOK_kValueKindData) {
        return std::nullopt;
    }
    const std::uint8_t *bytes = VOK_ValDataGetBytes(v.get());
    const std::int64_t length = VOK_ValDataGetLength(v.get());
    // Data that is present but empty yields an empty vector, distinct from the missing value
    // returned for an absent key or another kind.
    if (length <= 0 || bytes == nullptr) {
        return std::vector<std::uint8_t>();
    }
    return std::vector<std::uint8_t>(bytes, bytes + length);
}

Value Ticket::getArray(const char *key) const {
    Value v = lookUp(ticket_.get(), key);
    if (VOK_ValGetKind(v.get()) != VOK_kValueKindArray) {
        return Value();
    }
    return v;
}

Ticket Ticket::subTicket(const char *type) const {
    if (!ticket_) {
        return Ticket();
    }
    const Value t = Value::string(type);
    VOK_PMTicketRef sub = nullptr;
    if (VOK_Utl_PMTicketGetTicket(ticket_.get(), t.get(), 0, &sub) != 0 || sub == nullptr ||
        VOK_ValGetKind(sub) != VOK_kValueKindDictionary) {
        return Ticket();
    }
    // The reference obtained for the sub-ticket is not ours, so wrap() retains it; adopting it
    // directly would release it once too often.
    return wrap(sub);
}

Status Ticket::setString(const char *key, const std::string &value) {
    const Value k = Value::string(key);
    const Value v = Value::string(value);
    // An empty ticket, or a key or value that could not be created, is refused before the ticket
    // layer is called.
    if (!ticket_ || !k || !v) {
        return VOK_kErrCannotMake;
    }
    return VOK_Utl_PMTicketSetCFString(ticket_.get(), clientId(), k.get(), v.get(), 0);
}

Status Ticket::setSInt32(const char *key, std::int32_t value) {
    const Value k = Value::string(key);
    if (!ticket_ || !k) {
        return VOK_kErrCannotMake;
    }
    return VOK_Utl_PMTicketSetSInt32(ticket_.get(), clientId(), k.get(), value, 0);
}

Status Ticket::setData(const char *key, const std::uint8_t *bytes, std::size_t length) {
    const Value k = Value::string(key);
    const Value v(VOK_ValDataCreate(bytes, static_cast<std::int64_t>(length)));
    if (!ticket_ || !k || !v) {
        return VOK_kErrCannotMake;
    }
    return VOK_Utl_PMTicketSetCFData(ticket_.get(), clientId(), k.get(), v.get(), 0);
}

Status Ticket::setArray(const char *key, const Value &array) {
    const Value k = Value::string(key);
    if (!ticket_ || !k || !array) {
        return VOK_kErrCannotMake;
    }
    return VOK_Utl_PMTicketSetCFArray(ticket_.get(), clientId(), k.get(), array.get(), 0);
}

Status Ticket::setBoolean(const char *key, bool value) {
    const Value k = Value::string(key);
    if (!ticket_ || !k) {
        return VOK_kErrCannotMake;
    }
    return VOK_Utl_PMTicketSetBoolean(ticket_.get(), clientId(), k.get(), value ? 1 : 0, 0);
}

Status Ticket::addSubTicket(const Ticket &sub) {
    if (!ticket_ || !sub) {
        return VOK_kErrCannotMake;
    }
    // Passes a borrowed reference: the caller's handle keeps its own and still releases it later.
    return VOK_Utl_PMTicketSetTicket(ticket_.get(), sub.get(), 0);
}

} // namespace tunnix
