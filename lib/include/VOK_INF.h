/* Printer-information tickets for print dialog extensions: a ticket cached as a file, found
   from the printer's device URI, and a per-pane context that asks the accessor for a fresh
   ticket only when another pane refreshed it since (a time stamp kept in the shared print
   settings under "ostrel.PDEPrinterInfoTicketTimeStamp").

   Cache files lie in the caches folder ("/var/cache", or the folder named by the environment
   variable BRIVO_CACHES_DIR) under Velmora/Brivo/PrinterInfo/<folder>/<name>, the folder and
   name taken from the device URI. The library only reads them. */
#ifndef VOK_INF_H
#define VOK_INF_H

#include <stdint.h>

#include "BrivoExport.h"
#include "VOK_Lib.h"
#include "VOK_PrintSettings.h"
#include "VOK_Types.h"
#include "VOK_Utl_PMTicket.h"

BRIVO_EXTERN_C_BEGIN

/* One pane's context, made zero-filled by VOK_INF_PDEInitialize. */
typedef struct VokPDEInfo {
    VOK_PrintSettingsRef printSettings; /* the settings shared by the panes (retained) */
    uint32_t stamp;                     /* the time stamp this pane's ticket belongs to */
    VOK_PMTicketRef infoTicket;         /* the ticket last fetched, not owned; null when none */
} VokPDEInfo;

/* Reads the cached printer-information ticket for a device URI (a C string in the system
   encoding, percent escapes decoded twice) into *outTicket (a new ticket for the caller to
   release). 0 or the ticket layer's code for a missing or unreadable file; -1 when the URI has
   no scheme, matches no rule, or names a folder or file that would leave the caches folder
   ("/" inside, ".", ".."); VOK_kErrParam for a null out argument or a URI that is not text. */
BRIVO_EXPORT VOK_Status VOK_INF_GetPrinterInfoTicketFromCaches(const char *deviceURI,
                                                               VOK_PMTicketRef *outTicket);

/* The same for a URI string value, taken as it is (no decoding). */
BRIVO_EXPORT VOK_Status VOK_CocoaUtl_getPrinterInfoFromCaches(VOK_ValueRef deviceURI,
                                                              VOK_PMTicketRef *outTicket);

/* Starts a pane on the print settings: a new context in *outContext, and the shared time stamp
   set to 0. VOK_kErrParam for null settings or out argument, VOK_kErrMemFull without memory, else
   the result of storing the stamp (on failure *outContext is null). The two middle arguments are
   ignored. */
BRIVO_EXPORT VOK_Status VOK_INF_PDEInitialize(VOK_PrintSettingsRef printSettings, void *unused1,
                                              void *unused2, VokPDEInfo **outContext);

/* Releases the context; VOK_kErrParam for null. */
BRIVO_EXPORT VOK_Status VOK_INF_PDETerminate(void *unused1, void *unused2, VokPDEInfo *context);

/* Puts a current printer-information ticket in *ticket: the one last fetched while no other
   pane refreshed since, else a fresh one from the accessor (accessor command
   kPDEGetPrinterInfoTicket, merged into *ticket). Failures other than VOK_kErrParam are also shown
   to the user. VOK_kErrParam for a null context or pointer. */
BRIVO_EXPORT VOK_Status VOK_INF_PDEGetPrinterInfoTicket(VokAccessor accessor, VokPDEInfo *context,
                                                        VOK_PMTicketRef *ticket);

/* Refreshes the ticket (accessor command kPDEUpdatePrinterInfoTicket, merged into *ticket) and
   raises the shared time stamp so that every other pane fetches again. Without the quiet flag the
   "Get Info ..." window shows while the accessor works and the outcome is shown to the user.
   VOK_kErrParam for a null context or pointer. The third argument is ignored. */
BRIVO_EXPORT VOK_Status VOK_INF_PDEUpdatePrinterInfoTicketWithParamTicket(VokAccessor accessor,
                                                                          VokPDEInfo *context,
                                                                          void *unused,
                                                                          VOK_PMTicketRef *ticket,
                                                                          VOK_Boolean quiet);

BRIVO_EXTERN_C_END

#endif
