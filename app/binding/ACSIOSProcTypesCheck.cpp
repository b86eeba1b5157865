// Compile-time check that the binding's pointer types match the library's own declarations.
#include "binding/ACSIOSProcTypes.h"

#if __has_include("IOS.h")
#include "IOS.h"

#include <type_traits>

#define ACS_CHECK_PROC_TYPE(Name)                                                                  \
    static_assert(std::is_same_v<decltype(&Name), ACS_##Name##ProcPtr>,                            \
                  "the binding's type of " #Name " differs from the library header");

ACS_CHECK_PROC_TYPE(IOS_GetVersion)
ACS_CHECK_PROC_TYPE(IOS_IOMListCreate)
ACS_CHECK_PROC_TYPE(IOS_IOMListGetCount)
ACS_CHECK_PROC_TYPE(IOS_IOMListGetName)
ACS_CHECK_PROC_TYPE(IOS_IOMListDispose)
ACS_CHECK_PROC_TYPE(IOS_SearchKeyListCreate)
ACS_CHECK_PROC_TYPE(IOS_SearchKeyListAppend)
ACS_CHECK_PROC_TYPE(IOS_SearchKeyListDispose)
ACS_CHECK_PROC_TYPE(IOS_PrinterListCreate)
ACS_CHECK_PROC_TYPE(IOS_PrinterListGetCount)
ACS_CHECK_PROC_TYPE(IOS_PrinterListGetAddress)
ACS_CHECK_PROC_TYPE(IOS_PrinterListDispose)
ACS_CHECK_PROC_TYPE(IOS_PrinterAddressCreate)
ACS_CHECK_PROC_TYPE(IOS_PrinterAddressDispose)
ACS_CHECK_PROC_TYPE(IOS_Initialize)
ACS_CHECK_PROC_TYPE(IOS_Terminate)
ACS_CHECK_PROC_TYPE(IOS_JobOpen)
ACS_CHECK_PROC_TYPE(IOS_JobSend)
ACS_CHECK_PROC_TYPE(IOS_JobClose)
ACS_CHECK_PROC_TYPE(IOS_AdminOpen)
ACS_CHECK_PROC_TYPE(IOS_AdminGetInfo)
ACS_CHECK_PROC_TYPE(IOS_AdminSetInfo)
ACS_CHECK_PROC_TYPE(IOS_AdminControlInfo)
ACS_CHECK_PROC_TYPE(IOS_AdminSetEventCallBack)
ACS_CHECK_PROC_TYPE(IOS_AdminResetEventCallBack)
ACS_CHECK_PROC_TYPE(IOS_AdminIdleProc)
ACS_CHECK_PROC_TYPE(IOS_AdminClose)
ACS_CHECK_PROC_TYPE(IOS_TicketCreate)
ACS_CHECK_PROC_TYPE(IOS_TicketSetAttribute)
ACS_CHECK_PROC_TYPE(IOS_TicketSetCString)
ACS_CHECK_PROC_TYPE(IOS_TicketSetSInt32)
ACS_CHECK_PROC_TYPE(IOS_TicketSetBoolean)
ACS_CHECK_PROC_TYPE(IOS_TicketGetCString)
ACS_CHECK_PROC_TYPE(IOS_TicketGetSInt32)
ACS_CHECK_PROC_TYPE(IOS_TicketGetBoolean)
ACS_CHECK_PROC_TYPE(IOS_TicketGetData)
ACS_CHECK_PROC_TYPE(IOS_TicketGetArray)
ACS_CHECK_PROC_TYPE(IOS_TicketDispose)
ACS_CHECK_PROC_TYPE(IOS_TicketSet2ClassAttribute)
ACS_CHECK_PROC_TYPE(IOS_TicketGet2ClassCString)
ACS_CHECK_PROC_TYPE(IOS_TicketGet2ClassSInt32)
ACS_CHECK_PROC_TYPE(IOS_TicketGet2ClassBoolean)
ACS_CHECK_PROC_TYPE(IOS_TicketGet2ClassData)
ACS_CHECK_PROC_TYPE(IOS_TicketGet2ClassArray)
ACS_CHECK_PROC_TYPE(IOS_ArrayGetCount)
ACS_CHECK_PROC_TYPE(IOS_ArrayGetCString)
ACS_CHECK_PROC_TYPE(IOS_ArrayGetSInt32)
ACS_CHECK_PROC_TYPE(IOS_ArrayGetBoolean)
ACS_CHECK_PROC_TYPE(IOS_ArrayGetData)
ACS_CHECK_PROC_TYPE(IOS_ArrayDispose)
#endif
