// Run-time binding of the common library's 50 I/O service functions and their ACS_ wrappers.
#include "binding/ACSIOSWrapInterface.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

#ifndef QUENTA_COMMONLIB_DEFAULT_PATH
#define QUENTA_COMMONLIB_DEFAULT_PATH "libBrivoCommonLib64.so.1"
#endif

void *gsFramework_BundleRef = nullptr;
std::atomic<bool> gsIOSInterface_Started{false};
void *gIOSFramework_ProcAdresses[kACS_IOSProcCount] = {};

const char *const gIOSFramework_ProcNames[kACS_IOSProcCount] = {
    "IOS_GetVersion",
    "IOS_IOMListCreate",
    "IOS_IOMListGetCount",
    "IOS_IOMListGetName",
    "IOS_IOMListDispose",
    "IOS_SearchKeyListCreate",
    "IOS_SearchKeyListAppend",
    "IOS_SearchKeyListDispose",
    "IOS_PrinterListCreate",
    "IOS_PrinterListGetCount",
    "IOS_PrinterListGetAddress",
    "IOS_PrinterListDispose",
    "IOS_PrinterAddressCreate",
    "IOS_PrinterAddressDispose",
    "IOS_Initialize",
    "IOS_Terminate",
    "IOS_JobOpen",
    "IOS_JobSend",
    "IOS_JobClose",
    "IOS_AdminOpen",
    "IOS_AdminGetInfo",
    "IOS_AdminSetInfo",
    "IOS_AdminControlInfo",
    "IOS_AdminSetEventCallBack",
    "IOS_AdminResetEventCallBack",
    "IOS_AdminIdleProc",
    "IOS_AdminClose",
    "IOS_TicketCreate",
    "IOS_TicketSetAttribute",
    "IOS_TicketSetCString",
    "IOS_TicketSetSInt32",
    "IOS_TicketSetBoolean",
    "IOS_TicketGetCString",
    "IOS_TicketGetSInt32",
    "IOS_TicketGetBoolean",
    "IOS_TicketGetData",
    "IOS_TicketGetArray",
    "IOS_TicketDispose",
    "IOS_TicketSet2ClassAttribute",
    "IOS_TicketGet2ClassCString",
    "IOS_TicketGet2ClassSInt32",
    "IOS_TicketGet2ClassBoolean",
    "IOS_TicketGet2ClassData",
    "IOS_TicketGet2ClassArray",
    "IOS_ArrayGetCount",
    "IOS_ArrayGetCString",
    "IOS_ArrayGetSInt32",
    "IOS_ArrayGetBoolean",
    "IOS_ArrayGetData",
    "IOS_ArrayDispose",
};

namespace {

void clearTable() {
    for (void *&slot : gIOSFramework_ProcAdresses)
        slot = nullptr;
}

template <typename Proc> Proc proc(int slot) {
    return reinterpret_cast<Proc>(ACS_IOSProc(slot));
}

} // namespace

const char *ACS_IOSFrameworkPath() {
    const char *path = std::getenv("QUENTA_COMMONLIB_PATH");
    if (path && *path)
        return path;
    return QUENTA_COMMONLIB_DEFAULT_PATH;
}

void *ACS_IOSProc(int slot) {
    if (slot < 0 || slot >= kACS_IOSProcCount ||
        !gsIOSInterface_Started.load(std::memory_order_acquire))
        return nullptr;
    return gIOSFramework_ProcAdresses[slot];
}

ACS_Status ACS_GetProcAdressFromIOSFrameWork() {
    clearTable();
    const char *path = ACS_IOSFrameworkPath();
    if (!path || !*path)
        return kACS_ErrNoFramework;
    void *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return kACS_ErrNoFramework;
    gsFramework_BundleRef = handle;
    for (int slot = 0; slot < kACS_IOSProcCount; ++slot) {
        void *address = dlsym(handle, gIOSFramework_ProcNames[slot]);
        if (!address) {
            // Slots filled so far keep their values; the started flag keeps them unreachable.
            dlclose(handle);
            gsFramework_BundleRef = nullptr;
            return kACS_ErrMissingFunction;
        }
        gIOSFramework_ProcAdresses[slot] = address;
    }
    return 0;
}

