/* Run-time look-up of platform functions by name. Each function looks its symbol up once per
   process (safe under concurrent first calls), caches the pointer, which is null when the
   symbol was not found, and never retries. The property-list functions come from the
   platform's foundation framework; the ticket functions from its PrintCore framework, which
   this system does not have, so those look-ups answer null here. */
#ifndef VOK_CHECKANDGET_H
#define VOK_CHECKANDGET_H

#include <stdint.h>

#include "BrivoExport.h"
#include "VOK_Types.h"
#include "VOK_Utl_PMTicket.h"

/* Pairs a function pointer type with a look-up function for each platform call, so that code can
   use the call without linking to it directly. A caller asks the look-up for the pointer, tests it
   for null, and only then calls through it with the arguments the type lists. A looked-up address
   carries no type, so the compiler cannot compare these signatures with the platform's own. A
   parameter with the wrong width or in the wrong place still builds and then misbehaves at the
   call. */
BRIVO_EXTERN_C_BEGIN

/* Signatures of the looked-up functions. */
typedef VOK_ValueRef (*VOK_PropertyListCreateDataProcPtr)(VOK_AllocatorRef allocator,
                                                          VOK_ValueRef plist,
                                                          VOK_PropertyListFormat format,
                                                          VOK_PropertyListOptions options,
                                                          VOK_ValueRef *error);
/* Both property-list calls return the new object itself and use the last parameter only for the
   error, while the ticket calls below return a status and hand their result out through a pointer.
   The result follows the platform's create rule, so the caller owns it and must release it. Here
   format is an output that reports the format found, whereas in the writing call above it is an
   input that chooses one. */
typedef VOK_ValueRef (*VOK_PropertyListCreateWithDataProcPtr)(VOK_AllocatorRef allocator,
                                                              VOK_ValueRef data,
                                                              VOK_PropertyListOptions options,
                                                              VOK_PropertyListFormat *format,
                                                              VOK_ValueRef *error);
/* The source comes before the destination, and the new ticket arrives through copy, so the status
   has to be checked before copy is used. */
typedef VOK_Status (*VOK_PMTicketCopyProcPtr)(VOK_AllocatorRef allocator, VOK_PMTicketRef source,
                                              VOK_PMTicketRef *copy);
typedef VOK_Status (*VOK_PMTicketCreateProcPtr)(VOK_AllocatorRef allocator, VOK_ValueRef ticketType,
                                                VOK_PMTicketRef *newTicket);
/* Gives back a ticket obtained through the create or copy call. It takes the whole ticket, while
   the next type takes a key as well and concerns one entry inside a ticket that lives on. */
typedef VOK_Status (*VOK_PMTicketReleaseProcPtr)(VOK_PMTicketRef ticket);
typedef VOK_Status (*VOK_PMTicketReleaseItemProcPtr)(VOK_PMTicketRef ticket, VOK_ValueRef key);
typedef VOK_Status (*VOK_PMTicketToXMLProcPtr)(VOK_PMTicketRef ticket, VOK_ValueRef *xmlData);
/* The reverse of PMTicketToXML. It has two outputs besides the status: the ticket and an error
   string. */
typedef VOK_Status (*VOK_PMXMLToTicketProcPtr)(VOK_AllocatorRef allocator, VOK_ValueRef xmlData,
                                               VOK_PMTicketRef *newTicket,
                                               VOK_ValueRef *errorString);
/* Takes a plain C path, not a platform string or URL object, and so does the writing call below.
   The ticket is an output here and the first input there. */
typedef VOK_Status (*VOK_PMTicketReadXMLFromFileProcPtr)(VOK_AllocatorRef allocator,
                                                         const char *path,
                                                         VOK_PMTicketRef *newTicket);
typedef VOK_Status (*VOK_PMTicketWriteXMLToFileProcPtr)(VOK_PMTicketRef ticket, const char *path);
typedef VOK_Status (*VOK_PMTicketGetTicketProcPtr)(VOK_PMTicketRef ticket, VOK_ValueRef ticketType,
                                                   uint32_t index, VOK_PMTicketRef *subTicket);
/* Unlike the value setters, this has neither a client ID nor a key. The container comes first and
   the ticket being stored second. Both have the same type, so swapping them compiles without a
   warning. */
typedef VOK_Status (*VOK_PMTicketSetTicketProcPtr)(VOK_PMTicketRef containerTicket,
                                                   VOK_PMTicketRef subTicket, VOK_Boolean locked);
