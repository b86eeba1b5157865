// The exported ticket access functions: each forwards to the dictionary ticket or, with the
// old system back-end, to the looked-up system function, with that back-end's fallbacks when
// the function is missing.
#include <unistd.h>

#include "CFWrapTicket.h"
#include "VOK_CheckAndGet.h"
#include "VOK_Utl_PMTicket.h"
#include "VOK_Utl_Temp.h"
#include "VOK_Value.h"
#include "platform/SystemVersion.h"
#include "platform/ValueOps.h"
#include "ticket/TicketBackend.h"
#include "ticket/TicketKeys.h"
#include "ticket/TicketXml.h"

using namespace brivo::ticket;

namespace {

// Asks ticketBackend, which fixes its choice at the first ticket call, so a function here that
// asks twice, before and after forwarding, gets the same answer both times.
bool emulated() {
    return ticketBackend() == TicketBackend::Emulation;
}

// One access function: the emulation, or the looked-up function, or the missing-function
// answer.
template <class... A>
VOK_Status forward(VOK_Status (*emulation)(A...), VOK_Status (*(*lookup)(void))(A...),
                   VOK_Status missing, A... args) {
    // The emulation is tried first, and lookup is not called at all in that case. A is deduced
    // from the emulation, from the function type lookup returns and from the arguments together,
    // so an access function whose signature differs between the two back-ends does not compile.
    if (emulated())
        return emulation(args...);
    // lookup runs again on each call and its result is tested before use, since a null pointer
    // means that the system does not have the function.
    if (auto f = lookup())
        return f(args...);
    // The caller picks this answer to suit the kind of call: setters and releases pass VOK_kNoErr,
    // getters VOK_kErrKeyNotFound, and the functions that make a ticket or XML pass
    // VOK_kErrMemFull.
    return missing;
}

// An object getter: the caller receives its own reference.
template <class... A>
VOK_Status forwardCopy(VOK_Status (*emulation)(A...), VOK_Status (*(*lookup)(void))(A...),
                       VOK_ValueRef *value, A... args) {
    // A missing system function answers VOK_kErrKeyNotFound, the same as for an absent item, so
    // the retain below is skipped for it.
    VOK_Status err = forward(emulation, lookup, VOK_kErrKeyNotFound, args...);
    // The reference is added only after success, because on an error nothing says that *value was
    // written. It is added for both back-ends alike, and the caller has to release it. A null
    // value pointer skips the step.
    if (err == VOK_kNoErr && value)
        VOK_ValRetain(*value);
    return err;
}

} // namespace

