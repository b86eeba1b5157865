// The file form of a dictionary ticket: items wrapped in item arrays, sub-tickets under one
// key per ticket type.
#include "ticket/TicketFileForm.h"

#include "ticket/TicketKeys.h"

namespace brivo::ticket {

using namespace platform;

namespace {

// The type and the API version are stored bare in both forms. The two directions must share this
// test, or one would wrap an entry that the other expects unwrapped.
bool isFixedKey(std::string_view key) {
    return equalsIgnoringCase(key, kTypeKey) || equalsIgnoringCase(key, kAPIVersionKey);
}

// The first value under a key wins. An item whose key equals one already written for a sub-ticket
// does not replace it.
void addIfAbsent(DictValue *dict, std::string_view key, ValuePtr value) {
    if (!dict->get(key))
        dict->set(key, std::move(value));
}

// Builds a new dictionary and leaves the ticket as it is. An item a = 5 becomes a = {
// kItemArrayKey: [ { a = 5 } ] }; sub-tickets are converted by recursion.
Ref<DictValue> toFileFormAt(const DictValue *ticket, int depth) {
    auto out = makeDict();
    for (const auto &[key, value] : ticket->entries()) {
        if (isFixedKey(key)) {
            addIfAbsent(out.get(), key, value);
        } else if (equalsIgnoringCase(key, kSubTicketsKey)) {
            const ArrayValue *subs = asArray(value.get());
            // The top ticket has depth 0, so a ticket at depth kMaxTicketDepth is still written,
            // but without its sub-tickets. This also ends the recursion.
            if (!subs || depth >= kMaxTicketDepth)
                continue;
            // A sub-ticket without a type goes under the key of the one before it when that
            // one's type had a key of its own.
            std::string_view previousKey = kSubTicketFilePrefix;
            bool previousInTable = false;
            for (const ValuePtr &item : subs->items()) {
                const DictValue *sub = asDict(item.get());
                if (!sub)
                    continue;
                const std::string *type = typeOf(sub);
                std::string_view fileKey;
                if (type) {
                    bool found = false;
                    fileKey = fileKeyForType(*type, &found);
                    previousKey = fileKey;
                    previousInTable = found;
                } else {
                    // For the types PageTicket, none, none the keys are the page_ticket key, the
                    // same key again, and then the bare prefix, because the flag is cleared after
                    // one use.
                    fileKey = previousInTable ? previousKey : kSubTicketFilePrefix;
                    previousInTable = false;
                }
                // A file key holds one sub-ticket, so the first in array order is kept. Types
                // outside the table share the bare prefix and therefore one place.
                if (!out->get(fileKey))
                    out->set(fileKey, toFileFormAt(sub, depth + 1));
            }
        } else {
            auto entry = makeDict();
            entry->set(key, value);
            auto items = makeArray();
            items->append(std::move(entry));
            auto wrapper = makeDict();
            wrapper->set(kItemArrayKey, std::move(items));
            addIfAbsent(out.get(), key, std::move(wrapper));
        }
    }
    return out;
}

// Reverses toFileFormAt. The file key only marks an entry as a sub-ticket; the sub-ticket's type
// comes from its own type entry.
Ref<DictValue> fromFileFormAt(const DictValue *file, int depth) {
    auto out = makeDict();
    ArrayValue *subs = nullptr;
    for (const auto &[key, value] : file->entries()) {
        if (isFixedKey(key)) {
            out->set(key, value);
        } else if (startsWithIgnoringCase(key, kSubTicketFilePrefix)) {
            const DictValue *sub = asDict(value.get());
            if (!sub || depth >= kMaxTicketDepth)
                continue;
            // The array is made at the first usable sub-ticket, so a file with none gives a ticket
            // without a sub-ticket array.
            if (!subs) {
                auto array = makeArray();
                // The plain pointer is taken before the move empties array; out then owns the
                // array and keeps it alive.
                subs = array.get();
                out->set(kSubTicketsKey, std::move(array));
            }
            subs->append(fromFileFormAt(sub, depth + 1));
        } else {
            const DictValue *wrapper = asDict(value.get());
            const ArrayValue *items = wrapper ? asArray(wrapper->get(kItemArrayKey)) : nullptr;
            // Only the first element of the item array is read, and the item must stand in it
            // under the wrapper's own key. If any layer is missing or of another kind, item ends
            // up null and the entry is dropped.
            const DictValue *first =
                items && !items->items().empty() ? asDict(items->items().front().get()) : nullptr;
            VOK_Value *item = first ? first->get(key) : nullptr;
            if (item)
                out->set(key, ValuePtr::retain(item));
        }
    }
    return out;
}

} // namespace

Ref<DictValue> toFileForm(const DictValue *ticket) {
    return toFileFormAt(ticket, 0);
}

Ref<DictValue> fromFileForm(const DictValue *file) {
    return fromFileFormAt(file, 0);
}

} // namespace brivo::ticket
