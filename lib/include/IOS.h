/* The printer I/O service: I/O modules, search keys, printer lists and addresses, admin
 * connections, print jobs, and I/O tickets with their attribute values and arrays. Plain C.
 *
 * Conventions: results are 0 on success or a code of VOK_Errors.h (VOK_kErrBadArgument,
 * VOK_kErrCannotMake, VOK_kErrPrinterError, VOK_kErrAgencyJobOpen/Send/Close, VOK_kErrAccessor,
 * VOK_kErrMemFull, VOK_kErrKeyNotFound). Each function that talks to a printer sends one accessor
 * command, named below as in the accessor's command list (kIOMListCreate and so on). Every list,
 * address, ticket, array, connection and job is made by the library and freed by its own dispose or
 * close function. C strings are UTF-8. One thread at a time per list, address, ticket, connection
 * or job; different ones may be used in parallel, each call on its own accessor. A printer list is
 * only read after it is made: several threads may read one (count and addresses) at once. */
#ifndef IOS_H
#define IOS_H

#include <stdint.h>

#include "BrivoExport.h"
#include "VOK_Errors.h"
#include "VOK_Types.h"
#include "VOK_Utl_PMTicket.h"

BRIVO_EXTERN_C_BEGIN

/* I/O module list and printer list: tickets as the accessor answered them. */
typedef VOK_PMTicketRef IOSIOMListRef;
typedef VOK_PMTicketRef IOSPrinterListRef;
/* Search key list: a mutable array of strings. */
typedef VOK_ValueRef IOSSearchKeyListRef;
/* An I/O ticket (request or reply of the admin functions). */
typedef VOK_PMTicketRef IOSTicketRef;
/* An array handed out by the ticket getters; free with IOS_ArrayDispose. */
typedef VOK_ValueRef IOSArrayRef;

/* Search options of IOS_PrinterListCreate, owned by the caller. */
typedef struct IOSSearchOptions {
    uintptr_t searchTime;         /* only the low 32 bits are sent */
    VOK_Boolean useSearchAddress; /* search at searchAddress */
    uint8_t searchAddress[4];     /* an IPv4 address, sent as 4 bytes of data */
} IOSSearchOptions;

/* A printer address. iomName is the first field. printerAddress is opaque data owned by the
 * record. */
typedef struct IOSPrinterAddress {
    char iomName[32];
    VOK_ValueRef printerAddress;
} IOSPrinterAddress;

/* An open admin connection or job (opaque). */
typedef struct IOSConnection IOSConnection;

/* Printer state as the admin event callback receives it. */
typedef struct IOSAdminPrinterState {
    int32_t
        stateAndReason; /* "ostrel.PrinterStateAndReason", VOK_kUnknownInteger when not answered */
    int32_t detailCode; /* "ostrel.PrinterDetailCode", VOK_kUnknownInteger when not answered */
    int32_t online;     /* "ostrel.PrinterOnline": 1, 0, or VOK_kUnknownInteger when not answered */
} IOSAdminPrinterState;

/* Called from IOS_AdminIdleProc, on the thread that calls it, when the printer's state differs
 * from the state seen at the previous idle call (or, for the first one, at registration). */
typedef void (*IOSAdminEventCallBack)(IOSConnection *connection, const IOSAdminPrinterState *state,
                                      void *refCon);

/* ---- I/O modules, search keys, printer lists and addresses ---- */

BRIVO_EXPORT VOK_Status IOS_Initialize(void);
BRIVO_EXPORT void IOS_Terminate(void);
/* The library version as hex MMmm (3.20 gives hex 0320). */
BRIVO_EXPORT uint16_t IOS_GetVersion(void);

/* Sends kIOMListCreate; *outList (written only on success) is a copy of the reply. */
BRIVO_EXPORT VOK_Status IOS_IOMListCreate(IOSIOMListRef *outList);
/* Number of names under "ostrel.IOMNameList"; 0 for null or when missing. */
BRIVO_EXPORT int32_t IOS_IOMListGetCount(IOSIOMListRef list);
/* The name at index into buffer (at least 255 bytes) as Mac Roman text of at most 254
 * characters. VOK_kErrBadArgument for a null list or buffer or an index not below the count,
 * VOK_kErrCannotMake for a name
 * without such a form (the buffer is then empty). */
BRIVO_EXPORT VOK_Status IOS_IOMListGetName(IOSIOMListRef list, uint32_t index, char *buffer);
BRIVO_EXPORT void IOS_IOMListDispose(IOSIOMListRef list);

