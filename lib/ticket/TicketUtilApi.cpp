// The exported ticket utilities over the access functions: string setters, merging, and
// sub-ticket and session look-ups by kind.
#include <string_view>
#include <utility>
#include <vector>

#include "VOK_PrintSettings.h"
#include "VOK_Utl_PMTicket.h"
#include "VOK_Value.h"
#include "platform/AbiGuard.h"
#include "platform/SystemVersion.h"
#include "platform/TextEncoding.h"
#include "platform/ValueOps.h"
#include "ticket/DictTicket.h"
#include "ticket/TicketKeys.h"

using namespace brivo::platform;
using namespace brivo::ticket;

namespace {

// Shared end of the C and Pascal string setters: decodes the bytes from the system encoding, makes
// a string value and stores it through the exported setter, so that either back-end can receive
// it.
VOK_Status setText(VOK_PMTicketRef ticket, VOK_ValueRef clientID, VOK_ValueRef key,
                   std::string_view bytes, VOK_Boolean locked) {
    return brivo::guard(VOK_kErrMemFull, [&] {
        auto text = decodeToUtf8(bytes, kSystemEncoding);
        // Text that cannot be decoded is reported with the same code as a lack of memory, and the
        // ticket is not touched.
        if (!text)
            return VOK_kErrMemFull;
        ValuePtr s = makeString(*text);
        // s holds its reference until the setter has returned and then drops it.
        return VOK_Utl_PMTicketSetCFString(ticket, clientID, key, s.get(), locked);
    });
}

// Gives the ticket type to search for in a job ticket, or null for an unknown kind. Its names
// differ from those of sessionDataName, so the two are not interchangeable.
const char *jobTicketType(int32_t kind) {
    switch (kind) {
    case VOK_kTicketKindPageFormat:
        return "com.apple.print.PageFormatTicket";
    case VOK_kTicketKindPrintSettings:
        return "com.apple.print.PrintSettingsTicket";
    case VOK_kTicketKindPrinterInfo:
        return "com.apple.print.PrinterInfoTicket";
    case VOK_kTicketKindDestination:
        return "com.apple.print.DestinationTicket";
    case VOK_kTicketKindConverterSetup:
        return "com.apple.print.ConverterSetupTicket";
    case VOK_kTicketKindPaperInfo:
        return "com.apple.print.PaperInfoTicket";
    default:
        return nullptr;
    }
}

// Names the session entry for a kind. Destination and converter setup have a job ticket type but
// no entry here, so a session look-up for them fails.
const char *sessionDataName(int32_t kind) {
    switch (kind) {
    case VOK_kTicketKindPageFormat:
        return "PMPageFormatTicket";
    case VOK_kTicketKindPrintSettings:
        return "PMPrintSettingsTicket";
    case VOK_kTicketKindPrinterInfo:
        return "PMPrinterInfoTicket";
    case VOK_kTicketKindPaperInfo:
        return "PMPaperInfoTicket";
    default:
        return nullptr;
    }
}

} // namespace

