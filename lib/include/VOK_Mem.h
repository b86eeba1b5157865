/* Memory wrappers of BrivoCommonLib64: blocks reached through handles or plain pointers, and the
   C allocator. Each allocation family has its own release function:

     VOK_Mem_AllocateMem, ...Clear, ...Sys, ...SysClear, VOK_Mem_SetMemSize, ...Sys
                                                           -> VOK_Mem_FreeMem
     Vok_Mem_NewHandle, ...Clear, ...Sys, ...SysClear      -> Vok_Mem_DisposeHandle
     Vok_Mem_NewPtr, Vok_Mem_NewPtrClear, Vok_Mem_SetPtrSize -> Vok_Mem_DisposePtr
     VOK_Mem_malloc, VOK_Mem_realloc                       -> VOK_Mem_free

   A handle is the address of its block pointer: *handle is the block. The VOK_Mem_AllocateMem
   family hands out the block of a locked handle and finds the handle again from the block when
   it is freed. The "Sys" variants behave exactly like their plain counterparts.

   Memory errors are 16-bit codes: 0 none, VOK_kErrParam bad parameter, VOK_kErrMemFull out of
   memory, VOK_kErrNilHandle not a live handle, VOK_kErrMemLocked the block is locked and cannot
   move. The last one met by the calling thread is kept. All functions may be called from any
   thread. */
#ifndef VOK_MEM_H
#define VOK_MEM_H

#include <stddef.h>
#include <stdint.h>

#include "BrivoExport.h"
#include "VOK_Types.h"

BRIVO_EXTERN_C_BEGIN

/* A block size in bytes; negative sizes are refused. */
typedef long VOK_Size;
/* A non-relocatable block. */
typedef char *VokPtr;
/* A relocatable block: the address of its block pointer. */
typedef char **VokHandle;
/* A 16-bit memory error. */
typedef int16_t VokMemErr;

/* Handle state byte: bit 0x80 means locked. The other bits are stored as given. */
enum { VOK_kHandleStateLocked = 0x80 };

/* --- Blocks of locked handles, handed out as plain pointers --- */

/* The block of a new locked handle of size bytes (zero-filled for the Clear variants), or null. */
BRIVO_EXPORT void *VOK_Mem_AllocateMem(VOK_Size size);
BRIVO_EXPORT void *VOK_Mem_AllocateMemClear(VOK_Size size);
BRIVO_EXPORT void *VOK_Mem_AllocateMemSys(VOK_Size size);
BRIVO_EXPORT void *VOK_Mem_AllocateMemSysClear(VOK_Size size);

/* Unlocks and disposes of the handle that owns block. Null, or a pointer that no handle owns, is
   ignored. */
BRIVO_EXPORT void VOK_Mem_FreeMem(void *block);

/* Frees *block (when not null) and stores a new, uninitialized block of size bytes: the old
   content is not kept. 0; VOK_kErrParam for a null address; VOK_kErrMemFull when the new block
   cannot be made
   (*block is then null). */
BRIVO_EXPORT VOK_Status VOK_Mem_SetMemSize(void **block, VOK_Size size);
BRIVO_EXPORT VOK_Status VOK_Mem_SetMemSizeSys(void **block, VOK_Size size);

/* The size of the handle that owns block; 0 for null or a pointer without a handle. 0, or
   VOK_kErrParam for a null out argument. */
BRIVO_EXPORT VOK_Status VOK_Mem_GetMemSize(const void *block, VOK_Size *outSize);

/* The handle's size. When the size is 0 the result is the last memory error (so a dead handle
   answers VOK_kErrNilHandle), else 0; VOK_kErrParam for a null out argument. */
BRIVO_EXPORT VOK_Status VOK_Mem_GetHandleSize(VokHandle handle, VOK_Size *outSize);

/* The size of a block made by Vok_Mem_NewPtr (or of a handle's block); 0 for null or an unknown
   pointer. 0, or VOK_kErrParam for a null out argument. */
BRIVO_EXPORT VOK_Status VOK_Mem_GetPtrSize(const void *pointer, VOK_Size *outSize);

/* --- Handles --- */

/* A new unlocked handle of size bytes (zero-filled for the Clear variants), or null. */
BRIVO_EXPORT VokHandle Vok_Mem_NewHandle(VOK_Size size);
BRIVO_EXPORT VokHandle Vok_Mem_NewHandleSys(VOK_Size size);
BRIVO_EXPORT VokHandle Vok_Mem_NewHandleClear(VOK_Size size);
BRIVO_EXPORT VokHandle Vok_Mem_NewHandleSysClear(VOK_Size size);

/* Disposes of the handle and its block; null is ignored. */
BRIVO_EXPORT void Vok_Mem_DisposeHandle(VokHandle handle);

/* Resizes the handle keeping its content (new bytes are uninitialized); a locked handle stays
   locked, though its block may move. The first memory error met, else 0. */
BRIVO_EXPORT VokMemErr Vok_Mem_SetHandleSize(VokHandle handle, VOK_Size size);

/* Lock and unlock; the memory error (0, or VOK_kErrNilHandle for a null or dead handle). While a
   handle is locked its block does not move. */
BRIVO_EXPORT VokMemErr Vok_Mem_HLock(VokHandle handle);
BRIVO_EXPORT VokMemErr Vok_Mem_HUnlock(VokHandle handle);

/* The state byte (0 for a null or dead handle); setting it also sets the lock state from bit
   0x80. */
BRIVO_EXPORT uint8_t Vok_Mem_HGetState(VokHandle handle);
BRIVO_EXPORT VokMemErr Vok_Mem_HSetState(VokHandle handle, uint8_t state);

/* --- Non-relocatable blocks --- */

/* A new block of size bytes (zero-filled for the Clear variant), or null. */
BRIVO_EXPORT VokPtr Vok_Mem_NewPtr(VOK_Size size);
BRIVO_EXPORT VokPtr Vok_Mem_NewPtrClear(VOK_Size size);

/* Disposes of a block made by Vok_Mem_NewPtr; null (or an unknown pointer) is ignored. */
BRIVO_EXPORT void Vok_Mem_DisposePtr(VokPtr pointer);

/* Disposes of *pointer (when not null) and stores a new block of size bytes (null when it
   cannot be made); the old content is not kept. Nothing for a null address. */
BRIVO_EXPORT void Vok_Mem_SetPtrSize(VokPtr *pointer, VOK_Size size);

/* Sets exactly count bytes at pointer to 0 (nothing for null or a count of 0 or less). */
BRIVO_EXPORT void Vok_Mem_Clear(void *pointer, VOK_Size count);

/* --- The C allocator --- */

BRIVO_EXPORT void *VOK_Mem_malloc(size_t size);
BRIVO_EXPORT void VOK_Mem_free(void *pointer);

/* Resizes the block *pointer with the C allocator and returns the new block (null when it cannot
   be resized, or for a null address). *pointer is not updated: the caller stores the result
   itself, and must not use *pointer again when the result is not null. */
BRIVO_EXPORT void *VOK_Mem_realloc(void **pointer, size_t size);

BRIVO_EXTERN_C_END

#endif