BRIVO_EXPORT VOK_Status IOS_SearchKeyListCreate(IOSSearchKeyListRef *outList);
/* Appends key; 0 also when the text is not valid UTF-8 (nothing is appended then). */
BRIVO_EXPORT VOK_Status IOS_SearchKeyListAppend(IOSSearchKeyListRef list, const char *key);
BRIVO_EXPORT void IOS_SearchKeyListDispose(IOSSearchKeyListRef list);

/* Sends kPrinterListCreate. options and keys may be null ("VOK_LPR" needs options). *outList is
 * written only on success. A key list remembers, until it is disposed of, the addresses that kept
 * a listing made with it waiting for the whole IPP timeout; later listings with the same key list
 * pass them over ("passOverList"), so the listings of one search wait for a silent printer once.
 * A new key list (or none) asks every address again. */
BRIVO_EXPORT VOK_Status IOS_PrinterListCreate(const char *iomName, const IOSSearchOptions *options,
                                              IOSSearchKeyListRef keys, IOSPrinterListRef *outList);
BRIVO_EXPORT int32_t IOS_PrinterListGetCount(IOSPrinterListRef list);
/* Sends kPrinterListGetAddress: a new address for the printer at index, and its name into
 * nameBuffer (at least 255 bytes) when given. *outAddress is null on failure. */
BRIVO_EXPORT VOK_Status IOS_PrinterListGetAddress(IOSPrinterListRef list, uint32_t index,
                                                  char *nameBuffer, IOSPrinterAddress **outAddress);
BRIVO_EXPORT void IOS_PrinterListDispose(IOSPrinterListRef list);

/* Sends kPrinterAddressCreate. "Rendezvous" needs typeName and zoneName. *outAddress is null on
 * failure. */
BRIVO_EXPORT VOK_Status IOS_PrinterAddressCreate(const char *iomName, const char *printerName,
                                                 const char *typeName, const char *zoneName,
                                                 IOSPrinterAddress **outAddress);
BRIVO_EXPORT void IOS_PrinterAddressDispose(IOSPrinterAddress *address);
/* Copies iomName into buffer (at least 32 bytes). */
BRIVO_EXPORT VOK_Status IOS_PrinterAddressGetIomName(const IOSPrinterAddress *address,
                                                     char *buffer);
/* The record's own printerAddress data, borrowed. */
BRIVO_EXPORT VOK_Status IOS_PrinterAddressGetCFPrinterAddress(const IOSPrinterAddress *address,
                                                              VOK_ValueRef *outData);
/* Send kPrinterAddressSetDefaultOfPrintMonitor and ...ForPluvoCUPS: make the printer the user's
 * default printer. */
BRIVO_EXPORT VOK_Status
IOS_PrinterAddressSetDefaultOfPrintMonitor(const IOSPrinterAddress *address);
BRIVO_EXPORT VOK_Status
IOS_PrinterAddressSetDefaultOfPrintMonitorForPluvoCUPS(const IOSPrinterAddress *address);
/* Sends kGetConnectionCount: the module's device count, 0 on any failure. */
BRIVO_EXPORT int32_t IOS_GetConnectionCount(const char *iomName);

/* ---- Admin connections ---- */

/* Sends kAdminOpen; ticket (null for none) goes along as a sub-ticket. *outConnection is null on
 * failure. */
BRIVO_EXPORT VOK_Status IOS_AdminOpen(IOSConnection **outConnection,
                                      const IOSPrinterAddress *address, IOSTicketRef ticket);
/* Send kAdminGetInfo, kAdminSetInfo, kAdminControlInfo: the answer is merged into reply, also when
 * the result is not 0. */
BRIVO_EXPORT VOK_Status IOS_AdminGetInfo(IOSConnection *connection, IOSTicketRef request,
                                         IOSTicketRef reply);
BRIVO_EXPORT VOK_Status IOS_AdminSetInfo(IOSConnection *connection, IOSTicketRef request,
                                         IOSTicketRef reply);
BRIVO_EXPORT VOK_Status IOS_AdminControlInfo(IOSConnection *connection, IOSTicketRef request,
                                             IOSTicketRef reply);
/* Sends kAdminClose; on 0 the connection is gone, otherwise it stays open and may be closed
 * again. After VOK_kErrAccessor (the accessor stopped answering) the accessor is already ended and
 * reaped; the next close only releases the record and returns 0. */
