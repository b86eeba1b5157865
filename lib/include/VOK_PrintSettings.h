/* Print settings and print sessions: small shared objects holding named values, used by the
   ticket access layer and the print dialog extension support.

   Both kinds of object are reference counted (Create gives the first reference; Retain and
   Release ignore null) and lock themselves, so several threads may read and write one object.
   A stored value is retained by the object; getters hand it out borrowed. Results: 0, VOK_kErrParam
   for a null object, name or out argument, VOK_kErrMemFull when the value cannot be stored,
   VOK_kErrKeyNotFound when no value has that name. */
#ifndef VOK_PRINTSETTINGS_H
#define VOK_PRINTSETTINGS_H

#include <stdint.h>

#include "BrivoExport.h"
#include "VOK_Types.h"

BRIVO_EXTERN_C_BEGIN

typedef struct VOK_PrintSettings *VOK_PrintSettingsRef;
typedef struct VOK_PrintSession *VOK_PrintSessionRef;

BRIVO_EXPORT VOK_PrintSettingsRef VOK_PrintSettingsCreate(void);
BRIVO_EXPORT VOK_PrintSettingsRef VOK_PrintSettingsRetain(VOK_PrintSettingsRef settings);
BRIVO_EXPORT void VOK_PrintSettingsRelease(VOK_PrintSettingsRef settings);
/* Stores value under name, replacing what was there; a null value removes the name. */
BRIVO_EXPORT VOK_Status VOK_PrintSettingsSetValue(VOK_PrintSettingsRef settings, const char *name,
                                                  VOK_ValueRef value);
/* The value stored under name, borrowed: it stays valid until the name is set again or
   removed, or the settings are released. Callers that share the settings across threads
   retain it. */
BRIVO_EXPORT VOK_Status VOK_PrintSettingsGetValue(VOK_PrintSettingsRef settings, const char *name,
                                                  VOK_ValueRef *value);
/* The value under name with a new reference for the caller. */
BRIVO_EXPORT VOK_Status VOK_PrintSettingsCopyValue(VOK_PrintSettingsRef settings, const char *name,
                                                   VOK_ValueRef *value);

BRIVO_EXPORT VOK_PrintSessionRef VOK_PrintSessionCreate(void);
BRIVO_EXPORT VOK_PrintSessionRef VOK_PrintSessionRetain(VOK_PrintSessionRef session);
BRIVO_EXPORT void VOK_PrintSessionRelease(VOK_PrintSessionRef session);
/* Stores data under name in the session (replacing; a null value removes the name). */
BRIVO_EXPORT VOK_Status VOK_PrintSessionSetDataInSession(VOK_PrintSessionRef session,
                                                         const char *name, VOK_ValueRef data);
/* The data stored under name, borrowed as with VOK_PrintSettingsGetValue. */
BRIVO_EXPORT VOK_Status VOK_PrintSessionGetDataFromSession(VOK_PrintSessionRef session,
                                                           const char *name, VOK_ValueRef *data);

BRIVO_EXTERN_C_END

#endif
