// Run-time binding of the common library's 50 I/O service functions and their ACS_ wrappers.
#include "binding/ACSIOSWrapInterface.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

#ifndef QUENTA_COMMONLIB_DEFAULT_PATH
// The default is a bare file name without a slash, so dlopen looks for it along the dynamic
// loader's search paths.
#define QUENTA_COMMONLIB_DEFAULT_PATH "libBrivoCommonLib64.so.1"
#endif

void *gsFramework_BundleRef = nullptr;
std::atomic<bool> gsIOSInterface_Started{false};
void *gIOSFramework_ProcAdresses[kACS_IOSProcCount] = {};

// Names and slot numbers both expand from ACSIOSNames.def, so the name at index n belongs to slot
// n. Ordering this list by hand would bind functions to the wrong wrappers.
const char *const gIOSFramework_ProcNames[kACS_IOSProcCount] = {
#define ACS_IOS_PROC(Result, Name, Fixed, Params, Args) #Name,
#include "binding/ACSIOSNames.def"
};

namespace {

void clearTable() {
    for (void *&slot : gIOSFramework_ProcAdresses)
        slot = nullptr;
}

template <typename Proc> Proc proc(int slot) {
    return reinterpret_cast<Proc>(ACS_IOSProc(slot));
}

} // namespace

const char *ACS_IOSFrameworkPath() {
    const char *path = std::getenv("QUENTA_COMMONLIB_PATH");
    if (path && *path)
        return path;
    return QUENTA_COMMONLIB_DEFAULT_PATH;
}

void *ACS_IOSProc(int slot) {
    // The range test keeps the index inside the table. The acquire load pairs with the release
    // store in ACS_Start_IOSInterface, so a thread that sees the flag set also sees the filled
    // slots.
    if (slot < 0 || slot >= kACS_IOSProcCount ||
        !gsIOSInterface_Started.load(std::memory_order_acquire))
        return nullptr;
    return gIOSFramework_ProcAdresses[slot];
}

ACS_Status ACS_GetProcAdressFromIOSFrameWork() {
    clearTable();
    const char *path = ACS_IOSFrameworkPath();
    if (!path || !*path)
        return kACS_ErrNoFramework;
    // RTLD_NOW resolves the library's undefined functions here, so an unmet dependency fails the
    // load and not some later call. RTLD_LOCAL keeps its symbols out of the lookup of libraries
    // loaded afterwards.
    void *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return kACS_ErrNoFramework;
    gsFramework_BundleRef = handle;
    for (int slot = 0; slot < kACS_IOSProcCount; ++slot) {
        void *address = dlsym(handle, gIOSFramework_ProcNames[slot]);
        if (!address) {
            // Slots filled so far keep their values; the started flag keeps them unreachable.
            dlclose(handle);
            gsFramework_BundleRef = nullptr;
            return kACS_ErrMissingFunction;
        }
        gIOSFramework_ProcAdresses[slot] = address;
    }
    return 0;
}

// Loads first, then opens the wrappers, then starts the service. The stored handle is forgotten at
// the top without being closed, so an earlier start has to be ended before this is called again.
ACS_Status ACS_Start_IOSInterface() {
    gsFramework_BundleRef = nullptr;
    clearTable();
    const ACS_Status loaded = ACS_GetProcAdressFromIOSFrameWork();
    // Only negative codes stop the start, so a new failure code of the loading step has to be
    // negative.
    if (loaded < 0)
        return loaded;
    gsIOSInterface_Started.store(true, std::memory_order_release);
    auto initialize = reinterpret_cast<ACS_IOS_InitializeProcPtr>(
        gIOSFramework_ProcAdresses[kACS_IOS_Initialize]);
    if (!initialize)
        return kACS_ErrInitializeFailed;
    if (initialize() != 0)
        return kACS_ErrInitializeFailed;
    return 0;
}

ACS_Status ACS_End_IOSInterface() {
    if (gsIOSInterface_Started.load(std::memory_order_acquire)) {
        // Terminate has to run while the library is still mapped, hence before the dlclose below.
        auto terminate = reinterpret_cast<ACS_IOS_TerminateProcPtr>(
            gIOSFramework_ProcAdresses[kACS_IOS_Terminate]);
        if (terminate)
            terminate();
        // The flag falls before the library is unmapped. The slots keep their old addresses, and
        // only the flag stops ACS_IOSProc from handing them out. Calls on other threads must have
        // finished by now.
        gsIOSInterface_Started.store(false, std::memory_order_release);
        if (gsFramework_BundleRef)
            dlclose(gsFramework_BundleRef);
        gsFramework_BundleRef = nullptr;
    }
    return 0;
}

// Unlike ACS_End_IOSInterface, this acts on the handle and not on the started flag, and it does
// not call the service's terminate function.
ACS_Status ACS_DisposeProcAdressFromIOSFrameWork() {
    if (gsFramework_BundleRef) {
        // Once the library is gone no wrapper may reach its old addresses.
        gsIOSInterface_Started.store(false, std::memory_order_release);
        clearTable();
        dlclose(gsFramework_BundleRef);
        gsFramework_BundleRef = nullptr;
    }
    return 0;
}

// A wrapper calls its slot when it can and otherwise answers its fixed value.
#define ACS_IOS_PROC(Result, Name, Fixed, Params, Args)                                            \
    Result ACS_##Name Params {                                                                     \
        auto fn = proc<ACS_##Name##ProcPtr>(kACS_##Name);                                          \
        if (!fn)                                                                                   \
            return Fixed;                                                                          \
        return fn Args;                                                                            \
    }
#define ACS_IOS_PROC_VOID(Name, Params, Args)                                                      \
    void ACS_##Name Params {                                                                       \
        auto fn = proc<ACS_##Name##ProcPtr>(kACS_##Name);                                          \
        if (fn)                                                                                    \
            fn Args;                                                                               \
    }
#include "binding/ACSIOSNames.def"
