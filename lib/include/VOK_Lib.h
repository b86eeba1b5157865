/* The accessor command channel: starting and stopping the accessor program, one command per
 * message on its two pipes, and the byte-level primitives both sides share. Plain C. */
#ifndef VOK_LIB_H
#define VOK_LIB_H

#include <stddef.h>
#include <stdint.h>

#include "BrivoExport.h"
#include "VOK_Errors.h"
#include "VOK_Types.h"
#include "VOK_Utl_PMTicket.h"

BRIVO_EXTERN_C_BEGIN

/* One running accessor process. Whoever launched it owns it and ends it with
 * VOK_LibAccessorExit; one thread at a time may use it. */
typedef struct VokAccessor {
    int32_t pid;     /* process id of the accessor */
    int32_t readFd;  /* the library's end of the reply pipe (the accessor's standard output) */
    int32_t writeFd; /* the library's end of the request pipe (the accessor's standard input) */
} VokAccessor;

/* Starts the accessor program (BRIVO_TUNNIX_PATH when set, else the installed path) with
 * argument 1 the language name and argument 2 optionalArg when it is not null. 0; VOK_kErrAccessor
 * when the process is sandboxed, a pipe cannot be made or the program cannot be started (nothing
 * is left behind then, and *outAccessor holds -1 in every field). */
BRIVO_EXPORT VOK_Status VOK_LibAccessorLaunch(const char *optionalArg, VokAccessor *outAccessor);

/* Kills the accessor with SIGKILL, reaps it and closes both pipe ends. Always 0; a handle whose
 * pid is 0 or below is left alone. */
BRIVO_EXPORT VOK_Status VOK_LibAccessorExit(VokAccessor accessor);

/* Runs one command (a number of the accessor's command list): writes the request ticket (null
 * for none) as XML property-list text behind a 12-byte header and reads one reply. A request that
 * cannot be written as XML goes out with length 0. The reply's ticket, when there is one and a
 * reply ticket is given, is merged into it (also when the reply's status is not 0). Result: the
 * reply's status when it is not 0; else VOK_kErrAccessor on a channel failure (write or read
 * error, a reply length of 2^31 or more or above 256 MiB); else the parser's or the merge's code
 * (VOK_kErrParam when the payload cannot be wrapped); else 0. */
BRIVO_EXPORT VOK_Status VOK_LibAccessorRunCommand(VokAccessor accessor, int32_t command,
                                                  VOK_PMTicketRef request, VOK_PMTicketRef reply);

/* Launches an accessor and sends kLaunchWithPrinterInfo with the ticket as request. The first
 * non-zero result; after a failed command the accessor still runs and must be ended by the
 * caller. */
BRIVO_EXPORT VOK_Status VOK_LibAccessorLaunchWithPrinterInfo(VOK_PMTicketRef request,
                                                             VokAccessor *outAccessor);

/* Commands on an accessor the caller holds; tickets are the caller's and pass through. Each
 * sends the accessor command named beside it. */
BRIVO_EXPORT VOK_Status VOK_IOS_Initialize(VokAccessor accessor); /* kVokIOSInitialize */
BRIVO_EXPORT VOK_Status VOK_IOS_AdminOpen(VokAccessor accessor);  /* kVokIOSAdminOpen */
BRIVO_EXPORT VOK_Status VOK_IOS_AdminGetInfo(VokAccessor accessor, VOK_PMTicketRef request,
                                             VOK_PMTicketRef reply); /* kVokIOSAdminGetInfo */
BRIVO_EXPORT VOK_Status
VOK_IOS_AdminControlInfo(VokAccessor accessor, VOK_PMTicketRef request,
                         VOK_PMTicketRef reply);                  /* kVokIOSAdminControlInfo */
BRIVO_EXPORT VOK_Status VOK_IOS_AdminClose(VokAccessor accessor); /* kVokIOSAdminClose */
BRIVO_EXPORT VOK_Status VOK_IOS_Terminate(VokAccessor accessor);  /* kVokIOSTerminate */
/* Sends kSetDefaultPrinterForPluvoCUPS: makes the accessor's current printer the user's default
 * printer. */
BRIVO_EXPORT VOK_Status VOK_Utl_PMSetDefaultPrinterForPluvoCUPS(VokAccessor accessor);
/* Sends kLoginPrefAppend with "LoginPrefAppend_Path" = path and "LoginPrefAppend_Hide" = hide
 * (client id "TEST"): adds the program at path to the user's login items, hidden when hide is 1. */
BRIVO_EXPORT VOK_Status VOK_Utl_LoginPrefAppend(VokAccessor accessor, const char *path,
                                                VOK_Boolean hide);

/* A 256-byte zero-filled buffer from malloc holding the accessor's language argument ("ja.",
 * "fr.", "it.", "de.", "es.", "C.", "ko." or "en_US."), from the user's locale environment
 * (LANGUAGE, LC_ALL, LC_MESSAGES, LANG). Null when it cannot be allocated; the caller frees it. */
BRIVO_EXPORT char *getLangName(void);

/* True when the process runs in an application sandbox: the user's configuration folder
 * (XDG_CONFIG_HOME, else ~/.config) lies inside ".var/app/", or "/.flatpak-info" exists, or the
 * folder cannot be determined. */
BRIVO_EXPORT VOK_Boolean VOK_Utl_isSandBoxApp(void);

/* Writes all count bytes to fd, retrying after interruptions and short writes. 0 when every byte
 * was written; -1 on a write error, including a pipe whose reader has ended (no SIGPIPE is raised
 * in the calling process and the process-wide signal disposition is left alone). */
BRIVO_EXPORT int32_t socket_write(int fd, const void *bytes, size_t count);

/* Reads exactly count bytes from fd. 0 when they arrived; -1 on a read error. End of file is
 * retried at once; the eleventh zero-byte read within one call fails with -1. */
BRIVO_EXPORT int32_t socket_read(int fd, void *buffer, size_t count);

/* Reads one message (12-byte little-endian header: command, status (ignored), length; then length
 * payload bytes). The payload comes from malloc and is freed by the caller with free(); it is null
 * when length is 0. 0 or -1; -1 also when an out argument is null, and when the length is 2^31 or
 * more or above 256 MiB (nothing is allocated then). */
BRIVO_EXPORT int32_t readAccessorMessage(int fd, uint32_t *outCommand, void **outPayload,
                                         uint32_t *outLength);

BRIVO_EXTERN_C_END

#endif