ACS_Status ACS_Start_IOSInterface() {
    gsFramework_BundleRef = nullptr;
    clearTable();
    const ACS_Status loaded = ACS_GetProcAdressFromIOSFrameWork();
    if (loaded < 0)
        return loaded;
    gsIOSInterface_Started.store(true, std::memory_order_release);
    auto initialize = reinterpret_cast<ACS_IOS_InitializeProcPtr>(
        gIOSFramework_ProcAdresses[kACS_IOS_Initialize]);
    if (!initialize)
        return kACS_ErrInitializeFailed;
    if (initialize() != 0)
        return kACS_ErrInitializeFailed;
    return 0;
}

ACS_Status ACS_End_IOSInterface() {
    if (gsIOSInterface_Started.load(std::memory_order_acquire)) {
        auto terminate = reinterpret_cast<ACS_IOS_TerminateProcPtr>(
            gIOSFramework_ProcAdresses[kACS_IOS_Terminate]);
        if (terminate)
            terminate();
        gsIOSInterface_Started.store(false, std::memory_order_release);
        if (gsFramework_BundleRef)
            dlclose(gsFramework_BundleRef);
        gsFramework_BundleRef = nullptr;
    }
    return 0;
}

ACS_Status ACS_DisposeProcAdressFromIOSFrameWork() {
    if (gsFramework_BundleRef) {
        // Once the library is gone no wrapper may reach its old addresses.
        gsIOSInterface_Started.store(false, std::memory_order_release);
        clearTable();
        dlclose(gsFramework_BundleRef);
        gsFramework_BundleRef = nullptr;
    }
    return 0;
}

// A wrapper calls its slot when it can and otherwise answers its fixed value.
#define ACS_WRAP(Result, Name, Fallback, Params, Args)                                             \
    Result ACS_##Name Params {                                                                     \
        auto fn = proc<ACS_##Name##ProcPtr>(kACS_##Name);                                          \
        if (!fn)                                                                                   \
            return Fallback;                                                                       \
        return fn Args;                                                                            \
    }
#define ACS_WRAP_VOID(Name, Params, Args)                                                          \
    void ACS_##Name Params {                                                                       \
        auto fn = proc<ACS_##Name##ProcPtr>(kACS_##Name);                                          \
        if (fn)                                                                                    \
            fn Args;                                                                               \
    }

ACS_WRAP(uint16_t, IOS_GetVersion, 0, (void), ())
ACS_WRAP(ACS_Status, IOS_IOMListCreate, kACS_ErrNotCallable, (ACS_IOSListRef * outList), (outList))
ACS_WRAP(int32_t, IOS_IOMListGetCount, 0, (ACS_IOSListRef list), (list))
ACS_WRAP(ACS_Status, IOS_IOMListGetName, kACS_ErrNotCallable,
         (ACS_IOSListRef list, uint32_t index, char *name), (list, index, name))
ACS_WRAP_VOID(IOS_IOMListDispose, (ACS_IOSListRef list), (list))
ACS_WRAP(ACS_Status, IOS_SearchKeyListCreate, kACS_ErrNotCallable, (ACS_IOSListRef * outList),
         (outList))
ACS_WRAP(ACS_Status, IOS_SearchKeyListAppend, kACS_ErrNotCallable,
         (ACS_IOSListRef list, const char *key), (list, key))
ACS_WRAP_VOID(IOS_SearchKeyListDispose, (ACS_IOSListRef list), (list))
ACS_WRAP(ACS_Status, IOS_PrinterListCreate, kACS_ErrNotCallable,
         (const char *iomName, const ACS_IOSSearchOptions *options, ACS_IOSListRef searchKeys,
          ACS_IOSListRef *outList),
         (iomName, options, searchKeys, outList))
ACS_WRAP(int32_t, IOS_PrinterListGetCount, 0, (ACS_IOSListRef list), (list))
ACS_WRAP(ACS_Status, IOS_PrinterListGetAddress, kACS_ErrNotCallable,
         (ACS_IOSListRef list, uint32_t index, char *name, ACS_IOSPrinterAddress **outAddress),
         (list, index, name, outAddress))
