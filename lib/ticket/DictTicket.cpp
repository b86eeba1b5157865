// The dictionary ticket's rules: creating, finding items through sub-tickets, and adding
// sub-tickets by type.
#include "ticket/DictTicket.h"

#include <algorithm>
#include <vector>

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

// Sub-tickets already searched. A ticket shared by several containers is searched once: a
// second search would find nothing the first did not, and a ticket shared at many levels
// would otherwise be searched an exponential number of times.
using Seen = std::vector<const VOK_Value *>;

bool firstVisit(Seen &seen, const VOK_Value *v) {
    if (std::find(seen.begin(), seen.end(), v) != seen.end())
        return false;
    seen.push_back(v);
    return true;
}

VOK_Value *lookUpAt(const DictValue *ticket, std::string_view key, bool skipPaperInfo, int depth,
                    Seen &seen) {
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
        if (!firstVisit(seen, sub))
            continue;
        if (VOK_Value *v = lookUpAt(sub, key, skipPaperInfo, depth + 1, seen))
            return v;
    }
    return nullptr;
}

// True when target can be reached from v through arrays and dictionaries.
bool reaches(const VOK_Value *v, const VOK_Value *target, int depth, Seen &seen) {
    if (v == target)
        return true;
    if (depth > 2 * kMaxTicketDepth + 8)
        return true; // too deep to tell: refuse rather than risk a cycle
    const ArrayValue *a = asArray(v);
    const DictValue *d = asDict(v);
    if ((!a && !d) || !firstVisit(seen, v))
        return false;
    if (a) {
        for (const ValuePtr &item : a->items())
            if (reaches(item.get(), target, depth + 1, seen))
                return true;
    } else {
        for (const auto &entry : d->entries())
            if (reaches(entry.second.get(), target, depth + 1, seen))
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
    if (VOK_Value *v = ticket->get(key))
        return v;
    Seen seen;
    return lookUpAt(ticket, key, skipPaperInfo, 0, seen);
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
        return VOK_kErrCannotAddSubTicket;
    // A ticket that held itself would send every look-up round in circles.
    Seen seen;
    if (reaches(sub, subs, 0, seen))
        return VOK_kErrCannotAddSubTicket;
    for (ValuePtr &item : subs->items()) {
        const DictValue *present = asDict(item.get());
        const std::string *presentType = present ? typeOf(present) : nullptr;
        if (presentType && equalsIgnoringCase(*presentType, *type)) {
            item = ValuePtr::retain(sub);
            return VOK_kNoErr;
        }
    }
    subs->append(ValuePtr::retain(sub));
    return VOK_kNoErr;
}

} // namespace brivo::ticket
