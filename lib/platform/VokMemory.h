// Our memory manager in place of the platform's: relocatable blocks reached through handles and
// non-relocatable blocks, over the C allocator.
#pragma once

#include "VOK_Errors.h"
#include "VOK_Mem.h"

#include <cstddef>

namespace brivo::mem {

// Handles. Every call sets the calling thread's last memory error.
VokHandle newHandle(VOK_Size size, bool clear);
void disposeHandle(VokHandle handle);
VOK_Size getHandleSize(VokHandle handle);
// Resizing keeps the content; a locked block cannot move, so it only resizes in place.
void setHandleSize(VokHandle handle, VOK_Size size);
void hLock(VokHandle handle);
void hLockHi(VokHandle handle);
void hUnlock(VokHandle handle);
uint8_t hGetState(VokHandle handle);
void hSetState(VokHandle handle, uint8_t state);
bool isLocked(VokHandle handle);
// The live handle whose block is exactly this pointer, or null.
VokHandle recoverHandle(const void *block);

// Non-relocatable blocks.
VokPtr newPtr(VOK_Size size, bool clear);
void disposePtr(VokPtr pointer);
// The size of a non-relocatable block or of a handle's block; 0 for an unknown pointer.
VOK_Size getPtrSize(const void *pointer);

// The last memory error met by the calling thread.
VokMemErr lastError();

} // namespace brivo::mem
