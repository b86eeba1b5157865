/* The ticket access layer: every ticket operation of the library goes through these functions,
   which forward to the dictionary ticket (CFWrapTicket.h) or, on systems that offer them, to the
   system's print-ticket functions. The back-end is chosen once per process.

   Arguments follow the ticket functions of the same name: getters (ticket, node index, item
   index, key, out), setters (ticket, client id, key, value, lock flag). Keys, types and client
   ids are string values. The VOK_Utl_PMTicketGetCF... getters hand out a new reference that the
   caller releases; every other getter hands out borrowed values. */
#ifndef VOK_UTL_PMTICKET_H
#define VOK_UTL_PMTICKET_H

#include <stdint.h>

#include "BrivoExport.h"
#include "VOK_PrintSettings.h"
#include "VOK_Types.h"

BRIVO_EXTERN_C_BEGIN

/* A ticket handle; with the dictionary ticket it is a dictionary value. */
typedef VOK_ValueRef VOK_PMTicketRef;

/* Sub-ticket kinds of VOK_Utl_GetTicketRefFromJobTicket and VOK_Utl_GetTicketRefFromSession. */
enum {
    VOK_kTicketKindPageFormat = 4,
    VOK_kTicketKindPrintSettings = 5,
    VOK_kTicketKindPrinterInfo = 6,
    VOK_kTicketKindDestination = 7,
    VOK_kTicketKindConverterSetup = 8,
    VOK_kTicketKindPaperInfo = 11
};

/* Setters and releasing: 0 without doing anything when the back-end lacks the function. */
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketSetBoolean(VOK_PMTicketRef ticket, VOK_ValueRef clientID,
                                                   VOK_ValueRef key, VOK_Boolean value,
                                                   VOK_Boolean locked);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketSetCFArray(VOK_PMTicketRef ticket, VOK_ValueRef clientID,
                                                   VOK_ValueRef key, VOK_ValueRef value,
                                                   VOK_Boolean locked);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketSetCFData(VOK_PMTicketRef ticket, VOK_ValueRef clientID,
                                                  VOK_ValueRef key, VOK_ValueRef value,
                                                  VOK_Boolean locked);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketSetCFDictionary(VOK_PMTicketRef ticket,
                                                        VOK_ValueRef clientID, VOK_ValueRef key,
                                                        VOK_ValueRef value, VOK_Boolean locked);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketSetCFNumber(VOK_PMTicketRef ticket, VOK_ValueRef clientID,
                                                    VOK_ValueRef key, VOK_ValueRef value,
                                                    VOK_Boolean locked);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketSetCFString(VOK_PMTicketRef ticket, VOK_ValueRef clientID,
                                                    VOK_ValueRef key, VOK_ValueRef value,
                                                    VOK_Boolean locked);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketSetDouble(VOK_PMTicketRef ticket, VOK_ValueRef clientID,
                                                  VOK_ValueRef key, double value,
                                                  VOK_Boolean locked);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketSetPMRect(VOK_PMTicketRef ticket, VOK_ValueRef clientID,
                                                  VOK_ValueRef key, const VOK_PMRect *value,
                                                  VOK_Boolean locked);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketSetSInt32(VOK_PMTicketRef ticket, VOK_ValueRef clientID,
                                                  VOK_ValueRef key, int32_t value,
                                                  VOK_Boolean locked);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketSetSInt32Array(VOK_PMTicketRef ticket,
                                                       VOK_ValueRef clientID, VOK_ValueRef key,
                                                       const int32_t *values, uint32_t count,
                                                       VOK_Boolean locked);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketSetUInt32(VOK_PMTicketRef ticket, VOK_ValueRef clientID,
                                                  VOK_ValueRef key, uint32_t value,
                                                  VOK_Boolean locked);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketSetUInt32Array(VOK_PMTicketRef ticket,
                                                       VOK_ValueRef clientID, VOK_ValueRef key,
                                                       const uint32_t *values, uint32_t count,
                                                       VOK_Boolean locked);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketSetTicket(VOK_PMTicketRef containerTicket,
                                                  VOK_PMTicketRef subTicket, VOK_Boolean locked);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketReleaseItem(VOK_PMTicketRef ticket, VOK_ValueRef key);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketRelease(VOK_PMTicketRef ticket);