/* The only getter here with parameters between the key and the output: the buffer's size and the
   text encoding. The size sits among other uint32_t arguments, so the compiler does not notice if
   it is exchanged with an index. */
typedef VOK_Status (*VOK_PMTicketGetCStringProcPtr)(VOK_PMTicketRef ticket, uint32_t nodeIndex,
                                                    uint32_t itemIndex, VOK_ValueRef key,
                                                    uint32_t bufferSize,
                                                    VOK_StringEncoding encoding, char *buffer);
/* The array setters take a pointer and a count of elements, not bytes: three int32_t values are
   passed as count 3, not 12. */
typedef VOK_Status (*VOK_PMTicketSetSInt32ArrayProcPtr)(VOK_PMTicketRef ticket,
                                                        VOK_ValueRef clientID, VOK_ValueRef key,
                                                        const int32_t *values, uint32_t count,
                                                        VOK_Boolean locked);
typedef VOK_Status (*VOK_PMTicketSetUInt32ArrayProcPtr)(VOK_PMTicketRef ticket,
                                                        VOK_ValueRef clientID, VOK_ValueRef key,
                                                        const uint32_t *values, uint32_t count,
                                                        VOK_Boolean locked);
/* The value getters share one shape: ticket, node index, item index, key, then a pointer to the
   output. The two indexes have the same type, so their order must be kept by hand. */
typedef VOK_Status (*VOK_PMTicketGetBooleanProcPtr)(VOK_PMTicketRef ticket, uint32_t nodeIndex,
                                                    uint32_t itemIndex, VOK_ValueRef key,
                                                    VOK_Boolean *value);
/* The five getters for arrays, data, dictionaries, numbers and strings have identical signatures,
   so their pointer types are interchangeable to the compiler. Storing the data getter in a
   variable meant for the string getter builds cleanly, and the error shows only at run time. */
typedef VOK_Status (*VOK_PMTicketGetCFArrayProcPtr)(VOK_PMTicketRef ticket, uint32_t nodeIndex,
                                                    uint32_t itemIndex, VOK_ValueRef key,
                                                    VOK_ValueRef *value);
typedef VOK_Status (*VOK_PMTicketGetCFDataProcPtr)(VOK_PMTicketRef ticket, uint32_t nodeIndex,
                                                   uint32_t itemIndex, VOK_ValueRef key,
                                                   VOK_ValueRef *value);
typedef VOK_Status (*VOK_PMTicketGetCFDictionaryProcPtr)(VOK_PMTicketRef ticket, uint32_t nodeIndex,
                                                         uint32_t itemIndex, VOK_ValueRef key,
                                                         VOK_ValueRef *value);
typedef VOK_Status (*VOK_PMTicketGetCFNumberProcPtr)(VOK_PMTicketRef ticket, uint32_t nodeIndex,
                                                     uint32_t itemIndex, VOK_ValueRef key,
                                                     VOK_ValueRef *value);
typedef VOK_Status (*VOK_PMTicketGetCFStringProcPtr)(VOK_PMTicketRef ticket, uint32_t nodeIndex,
                                                     uint32_t itemIndex, VOK_ValueRef key,
                                                     VOK_ValueRef *value);
typedef VOK_Status (*VOK_PMTicketGetDoubleProcPtr)(VOK_PMTicketRef ticket, uint32_t nodeIndex,
                                                   uint32_t itemIndex, VOK_ValueRef key,
                                                   double *value);
typedef VOK_Status (*VOK_PMTicketGetPMRectProcPtr)(VOK_PMTicketRef ticket, uint32_t nodeIndex,
                                                   uint32_t itemIndex, VOK_ValueRef key,
                                                   VOK_PMRect *value);
/* Differs from the next type only in signedness. The same 32 bits 0xFFFFFFFF read as -1 through
   this pointer and as 4294967295 through the unsigned one. */
typedef VOK_Status (*VOK_PMTicketGetSInt32ProcPtr)(VOK_PMTicketRef ticket, uint32_t nodeIndex,
                                                   uint32_t itemIndex, VOK_ValueRef key,
                                                   int32_t *value);
typedef VOK_Status (*VOK_PMTicketGetUInt32ProcPtr)(VOK_PMTicketRef ticket, uint32_t nodeIndex,
                                                   uint32_t itemIndex, VOK_ValueRef key,
                                                   uint32_t *value);
