// Compile-time check that the binding's pointer types match the library's own declarations.
#include "binding/ACSIOSProcTypes.h"

#include "IOS.h"

#include <type_traits>

#define ACS_CHECK_PROC_TYPE(Name)                                                                  \
    static_assert(std::is_same_v<decltype(&Name), ACS_##Name##ProcPtr>,                            \
                  "the binding's type of " #Name " differs from the library header");

#define ACS_IOS_PROC(Result, Name, Fixed, Params, Args) ACS_CHECK_PROC_TYPE(Name)
#include "binding/ACSIOSNames.def"
