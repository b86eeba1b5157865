/* The result codes of the library, of the accessor program and of the application's binding,
   named once with their meaning. Every code is a signed 32-bit value (VOK_Status); 0 is
   success. The platform codes keep the values of the system they come from, so that a code read
   from a log or a reply means the same on both sides of the accessor's pipes. Plain C. */
#ifndef VOK_ERRORS_H
#define VOK_ERRORS_H

#include <stdint.h>

/* Success. */
#define VOK_kNoErr 0

/* ---- The library and the accessor ---- */

/* The accessor cannot be started, or its command channel failed (write or read error, a broken
   reply). */
#define VOK_kErrAccessor (-1)
/* A data copy found the caller's buffer too small, or no size was given (the size is still
   answered); the same value as VOK_kErrAccessor, met only by the data getters. */
#define VOK_kErrBufferTooSmall (-1)
/* No cache rule gives a file name for the printer's URI (print dialog extension caches); the
   same value as VOK_kErrAccessor, met only by the cache path. */
#define VOK_kErrNoCacheRule (-1)
/* The printer cannot be found or does not answer. */
#define VOK_kErrPrinterNotFound 10401
/* Communication with the printer failed. */
#define VOK_kErrCommunication 10402
/* The disk is full (the shown form of VOK_kErrDiskFull). */
#define VOK_kErrShownDiskFull 10403
/* A file cannot be found (the shown form of VOK_kErrFileNotFound). */
#define VOK_kErrShownFileNotFound 10404
/* The printer is in use (the shown form of VOK_kErrPrinterBusy). */
#define VOK_kErrShownPrinterBusy 10405
/* The operation could not be completed (the shown form of VOK_kErrNetFailure). */
#define VOK_kErrShownNotCompleted 10406
/* The printer is busy with another job; shown as VOK_kErrShownPrinterBusy. */
#define VOK_kErrPrinterBusy 10413
/* The printer has no CUPS queue, so it cannot become the default printer. */
#define VOK_kErrNoCupsQueue 10420
/* The login item could not be saved. */
#define VOK_kErrLoginItemNotSaved 10421
/* An ipps:// printer presents a certificate that is not trusted: another one than the trusted
   one, an expired one, or one the TLS settings refuse. The printer is not contacted. */
#define VOK_kErrCertificateNotTrusted 10422
/* A USB printer was found but this user may not open its device node (on Debian the nodes are
   root:lp 0664); the udev rule 70-brivo-printers.rules or membership of the group lp gives
   access. */
#define VOK_kErrUsbAccessDenied 10423
/* The printer reported an error state; "StatusCode" beside it holds the printer's status. */
#define VOK_kErrPrinterError 10501
/* A required argument is null, an index is out of range, or a request breaks a rule. */
#define VOK_kErrBadArgument 10553
/* A string or an object cannot be made. */
#define VOK_kErrCannotMake 10554
/* An agency job cannot be opened. */
#define VOK_kErrAgencyJobOpen 10558
/* An agency job cannot send its data. */
#define VOK_kErrAgencyJobSend 10559
/* An agency job cannot be closed. */
#define VOK_kErrAgencyJobClose 10560

/* ---- Platform codes the library answers ---- */

/* The disk is full. */
#define VOK_kErrDiskFull (-34)
/* Input or output error. */
#define VOK_kErrIO (-36)
/* A bad file name: empty, too long, or one that would leave its folder. */
#define VOK_kErrBadName (-37)
/* End of file reached before all bytes were read. */
#define VOK_kErrEndOfFile (-39)
/* A bad file position. */
#define VOK_kErrBadPosition (-40)
/* Too many files open. */
#define VOK_kErrTooManyFiles (-42)
/* A file or folder cannot be found. */
#define VOK_kErrFileNotFound (-43)
/* The file system is read-only. */
#define VOK_kErrWriteProtected (-44)
/* A file of that name already exists. */
#define VOK_kErrDuplicateName (-48)
/* A bad parameter (a null argument where one is needed). */
#define VOK_kErrParam (-50)
/* The file is not open. */
#define VOK_kErrFileNotOpen (-51)
/* Permission denied (also a symbolic link, a folder or another user's file where a file of the
   user is needed). */
#define VOK_kErrPermission (-54)
/* Out of memory. */
#define VOK_kErrMemFull (-108)
/* Not a live memory handle. */
#define VOK_kErrNilHandle (-109)
/* The memory block is locked and cannot move. */
#define VOK_kErrMemLocked (-117)
/* Network transport codes; the alerts show each as a library code (see VOK_Msg.h). */
#define VOK_kErrNetFailure (-3000)       /* an operation failed; shown as ..ShownNotCompleted */
#define VOK_kErrNetBadAddress (-3150)    /* a bad address; shown as VOK_kErrCommunication */
#define VOK_kErrNetNoData (-3162)        /* no data arrived; shown as VOK_kErrPrinterNotFound */
#define VOK_kErrNetDisconnected (-3248)  /* the link went down; shown as VOK_kErrCommunication */
#define VOK_kErrNetNameNotFound (-1028)  /* a name not confirmed; shown as VOK_kErrCommunication */
#define VOK_kErrNetRequestFailed (-1096) /* no answer to a request; shown as ..PrinterNotFound */

/* ---- Ticket codes ---- */

/* A ticket key is in neither the ticket nor any sub-ticket; a reply lacks a required entry. */
#define VOK_kErrKeyNotFound (-9589)
/* No direct sub-ticket has the requested type. */
#define VOK_kErrNoSubTicket (-9583)
/* A sub-ticket cannot be added: the container has no sub-ticket array or the sub-ticket no type. */
#define VOK_kErrCannotAddSubTicket (-9584)
/* A ticket file cannot be read or written. */
#define VOK_kErrTicketFile (-9781)
/* A ticket operation failed: a null argument, an object not made, a number that does not
   convert, XML that cannot be parsed or produced, or missing property-list functions. The
   accessor answers it for a request it cannot read. */
#define VOK_kErrTicketFailed (-30870)
/* A merge source without entries, or no memory for the merge. */
#define VOK_kErrMergeEmpty (-30890)
/* An unknown kind, or no sub-ticket or session data of that kind. */
#define VOK_kErrUnknownKind (-30891)

/* ---- Attribute value markers (not errors: values that travel in tickets) ---- */

/* An integer attribute the printer did not answer. */
#define VOK_kUnknownInteger ((int32_t)0x80000000u)
/* A Boolean attribute that failed to be read. */
#define VOK_kFailureInteger ((int32_t)0x80000001u)

/* ---- The application's binding of the library ---- */

/* The library's bundle cannot be located or opened at its fixed path. */
#define VOK_kErrBindNoFramework ((int32_t)0x80000002u)
/* The library opened, but one of the bound names is not exported by it. */
#define VOK_kErrBindMissingFunction ((int32_t)0x80000003u)
/* IOS_Initialize is missing or returned non-zero. */
#define VOK_kErrBindInitializeFailed ((int32_t)0x80000004u)
/* A wrapper could not call its function (the binding is not started); also the callers' own
   "no printer" and "no job" cases. */
#define VOK_kErrBindNotCallable (-999)

#endif
