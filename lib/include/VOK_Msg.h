/* Messages and alerts of BrivoCommonLib64: error codes turned into texts by the accessor's
   message database, alerts showing them, and the "Get Info ..." window shown while a printer
   is asked for its information.

   In a process that runs a Qt QApplication the alerts and the window use Qt Widgets (through
   the library's separately built user-interface module); in any other process the texts go to
   standard error. The alert and window functions belong to the main thread. */
#ifndef VOK_MSG_H
#define VOK_MSG_H

#include <stdint.h>

#include "BrivoExport.h"
#include "VOK_Types.h"

BRIVO_EXTERN_C_BEGIN

/* Looks the code up through an accessor (accessor command kGetErrMsg) and hands out the short and
   the long text as string values with a new reference each (release them with VOK_ValRelease). 0,
   or an error code: VOK_kErrParam when no accessor can be started (or an out argument is null),
   otherwise the channel's or the ticket layer's code (VOK_kErrKeyNotFound when the database has no
   long text for the code). The short text is null when the database has none. On failure both outs
   are null. */
BRIVO_EXPORT VOK_Status VOK_Msg_GetErrMsg(int32_t errorCode, VOK_ValueRef *outShortText,
                                          VOK_ValueRef *outLongText);

/* Shows a modal alert for the code: title the short text, message the long text shown as plain
   text, one "OK" button. Nothing is shown when the texts cannot be found. */
BRIVO_EXPORT void showAlert(int16_t errorCode);

/* Maps the code for display (VOK_kErrPrinterBusy to VOK_kErrShownPrinterBusy; the network codes
   of VOK_Errors.h to VOK_kErrCommunication, VOK_kErrPrinterNotFound or VOK_kErrShownNotCompleted
   as written there; VOK_kErrFileNotFound to VOK_kErrShownFileNotFound; VOK_kErrDiskFull to
   VOK_kErrShownDiskFull; others stay) and shows its alert; nothing for 0. */
BRIVO_EXPORT void dspErrAlert_ForINFO(int32_t errorCode);

/* Shows the "Get Info ..." window without blocking; closeGetPrinterInfoWindow closes it (and
   does nothing when no window is shown). Only one window is tracked at a time. */
BRIVO_EXPORT void showGetPrinterInfoWindow(void);
BRIVO_EXPORT void closeGetPrinterInfoWindow(void);

BRIVO_EXTERN_C_END

#endif
