/* Types and function pointer types of the 50 I/O service functions that the binding looks up in
   the common library. Plain C; the handles are the library's opaque records. */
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

typedef uint16_t (*ACS_IOS_GetVersionProcPtr)(void);
typedef ACS_Status (*ACS_IOS_IOMListCreateProcPtr)(ACS_IOSListRef *outList);
typedef int32_t (*ACS_IOS_IOMListGetCountProcPtr)(ACS_IOSListRef list);
typedef ACS_Status (*ACS_IOS_IOMListGetNameProcPtr)(ACS_IOSListRef list, uint32_t index,
                                                    char *name);
typedef void (*ACS_IOS_IOMListDisposeProcPtr)(ACS_IOSListRef list);
typedef ACS_Status (*ACS_IOS_SearchKeyListCreateProcPtr)(ACS_IOSListRef *outList);
typedef ACS_Status (*ACS_IOS_SearchKeyListAppendProcPtr)(ACS_IOSListRef list, const char *key);
typedef void (*ACS_IOS_SearchKeyListDisposeProcPtr)(ACS_IOSListRef list);
typedef ACS_Status (*ACS_IOS_PrinterListCreateProcPtr)(const char *iomName,
                                                       const ACS_IOSSearchOptions *options,
                                                       ACS_IOSListRef searchKeys,
                                                       ACS_IOSListRef *outList);
typedef int32_t (*ACS_IOS_PrinterListGetCountProcPtr)(ACS_IOSListRef list);
typedef ACS_Status (*ACS_IOS_PrinterListGetAddressProcPtr)(ACS_IOSListRef list, uint32_t index,
                                                           char *name,
                                                           ACS_IOSPrinterAddress **outAddress);
typedef void (*ACS_IOS_PrinterListDisposeProcPtr)(ACS_IOSListRef list);
typedef ACS_Status (*ACS_IOS_PrinterAddressCreateProcPtr)(const char *iomName,
                                                          const char *printerName,
                                                          const char *typeName,
                                                          const char *zoneName,
                                                          ACS_IOSPrinterAddress **outAddress);
typedef void (*ACS_IOS_PrinterAddressDisposeProcPtr)(ACS_IOSPrinterAddress *address);
typedef ACS_Status (*ACS_IOS_InitializeProcPtr)(void);
typedef void (*ACS_IOS_TerminateProcPtr)(void);
typedef ACS_Status (*ACS_IOS_JobOpenProcPtr)(ACS_IOSConnection **outJob,
                                             const ACS_IOSPrinterAddress *address,
                                             ACS_IOSTicketRef options, int32_t *outStatus);
typedef ACS_Status (*ACS_IOS_JobSendProcPtr)(ACS_IOSConnection *job, const void *data,
                                             uint32_t *ioLength, ACS_Boolean endOfJob,
                                             int32_t *outStatus);
typedef ACS_Status (*ACS_IOS_JobCloseProcPtr)(ACS_IOSConnection *job, ACS_Boolean abort,
                                              int32_t *outStatus);
typedef ACS_Status (*ACS_IOS_AdminOpenProcPtr)(ACS_IOSConnection **outConnection,
                                               const ACS_IOSPrinterAddress *address,
                                               ACS_IOSTicketRef options);
typedef ACS_Status (*ACS_IOS_AdminGetInfoProcPtr)(ACS_IOSConnection *connection,
                                                  ACS_IOSTicketRef request, ACS_IOSTicketRef reply);
typedef ACS_Status (*ACS_IOS_AdminSetInfoProcPtr)(ACS_IOSConnection *connection,
                                                  ACS_IOSTicketRef request, ACS_IOSTicketRef reply);
typedef ACS_Status (*ACS_IOS_AdminControlInfoProcPtr)(ACS_IOSConnection *connection,
                                                      ACS_IOSTicketRef request,
                                                      ACS_IOSTicketRef reply);
typedef ACS_Status (*ACS_IOS_AdminSetEventCallBackProcPtr)(ACS_IOSConnection *connection,
                                                           ACS_IOSAdminEventProcPtr callback,
                                                           void *refCon);
