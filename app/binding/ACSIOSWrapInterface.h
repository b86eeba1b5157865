// Run-time binding of the common library's 50 I/O service functions and their ACS_ wrappers.
#pragma once

#include "VOK_Errors.h"
#include "binding/ACSIOSProcTypes.h"

#include <atomic>
#include <cstdint>

// Results of the start and loading steps, and of a wrapper that cannot call its function: the
// binding's names for codes of VOK_Errors.h.
inline constexpr ACS_Status kACS_ErrNoFramework = VOK_kErrBindNoFramework;
inline constexpr ACS_Status kACS_ErrMissingFunction = VOK_kErrBindMissingFunction;
inline constexpr ACS_Status kACS_ErrInitializeFailed = VOK_kErrBindInitializeFailed;
inline constexpr ACS_Status kACS_ErrNotCallable = VOK_kErrBindNotCallable;

// The slots of the bound functions, in table order (kACS_IOS_GetVersion = 0, ...), and their
// number.
enum ACS_IOSProcSlot : int {
#define ACS_IOS_PROC(Result, Name, Fixed, Params, Args) kACS_##Name,
#include "binding/ACSIOSNames.def"
    kACS_IOSProcSlotEnd
};
inline constexpr int kACS_IOSProcCount = kACS_IOSProcSlotEnd;
static_assert(kACS_IOSProcCount == 50, "the binding looks up 50 functions");

// The process-wide state of the binding. Written only by the start and end steps (main
// thread); wrappers on any thread read the started flag first, then their slot.
extern void *gsFramework_BundleRef;
extern std::atomic<bool> gsIOSInterface_Started;
extern void *gIOSFramework_ProcAdresses[kACS_IOSProcCount];
// The library's names of the slots, in table order.
extern const char *const gIOSFramework_ProcNames[kACS_IOSProcCount];

// The library path: QUENTA_COMMONLIB_PATH from the environment when set and not empty,
// otherwise the build's default.
const char *ACS_IOSFrameworkPath();

// Loads the library, fills the table and starts the I/O service: 0, kACS_ErrNoFramework,
// kACS_ErrMissingFunction or kACS_ErrInitializeFailed.
ACS_Status ACS_Start_IOSInterface();
// The loading step: 0, kACS_ErrNoFramework or kACS_ErrMissingFunction.
ACS_Status ACS_GetProcAdressFromIOSFrameWork();
// Stops the I/O service and releases the library; always 0.
ACS_Status ACS_End_IOSInterface();
// Releases the library handle if there is one (and unbinds every slot); always 0.
ACS_Status ACS_DisposeProcAdressFromIOSFrameWork();

// The slot's function when the binding is started and the slot is bound, else null.
void *ACS_IOSProc(int slot);

// The wrappers: the library's arguments and result unchanged; when the function cannot be
// called, kACS_ErrNotCallable for status results, 0 for counts and the version, nothing for the
// disposers and the terminate call.
#define ACS_IOS_PROC(Result, Name, Fixed, Params, Args) Result ACS_##Name Params;
#include "binding/ACSIOSNames.def"
