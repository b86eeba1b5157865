/* Ticket value helpers under the I/O service's ticket functions: how each kind of attribute value
 * is stored in an I/O ticket (one-class: an entry of the ticket; two-class: an entry of a class
 * dictionary stored under the class key), with the markers for unknown and failed values, and the
 * printer-list helpers. Keys and classes are string values; every entry is set under the client id
 * "ostrel.ioservice". Plain C.
 *
 * Booleans travel as strings: "true" (1), "false" (0), "FAILURE" (hex 80000001), "UNKNOWN" (any
 * other value when setting). Reading gives "true" 1, "false" 0, "UNKNOWN" hex 80000000, anything
 * else hex 80000001. Integer arrays come back as a zero-filled memory handle of count 32-bit
 * values (free with Vok_Mem_DisposeHandle): numbers as they are, "true" 1, "false" 0, "UNKNOWN"
 * hex 80000000, any other string ("FAILURE" included) 0, other elements hex 80000000. Results: 0,
 * VOK_kErrBadArgument for a null argument, VOK_kErrCannotMake when a copy or handle cannot be made,
 * VOK_kErrKeyNotFound for a missing entry or class, or a ticket-layer code. */
#ifndef VOK_IOS_H
#define VOK_IOS_H

#include <stdint.h>

#include "BrivoExport.h"
#include "VOK_Mem.h"
#include "VOK_Types.h"
#include "VOK_Utl_PMTicket.h"

BRIVO_EXTERN_C_BEGIN