/* The value setters share the order ticket, client ID, key, value, locked. Client ID and key have
   the same type, so exchanging them compiles. In this setter value and locked also share a type,
   so they can be swapped unnoticed too. */
typedef VOK_Status (*VOK_PMTicketSetBooleanProcPtr)(VOK_PMTicketRef ticket, VOK_ValueRef clientID,
                                                    VOK_ValueRef key, VOK_Boolean value,
                                                    VOK_Boolean locked);
/* As with the matching getters, the five setters for platform objects have identical signatures,
   so the compiler does not catch one being used in place of another. */
typedef VOK_Status (*VOK_PMTicketSetCFArrayProcPtr)(VOK_PMTicketRef ticket, VOK_ValueRef clientID,
                                                    VOK_ValueRef key, VOK_ValueRef value,
                                                    VOK_Boolean locked);
typedef VOK_Status (*VOK_PMTicketSetCFDataProcPtr)(VOK_PMTicketRef ticket, VOK_ValueRef clientID,
                                                   VOK_ValueRef key, VOK_ValueRef value,
                                                   VOK_Boolean locked);
typedef VOK_Status (*VOK_PMTicketSetCFDictionaryProcPtr)(VOK_PMTicketRef ticket,
                                                         VOK_ValueRef clientID, VOK_ValueRef key,
                                                         VOK_ValueRef value, VOK_Boolean locked);
typedef VOK_Status (*VOK_PMTicketSetCFNumberProcPtr)(VOK_PMTicketRef ticket, VOK_ValueRef clientID,
                                                     VOK_ValueRef key, VOK_ValueRef value,
                                                     VOK_Boolean locked);
typedef VOK_Status (*VOK_PMTicketSetCFStringProcPtr)(VOK_PMTicketRef ticket, VOK_ValueRef clientID,
                                                     VOK_ValueRef key, VOK_ValueRef value,
                                                     VOK_Boolean locked);
typedef VOK_Status (*VOK_PMTicketSetDoubleProcPtr)(VOK_PMTicketRef ticket, VOK_ValueRef clientID,
                                                   VOK_ValueRef key, double value,
                                                   VOK_Boolean locked);
/* The rectangle goes in by const pointer, while the double and integer setters take their values
   directly. */
typedef VOK_Status (*VOK_PMTicketSetPMRectProcPtr)(VOK_PMTicketRef ticket, VOK_ValueRef clientID,
                                                   VOK_ValueRef key, const VOK_PMRect *value,
                                                   VOK_Boolean locked);
typedef VOK_Status (*VOK_PMTicketSetSInt32ProcPtr)(VOK_PMTicketRef ticket, VOK_ValueRef clientID,
                                                   VOK_ValueRef key, int32_t value,
                                                   VOK_Boolean locked);
typedef VOK_Status (*VOK_PMTicketSetUInt32ProcPtr)(VOK_PMTicketRef ticket, VOK_ValueRef clientID,
                                                   VOK_ValueRef key, uint32_t value,
                                                   VOK_Boolean locked);

/* The parentheses after a look-up's name only fetch the pointer. The platform function runs when
   that result is called in turn with its own arguments. The CF prefix appears in the look-up's
   name but not in the name of its pointer type. */
BRIVO_EXPORT VOK_PropertyListCreateDataProcPtr VOK_CheckAndGet_CFPropertyListCreateData(void);
BRIVO_EXPORT VOK_PropertyListCreateWithDataProcPtr
VOK_CheckAndGet_CFPropertyListCreateWithData(void);
/* From here on the look-ups are for ticket functions. A caller needs another way to do the work
   when the answer is null, because calling through a null pointer is undefined behaviour. As the
   answer stays the same for the life of the process, it can be tested once and kept. */
BRIVO_EXPORT VOK_PMTicketCopyProcPtr VOK_CheckAndGet_PMTicketCopy(void);
BRIVO_EXPORT VOK_PMTicketCreateProcPtr VOK_CheckAndGet_PMTicketCreate(void);
BRIVO_EXPORT VOK_PMTicketReleaseProcPtr VOK_CheckAndGet_PMTicketRelease(void);
BRIVO_EXPORT VOK_PMTicketReleaseItemProcPtr VOK_CheckAndGet_PMTicketReleaseItem(void);
BRIVO_EXPORT VOK_PMXMLToTicketProcPtr VOK_CheckAndGet_PMXMLToTicket(void);
BRIVO_EXPORT VOK_PMTicketToXMLProcPtr VOK_CheckAndGet_PMTicketToXML(void);
BRIVO_EXPORT VOK_PMTicketReadXMLFromFileProcPtr VOK_CheckAndGet_PMTicketReadXMLFromFile(void);
BRIVO_EXPORT VOK_PMTicketWriteXMLToFileProcPtr VOK_CheckAndGet_PMTicketWriteXMLToFile(void);
/* Getting and setting a nested ticket are separate symbols with separate look-ups, so a non-null
   answer from one does not prove that the other was found. */