typedef ACS_Status (*ACS_IOS_AdminResetEventCallBackProcPtr)(ACS_IOSConnection *connection);
typedef ACS_Status (*ACS_IOS_AdminIdleProcProcPtr)(ACS_IOSConnection *connection);
typedef ACS_Status (*ACS_IOS_AdminCloseProcPtr)(ACS_IOSConnection *connection);
typedef ACS_Status (*ACS_IOS_TicketCreateProcPtr)(ACS_IOSTicketRef *outTicket);
typedef ACS_Status (*ACS_IOS_TicketSetAttributeProcPtr)(ACS_IOSTicketRef ticket, const char *key,
                                                        int32_t valueClass);
typedef ACS_Status (*ACS_IOS_TicketSetCStringProcPtr)(ACS_IOSTicketRef ticket, const char *key,
                                                      const char *value);
typedef ACS_Status (*ACS_IOS_TicketSetSInt32ProcPtr)(ACS_IOSTicketRef ticket, const char *key,
                                                     int32_t value);
typedef ACS_Status (*ACS_IOS_TicketSetBooleanProcPtr)(ACS_IOSTicketRef ticket, const char *key,
                                                      ACS_Boolean value);
typedef ACS_Status (*ACS_IOS_TicketGetCStringProcPtr)(ACS_IOSTicketRef ticket, const char *key,
                                                      char *buffer, int32_t bufferSize);
typedef ACS_Status (*ACS_IOS_TicketGetSInt32ProcPtr)(ACS_IOSTicketRef ticket, const char *key,
                                                     int32_t *outValue);
typedef ACS_Status (*ACS_IOS_TicketGetBooleanProcPtr)(ACS_IOSTicketRef ticket, const char *key,
                                                      ACS_Boolean *outValue);
typedef ACS_Status (*ACS_IOS_TicketGetDataProcPtr)(ACS_IOSTicketRef ticket, const char *key,
                                                   void *buffer, int32_t *ioSize);
typedef ACS_Status (*ACS_IOS_TicketGetArrayProcPtr)(ACS_IOSTicketRef ticket, const char *key,
                                                    ACS_IOSArrayRef *outArray);
typedef void (*ACS_IOS_TicketDisposeProcPtr)(ACS_IOSTicketRef ticket);
typedef ACS_Status (*ACS_IOS_TicketSet2ClassAttributeProcPtr)(ACS_IOSTicketRef ticket,
                                                              const char *className,
                                                              const char *key, int32_t valueClass);
typedef ACS_Status (*ACS_IOS_TicketGet2ClassCStringProcPtr)(ACS_IOSTicketRef ticket,
                                                            const char *className, const char *key,
                                                            char *buffer, int32_t bufferSize);
typedef ACS_Status (*ACS_IOS_TicketGet2ClassSInt32ProcPtr)(ACS_IOSTicketRef ticket,
                                                           const char *className, const char *key,
                                                           int32_t *outValue);
typedef ACS_Status (*ACS_IOS_TicketGet2ClassBooleanProcPtr)(ACS_IOSTicketRef ticket,
                                                            const char *className, const char *key,
                                                            ACS_Boolean *outValue);
typedef ACS_Status (*ACS_IOS_TicketGet2ClassDataProcPtr)(ACS_IOSTicketRef ticket,
                                                         const char *className, const char *key,
                                                         void *buffer, int32_t *ioSize);
typedef ACS_Status (*ACS_IOS_TicketGet2ClassArrayProcPtr)(ACS_IOSTicketRef ticket,
                                                          const char *className, const char *key,
                                                          ACS_IOSArrayRef *outArray);
typedef int32_t (*ACS_IOS_ArrayGetCountProcPtr)(ACS_IOSArrayRef array);
typedef ACS_Status (*ACS_IOS_ArrayGetCStringProcPtr)(ACS_IOSArrayRef array, uint32_t index,
                                                     char *buffer, int32_t bufferSize);
typedef ACS_Status (*ACS_IOS_ArrayGetSInt32ProcPtr)(ACS_IOSArrayRef array, uint32_t index,
                                                    int32_t *outValue);
typedef ACS_Status (*ACS_IOS_ArrayGetBooleanProcPtr)(ACS_IOSArrayRef array, uint32_t index,
                                                     ACS_Boolean *outValue);
typedef ACS_Status (*ACS_IOS_ArrayGetDataProcPtr)(ACS_IOSArrayRef array, uint32_t index,
                                                  void *buffer, int32_t *ioSize);
typedef void (*ACS_IOS_ArrayDisposeProcPtr)(ACS_IOSArrayRef array);

#ifdef __cplusplus
}
#endif

#endif