/* One-class set through the ticket layer; strings, arrays and data are stored by reference. */
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetSInt32ToObjTicket(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                                           int32_t value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetSInt32ArrayToObjTicket(VOK_PMTicketRef ticket,
                                                                VOK_ValueRef key,
                                                                const int32_t *values,
                                                                int32_t count);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetBooleanToObjTicket(VOK_PMTicketRef ticket,
                                                            VOK_ValueRef key, int32_t value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetBooleanArrayToObjTicket(VOK_PMTicketRef ticket,
                                                                 VOK_ValueRef key,
                                                                 const int32_t *values,
                                                                 int32_t count);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetCFStringToObjTicket(VOK_PMTicketRef ticket,
                                                             VOK_ValueRef key, VOK_ValueRef value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetCFArrayToObjTicket(VOK_PMTicketRef ticket,
                                                            VOK_ValueRef key, VOK_ValueRef value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetCFDataToObjTicket(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                                           VOK_ValueRef value);

/* One-class get; strings, arrays and data come back as new references. */
BRIVO_EXPORT VOK_Status VOK_IOS_TicketGetSInt32FromObjTicket(VOK_PMTicketRef ticket,
                                                             VOK_ValueRef key, int32_t *value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketGetSInt32ArrayFromObjTicket(VOK_PMTicketRef ticket,
                                                                  VOK_ValueRef key,
                                                                  VokHandle *outHandle,
                                                                  int32_t *outCount);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketGetBooleanFromObjTicket(VOK_PMTicketRef ticket,
                                                              VOK_ValueRef key, int32_t *value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketGetBooleanArrayFromObjTicket(VOK_PMTicketRef ticket,
                                                                   VOK_ValueRef key,
                                                                   VokHandle *outHandle,
                                                                   int32_t *outCount);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketGetCFStringFromObjTicket(VOK_PMTicketRef ticket,
                                                               VOK_ValueRef key,
                                                               VOK_ValueRef *value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketGetCFArrayFromObjTicket(VOK_PMTicketRef ticket,
                                                              VOK_ValueRef key,
                                                              VOK_ValueRef *value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketGetCFDataFromObjTicket(VOK_PMTicketRef ticket,
                                                             VOK_ValueRef key, VOK_ValueRef *value);

/* Writing into a class dictionary; strings, arrays and data are copied (arrays keep only
 * numbers, strings and data). */
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetSInt32ToDict(VOK_ValueRef dictionary, VOK_ValueRef key,
                                                      int32_t value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetSInt32ArrayToDict(VOK_ValueRef dictionary,
                                                           VOK_ValueRef key, const int32_t *values,
                                                           int32_t count);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetBooleanToDict(VOK_ValueRef dictionary, VOK_ValueRef key,
                                                       int32_t value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetBooleanArrayToDict(VOK_ValueRef dictionary,
                                                            VOK_ValueRef key, const int32_t *values,
                                                            int32_t count);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetCFStringToDict(VOK_ValueRef dictionary, VOK_ValueRef key,
                                                        VOK_ValueRef value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetCFArrayToDict(VOK_ValueRef dictionary, VOK_ValueRef key,
                                                       VOK_ValueRef value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetCFDataToDict(VOK_ValueRef dictionary, VOK_ValueRef key,
                                                      VOK_ValueRef value);

/* Reading from a class dictionary; strings, arrays and data come back as new copies. */
BRIVO_EXPORT VOK_Status VOK_IOS_TicketGetSInt32FromDict(VOK_ValueRef dictionary, VOK_ValueRef key,
                                                        int32_t *value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketGetSInt32ArrayFromDict(VOK_ValueRef dictionary,
                                                             VOK_ValueRef key, VokHandle *outHandle,
                                                             int32_t *outCount);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketGetBooleanFromDict(VOK_ValueRef dictionary, VOK_ValueRef key,
                                                         int32_t *value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketGetBooleanArrayFromDict(VOK_ValueRef dictionary,
                                                              VOK_ValueRef key,
                                                              VokHandle *outHandle,
                                                              int32_t *outCount);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketGetCFStringFromDict(VOK_ValueRef dictionary, VOK_ValueRef key,
                                                          VOK_ValueRef *value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketGetCFArrayFromDict(VOK_ValueRef dictionary, VOK_ValueRef key,
                                                         VOK_ValueRef *value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketGetCFDataFromDict(VOK_ValueRef dictionary, VOK_ValueRef key,
                                                        VOK_ValueRef *value);

/* Two-class set: the class dictionary is made on first use and stored back after the change. */
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetSInt32(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                                VOK_ValueRef key, int32_t value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetSInt32Array(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                                     VOK_ValueRef key, const int32_t *values,
                                                     int32_t count);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetBoolean(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                                 VOK_ValueRef key, int32_t value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetBooleanArray(VOK_PMTicketRef ticket,
                                                      VOK_ValueRef className, VOK_ValueRef key,
                                                      const int32_t *values, int32_t count);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetCFString(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                                  VOK_ValueRef key, VOK_ValueRef value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetCFArray(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                                 VOK_ValueRef key, VOK_ValueRef value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetCFData(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                                VOK_ValueRef key, VOK_ValueRef value);

/* Two-class get: the out value is preset to hex 80000001 (numbers, Booleans) or null and 0. */
BRIVO_EXPORT VOK_Status VOK_IOS_TicketGetSInt32(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                                VOK_ValueRef key, int32_t *value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketGetSInt32Array(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                                     VOK_ValueRef key, VokHandle *outHandle,
                                                     int32_t *outCount);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketGetBoolean(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                                 VOK_ValueRef key, int32_t *value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketGetBooleanArray(VOK_PMTicketRef ticket,
                                                      VOK_ValueRef className, VOK_ValueRef key,
                                                      VokHandle *outHandle, int32_t *outCount);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketGetCFString(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                                  VOK_ValueRef key, VOK_ValueRef *value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketGetCFArray(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                                 VOK_ValueRef key, VOK_ValueRef *value);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketGetCFData(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                                VOK_ValueRef key, VOK_ValueRef *value);

/* Requests an attribute by storing the unknown marker of its type code (IOS_kAttr... of IOS.h):
 * one-class and two-class. VOK_kErrBadArgument for a type code not in the table. */
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetPrinterInfo(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                                     int32_t typeCode);
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetPrinterSubInfo(VOK_PMTicketRef ticket,
                                                        VOK_ValueRef className, VOK_ValueRef key,
                                                        int32_t typeCode);
/* The class dictionary, a new reference; VOK_kErrKeyNotFound when the class is missing. */
BRIVO_EXPORT VOK_Status VOK_IOS_TicketGetDictionaryRef(VOK_PMTicketRef ticket,
                                                       VOK_ValueRef className,
                                                       VOK_ValueRef *outDictionary);
/* Stores dictionary as the class entry. */
BRIVO_EXPORT VOK_Status VOK_IOS_TicketSetDictionaryRef(VOK_PMTicketRef ticket,
                                                       VOK_ValueRef dictionary,
                                                       VOK_ValueRef className);
/* The sub-ticket of that type through the system's own ticket function only; VOK_kErrKeyNotFound
 * where the system offers none (as on this platform). */
BRIVO_EXPORT VOK_Status VOK_IOS_TicketGetSubTicketRef(VOK_PMTicketRef ticket,
                                                      VOK_ValueRef ticketType,
                                                      VOK_PMTicketRef *outSubTicket);

/* List helpers of IOS_IOMList... and IOS_PrinterList...: counts (VOK_kErrBadArgument for a null
 * list), the module name at index as a length-prefixed string (buffer of at least 256 bytes),
 * disposing. */
BRIVO_EXPORT VOK_Status VOK_IOS_GetIOMListCount(VOK_PMTicketRef list, int32_t *outCount);
BRIVO_EXPORT VOK_Status VOK_IOS_GetIOMName(VOK_PMTicketRef list, uint32_t index,
                                           unsigned char *pascalName);
BRIVO_EXPORT VOK_Status VOK_IOS_DisposeIOMList(VOK_PMTicketRef list);
BRIVO_EXPORT VOK_Status VOK_IOS_GetPrinterListCount(VOK_PMTicketRef list, int32_t *outCount);
BRIVO_EXPORT VOK_Status VOK_IOS_DisposePrinterList(VOK_PMTicketRef list);

BRIVO_EXTERN_C_END

#endif
