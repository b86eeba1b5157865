/* Temporary files and permissions of BrivoCommonLib64: a named scratch file in "/tmp/" reached
   through a context, and permission changes on files.

   Results are 0 or a file-system error code: VOK_kErrDiskFull disk full, VOK_kErrIO input/output
   error, VOK_kErrBadName bad name, VOK_kErrEndOfFile end of file reached before all bytes were
   read, VOK_kErrBadPosition bad position, VOK_kErrTooManyFiles too many files open,
   VOK_kErrFileNotFound file or folder not found, VOK_kErrWriteProtected read-only file system,
   VOK_kErrDuplicateName a file of that name already exists, VOK_kErrParam bad parameter (a null
   context or buffer), VOK_kErrFileNotOpen the file is not open, VOK_kErrPermission permission
   denied (also: the name is taken by a symbolic link, a folder or a file of another user),
   VOK_kErrMemFull out of memory. */
#ifndef VOK_UTL_TEMP_H
#define VOK_UTL_TEMP_H

#include <stdint.h>

#include "BrivoExport.h"
#include "VOK_Types.h"

BRIVO_EXTERN_C_BEGIN

/* The file a context has made: its device and inode, valid once the file exists. */
typedef struct VokFileRef {
    uint64_t device;
    uint64_t inode;
    VOK_Boolean valid;
} VokFileRef;

/* One scratch file. Made zero-filled by VOK_Utl_TempInitialize and released by
   VOK_Utl_TempTerminate or VOK_Utl_TempFileDelete. */
typedef struct VokTempFile {
    int32_t folderRef;   /* an open descriptor of the folder "/tmp/" */
    VokFileRef fileRef;  /* the file, once this context made or opened it */
    int16_t forkRefNum;  /* open-file reference number, 0 while the file is not open */
    VOK_Boolean exists;  /* a file of that name existed at initialization */
    uint16_t nameLength; /* length of the name in UTF-16 units */
    uint16_t name[128];  /* the file name in UTF-16 (256 bytes at most) */
} VokTempFile;

/* Allocates a context for the file of the given length-prefixed name (system encoding, UTF-8)
   in "/tmp/" and records whether such a file exists. A name holding "/", a NUL byte, or being
   "." or "..", is refused with VOK_kErrBadName, as is an empty name or one longer than 128 UTF-16
   units. VOK_kErrParam for a null out argument or name, VOK_kErrMemFull without memory. */
BRIVO_EXPORT VOK_Status VOK_Utl_TempInitialize(VokTempFile **outContext,
                                               const unsigned char *fileName);

/* Deletes the file when `exists` is set, then creates it afresh, readable and writable by the
   owner only, and leaves it open for reading and writing at position 0. The file is created
   only when nothing has that name: a symbolic link, a folder or a file of another user found
   there is not followed or removed (VOK_kErrPermission), and a name taken in between is refused
   (VOK_kErrDuplicateName). */
BRIVO_EXPORT VOK_Status VOK_Utl_TempCreate(VokTempFile *context);

/* Opens the existing file of the context for reading and writing at position 0 (a symbolic
   link, a folder or another user's file is refused with VOK_kErrPermission; a missing file is
   VOK_kErrFileNotFound). */
BRIVO_EXPORT VOK_Status VOK_Utl_TempOpen(VokTempFile *context);

/* Read up to *count bytes at the current position; *count becomes the number read
   (VOK_kErrEndOfFile when the end came first). VOK_kErrFileNotOpen when the file is not open. */
BRIVO_EXPORT VOK_Status VOK_Utl_TempRead(VokTempFile *context, uint32_t *count, void *buffer);
BRIVO_EXPORT VOK_Status VOK_Utl_TempFileRead(VokTempFile *context, uint32_t *count, void *buffer);

/* Write *count bytes at the current position; *count becomes the number written. */
BRIVO_EXPORT VOK_Status VOK_Utl_TempWrite(VokTempFile *context, uint32_t *count,
                                          const void *buffer);
BRIVO_EXPORT VOK_Status VOK_Utl_TempFileWrite(VokTempFile *context, uint32_t *count,
                                              const void *buffer);

/* The open file's size (VOK_kErrIO when it does not fit in 32 bits). */
BRIVO_EXPORT VOK_Status VOK_Utl_TempFileGetSize(VokTempFile *context, uint32_t *outSize);

/* Sets the position, counted from the start (VOK_kErrBadPosition for a negative offset). */
BRIVO_EXPORT VOK_Status VOK_Utl_TempFileSetPos(VokTempFile *context, int64_t offset);
BRIVO_EXPORT VOK_Status VOK_Utl_TempFileRewind(VokTempFile *context);

/* Truncates the open file to 0 bytes and sets the position to 0. Takes the context's address. */
BRIVO_EXPORT VOK_Status VOK_Utl_TempFileReset(VokTempFile **context);

/* Close the open file; 0. */
BRIVO_EXPORT VOK_Status VOK_Utl_TempClose(VokTempFile *context);
BRIVO_EXPORT VOK_Status VOK_Utl_TempFileClose(VokTempFile *context);

/* Deletes the file (not a folder; not a file that replaced the one this context made); 0
   whatever the deletion gave. */
BRIVO_EXPORT VOK_Status VOK_Utl_TempDelete(VokTempFile *context);

/* Deletes the file, closes it and releases the context; 0; null is ignored. */
BRIVO_EXPORT VOK_Status VOK_Utl_TempFileDelete(VokTempFile *context);

/* Closes the file if open and releases the context; 0; null is ignored. */
BRIVO_EXPORT VOK_Status VOK_Utl_TempTerminate(VokTempFile *context);

/* Adds the given permission bits to those of the file at path (a string value, followed when
   it is a symbolic link). 0 or a file-system error; VOK_kErrParam when path is not a string. */
BRIVO_EXPORT VOK_Status VOK_Utl_ChangePermission(VOK_ValueRef path, uint32_t permissionBits);

/* Sets the permission mode of the file at path to the octal mode given as text ("777"), with
   chmod. VOK_kErrParam when either is null; the system version query's code when it fails; 0
   without doing anything on systems below version 0x1020; otherwise 0, or -1 when the mode is not
   an octal number up to 7777 or cannot be applied. */
BRIVO_EXPORT VOK_Status VOK_Utl_ChangeFileAccessPrivilegesAtPipe(const char *path,
                                                                 const char *mode);

BRIVO_EXTERN_C_END

#endif
