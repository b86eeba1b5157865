// Run-time binding of the common library's 50 I/O service functions and their ACS_ wrappers.
#pragma once

#include "VOK_Errors.h"
#include "binding/ACSIOSProcTypes.h"

#include <atomic>
#include <cstdint>

// Results of the start and loading steps, and of a wrapper that cannot call its function: the
// binding's names for codes of VOK_Errors.h.
inline constexpr ACS_Status kACS_ErrNoFramework = VOK_kErrBindNoFramework;
inline constexpr ACS_Status kACS_ErrMissingFunction = VOK_kErrBindMissingFunction;
inline constexpr ACS_Status kACS_ErrInitializeFailed = VOK_kErrBindInitializeFailed;
inline constexpr ACS_Status kACS_ErrNotCallable = VOK_kErrBindNotCallable;

// Number of bound functions and their slots, in table order.
inline constexpr int kACS_IOSProcCount = 50;
enum ACS_IOSProcSlot : int {
    kACS_IOS_GetVersion = 0,
    kACS_IOS_IOMListCreate,
    kACS_IOS_IOMListGetCount,
    kACS_IOS_IOMListGetName,
    kACS_IOS_IOMListDispose,
    kACS_IOS_SearchKeyListCreate,
    kACS_IOS_SearchKeyListAppend,
    kACS_IOS_SearchKeyListDispose,
    kACS_IOS_PrinterListCreate,
    kACS_IOS_PrinterListGetCount,
    kACS_IOS_PrinterListGetAddress,
    kACS_IOS_PrinterListDispose,
    kACS_IOS_PrinterAddressCreate,
    kACS_IOS_PrinterAddressDispose,
    kACS_IOS_Initialize,
    kACS_IOS_Terminate,
    kACS_IOS_JobOpen,
    kACS_IOS_JobSend,
    kACS_IOS_JobClose,
    kACS_IOS_AdminOpen,
    kACS_IOS_AdminGetInfo,
    kACS_IOS_AdminSetInfo,
    kACS_IOS_AdminControlInfo,
    kACS_IOS_AdminSetEventCallBack,
    kACS_IOS_AdminResetEventCallBack,
    kACS_IOS_AdminIdleProc,
    kACS_IOS_AdminClose,
    kACS_IOS_TicketCreate,
    kACS_IOS_TicketSetAttribute,
    kACS_IOS_TicketSetCString,
    kACS_IOS_TicketSetSInt32,
    kACS_IOS_TicketSetBoolean,
    kACS_IOS_TicketGetCString,
    kACS_IOS_TicketGetSInt32,
    kACS_IOS_TicketGetBoolean,
    kACS_IOS_TicketGetData,
    kACS_IOS_TicketGetArray,
    kACS_IOS_TicketDispose,
    kACS_IOS_TicketSet2ClassAttribute,
    kACS_IOS_TicketGet2ClassCString,
    kACS_IOS_TicketGet2ClassSInt32,
    kACS_IOS_TicketGet2ClassBoolean,
    kACS_IOS_TicketGet2ClassData,
    kACS_IOS_TicketGet2ClassArray,
    kACS_IOS_ArrayGetCount,
    kACS_IOS_ArrayGetCString,
    kACS_IOS_ArrayGetSInt32,
    kACS_IOS_ArrayGetBoolean,
    kACS_IOS_ArrayGetData,
    kACS_IOS_ArrayDispose
};

// The process-wide state of the binding. Written only by the start and end steps (main
// thread); wrappers on any thread read the started flag first, then their slot.
extern void *gsFramework_BundleRef;
extern std::atomic<bool> gsIOSInterface_Started;
extern void *gIOSFramework_ProcAdresses[kACS_IOSProcCount];
// The library's names of the slots, in table order.
extern const char *const gIOSFramework_ProcNames[kACS_IOSProcCount];