/* Object getters: a new reference for the caller on success; VOK_kErrKeyNotFound when missing. */
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketGetCFArray(VOK_PMTicketRef ticket, uint32_t nodeIndex,
                                                   uint32_t itemIndex, VOK_ValueRef key,
                                                   VOK_ValueRef *value);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketGetCFData(VOK_PMTicketRef ticket, uint32_t nodeIndex,
                                                  uint32_t itemIndex, VOK_ValueRef key,
                                                  VOK_ValueRef *value);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketGetCFDictionary(VOK_PMTicketRef ticket, uint32_t nodeIndex,
                                                        uint32_t itemIndex, VOK_ValueRef key,
                                                        VOK_ValueRef *value);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketGetCFNumber(VOK_PMTicketRef ticket, uint32_t nodeIndex,
                                                    uint32_t itemIndex, VOK_ValueRef key,
                                                    VOK_ValueRef *value);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketGetCFString(VOK_PMTicketRef ticket, uint32_t nodeIndex,
                                                    uint32_t itemIndex, VOK_ValueRef key,
                                                    VOK_ValueRef *value);

/* Plain getters; VOK_Utl_PMTicketGetTicket hands out the sub-ticket borrowed. */
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketGetBoolean(VOK_PMTicketRef ticket, uint32_t nodeIndex,
                                                   uint32_t itemIndex, VOK_ValueRef key,
                                                   VOK_Boolean *value);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketGetCString(VOK_PMTicketRef ticket, uint32_t nodeIndex,
                                                   uint32_t itemIndex, VOK_ValueRef key,
                                                   uint32_t bufferSize, VOK_StringEncoding encoding,
                                                   char *buffer);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketGetDouble(VOK_PMTicketRef ticket, uint32_t nodeIndex,
                                                  uint32_t itemIndex, VOK_ValueRef key,
                                                  double *value);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketGetPMRect(VOK_PMTicketRef ticket, uint32_t nodeIndex,
                                                  uint32_t itemIndex, VOK_ValueRef key,
                                                  VOK_PMRect *value);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketGetSInt32(VOK_PMTicketRef ticket, uint32_t nodeIndex,
                                                  uint32_t itemIndex, VOK_ValueRef key,
                                                  int32_t *value);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketGetUInt32(VOK_PMTicketRef ticket, uint32_t nodeIndex,
                                                  uint32_t itemIndex, VOK_ValueRef key,
                                                  uint32_t *value);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketGetTicket(VOK_PMTicketRef ticket, VOK_ValueRef ticketType,
                                                  uint32_t index, VOK_PMTicketRef *subTicket);

/* Creating, copying and the XML forms: VOK_kErrMemFull with null outs when the back-end lacks the
   function. */
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketCreate(VOK_AllocatorRef allocator, VOK_ValueRef ticketType,
                                               VOK_PMTicketRef *newTicket);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketCopy(VOK_AllocatorRef allocator, VOK_PMTicketRef source,
                                             VOK_PMTicketRef *copy);
BRIVO_EXPORT VOK_Status VOK_Utl_PMXMLToTicket(VOK_AllocatorRef allocator, VOK_ValueRef xmlData,
                                              VOK_PMTicketRef *newTicket,
                                              VOK_ValueRef *errorString);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketToXML(VOK_PMTicketRef ticket, VOK_ValueRef *xmlData);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketReadXMLFromFile(VOK_AllocatorRef allocator,
                                                        const char *path,
                                                        VOK_PMTicketRef *newTicket);
/* Replaces any file at path and leaves the new file readable and writable by everyone. */
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketWriteXMLToFile(VOK_PMTicketRef ticket, const char *path);

/* String setters from a C string in the system encoding or a length-prefixed string. */
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketSetCString(VOK_PMTicketRef ticket, VOK_ValueRef clientID,
                                                   VOK_ValueRef key, const char *value,
                                                   VOK_Boolean locked);
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketSetPString(VOK_PMTicketRef ticket, VOK_ValueRef clientID,
                                                   VOK_ValueRef key, const unsigned char *value,
                                                   VOK_Boolean locked);
/* Kept for callers of the old interface; does nothing. */
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketSetSubTicket(VOK_PMTicketRef ticket,
                                                     VOK_PMTicketRef subTicket, VOK_Boolean locked);

/* Merging: the source's top-level entries replace or join the destination's (values shared). */
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketMergeNoCopy(VOK_PMTicketRef destination,
                                                    VOK_PMTicketRef source);
/* A merged copy of base (new reference in mergedTicket); the allocator must be given. */
BRIVO_EXPORT VOK_Status VOK_Utl_PMTicketMerge(VOK_AllocatorRef allocator, VOK_PMTicketRef base,
                                              VOK_PMTicketRef source,
                                              VOK_PMTicketRef *mergedTicket);

/* Sub-ticket of a job ticket by kind (borrowed), or the session's value of that kind. */
BRIVO_EXPORT VOK_Status VOK_Utl_GetTicketRefFromJobTicket(VOK_PMTicketRef jobTicket, int32_t kind,
                                                          VOK_PMTicketRef *subTicket);
BRIVO_EXPORT VOK_Status VOK_Utl_GetTicketRefFromSession(VOK_PrintSessionRef session, int32_t kind,
                                                        int32_t *value);

BRIVO_EXTERN_C_END

#endif
