// The dictionary ticket's rules: creating, finding items through sub-tickets, and adding
// sub-tickets by type.
#include "ticket/DictTicket.h"

#include "ticket/TicketKeys.h"

namespace brivo::ticket {

using namespace platform;

DictValue *ticketOf(const VOK_Value *handle) {
    return asDict(handle);
}

const std::string *textOf(const VOK_Value *value) {
    const StringValue *s = asString(value);
    return s ? &s->utf8() : nullptr;
}

Ref<DictValue> createTicket(std::string_view type) {
    auto t = makeDict();
    t->set(kTypeKey, makeString(type));
    t->set(kAPIVersionKey, makeString(kAPIVersion));
    t->set(kSubTicketsKey, makeArray());
    return t;
}

const std::string *typeOf(const DictValue *ticket) {
    return textOf(ticket->get(kTypeKey));
}

namespace {

VOK_Value *lookUpAt(const DictValue *ticket, std::string_view key, bool skipPaperInfo, int depth) {
    if (VOK_Value *v = ticket->get(key))
        return v;
    const ArrayValue *subs = asArray(ticket->get(kSubTicketsKey));
    if (!subs || depth >= kMaxTicketDepth)
        return nullptr;
    for (const ValuePtr &item : subs->items()) {
        const DictValue *sub = asDict(item.get());
        if (!sub)
            continue;
        if (skipPaperInfo) {
            const std::string *type = typeOf(sub);
            if (!type || equalsIgnoringCase(*type, kPaperInfoTicketType))
                continue;
        }
        if (VOK_Value *v = lookUpAt(sub, key, skipPaperInfo, depth + 1))
            return v;
    }
    return nullptr;
}

// True when target can be reached from v through arrays and dictionaries.
bool reaches(const VOK_Value *v, const VOK_Value *target, int depth) {
    if (v == target)
        return true;
    if (depth > 2 * kMaxTicketDepth + 8)
        return true; // too deep to tell: refuse rather than risk a cycle
    if (const ArrayValue *a = asArray(v)) {
        for (const ValuePtr &item : a->items())
            if (reaches(item.get(), target, depth + 1))
                return true;
    } else if (const DictValue *d = asDict(v)) {
        for (const auto &entry : d->entries())
            if (reaches(entry.second.get(), target, depth + 1))
                return true;
    }
    return false;
}

// The sub-ticket array that the look-up rule finds first.
ArrayValue *subTicketArray(DictValue *container) {
    return asArray(lookUp(container, kSubTicketsKey, false));
}

} // namespace

VOK_Value *lookUp(const DictValue *ticket, std::string_view key, bool skipPaperInfo) {
    return lookUpAt(ticket, key, skipPaperInfo, 0);
}

DictValue *directSubTicket(const DictValue *ticket, std::string_view type) {
    const ArrayValue *subs = asArray(ticket->get(kSubTicketsKey));
    if (!subs)
        return nullptr;
    for (const ValuePtr &item : subs->items()) {
        DictValue *sub = asDict(item.get());
        if (!sub)
            continue;
        const std::string *subType = typeOf(sub);
        if (subType && equalsIgnoringCase(*subType, type))
            return sub;
    }
    return nullptr;
}

int32_t addSubTicket(DictValue *container, DictValue *sub) {
    ArrayValue *subs = subTicketArray(container);
    const std::string *type = typeOf(sub);
    if (!subs || !type)
        return kCannotAddSubTicket;
    // A ticket that held itself would send every look-up round in circles.
    if (reaches(sub, subs, 0))
        return kCannotAddSubTicket;
    for (ValuePtr &item : subs->items()) {
        const DictValue *present = asDict(item.get());
        const std::string *presentType = present ? typeOf(present) : nullptr;
        if (presentType && equalsIgnoringCase(*presentType, *type)) {
            item = ValuePtr::retain(sub);
            return kNoErr;
        }
    }
    subs->append(ValuePtr::retain(sub));
    return kNoErr;
}

} // namespace brivo::ticket