// The library path: QUENTA_COMMONLIB_PATH from the environment when set and not empty,
// otherwise the build's default.
const char *ACS_IOSFrameworkPath();

// Loads the library, fills the table and starts the I/O service: 0, kACS_ErrNoFramework,
// kACS_ErrMissingFunction or kACS_ErrInitializeFailed.
ACS_Status ACS_Start_IOSInterface();
// The loading step: 0, kACS_ErrNoFramework or kACS_ErrMissingFunction.
ACS_Status ACS_GetProcAdressFromIOSFrameWork();
// Stops the I/O service and releases the library; always 0.
ACS_Status ACS_End_IOSInterface();
// Releases the library handle if there is one (and unbinds every slot); always 0.
ACS_Status ACS_DisposeProcAdressFromIOSFrameWork();

// The slot's function when the binding is started and the slot is bound, else null.
void *ACS_IOSProc(int slot);

// The wrappers: the library's arguments and result unchanged; when the function cannot be
// called, kACS_ErrNotCallable for status results, 0 for counts and the version, nothing for the
// disposers and the terminate call.
uint16_t ACS_IOS_GetVersion(void);
ACS_Status ACS_IOS_IOMListCreate(ACS_IOSListRef *outList);
int32_t ACS_IOS_IOMListGetCount(ACS_IOSListRef list);
ACS_Status ACS_IOS_IOMListGetName(ACS_IOSListRef list, uint32_t index, char *name);
void ACS_IOS_IOMListDispose(ACS_IOSListRef list);
ACS_Status ACS_IOS_SearchKeyListCreate(ACS_IOSListRef *outList);
ACS_Status ACS_IOS_SearchKeyListAppend(ACS_IOSListRef list, const char *key);
void ACS_IOS_SearchKeyListDispose(ACS_IOSListRef list);
ACS_Status ACS_IOS_PrinterListCreate(const char *iomName, const ACS_IOSSearchOptions *options,
                                     ACS_IOSListRef searchKeys, ACS_IOSListRef *outList);
int32_t ACS_IOS_PrinterListGetCount(ACS_IOSListRef list);
ACS_Status ACS_IOS_PrinterListGetAddress(ACS_IOSListRef list, uint32_t index, char *name,
                                         ACS_IOSPrinterAddress **outAddress);
void ACS_IOS_PrinterListDispose(ACS_IOSListRef list);
ACS_Status ACS_IOS_PrinterAddressCreate(const char *iomName, const char *printerName,
                                        const char *typeName, const char *zoneName,
                                        ACS_IOSPrinterAddress **outAddress);
void ACS_IOS_PrinterAddressDispose(ACS_IOSPrinterAddress *address);
ACS_Status ACS_IOS_Initialize(void);
void ACS_IOS_Terminate(void);
ACS_Status ACS_IOS_JobOpen(ACS_IOSConnection **outJob, const ACS_IOSPrinterAddress *address,
                           ACS_IOSTicketRef options, int32_t *outStatus);
ACS_Status ACS_IOS_JobSend(ACS_IOSConnection *job, const void *data, uint32_t *ioLength,
                           ACS_Boolean endOfJob, int32_t *outStatus);
ACS_Status ACS_IOS_JobClose(ACS_IOSConnection *job, ACS_Boolean abort, int32_t *outStatus);
ACS_Status ACS_IOS_AdminOpen(ACS_IOSConnection **outConnection,
                             const ACS_IOSPrinterAddress *address, ACS_IOSTicketRef options);
ACS_Status ACS_IOS_AdminGetInfo(ACS_IOSConnection *connection, ACS_IOSTicketRef request,
                                ACS_IOSTicketRef reply);
ACS_Status ACS_IOS_AdminSetInfo(ACS_IOSConnection *connection, ACS_IOSTicketRef request,
                                ACS_IOSTicketRef reply);
ACS_Status ACS_IOS_AdminControlInfo(ACS_IOSConnection *connection, ACS_IOSTicketRef request,
                                    ACS_IOSTicketRef reply);