extern "C" {

// The setters hand on their arguments unchanged and in the same order. When the old back-end lacks
// the function they still answer VOK_kNoErr, so success does not prove that the value was stored.
VOK_Status VOK_Utl_PMTicketSetBoolean(VOK_PMTicketRef t, VOK_ValueRef c, VOK_ValueRef k,
                                      VOK_Boolean v, VOK_Boolean l) {
    return forward(&CFWrapTicketSetBoolean, &VOK_CheckAndGet_PMTicketSetBoolean, VOK_kNoErr, t, c,
                   k, v, l);
}
VOK_Status VOK_Utl_PMTicketSetCFArray(VOK_PMTicketRef t, VOK_ValueRef c, VOK_ValueRef k,
                                      VOK_ValueRef v, VOK_Boolean l) {
    return forward(&CFWrapTicketSetCFArray, &VOK_CheckAndGet_PMTicketSetCFArray, VOK_kNoErr, t, c,
                   k, v, l);
}
VOK_Status VOK_Utl_PMTicketSetCFData(VOK_PMTicketRef t, VOK_ValueRef c, VOK_ValueRef k,
                                     VOK_ValueRef v, VOK_Boolean l) {
    return forward(&CFWrapTicketSetCFData, &VOK_CheckAndGet_PMTicketSetCFData, VOK_kNoErr, t, c, k,
                   v, l);
}
// The dictionary goes to the back-end as an ordinary item value under the key k. A sub-ticket goes
// through VOK_Utl_PMTicketSetTicket instead, which takes no key.
VOK_Status VOK_Utl_PMTicketSetCFDictionary(VOK_PMTicketRef t, VOK_ValueRef c, VOK_ValueRef k,
                                           VOK_ValueRef v, VOK_Boolean l) {
    return forward(&CFWrapTicketSetCFDictionary, &VOK_CheckAndGet_PMTicketSetCFDictionary,
                   VOK_kNoErr, t, c, k, v, l);
}
VOK_Status VOK_Utl_PMTicketSetCFNumber(VOK_PMTicketRef t, VOK_ValueRef c, VOK_ValueRef k,
                                       VOK_ValueRef v, VOK_Boolean l) {
    return forward(&CFWrapTicketSetCFNumber, &VOK_CheckAndGet_PMTicketSetCFNumber, VOK_kNoErr, t, c,
                   k, v, l);
}
VOK_Status VOK_Utl_PMTicketSetCFString(VOK_PMTicketRef t, VOK_ValueRef c, VOK_ValueRef k,
                                       VOK_ValueRef v, VOK_Boolean l) {
    return forward(&CFWrapTicketSetCFString, &VOK_CheckAndGet_PMTicketSetCFString, VOK_kNoErr, t, c,
                   k, v, l);
}
VOK_Status VOK_Utl_PMTicketSetDouble(VOK_PMTicketRef t, VOK_ValueRef c, VOK_ValueRef k, double v,
                                     VOK_Boolean l) {
    return forward(&CFWrapTicketSetDouble, &VOK_CheckAndGet_PMTicketSetDouble, VOK_kNoErr, t, c, k,
                   v, l);
}
VOK_Status VOK_Utl_PMTicketSetPMRect(VOK_PMTicketRef t, VOK_ValueRef c, VOK_ValueRef k,
                                     const VOK_PMRect *v, VOK_Boolean l) {
    return forward(&CFWrapTicketSetPMRect, &VOK_CheckAndGet_PMTicketSetPMRect, VOK_kNoErr, t, c, k,
                   v, l);
}
VOK_Status VOK_Utl_PMTicketSetSInt32(VOK_PMTicketRef t, VOK_ValueRef c, VOK_ValueRef k, int32_t v,
                                     VOK_Boolean l) {
    return forward(&CFWrapTicketSetSInt32, &VOK_CheckAndGet_PMTicketSetSInt32, VOK_kNoErr, t, c, k,
                   v, l);
}
// Pointer and count are passed on together without a check here; a null v or a zero n is left to
// the back-end to judge.
VOK_Status VOK_Utl_PMTicketSetSInt32Array(VOK_PMTicketRef t, VOK_ValueRef c, VOK_ValueRef k,
                                          const int32_t *v, uint32_t n, VOK_Boolean l) {
    return forward(&CFWrapTicketSetSInt32Array, &VOK_CheckAndGet_PMTicketSetSInt32Array, VOK_kNoErr,
                   t, c, k, v, n, l);
}
VOK_Status VOK_Utl_PMTicketSetUInt32(VOK_PMTicketRef t, VOK_ValueRef c, VOK_ValueRef k, uint32_t v,
                                     VOK_Boolean l) {
    return forward(&CFWrapTicketSetUInt32, &VOK_CheckAndGet_PMTicketSetUInt32, VOK_kNoErr, t, c, k,
                   v, l);
}
VOK_Status VOK_Utl_PMTicketSetUInt32Array(VOK_PMTicketRef t, VOK_ValueRef c, VOK_ValueRef k,
                                          const uint32_t *v, uint32_t n, VOK_Boolean l) {
    return forward(&CFWrapTicketSetUInt32Array, &VOK_CheckAndGet_PMTicketSetUInt32Array, VOK_kNoErr,
                   t, c, k, v, n, l);
}
// The order is container first, then sub. There is no client ID or key to pass.
VOK_Status VOK_Utl_PMTicketSetTicket(VOK_PMTicketRef container, VOK_PMTicketRef sub,
                                     VOK_Boolean l) {
    return forward(&CFWrapTicketSetTicket, &VOK_CheckAndGet_PMTicketSetTicket, VOK_kNoErr,
                   container, sub, l);
}
// With the function missing this answers VOK_kNoErr too, and the item stays in the ticket.
VOK_Status VOK_Utl_PMTicketReleaseItem(VOK_PMTicketRef t, VOK_ValueRef k) {
    return forward(&CFWrapTicketReleaseItem, &VOK_CheckAndGet_PMTicketReleaseItem, VOK_kNoErr, t,
                   k);
}
VOK_Status VOK_Utl_PMTicketRelease(VOK_PMTicketRef t) {
    return forward(&CFWrapTicketRelease, &VOK_CheckAndGet_PMTicketRelease, VOK_kNoErr, t);
}

// The object getters name v twice in the call to forwardCopy: first as the place whose object is
// retained after success, then as the last argument of the back-end function that fills it. Both
// must be the same pointer, or the wrong object would gain the reference.
VOK_Status VOK_Utl_PMTicketGetCFArray(VOK_PMTicketRef t, uint32_t n, uint32_t i, VOK_ValueRef k,
                                      VOK_ValueRef *v) {
    return forwardCopy(&CFWrapTicketGetCFArray, &VOK_CheckAndGet_PMTicketGetCFArray, v, t, n, i, k,
                       v);
}
VOK_Status VOK_Utl_PMTicketGetCFData(VOK_PMTicketRef t, uint32_t n, uint32_t i, VOK_ValueRef k,
                                     VOK_ValueRef *v) {
    return forwardCopy(&CFWrapTicketGetCFData, &VOK_CheckAndGet_PMTicketGetCFData, v, t, n, i, k,
                       v);
}
VOK_Status VOK_Utl_PMTicketGetCFDictionary(VOK_PMTicketRef t, uint32_t n, uint32_t i,
                                           VOK_ValueRef k, VOK_ValueRef *v) {
    return forwardCopy(&CFWrapTicketGetCFDictionary, &VOK_CheckAndGet_PMTicketGetCFDictionary, v, t,
                       n, i, k, v);
}
VOK_Status VOK_Utl_PMTicketGetCFNumber(VOK_PMTicketRef t, uint32_t n, uint32_t i, VOK_ValueRef k,
                                       VOK_ValueRef *v) {
    return forwardCopy(&CFWrapTicketGetCFNumber, &VOK_CheckAndGet_PMTicketGetCFNumber, v, t, n, i,
                       k, v);
}
VOK_Status VOK_Utl_PMTicketGetCFString(VOK_PMTicketRef t, uint32_t n, uint32_t i, VOK_ValueRef k,
                                       VOK_ValueRef *v) {
    return forwardCopy(&CFWrapTicketGetCFString, &VOK_CheckAndGet_PMTicketGetCFString, v, t, n, i,
                       k, v);
}

// The getters from here on write plain values into the caller's storage, so they use forward
// directly: there is no object to retain.
VOK_Status VOK_Utl_PMTicketGetBoolean(VOK_PMTicketRef t, uint32_t n, uint32_t i, VOK_ValueRef k,
                                      VOK_Boolean *v) {
    return forward(&CFWrapTicketGetBoolean, &VOK_CheckAndGet_PMTicketGetBoolean,
                   VOK_kErrKeyNotFound, t, n, i, k, v);
}
// size, e and buf go on unchecked, with the buffer last. When the function is missing buf is not
// touched, so it must not be read unless the status is VOK_kNoErr.
VOK_Status VOK_Utl_PMTicketGetCString(VOK_PMTicketRef t, uint32_t n, uint32_t i, VOK_ValueRef k,
                                      uint32_t size, VOK_StringEncoding e, char *buf) {
    return forward(&CFWrapTicketGetCString, &VOK_CheckAndGet_PMTicketGetCString,
                   VOK_kErrKeyNotFound, t, n, i, k, size, e, buf);
}
VOK_Status VOK_Utl_PMTicketGetDouble(VOK_PMTicketRef t, uint32_t n, uint32_t i, VOK_ValueRef k,
                                     double *v) {
    return forward(&CFWrapTicketGetDouble, &VOK_CheckAndGet_PMTicketGetDouble, VOK_kErrKeyNotFound,
                   t, n, i, k, v);
}
VOK_Status VOK_Utl_PMTicketGetPMRect(VOK_PMTicketRef t, uint32_t n, uint32_t i, VOK_ValueRef k,
                                     VOK_PMRect *v) {
    return forward(&CFWrapTicketGetPMRect, &VOK_CheckAndGet_PMTicketGetPMRect, VOK_kErrKeyNotFound,
                   t, n, i, k, v);
}
VOK_Status VOK_Utl_PMTicketGetSInt32(VOK_PMTicketRef t, uint32_t n, uint32_t i, VOK_ValueRef k,
                                     int32_t *v) {
    return forward(&CFWrapTicketGetSInt32, &VOK_CheckAndGet_PMTicketGetSInt32, VOK_kErrKeyNotFound,
                   t, n, i, k, v);
}
VOK_Status VOK_Utl_PMTicketGetUInt32(VOK_PMTicketRef t, uint32_t n, uint32_t i, VOK_ValueRef k,
                                     uint32_t *v) {
    return forward(&CFWrapTicketGetUInt32, &VOK_CheckAndGet_PMTicketGetUInt32, VOK_kErrKeyNotFound,
                   t, n, i, k, v);
}
// Although it yields an object, this goes through forward and not forwardCopy, so no reference is
// added here as it is for arrays, strings and the like. VOK_Utl_GetTicketRefFromJobTicket hands
// the result on in the same way.
VOK_Status VOK_Utl_PMTicketGetTicket(VOK_PMTicketRef t, VOK_ValueRef type, uint32_t index,
                                     VOK_PMTicketRef *sub) {
    return forward(&CFWrapTicketGetTicket, &VOK_CheckAndGet_PMTicketGetTicket, VOK_kErrKeyNotFound,
                   t, type, index, sub);
}

// A missing function is reported as VOK_kErrMemFull, since the caller asked for a new object and
// gets none.
VOK_Status VOK_Utl_PMTicketCreate(VOK_AllocatorRef a, VOK_ValueRef type, VOK_PMTicketRef *out) {
    VOK_Status err = forward(&CFWrapTicketCreate, &VOK_CheckAndGet_PMTicketCreate, VOK_kErrMemFull,
                             a, type, out);
    // forward does not touch out when the function is missing, so it is cleared here. The status
    // alone cannot tell that case from a system function that itself answered VOK_kErrMemFull, so
    // out is cleared for both. Under the emulation out is left as the emulation set it.
    if (err == VOK_kErrMemFull && !emulated() && out)
        *out = nullptr;
    return err;
}
// Follows the same pattern as VOK_Utl_PMTicketCreate. VOK_Utl_PMTicketMerge relies on it for the
// ticket it merges into.
VOK_Status VOK_Utl_PMTicketCopy(VOK_AllocatorRef a, VOK_PMTicketRef source, VOK_PMTicketRef *out) {
    VOK_Status err =
        forward(&CFWrapTicketCopy, &VOK_CheckAndGet_PMTicketCopy, VOK_kErrMemFull, a, source, out);
    if (err == VOK_kErrMemFull && !emulated() && out)
        *out = nullptr;
    return err;
}
// There are two results to clear here, so the missing function is handled before forwarding and
// not judged from the status afterwards.
VOK_Status VOK_Utl_PMXMLToTicket(VOK_AllocatorRef a, VOK_ValueRef xml, VOK_PMTicketRef *out,
                                 VOK_ValueRef *errorString) {
    // Only a missing function clears the results. If the system function exists and answers
    // VOK_kErrMemFull, out and errorString keep what it left in them, unlike in the neighbouring
    // functions.
    if (!emulated() && !VOK_CheckAndGet_PMXMLToTicket()) {
        if (out)
            *out = nullptr;
        // Cleared so that a caller who shows or releases the error text on failure does not use an
        // uninitialised pointer.
        if (errorString)
            *errorString = nullptr;
        return VOK_kErrMemFull;
    }
    // The function is looked up a second time inside forward; its missing answer matches the early
    // return above.
    return forward(&CFWrapXMLToTicket, &VOK_CheckAndGet_PMXMLToTicket, VOK_kErrMemFull, a, xml, out,
                   errorString);
}
VOK_Status VOK_Utl_PMTicketToXML(VOK_PMTicketRef t, VOK_ValueRef *xml) {
    VOK_Status err =
        forward(&CFWrapTicketToXML, &VOK_CheckAndGet_PMTicketToXML, VOK_kErrMemFull, t, xml);
    // As with a new ticket, any VOK_kErrMemFull from the old back-end leaves a null result instead
    // of whatever *xml held before.
    if (err == VOK_kErrMemFull && !emulated() && xml)
        *xml = nullptr;
    return err;
}
VOK_Status VOK_Utl_PMTicketReadXMLFromFile(VOK_AllocatorRef a, const char *path,
                                           VOK_PMTicketRef *out) {
    VOK_Status err = forward(&CFWrapTicketReadXMLFromFile, &VOK_CheckAndGet_PMTicketReadXMLFromFile,
                             VOK_kErrMemFull, a, path, out);
    // Only VOK_kErrMemFull clears out. After any other error from reading the file, *out holds
    // what the back-end left there, so the status must be checked first.
    if (err == VOK_kErrMemFull && !emulated() && out)
        *out = nullptr;
    return err;
}

// The emulation replaces the file in one step (a new file renamed over the old one), so a
// failed write keeps the old file; the system back-end gets the file deleted first.
VOK_Status VOK_Utl_PMTicketWriteXMLToFile(VOK_PMTicketRef t, const char *path) {
    VOK_Status err;
    if (emulated()) {
        // The file may be read and replaced by everyone (mode 777 on current systems). The
        // mode is set on the new file's descriptor before it is renamed into place: a chmod of
        // the path afterwards would follow a symbolic link put there meanwhile.
        int32_t version = 0;
        // The query's status is kept and not acted on yet: a failed query does not stop the write,
        // it only leaves the mode at 0.
        const VOK_Status versionErr = brivo::platform::querySystemVersion(&version);
        // For example, a successful answer of 0x1070 gives 0777, while a failed query gives 0
        // whatever version holds.
        const mode_t mode = versionErr == 0 && version >= 0x1020 ? 0777 : 0;
        // Starts false, so the result below is -1 unless writeTicketFile reports that the mode was
        // set.
        bool modeApplied = false;
        err = brivo::ticket::writeTicketFile(reinterpret_cast<CFWrapTicketRef>(t), path, mode,
                                             modeApplied);
        // The errors are ranked: first a failed write, then a failed version query, then a mode
        // that was not applied. The last two are returned after a successful write, so a nonzero
        // status does not by itself mean that no file was written.
        if (err != VOK_kNoErr)
            return err;
        if (versionErr != 0)
            return versionErr;
        return modeApplied ? 0 : -1;
    } else {
        // The look-up is done by hand because the old file has to be deleted between finding the
        // function and calling it. If the function is missing, the return comes before the delete
        // and the old file stays.
        VOK_PMTicketWriteXMLToFileProcPtr f = VOK_CheckAndGet_PMTicketWriteXMLToFile();
        if (!f)
            return VOK_kErrMemFull;
        // The result of unlink is ignored, as the file need not exist yet. A null path skips only
        // the delete and is still passed to the system function.
        if (path)
            ::unlink(path);
        err = f(t, path);
    }
    // By now the old file is gone, so after a failed write there may be no file left whose mode
    // could be changed.
    if (err != VOK_kNoErr)
        return err;
    // The status of the mode change becomes the result of the whole call, even though the write
    // itself succeeded.
    return VOK_Utl_ChangeFileAccessPrivilegesAtPipe(path, "777");
}

} // extern "C"
