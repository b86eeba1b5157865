/* The dictionary print ticket: a ticket is a mutable dictionary of values with a type, an API
   version and an array of sub-tickets, plus its raw and file XML forms.

   Getters take (ticket, node index, item index, key, out) and ignore both indices; they hand
   out the stored value without a new reference. Setters take (ticket, client id, key, value,
   lock flag), ignore client id and lock flag, and store at the top level. Keys, ticket types
   and client ids are string values. Results: 0, or VOK_kErrTicketFailed (bad argument, object not
   made, number does not convert, XML not parsed or produced), VOK_kErrKeyNotFound (key not found),
   VOK_kErrNoSubTicket (no sub-ticket of the type), VOK_kErrCannotAddSubTicket (sub-ticket cannot be
   added), VOK_kErrTicketFile (file not read or written).

   A typed getter applied to an entry of another kind answers VOK_kErrTicketFailed and leaves its
   out argument alone; the Boolean getter also reads a number (true when not zero). The C-string
   getter answers 0 also when the text has no form in the encoding or does not fit the buffer,
   and then leaves an empty string in the buffer. A ticket is never added into itself, directly
   or through its sub-tickets (VOK_kErrCannotAddSubTicket). The file form is written to a new file
   that replaces the old one only when complete. */
#ifndef CFWRAPTICKET_H
#define CFWRAPTICKET_H

#include <stdint.h>

#include "BrivoExport.h"
#include "VOK_Types.h"

BRIVO_EXTERN_C_BEGIN

/* A ticket is a dictionary value; the value API may read it too. */
typedef VOK_ValueRef CFWrapTicketRef;

BRIVO_EXPORT VOK_Status CFWrapTicketCreate(VOK_AllocatorRef allocator, VOK_ValueRef ticketType,
                                           CFWrapTicketRef *newTicket);
BRIVO_EXPORT VOK_Status CFWrapTicketRelease(CFWrapTicketRef ticket);
BRIVO_EXPORT VOK_Status CFWrapTicketReleaseItem(CFWrapTicketRef ticket, VOK_ValueRef key);
BRIVO_EXPORT VOK_Status CFWrapTicketCopy(VOK_AllocatorRef allocator, CFWrapTicketRef source,
                                         CFWrapTicketRef *copy);

BRIVO_EXPORT VOK_Status CFWrapTicketGetCFDictionary(CFWrapTicketRef ticket, uint32_t nodeIndex,
                                                    uint32_t itemIndex, VOK_ValueRef key,
                                                    VOK_ValueRef *value);
BRIVO_EXPORT VOK_Status CFWrapTicketGetCFArray(CFWrapTicketRef ticket, uint32_t nodeIndex,
                                               uint32_t itemIndex, VOK_ValueRef key,
                                               VOK_ValueRef *value);
BRIVO_EXPORT VOK_Status CFWrapTicketGetCFData(CFWrapTicketRef ticket, uint32_t nodeIndex,
                                              uint32_t itemIndex, VOK_ValueRef key,
                                              VOK_ValueRef *value);
BRIVO_EXPORT VOK_Status CFWrapTicketGetCFNumber(CFWrapTicketRef ticket, uint32_t nodeIndex,
                                                uint32_t itemIndex, VOK_ValueRef key,
                                                VOK_ValueRef *value);
BRIVO_EXPORT VOK_Status CFWrapTicketGetCFString(CFWrapTicketRef ticket, uint32_t nodeIndex,
                                                uint32_t itemIndex, VOK_ValueRef key,
                                                VOK_ValueRef *value);
BRIVO_EXPORT VOK_Status CFWrapTicketGetBoolean(CFWrapTicketRef ticket, uint32_t nodeIndex,
                                               uint32_t itemIndex, VOK_ValueRef key,
                                               VOK_Boolean *value);
BRIVO_EXPORT VOK_Status CFWrapTicketGetDouble(CFWrapTicketRef ticket, uint32_t nodeIndex,
                                              uint32_t itemIndex, VOK_ValueRef key, double *value);
BRIVO_EXPORT VOK_Status CFWrapTicketGetSInt32(CFWrapTicketRef ticket, uint32_t nodeIndex,
                                              uint32_t itemIndex, VOK_ValueRef key, int32_t *value);
BRIVO_EXPORT VOK_Status CFWrapTicketGetUInt32(CFWrapTicketRef ticket, uint32_t nodeIndex,
                                              uint32_t itemIndex, VOK_ValueRef key,
                                              uint32_t *value);
BRIVO_EXPORT VOK_Status CFWrapTicketGetCString(CFWrapTicketRef ticket, uint32_t nodeIndex,
                                               uint32_t itemIndex, VOK_ValueRef key,
                                               uint32_t bufferSize, VOK_StringEncoding encoding,
                                               char *buffer);