BRIVO_EXPORT VOK_PMTicketGetTicketProcPtr VOK_CheckAndGet_PMTicketGetTicket(void);
BRIVO_EXPORT VOK_PMTicketSetTicketProcPtr VOK_CheckAndGet_PMTicketSetTicket(void);
BRIVO_EXPORT VOK_PMTicketGetBooleanProcPtr VOK_CheckAndGet_PMTicketGetBoolean(void);
BRIVO_EXPORT VOK_PMTicketGetCFArrayProcPtr VOK_CheckAndGet_PMTicketGetCFArray(void);
BRIVO_EXPORT VOK_PMTicketGetCFDataProcPtr VOK_CheckAndGet_PMTicketGetCFData(void);
BRIVO_EXPORT VOK_PMTicketGetCFDictionaryProcPtr VOK_CheckAndGet_PMTicketGetCFDictionary(void);
BRIVO_EXPORT VOK_PMTicketGetCFNumberProcPtr VOK_CheckAndGet_PMTicketGetCFNumber(void);
BRIVO_EXPORT VOK_PMTicketGetCFStringProcPtr VOK_CheckAndGet_PMTicketGetCFString(void);
BRIVO_EXPORT VOK_PMTicketGetCStringProcPtr VOK_CheckAndGet_PMTicketGetCString(void);
BRIVO_EXPORT VOK_PMTicketGetDoubleProcPtr VOK_CheckAndGet_PMTicketGetDouble(void);
BRIVO_EXPORT VOK_PMTicketGetPMRectProcPtr VOK_CheckAndGet_PMTicketGetPMRect(void);
BRIVO_EXPORT VOK_PMTicketGetSInt32ProcPtr VOK_CheckAndGet_PMTicketGetSInt32(void);
BRIVO_EXPORT VOK_PMTicketGetUInt32ProcPtr VOK_CheckAndGet_PMTicketGetUInt32(void);
BRIVO_EXPORT VOK_PMTicketSetBooleanProcPtr VOK_CheckAndGet_PMTicketSetBoolean(void);
BRIVO_EXPORT VOK_PMTicketSetCFArrayProcPtr VOK_CheckAndGet_PMTicketSetCFArray(void);
BRIVO_EXPORT VOK_PMTicketSetCFDataProcPtr VOK_CheckAndGet_PMTicketSetCFData(void);
BRIVO_EXPORT VOK_PMTicketSetCFDictionaryProcPtr VOK_CheckAndGet_PMTicketSetCFDictionary(void);
BRIVO_EXPORT VOK_PMTicketSetCFNumberProcPtr VOK_CheckAndGet_PMTicketSetCFNumber(void);
BRIVO_EXPORT VOK_PMTicketSetCFStringProcPtr VOK_CheckAndGet_PMTicketSetCFString(void);
BRIVO_EXPORT VOK_PMTicketSetDoubleProcPtr VOK_CheckAndGet_PMTicketSetDouble(void);
BRIVO_EXPORT VOK_PMTicketSetPMRectProcPtr VOK_CheckAndGet_PMTicketSetPMRect(void);
BRIVO_EXPORT VOK_PMTicketSetSInt32ProcPtr VOK_CheckAndGet_PMTicketSetSInt32(void);
/* Returns the array form, whose signature has an extra count. The look-up above returns the
   single-value form, so the two results cannot stand in for each other. */
BRIVO_EXPORT VOK_PMTicketSetSInt32ArrayProcPtr VOK_CheckAndGet_PMTicketSetSInt32Array(void);
BRIVO_EXPORT VOK_PMTicketSetUInt32ProcPtr VOK_CheckAndGet_PMTicketSetUInt32(void);
BRIVO_EXPORT VOK_PMTicketSetUInt32ArrayProcPtr VOK_CheckAndGet_PMTicketSetUInt32Array(void);

/* Closes the block opened by BRIVO_EXTERN_C_BEGIN. A new look-up has to be declared above this
   line to get the same linkage as the others. */
BRIVO_EXTERN_C_END

#endif
