/* Types and function pointer types of the 50 I/O service functions that the binding looks up in
   the common library (listed in ACSIOSNames.def). Plain C; the handles are the library's opaque
   records. */
#ifndef ACS_IOS_PROC_TYPES_H
#define ACS_IOS_PROC_TYPES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Status of every call: 0 for success. */
typedef int32_t ACS_Status;
/* A Boolean as one byte: 0 false, 1 true. */
typedef uint8_t ACS_Boolean;

/* The library's reference-counted values; tickets, printer lists, I/O module lists, search key
   lists and I/O arrays are all such values. */
struct VOK_Value;
typedef const struct VOK_Value *ACS_IOSTicketRef;
typedef const struct VOK_Value *ACS_IOSListRef;
typedef const struct VOK_Value *ACS_IOSArrayRef;

/* A printer address (I/O module name first, then opaque data), an open admin connection or job,
   and the caller-owned search options; the binding never looks inside them. */
struct IOSPrinterAddress;
struct IOSConnection;
struct IOSSearchOptions;
typedef struct IOSPrinterAddress ACS_IOSPrinterAddress;
typedef struct IOSConnection ACS_IOSConnection;
typedef struct IOSSearchOptions ACS_IOSSearchOptions;

/* Event callback of an admin connection with the printer's state (looked up, never called by
   the application). */
struct IOSAdminPrinterState;
typedef void (*ACS_IOSAdminEventProcPtr)(ACS_IOSConnection *connection,
                                         const struct IOSAdminPrinterState *state, void *refCon);

/* Attribute value classes of the ticket functions. */
enum {
    ACS_kIOSClassCString = 1,
    ACS_kIOSClassSInt32 = 2,
    ACS_kIOSClassBoolean = 4,
    ACS_kIOSClassData = 8
};

/* ACS_IOS_GetVersionProcPtr ... ACS_IOS_ArrayDisposeProcPtr: one pointer type per function. */
#define ACS_IOS_PROC(Result, Name, Fixed, Params, Args) typedef Result(*ACS_##Name##ProcPtr) Params;
#include "binding/ACSIOSNames.def"

#ifdef __cplusplus
}
#endif

#endif