ACS_Status ACS_IOS_AdminSetEventCallBack(ACS_IOSConnection *connection,
                                         ACS_IOSAdminEventProcPtr callback, void *refCon);
ACS_Status ACS_IOS_AdminResetEventCallBack(ACS_IOSConnection *connection);
ACS_Status ACS_IOS_AdminIdleProc(ACS_IOSConnection *connection);
ACS_Status ACS_IOS_AdminClose(ACS_IOSConnection *connection);
ACS_Status ACS_IOS_TicketCreate(ACS_IOSTicketRef *outTicket);
ACS_Status ACS_IOS_TicketSetAttribute(ACS_IOSTicketRef ticket, const char *key, int32_t valueClass);
ACS_Status ACS_IOS_TicketSetCString(ACS_IOSTicketRef ticket, const char *key, const char *value);
ACS_Status ACS_IOS_TicketSetSInt32(ACS_IOSTicketRef ticket, const char *key, int32_t value);
ACS_Status ACS_IOS_TicketSetBoolean(ACS_IOSTicketRef ticket, const char *key, ACS_Boolean value);
ACS_Status ACS_IOS_TicketGetCString(ACS_IOSTicketRef ticket, const char *key, char *buffer,
                                    int32_t bufferSize);
ACS_Status ACS_IOS_TicketGetSInt32(ACS_IOSTicketRef ticket, const char *key, int32_t *outValue);
ACS_Status ACS_IOS_TicketGetBoolean(ACS_IOSTicketRef ticket, const char *key,
                                    ACS_Boolean *outValue);
ACS_Status ACS_IOS_TicketGetData(ACS_IOSTicketRef ticket, const char *key, void *buffer,
                                 int32_t *ioSize);
ACS_Status ACS_IOS_TicketGetArray(ACS_IOSTicketRef ticket, const char *key,
                                  ACS_IOSArrayRef *outArray);
void ACS_IOS_TicketDispose(ACS_IOSTicketRef ticket);
ACS_Status ACS_IOS_TicketSet2ClassAttribute(ACS_IOSTicketRef ticket, const char *className,
                                            const char *key, int32_t valueClass);
ACS_Status ACS_IOS_TicketGet2ClassCString(ACS_IOSTicketRef ticket, const char *className,
                                          const char *key, char *buffer, int32_t bufferSize);
ACS_Status ACS_IOS_TicketGet2ClassSInt32(ACS_IOSTicketRef ticket, const char *className,
                                         const char *key, int32_t *outValue);
ACS_Status ACS_IOS_TicketGet2ClassBoolean(ACS_IOSTicketRef ticket, const char *className,
                                          const char *key, ACS_Boolean *outValue);
ACS_Status ACS_IOS_TicketGet2ClassData(ACS_IOSTicketRef ticket, const char *className,
                                       const char *key, void *buffer, int32_t *ioSize);
ACS_Status ACS_IOS_TicketGet2ClassArray(ACS_IOSTicketRef ticket, const char *className,
                                        const char *key, ACS_IOSArrayRef *outArray);
int32_t ACS_IOS_ArrayGetCount(ACS_IOSArrayRef array);
ACS_Status ACS_IOS_ArrayGetCString(ACS_IOSArrayRef array, uint32_t index, char *buffer,
                                   int32_t bufferSize);
ACS_Status ACS_IOS_ArrayGetSInt32(ACS_IOSArrayRef array, uint32_t index, int32_t *outValue);
ACS_Status ACS_IOS_ArrayGetBoolean(ACS_IOSArrayRef array, uint32_t index, ACS_Boolean *outValue);
ACS_Status ACS_IOS_ArrayGetData(ACS_IOSArrayRef array, uint32_t index, void *buffer,
                                int32_t *ioSize);
void ACS_IOS_ArrayDispose(ACS_IOSArrayRef array);
