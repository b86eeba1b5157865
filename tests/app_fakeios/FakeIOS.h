/* Control interface of the fake I/O service library (quenta_fake_ios) used by the application's
   tests. The library exports the 50 IOS_ functions that the binding looks up, with the same
   argument lists, and serves them from a scripted set of printers held in the process.

   Two ways to script it:
   - In process: link quenta_fake_ios and call the FakeIOS_ functions below. The binding loads
     the same shared object by path (QUENTA_COMMONLIB_PATH = its file), so both see one state.
   - Across processes: set QUENTA_FAKE_IOS_SCRIPT to a script file (format below); it is read
     when the library is loaded and again by FakeIOS_LoadScript. QUENTA_FAKE_IOS_JOB_DIR names a
     folder where every job's bytes are written as job-<printer>-<n>.bin, with
     job-<printer>-<n>.state holding "open", "closed" or "aborted".

   Printers. Each printer has a connection ("Rendezvous" or "USB"), the name under which the
   printer list reports it, and attributes by key ("ostrel.ComponentModel",
   "ostrel.FirmVersion", ...). IOS_PrinterListCreate(connection, options, keys) lists the
   printers of that connection whose list name is one of the keys (or all of them without a key
   list, or after FakeIOS_SetMatchAll(1)), in the order they were added. IOS_AdminGetInfo answers
   every requested key that the printer has, in the reply ticket; keys it lacks are left out (their
   reads fail with VOK_kErrKeyNotFound).

   Failures. FakeIOS_SetFailure(printer, operation, code, statusCode, skip, count): the first
   `skip` calls of the operation succeed, then `count` calls (-1: all later ones) fail with
   `code`; where the operation reports a printer status (JobOpen, JobSend, JobClose) it reports
   `statusCode`. printer -1 sets a failure that is not tied to a printer. Operations:
     global: "Initialize", "SearchKeyListCreate", "SearchKeyListAppend", "PrinterListCreate",
             "TicketCreate", "TicketSetAttribute", "TicketGetData" (with code 0 it answers 0
             and reports statusCode as the data's length)
     per printer: "GetAddress", "AdminOpen", "AdminGetInfo", "JobOpen", "JobSend", "JobClose"
   A job closed normally whose bytes are a firmware file naming the printer's model
   ("ostrel.ComponentModel") sets the printer's "ostrel.FirmVersion" to the file's version.
   Job sends accept at most FakeIOS_SetSendLimit bytes each (0: all), and the first
   FakeIOS_SetZeroAccepts sends of each job accept nothing with result 0.

   Script format, one command per line, '#' starts a comment:
     printer <connection> <list name>        starts a new printer; later lines apply to it
     string <key> <text to end of line>
     int <key> <decimal or 0x hex>
     bool <key> <0|1|2 unknown|3 failure>
     data <key> <hex digits>
     fail <operation> <code> [statusCode [skip [count]]]   (before any printer: global)
     sendlimit <bytes>
     zeroaccepts <n>
     matchall
*/
#ifndef QUENTA_FAKE_IOS_H
#define QUENTA_FAKE_IOS_H

#include "VOK_Errors.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Forgets every printer, failure, job and counter, and frees every ticket, list, address and
   connection still held (handles from before the reset are then invalid). */
void FakeIOS_Reset(void);
/* Reads a script file (format above) and adds what it describes; 0 on success, else the number
   of the first bad line, or -1 when the file cannot be read. */
int FakeIOS_LoadScript(const char *path);

/* Adds a printer and returns its number (0, 1, ... in the order added). */
int FakeIOS_AddPrinter(const char *connection, const char *listName);
void FakeIOS_SetString(int printer, const char *key, const char *value);
void FakeIOS_SetSInt32(int printer, const char *key, int32_t value);
/* 0 false, 1 true, 2 stored as unknown (reads 0), 3 stored as failure (reads 1). */
void FakeIOS_SetBoolean(int printer, const char *key, int value);
void FakeIOS_SetData(int printer, const char *key, const void *bytes, int32_t size);
void FakeIOS_RemoveAttribute(int printer, const char *key);
void FakeIOS_SetMatchAll(int matchAll);

void FakeIOS_SetFailure(int printer, const char *operation, int32_t code, int32_t statusCode,
                        int skip, int count);
void FakeIOS_SetSendLimit(int printer, uint32_t maxBytesPerSend);
void FakeIOS_SetZeroAccepts(int printer, int count);
/* A faulty printer: every accepted send reports extraBytes more than it took. */
void FakeIOS_SetOverReport(int printer, uint32_t extraBytes);

/* How often an IOS_ function (by its full name) was called since the last reset. */
int FakeIOS_CallCount(const char *functionName);
/* The search keys of the last IOS_PrinterListCreate, joined with '\n', and its connection
   name; each copied into buffer (cut to size - 1), returning the full length. */
int FakeIOS_LastSearchKeys(char *buffer, int size);
int FakeIOS_LastConnection(char *buffer, int size);
/* Printer addresses handed out and not yet disposed of. */
int FakeIOS_LiveAddressCount(void);
/* Tickets created and not yet disposed of. */
int FakeIOS_LiveTicketCount(void);

/* Jobs opened on a printer, and for job n: its bytes (copied into buffer when it is big enough;
   returns the length), whether it ended (0 open, 1 closed, 2 aborted), how many sends it got,
   and the length offered and end-of-job flag of send i. */
int FakeIOS_JobCount(int printer);
int FakeIOS_JobBytes(int printer, int job, void *buffer, int size);
int FakeIOS_JobEnd(int printer, int job);
int FakeIOS_JobSendCount(int printer, int job);
int FakeIOS_JobSendInfo(int printer, int job, int send, uint32_t *offered, int *endOfJob);
/* When send i of job n came in and when it returned, and when the job's first close came in
   (0 before one; -1 for no such job): CLOCK_MONOTONIC in nanoseconds, the clock of
   std::chrono::steady_clock. */
int FakeIOS_JobSendTimes(int printer, int job, int send, int64_t *entered, int64_t *returned);
int64_t FakeIOS_JobCloseTime(int printer, int job);
/* The "ostrel.IgnoreOffLine" value of the options ticket of job n: -1 no ticket or no value,
   else the Boolean stored (0 or 1). */
int FakeIOS_JobIgnoreOffline(int printer, int job);

/* Direct access to a ticket made by IOS_TicketCreate (for replies built by a test): stores data
   under key (0, or VOK_kErrBadArgument for an unknown ticket), and answers the value class
   requested for key by IOS_TicketSetAttribute (-1 when the key holds no request). */
int32_t FakeIOS_TicketSetData(const void *ticket, const char *key, const void *bytes, int32_t size);
int32_t FakeIOS_TicketRequestedClass(const void *ticket, const char *key);
/* The keys of a ticket in the order they were first set, joined with '\n' (as above). */
int FakeIOS_TicketKeys(const void *ticket, char *buffer, int size);

#ifdef __cplusplus
}
#endif

#endif
