// Run-time look-up of platform functions by name: one cached pointer and one once-flag per
// symbol, filled at the first call (safely when several threads make it together), never
// retried.
#include <mutex>
#include <string>

#include "VOK_CheckAndGet.h"
#include "platform/AbiGuard.h"
#include "platform/CodeBundle.h"

namespace {

using brivo::platform::CodeBundle;

// Finds the symbol the way a code bundle is asked for it: the framework's directory address,
// a bundle for it, the function by name, then both let go.
void *lookUp(std::string_view frameworkPath, const char *symbol) noexcept {
    // The function is noexcept, yet building the address string can throw, so the work runs under
    // guard with null as the result to fall back on. Callers therefore see one kind of failure, a
    // null pointer, whichever step went wrong.
    return brivo::guard(nullptr, [&] {
        std::string url = CodeBundle::fileUrlForDirectory(frameworkPath);
        // No bundle is a normal outcome, for instance where the framework does not exist, and it
        // is answered with null like a missing name. The bundle is owned by this scope, so each
        // look-up makes its own and shares nothing with the next.
        std::unique_ptr<CodeBundle> bundle = CodeBundle::createWithUrl(url);
        return bundle ? bundle->functionPointerForName(symbol) : nullptr;
    });
}

// Holds the answer for a single symbol. Each exported function keeps its own instance as a local
// static; a shared static per pointer type would mix up symbols whose pointer types happen to be
// the same.
template <class Proc> struct CachedSymbol {
    // Marks that the look-up has run, not that it succeeded, which is what keeps a missing symbol
    // from being searched for again.
    std::once_flag once;
    // Null means the symbol was not found once get has returned, so no separate success flag is
    // needed.
    Proc proc = nullptr;

    // The path and name matter only in the first call on an instance; later calls ignore them and
    // return the stored pointer. An instance must therefore always be used with the same pair.
    Proc get(std::string_view frameworkPath, const char *symbol) {
        // Threads that arrive during the first look-up wait for it to finish, and call_once makes
        // the stored pointer visible to them, so the read below needs no lock. As lookUp cannot
        // throw, the flag is set even after a failure. The cast checks nothing: Proc has to match
        // the real signature of the named function.
        std::call_once(once, [&] { proc = reinterpret_cast<Proc>(lookUp(frameworkPath, symbol)); });
        return proc;
    }
};

} // namespace

