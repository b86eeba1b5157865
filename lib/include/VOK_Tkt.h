/* Reading ticket entries with a default, and print options stored as text. Keys and client ids
   are string values; entries are read at the top level through the ticket access layer. */
#ifndef VOK_TKT_H
#define VOK_TKT_H

#include <stdint.h>

#include "BrivoExport.h"
#include "VOK_Types.h"
#include "VOK_Utl_PMTicket.h"

BRIVO_EXTERN_C_BEGIN

/* 1 when the key was read; otherwise *value becomes the default and the result is 0. */
BRIVO_EXPORT int32_t VOK_Tkt_GetBoolean(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                        VOK_Boolean *value, VOK_Boolean defaultValue);
BRIVO_EXPORT int32_t VOK_Tkt_GetSInt32(VOK_PMTicketRef ticket, VOK_ValueRef key, int32_t *value,
                                       int32_t defaultValue);
BRIVO_EXPORT int32_t VOK_Tkt_GetUInt32(VOK_PMTicketRef ticket, VOK_ValueRef key, uint32_t *value,
                                       uint32_t defaultValue);
/* 1 when read; otherwise 0 and the buffer (when given) receives the default, or an empty
   string for a null default. */
BRIVO_EXPORT int32_t VOK_Tkt_GetCString(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                        uint32_t bufferSize, VOK_StringEncoding encoding,
                                        char *buffer, const char *defaultValue);

/* 0 when the key was read; otherwise *value becomes the default, the default is stored under
   the key and the setter's result is returned. The key is read also when value (or, for the
   C string, the buffer) is null, so that a value already stored is never replaced. */
BRIVO_EXPORT VOK_Status VOK_Tkt_GetBooleanWithSetDefault(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                                         VOK_Boolean *value,
                                                         VOK_Boolean defaultValue,
                                                         VOK_ValueRef clientID);
BRIVO_EXPORT VOK_Status VOK_Tkt_GetSInt32WithSetDefault(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                                        int32_t *value, int32_t defaultValue,
                                                        VOK_ValueRef clientID);
BRIVO_EXPORT VOK_Status VOK_Tkt_GetUInt32WithSetDefault(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                                        uint32_t *value, uint32_t defaultValue,
                                                        VOK_ValueRef clientID);
/* 1 when read; otherwise the default is copied to the buffer, stored under the key, and the
   setter's result (0 on success) is returned. */
BRIVO_EXPORT VOK_Status VOK_Tkt_GetCStringWithSetDefault(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                                         uint32_t bufferSize,
                                                         VOK_StringEncoding encoding, char *buffer,
                                                         const char *defaultValue,
                                                         VOK_ValueRef clientID);

/* Options stored as strings. Each answers 1 when the key was read and 0 otherwise; 0 without
   writing anything for a null ticket, key or out argument. */
BRIVO_EXPORT VOK_Boolean VOK_Tkt_CUPSOptGetDouble(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                                  double *value, double defaultValue);
BRIVO_EXPORT VOK_Boolean VOK_Tkt_CUPSOptGetSInt32(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                                  int32_t *value, int32_t defaultValue);
BRIVO_EXPORT VOK_Boolean VOK_Tkt_CUPSOptGetBoolean(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                                   VOK_Boolean *value, VOK_Boolean defaultValue);
/* A new reference to the string, or to a new copy of the default when the key is missing
   (null when the default is null). */
BRIVO_EXPORT VOK_Boolean VOK_Tkt_CUPSOptGetCFString(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                                    VOK_ValueRef *value, VOK_ValueRef defaultValue);
/* The "_"-separated integers under key, key_1, key_2, ... as a new array from malloc (the
   caller frees it) and its count. */
BRIVO_EXPORT VOK_Boolean VOK_Tkt_CUPSOptGetSInt32ArrayCopy(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                                           int32_t **values, uint32_t *count);

BRIVO_EXTERN_C_END

#endif