extern "C" {

VOK_Status VOK_Utl_PMTicketSetCString(VOK_PMTicketRef ticket, VOK_ValueRef clientID,
                                      VOK_ValueRef key, const char *value, VOK_Boolean locked) {
    // Checked first because building a string_view from a null pointer is undefined.
    if (!value)
        return VOK_kErrMemFull;
    return setText(ticket, clientID, key, value, locked);
}

VOK_Status VOK_Utl_PMTicketSetPString(VOK_PMTicketRef ticket, VOK_ValueRef clientID,
                                      VOK_ValueRef key, const unsigned char *value,
                                      VOK_Boolean locked) {
    if (!value)
        return VOK_kErrMemFull;
    // The first byte is the length and the text follows it: the bytes 3, a, b, c give abc. No
    // terminator is needed, the text has at most 255 bytes, and a length of 0 gives an empty
    // string.
    return setText(ticket, clientID, key,
                   std::string_view(reinterpret_cast<const char *>(value + 1), value[0]), locked);
}

VOK_Status VOK_Utl_PMTicketSetSubTicket(VOK_PMTicketRef, VOK_PMTicketRef, VOK_Boolean) {
    return VOK_kNoErr;
}

// Changes destination in place, replacing values under keys it already has. It works on the
// dictionaries directly, without going through the chosen back-end, so both handles must be
// dictionaries.
VOK_Status VOK_Utl_PMTicketMergeNoCopy(VOK_PMTicketRef destination, VOK_PMTicketRef source) {
    DictValue *dest = ticketOf(destination);
    const DictValue *src = ticketOf(source);
    if (!dest || !src)
        return VOK_kErrParam;
    int32_t version = 0;
    // A failed query counts as version 0, which lies outside the range below, so entries of every
    // kind are merged.
    if (querySystemVersion(&version) != 0)
        version = 0;
    // An empty source is an error, not a merge without effect, and is found before destination is
    // changed.
    if (src->size() == 0)
        return VOK_kErrMergeEmpty;
    // The entries are taken first, so merging a ticket into itself is harmless.
    const bool onlyDictionaries = version >= 0x1000 && version <= 0x104F;
    return brivo::guard(VOK_kErrMergeEmpty, [&] {
        std::vector<DictValue::Entry> taken = src->entries();
        for (auto &[key, value] : taken) {
            // From 0x1000 to 0x104F other values are passed over silently; at 0x1050 they are
            // merged. The result is VOK_kNoErr even if every entry was passed over.
            if (onlyDictionaries && !asDict(value.get()))
                continue;
            dest->set(key, std::move(value));
        }
        return VOK_kNoErr;
    });
}

// Merges into a copy, so base stays unchanged. *mergedTicket is written only on success, and the
// caller then owns the copy.
VOK_Status VOK_Utl_PMTicketMerge(VOK_AllocatorRef allocator, VOK_PMTicketRef base,
                                 VOK_PMTicketRef source, VOK_PMTicketRef *mergedTicket) {
    if (!allocator || !base || !source || !mergedTicket)
        return VOK_kErrParam;
    VOK_PMTicketRef copy = nullptr;
    VOK_Status err = VOK_Utl_PMTicketCopy(allocator, base, &copy);
    if (err != VOK_kNoErr)
        return err;
    err = VOK_Utl_PMTicketMergeNoCopy(copy, source);
    if (err != VOK_kNoErr) {
        // The copy is known only here, so it must be released before the error is returned.
        VOK_Utl_PMTicketRelease(copy);
        return err;
    }
    *mergedTicket = copy;
    return VOK_kNoErr;
}

VOK_Status VOK_Utl_GetTicketRefFromJobTicket(VOK_PMTicketRef jobTicket, int32_t kind,
                                             VOK_PMTicketRef *subTicket) {
    const char *type = jobTicketType(kind);
    // Checked before the kind, because *subTicket is cleared even for an unknown kind.
    if (!subTicket)
        return VOK_kErrUnknownKind;
    *subTicket = nullptr;
    if (!type)
        return VOK_kErrUnknownKind;
    const ValuePtr typeValue =
        brivo::guard(ValuePtr{}, [&]() -> ValuePtr { return makeString(type); });
    if (!typeValue)
        return VOK_kErrUnknownKind;
    VOK_PMTicketRef found = nullptr;
    // Index 0 asks for the first sub-ticket of the type. Every failure is reported as
    // VOK_kErrUnknownKind, so the back-end's own status is lost.
    if (VOK_Utl_PMTicketGetTicket(jobTicket, typeValue.get(), 0, &found) != VOK_kNoErr || !found)
        return VOK_kErrUnknownKind;
    *subTicket = found;
    return VOK_kNoErr;
}

VOK_Status VOK_Utl_GetTicketRefFromSession(VOK_PrintSessionRef session, int32_t kind,
                                           int32_t *value) {
    if (!value)
        return VOK_kErrUnknownKind;
    *value = 0;
    const char *name = sessionDataName(kind);
    if (!name)
        return VOK_kErrUnknownKind;
    VOK_ValueRef data = nullptr;
    // Success with no data counts as a failure too, since the number is read from data next.
    // *value is already 0 on each error path from here on.
    if (VOK_PrintSessionGetDataFromSession(session, name, &data) != VOK_kNoErr || !data)
        return VOK_kErrUnknownKind;
    int64_t n = 0;
    if (VOK_ValNumberGetSInt64(data, &n) != 0)
        return VOK_kErrUnknownKind;
    *value = static_cast<int32_t>(n);
    return VOK_kNoErr;
}

} // extern "C"