extern "C" {

// As with all the functions below, the result may be null and must be tested before it is called.
// The name in the string must be spelled exactly as the framework exports it, since a wrong one
// compiles and only shows up as null at run time.
VOK_PropertyListCreateDataProcPtr VOK_CheckAndGet_CFPropertyListCreateData(void) {
    static CachedSymbol<VOK_PropertyListCreateDataProcPtr> cache;
    return cache.get(brivo::platform::kFoundationFrameworkPath, "CFPropertyListCreateData");
}

// Resolved independently of the writing counterpart above, so finding one does not prove that the
// other exists.
VOK_PropertyListCreateWithDataProcPtr VOK_CheckAndGet_CFPropertyListCreateWithData(void) {
    static CachedSymbol<VOK_PropertyListCreateWithDataProcPtr> cache;
    return cache.get(brivo::platform::kFoundationFrameworkPath, "CFPropertyListCreateWithData");
}

// From here on the symbols come from the print core framework. The path goes with the symbol: with
// the Foundation path, this name would be searched for in the wrong bundle.
VOK_PMXMLToTicketProcPtr VOK_CheckAndGet_PMXMLToTicket(void) {
    static CachedSymbol<VOK_PMXMLToTicketProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMXMLToTicket");
}

VOK_PMTicketCopyProcPtr VOK_CheckAndGet_PMTicketCopy(void) {
    static CachedSymbol<VOK_PMTicketCopyProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketCopy");
}

// Creating and releasing are separate look-ups. Code that creates a ticket through this pointer
// should make sure beforehand that the release function was found as well.
VOK_PMTicketCreateProcPtr VOK_CheckAndGet_PMTicketCreate(void) {
    static CachedSymbol<VOK_PMTicketCreateProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketCreate");
}

VOK_PMTicketReleaseProcPtr VOK_CheckAndGet_PMTicketRelease(void) {
    static CachedSymbol<VOK_PMTicketReleaseProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketRelease");
}

VOK_PMTicketReleaseItemProcPtr VOK_CheckAndGet_PMTicketReleaseItem(void) {
    static CachedSymbol<VOK_PMTicketReleaseItemProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketReleaseItem");
}

// The pointer type appears in the return type, in the cache and, through the cache, in the cast,
// so a changed signature is corrected in the typedef alone.
VOK_PMTicketToXMLProcPtr VOK_CheckAndGet_PMTicketToXML(void) {
    static CachedSymbol<VOK_PMTicketToXMLProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketToXML");
}

VOK_PMTicketReadXMLFromFileProcPtr VOK_CheckAndGet_PMTicketReadXMLFromFile(void) {
    static CachedSymbol<VOK_PMTicketReadXMLFromFileProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketReadXMLFromFile");
}

VOK_PMTicketWriteXMLToFileProcPtr VOK_CheckAndGet_PMTicketWriteXMLToFile(void) {
    static CachedSymbol<VOK_PMTicketWriteXMLToFileProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketWriteXMLToFile");
}

// Only the address is fetched here; no ticket is touched until the caller uses the pointer.
VOK_PMTicketGetTicketProcPtr VOK_CheckAndGet_PMTicketGetTicket(void) {
    static CachedSymbol<VOK_PMTicketGetTicketProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketGetTicket");
}

VOK_PMTicketSetTicketProcPtr VOK_CheckAndGet_PMTicketSetTicket(void) {
    static CachedSymbol<VOK_PMTicketSetTicketProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketSetTicket");
}

VOK_PMTicketGetBooleanProcPtr VOK_CheckAndGet_PMTicketGetBoolean(void) {
    static CachedSymbol<VOK_PMTicketGetBooleanProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketGetBoolean");
}

// The getters for the different value kinds each have their own flag, so the first use of one
// neither waits for nor triggers the look-up of another.
VOK_PMTicketGetCFArrayProcPtr VOK_CheckAndGet_PMTicketGetCFArray(void) {
    static CachedSymbol<VOK_PMTicketGetCFArrayProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketGetCFArray");
}

VOK_PMTicketGetCFDataProcPtr VOK_CheckAndGet_PMTicketGetCFData(void) {
    static CachedSymbol<VOK_PMTicketGetCFDataProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketGetCFData");
}

VOK_PMTicketGetCFDictionaryProcPtr VOK_CheckAndGet_PMTicketGetCFDictionary(void) {
    static CachedSymbol<VOK_PMTicketGetCFDictionaryProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketGetCFDictionary");
}

VOK_PMTicketGetCFNumberProcPtr VOK_CheckAndGet_PMTicketGetCFNumber(void) {
    static CachedSymbol<VOK_PMTicketGetCFNumberProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketGetCFNumber");
}

VOK_PMTicketGetCFStringProcPtr VOK_CheckAndGet_PMTicketGetCFString(void) {
    static CachedSymbol<VOK_PMTicketGetCFStringProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketGetCFString");
}

VOK_PMTicketGetCStringProcPtr VOK_CheckAndGet_PMTicketGetCString(void) {
    static CachedSymbol<VOK_PMTicketGetCStringProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketGetCString");
}

VOK_PMTicketGetDoubleProcPtr VOK_CheckAndGet_PMTicketGetDouble(void) {
    static CachedSymbol<VOK_PMTicketGetDoubleProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketGetDouble");
}

VOK_PMTicketGetPMRectProcPtr VOK_CheckAndGet_PMTicketGetPMRect(void) {
    static CachedSymbol<VOK_PMTicketGetPMRectProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketGetPMRect");
}

VOK_PMTicketGetSInt32ProcPtr VOK_CheckAndGet_PMTicketGetSInt32(void) {
    static CachedSymbol<VOK_PMTicketGetSInt32ProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketGetSInt32");
}

VOK_PMTicketGetUInt32ProcPtr VOK_CheckAndGet_PMTicketGetUInt32(void) {
    static CachedSymbol<VOK_PMTicketGetUInt32ProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketGetUInt32");
}

// Getters and setters are cached apart, so a caller that reads and then writes a value tests two
// pointers.
VOK_PMTicketSetBooleanProcPtr VOK_CheckAndGet_PMTicketSetBoolean(void) {
    static CachedSymbol<VOK_PMTicketSetBooleanProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketSetBoolean");
}

VOK_PMTicketSetCFArrayProcPtr VOK_CheckAndGet_PMTicketSetCFArray(void) {
    static CachedSymbol<VOK_PMTicketSetCFArrayProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketSetCFArray");
}

VOK_PMTicketSetCFDataProcPtr VOK_CheckAndGet_PMTicketSetCFData(void) {
    static CachedSymbol<VOK_PMTicketSetCFDataProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketSetCFData");
}

VOK_PMTicketSetCFDictionaryProcPtr VOK_CheckAndGet_PMTicketSetCFDictionary(void) {
    static CachedSymbol<VOK_PMTicketSetCFDictionaryProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketSetCFDictionary");
}

VOK_PMTicketSetCFNumberProcPtr VOK_CheckAndGet_PMTicketSetCFNumber(void) {
    static CachedSymbol<VOK_PMTicketSetCFNumberProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketSetCFNumber");
}

VOK_PMTicketSetCFStringProcPtr VOK_CheckAndGet_PMTicketSetCFString(void) {
    static CachedSymbol<VOK_PMTicketSetCFStringProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketSetCFString");
}

VOK_PMTicketSetDoubleProcPtr VOK_CheckAndGet_PMTicketSetDouble(void) {
    static CachedSymbol<VOK_PMTicketSetDoubleProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketSetDouble");
}

VOK_PMTicketSetPMRectProcPtr VOK_CheckAndGet_PMTicketSetPMRect(void) {
    static CachedSymbol<VOK_PMTicketSetPMRectProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketSetPMRect");
}

VOK_PMTicketSetSInt32ProcPtr VOK_CheckAndGet_PMTicketSetSInt32(void) {
    static CachedSymbol<VOK_PMTicketSetSInt32ProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketSetSInt32");
}

// The array form is a symbol of its own. A non-null result for the single-value setter says
// nothing about this one.
VOK_PMTicketSetSInt32ArrayProcPtr VOK_CheckAndGet_PMTicketSetSInt32Array(void) {
    static CachedSymbol<VOK_PMTicketSetSInt32ArrayProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketSetSInt32Array");
}

VOK_PMTicketSetUInt32ProcPtr VOK_CheckAndGet_PMTicketSetUInt32(void) {
    static CachedSymbol<VOK_PMTicketSetUInt32ProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketSetUInt32");
}

// A further symbol follows the same pattern: a pointer type in the header, a function with its own
// static cache, and the matching framework path and name.
VOK_PMTicketSetUInt32ArrayProcPtr VOK_CheckAndGet_PMTicketSetUInt32Array(void) {
    static CachedSymbol<VOK_PMTicketSetUInt32ArrayProcPtr> cache;
    return cache.get(brivo::platform::kPrintCoreFrameworkPath, "PMTicketSetUInt32Array");
}

} // extern "C"