ACS_WRAP_VOID(IOS_PrinterListDispose, (ACS_IOSListRef list), (list))
ACS_WRAP(ACS_Status, IOS_PrinterAddressCreate, kACS_ErrNotCallable,
         (const char *iomName, const char *printerName, const char *typeName, const char *zoneName,
          ACS_IOSPrinterAddress **outAddress),
         (iomName, printerName, typeName, zoneName, outAddress))
ACS_WRAP_VOID(IOS_PrinterAddressDispose, (ACS_IOSPrinterAddress * address), (address))
ACS_WRAP(ACS_Status, IOS_Initialize, kACS_ErrNotCallable, (void), ())
ACS_WRAP_VOID(IOS_Terminate, (void), ())
ACS_WRAP(ACS_Status, IOS_JobOpen, kACS_ErrNotCallable,
         (ACS_IOSConnection * *outJob, const ACS_IOSPrinterAddress *address,
          ACS_IOSTicketRef options, int32_t *outStatus),
         (outJob, address, options, outStatus))
ACS_WRAP(ACS_Status, IOS_JobSend, kACS_ErrNotCallable,
         (ACS_IOSConnection * job, const void *data, uint32_t *ioLength, ACS_Boolean endOfJob,
          int32_t *outStatus),
         (job, data, ioLength, endOfJob, outStatus))
ACS_WRAP(ACS_Status, IOS_JobClose, kACS_ErrNotCallable,
         (ACS_IOSConnection * job, ACS_Boolean abort, int32_t *outStatus), (job, abort, outStatus))
ACS_WRAP(ACS_Status, IOS_AdminOpen, kACS_ErrNotCallable,
         (ACS_IOSConnection * *outConnection, const ACS_IOSPrinterAddress *address,
          ACS_IOSTicketRef options),
         (outConnection, address, options))
ACS_WRAP(ACS_Status, IOS_AdminGetInfo, kACS_ErrNotCallable,
         (ACS_IOSConnection * connection, ACS_IOSTicketRef request, ACS_IOSTicketRef reply),
         (connection, request, reply))
ACS_WRAP(ACS_Status, IOS_AdminSetInfo, kACS_ErrNotCallable,
         (ACS_IOSConnection * connection, ACS_IOSTicketRef request, ACS_IOSTicketRef reply),
         (connection, request, reply))
ACS_WRAP(ACS_Status, IOS_AdminControlInfo, kACS_ErrNotCallable,
         (ACS_IOSConnection * connection, ACS_IOSTicketRef request, ACS_IOSTicketRef reply),
         (connection, request, reply))
ACS_WRAP(ACS_Status, IOS_AdminSetEventCallBack, kACS_ErrNotCallable,
         (ACS_IOSConnection * connection, ACS_IOSAdminEventProcPtr callback, void *refCon),
         (connection, callback, refCon))
ACS_WRAP(ACS_Status, IOS_AdminResetEventCallBack, kACS_ErrNotCallable,
         (ACS_IOSConnection * connection), (connection))
ACS_WRAP(ACS_Status, IOS_AdminIdleProc, kACS_ErrNotCallable, (ACS_IOSConnection * connection),
         (connection))
ACS_WRAP(ACS_Status, IOS_AdminClose, kACS_ErrNotCallable, (ACS_IOSConnection * connection),
         (connection))
ACS_WRAP(ACS_Status, IOS_TicketCreate, kACS_ErrNotCallable, (ACS_IOSTicketRef * outTicket),
         (outTicket))
ACS_WRAP(ACS_Status, IOS_TicketSetAttribute, kACS_ErrNotCallable,
         (ACS_IOSTicketRef ticket, const char *key, int32_t valueClass), (ticket, key, valueClass))
ACS_WRAP(ACS_Status, IOS_TicketSetCString, kACS_ErrNotCallable,
         (ACS_IOSTicketRef ticket, const char *key, const char *value), (ticket, key, value))
ACS_WRAP(ACS_Status, IOS_TicketSetSInt32, kACS_ErrNotCallable,
         (ACS_IOSTicketRef ticket, const char *key, int32_t value), (ticket, key, value))
ACS_WRAP(ACS_Status, IOS_TicketSetBoolean, kACS_ErrNotCallable,
         (ACS_IOSTicketRef ticket, const char *key, ACS_Boolean value), (ticket, key, value))