BRIVO_EXPORT VOK_Status CFWrapTicketGetPMRect(CFWrapTicketRef ticket, uint32_t nodeIndex,
                                              uint32_t itemIndex, VOK_ValueRef key,
                                              VOK_PMRect *value);
/* The first direct sub-ticket of the type, borrowed. */
BRIVO_EXPORT VOK_Status CFWrapTicketGetTicket(CFWrapTicketRef ticket, VOK_ValueRef ticketType,
                                              uint32_t index, CFWrapTicketRef *subTicket);

BRIVO_EXPORT VOK_Status CFWrapTicketSetCFDictionary(CFWrapTicketRef ticket, VOK_ValueRef clientID,
                                                    VOK_ValueRef key, VOK_ValueRef value,
                                                    VOK_Boolean locked);
BRIVO_EXPORT VOK_Status CFWrapTicketSetCFArray(CFWrapTicketRef ticket, VOK_ValueRef clientID,
                                               VOK_ValueRef key, VOK_ValueRef value,
                                               VOK_Boolean locked);
BRIVO_EXPORT VOK_Status CFWrapTicketSetCFData(CFWrapTicketRef ticket, VOK_ValueRef clientID,
                                              VOK_ValueRef key, VOK_ValueRef value,
                                              VOK_Boolean locked);
BRIVO_EXPORT VOK_Status CFWrapTicketSetCFNumber(CFWrapTicketRef ticket, VOK_ValueRef clientID,
                                                VOK_ValueRef key, VOK_ValueRef value,
                                                VOK_Boolean locked);
BRIVO_EXPORT VOK_Status CFWrapTicketSetCFString(CFWrapTicketRef ticket, VOK_ValueRef clientID,
                                                VOK_ValueRef key, VOK_ValueRef value,
                                                VOK_Boolean locked);
BRIVO_EXPORT VOK_Status CFWrapTicketSetBoolean(CFWrapTicketRef ticket, VOK_ValueRef clientID,
                                               VOK_ValueRef key, VOK_Boolean value,
                                               VOK_Boolean locked);
BRIVO_EXPORT VOK_Status CFWrapTicketSetDouble(CFWrapTicketRef ticket, VOK_ValueRef clientID,
                                              VOK_ValueRef key, double value, VOK_Boolean locked);
BRIVO_EXPORT VOK_Status CFWrapTicketSetSInt32(CFWrapTicketRef ticket, VOK_ValueRef clientID,
                                              VOK_ValueRef key, int32_t value, VOK_Boolean locked);
BRIVO_EXPORT VOK_Status CFWrapTicketSetUInt32(CFWrapTicketRef ticket, VOK_ValueRef clientID,
                                              VOK_ValueRef key, uint32_t value, VOK_Boolean locked);
BRIVO_EXPORT VOK_Status CFWrapTicketSetSInt32Array(CFWrapTicketRef ticket, VOK_ValueRef clientID,
                                                   VOK_ValueRef key, const int32_t *values,
                                                   uint32_t count, VOK_Boolean locked);
BRIVO_EXPORT VOK_Status CFWrapTicketSetUInt32Array(CFWrapTicketRef ticket, VOK_ValueRef clientID,
                                                   VOK_ValueRef key, const uint32_t *values,
                                                   uint32_t count, VOK_Boolean locked);
BRIVO_EXPORT VOK_Status CFWrapTicketSetPMRect(CFWrapTicketRef ticket, VOK_ValueRef clientID,
                                              VOK_ValueRef key, const VOK_PMRect *value,
                                              VOK_Boolean locked);
/* Adds the sub-ticket by reference, replacing a direct sub-ticket of the same type. */
BRIVO_EXPORT VOK_Status CFWrapTicketSetTicket(CFWrapTicketRef containerTicket,
                                              CFWrapTicketRef subTicket, VOK_Boolean locked);

/* The raw XML form: the ticket dictionary as an XML property list. xmlData and the data made
   by CFWrapTicketToXML are data values; errorString is set to null. */
BRIVO_EXPORT VOK_Status CFWrapXMLToTicket(VOK_AllocatorRef allocator, VOK_ValueRef xmlData,
                                          CFWrapTicketRef *newTicket, VOK_ValueRef *errorString);
BRIVO_EXPORT VOK_Status CFWrapTicketToXML(CFWrapTicketRef ticket, VOK_ValueRef *xmlData);

/* The file form, laid out with item arrays and one sub-ticket key per ticket type. */
BRIVO_EXPORT VOK_Status CFWrapTicketWriteXMLToFile(CFWrapTicketRef ticket, const char *path);
BRIVO_EXPORT VOK_Status CFWrapTicketReadXMLFromFile(VOK_AllocatorRef allocator, const char *path,
                                                    CFWrapTicketRef *newTicket);

BRIVO_EXTERN_C_END

#endif