BRIVO_EXPORT VOK_Status IOS_AdminClose(IOSConnection *connection);

/* Registers callBack for state changes of the connection's printer, replacing an earlier one.
 * The current state is read at once (kAdminGetInfo) as the starting point; its failure is the
 * result and nothing is registered. VOK_kErrBadArgument for a null connection or callback. */
BRIVO_EXPORT VOK_Status IOS_AdminSetEventCallBack(IOSConnection *connection,
                                                  IOSAdminEventCallBack callBack, void *refCon);
/* Removes the callback; VOK_kErrBadArgument for a null connection. */
BRIVO_EXPORT VOK_Status IOS_AdminResetEventCallBack(IOSConnection *connection);
/* With a callback registered: reads the printer's state (kAdminGetInfo) and calls the callback when
 * it changed since the previous idle call. 0 without a callback (nothing is sent); the read's
 * code when it fails (no call); VOK_kErrBadArgument for a null connection. */
BRIVO_EXPORT VOK_Status IOS_AdminIdleProc(IOSConnection *connection);

/* ---- Print jobs ---- */

/* Send kJobOpen and kJobOpen2. *outStatus (when given) always receives the printer's status code or
 * 0; *outJob is null on failure. */
BRIVO_EXPORT VOK_Status IOS_JobOpen(IOSConnection **outJob, const IOSPrinterAddress *address,
                                    IOSTicketRef ticket, int32_t *outStatus);
BRIVO_EXPORT VOK_Status IOS_JobOpen2(IOSConnection **outJob, const IOSPrinterAddress *address,
                                     IOSTicketRef ticket, int32_t *outStatus, int32_t portNumber,
                                     int32_t channelNumber);
/* Sends kJobSend: sends *ioLength bytes; *ioLength becomes the number accepted (0 when unknown). */
BRIVO_EXPORT VOK_Status IOS_JobSend(IOSConnection *job, const void *data, uint32_t *ioLength,
                                    VOK_Boolean endOfJob, int32_t *outStatus);
/* Sends kJobCancel; the job stays open. */
BRIVO_EXPORT VOK_Status IOS_JobCancel(IOSConnection *job);
/* Sends kJobClose; on 0 the job is gone, otherwise it stays open and may be closed again. After
 * VOK_kErrAccessor the accessor is already ended and reaped; the next close only releases the
 * record and returns 0. */
BRIVO_EXPORT VOK_Status IOS_JobClose(IOSConnection *job, VOK_Boolean abortJob, int32_t *outStatus);

/* Agency jobs: kAgencyJobOpen2, kAgencyJobSend, kAgencyJobClose; results 0 or
 * VOK_kErrAgencyJobOpen, VOK_kErrAgencyJobSend, VOK_kErrAgencyJobClose. */
BRIVO_EXPORT VOK_Status IOS_Agency_JobOpen2(IOSConnection **outJob,
                                            const IOSPrinterAddress *address, const char *jobName,
                                            uint32_t copies, const char *comment,
                                            VOK_Boolean isHDDDevice);
BRIVO_EXPORT VOK_Status IOS_Agency_JobSend(IOSConnection *job, const void *data,
                                           uint32_t *ioLength);
/* With abortJob set the job always ends, whatever the result. Without it a failed close leaves
 * the job open; when the accessor stopped answering it is ended and reaped at once, and the next
 * close only releases the record and returns 0. */
BRIVO_EXPORT VOK_Status IOS_Agency_JobClose(IOSConnection *job, VOK_Boolean abortJob);

/* ---- I/O tickets, attribute values and arrays ---- */

/* Attribute type codes of IOS_TicketSetAttribute and IOS_TicketSet2ClassAttribute. */
enum {
    IOS_kAttrCString = 1,
    IOS_kAttrSInt32 = 2,
    IOS_kAttrBoolean = 4,
    IOS_kAttrData = 8,
    IOS_kAttrCStringArray = 0x101,
    IOS_kAttrSInt32Array = 0x102,
    IOS_kAttrBooleanArray = 0x104,
    IOS_kAttrDataArray = 0x108
};

BRIVO_EXPORT VOK_Status IOS_TicketCreate(IOSTicketRef *outTicket);
BRIVO_EXPORT void IOS_TicketDispose(IOSTicketRef ticket);
/* Requests an attribute by storing the unknown marker of its type code. */
BRIVO_EXPORT VOK_Status IOS_TicketSetAttribute(IOSTicketRef ticket, const char *key,
                                               int32_t typeCode);