ACS_WRAP(ACS_Status, IOS_TicketGetCString, kACS_ErrNotCallable,
         (ACS_IOSTicketRef ticket, const char *key, char *buffer, int32_t bufferSize),
         (ticket, key, buffer, bufferSize))
ACS_WRAP(ACS_Status, IOS_TicketGetSInt32, kACS_ErrNotCallable,
         (ACS_IOSTicketRef ticket, const char *key, int32_t *outValue), (ticket, key, outValue))
ACS_WRAP(ACS_Status, IOS_TicketGetBoolean, kACS_ErrNotCallable,
         (ACS_IOSTicketRef ticket, const char *key, ACS_Boolean *outValue), (ticket, key, outValue))
ACS_WRAP(ACS_Status, IOS_TicketGetData, kACS_ErrNotCallable,
         (ACS_IOSTicketRef ticket, const char *key, void *buffer, int32_t *ioSize),
         (ticket, key, buffer, ioSize))
ACS_WRAP(ACS_Status, IOS_TicketGetArray, kACS_ErrNotCallable,
         (ACS_IOSTicketRef ticket, const char *key, ACS_IOSArrayRef *outArray),
         (ticket, key, outArray))
ACS_WRAP_VOID(IOS_TicketDispose, (ACS_IOSTicketRef ticket), (ticket))
ACS_WRAP(ACS_Status, IOS_TicketSet2ClassAttribute, kACS_ErrNotCallable,
         (ACS_IOSTicketRef ticket, const char *className, const char *key, int32_t valueClass),
         (ticket, className, key, valueClass))
ACS_WRAP(ACS_Status, IOS_TicketGet2ClassCString, kACS_ErrNotCallable,
         (ACS_IOSTicketRef ticket, const char *className, const char *key, char *buffer,
          int32_t bufferSize),
         (ticket, className, key, buffer, bufferSize))
ACS_WRAP(ACS_Status, IOS_TicketGet2ClassSInt32, kACS_ErrNotCallable,
         (ACS_IOSTicketRef ticket, const char *className, const char *key, int32_t *outValue),
         (ticket, className, key, outValue))
ACS_WRAP(ACS_Status, IOS_TicketGet2ClassBoolean, kACS_ErrNotCallable,
         (ACS_IOSTicketRef ticket, const char *className, const char *key, ACS_Boolean *outValue),
         (ticket, className, key, outValue))
ACS_WRAP(ACS_Status, IOS_TicketGet2ClassData, kACS_ErrNotCallable,
         (ACS_IOSTicketRef ticket, const char *className, const char *key, void *buffer,
          int32_t *ioSize),
         (ticket, className, key, buffer, ioSize))
ACS_WRAP(ACS_Status, IOS_TicketGet2ClassArray, kACS_ErrNotCallable,
         (ACS_IOSTicketRef ticket, const char *className, const char *key,
          ACS_IOSArrayRef *outArray),
         (ticket, className, key, outArray))
ACS_WRAP(int32_t, IOS_ArrayGetCount, 0, (ACS_IOSArrayRef array), (array))
ACS_WRAP(ACS_Status, IOS_ArrayGetCString, kACS_ErrNotCallable,
         (ACS_IOSArrayRef array, uint32_t index, char *buffer, int32_t bufferSize),
         (array, index, buffer, bufferSize))
ACS_WRAP(ACS_Status, IOS_ArrayGetSInt32, kACS_ErrNotCallable,
         (ACS_IOSArrayRef array, uint32_t index, int32_t *outValue), (array, index, outValue))
ACS_WRAP(ACS_Status, IOS_ArrayGetBoolean, kACS_ErrNotCallable,
         (ACS_IOSArrayRef array, uint32_t index, ACS_Boolean *outValue), (array, index, outValue))
ACS_WRAP(ACS_Status, IOS_ArrayGetData, kACS_ErrNotCallable,
         (ACS_IOSArrayRef array, uint32_t index, void *buffer, int32_t *ioSize),
         (array, index, buffer, ioSize))
ACS_WRAP_VOID(IOS_ArrayDispose, (ACS_IOSArrayRef array), (array))