BRIVO_EXPORT VOK_Status IOS_TicketSet2ClassAttribute(IOSTicketRef ticket, const char *className,
                                                     const char *key, int32_t typeCode);
BRIVO_EXPORT VOK_Status IOS_TicketSetCString(IOSTicketRef ticket, const char *key,
                                             const char *value);
BRIVO_EXPORT VOK_Status IOS_TicketSetSInt32(IOSTicketRef ticket, const char *key, int32_t value);
/* "false" for 0, "true" for 1, "UNKNOWN" for any other byte. */
BRIVO_EXPORT VOK_Status IOS_TicketSetBoolean(IOSTicketRef ticket, const char *key, uint8_t value);
BRIVO_EXPORT VOK_Status IOS_TicketSetData(IOSTicketRef ticket, const char *key, const void *bytes,
                                          int32_t size);
/* Stores the array itself (by reference). */
BRIVO_EXPORT VOK_Status IOS_TicketSetArray(IOSTicketRef ticket, const char *key, IOSArrayRef array);
BRIVO_EXPORT VOK_Status IOS_TicketSetSInt32Array(IOSTicketRef ticket, const char *key,
                                                 const int32_t *values, int32_t count);

/* Text of at most min(size - 1, 255) bytes; empty when it does not fit (result still 0). */
BRIVO_EXPORT VOK_Status IOS_TicketGetCString(IOSTicketRef ticket, const char *key, char *buffer,
                                             int32_t size);
BRIVO_EXPORT VOK_Status IOS_TicketGetSInt32(IOSTicketRef ticket, const char *key, int32_t *value);
/* "true" 1, "false" 0, "UNKNOWN" 0, any other text 1. */
BRIVO_EXPORT VOK_Status IOS_TicketGetBoolean(IOSTicketRef ticket, const char *key, uint8_t *value);
/* Data copy protocol: *ioSize is the capacity on entry and the data's length on return; a null
 * buffer asks for the length; a buffer too small gives -1 and nothing is copied. */
BRIVO_EXPORT VOK_Status IOS_TicketGetData(IOSTicketRef ticket, const char *key, void *buffer,
                                          int32_t *ioSize);
/* A new reference to the ticket's own array. */
BRIVO_EXPORT VOK_Status IOS_TicketGetArray(IOSTicketRef ticket, const char *key,
                                           IOSArrayRef *outArray);
BRIVO_EXPORT VOK_Status IOS_TicketGet2ClassCString(IOSTicketRef ticket, const char *className,
                                                   const char *key, char *buffer, int32_t size);
/* VOK_kFailureInteger in *value when the class or entry is missing. */
BRIVO_EXPORT VOK_Status IOS_TicketGet2ClassSInt32(IOSTicketRef ticket, const char *className,
                                                  const char *key, int32_t *value);
BRIVO_EXPORT VOK_Status IOS_TicketGet2ClassBoolean(IOSTicketRef ticket, const char *className,
                                                   const char *key, uint8_t *value);
BRIVO_EXPORT VOK_Status IOS_TicketGet2ClassData(IOSTicketRef ticket, const char *className,
                                                const char *key, void *buffer, int32_t *ioSize);
/* A copy keeping only numbers, strings and data. */
BRIVO_EXPORT VOK_Status IOS_TicketGet2ClassArray(IOSTicketRef ticket, const char *className,
                                                 const char *key, IOSArrayRef *outArray);

BRIVO_EXPORT int32_t IOS_ArrayGetCount(IOSArrayRef array);
BRIVO_EXPORT VOK_Status IOS_ArrayGetCString(IOSArrayRef array, uint32_t index, char *buffer,
                                            int32_t size);
BRIVO_EXPORT VOK_Status IOS_ArrayGetSInt32(IOSArrayRef array, uint32_t index, int32_t *value);
/* 1 only for the exact string "true". */
BRIVO_EXPORT VOK_Status IOS_ArrayGetBoolean(IOSArrayRef array, uint32_t index, uint8_t *value);
BRIVO_EXPORT VOK_Status IOS_ArrayGetData(IOSArrayRef array, uint32_t index, void *buffer,
                                         int32_t *ioSize);
BRIVO_EXPORT void IOS_ArrayDispose(IOSArrayRef array);

BRIVO_EXTERN_C_END

#endif
