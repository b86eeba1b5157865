// The exported message look-up and alerts: texts come from the accessor's message database
// (kGetErrMsg) and are shown by the current user-interface backend.
#include "VOK_Msg.h"

#include "VOK_Errors.h"
#include "VOK_Lib.h"
#include "VOK_Utl_PMTicket.h"
#include "VOK_Value.h"
#include "accessor/codec/AccessorCommands.h"
#include "platform/AbiGuard.h"
#include "services/LocalizedText.h"
#include "services/MessageLookup.h"
#include "services/ScopedValue.h"
#include "services/UiBackend.h"

#include <string>

namespace brivo::services {
namespace {

using brivo::accessor::Command;
using brivo::accessor::wireNumber;

// Turns a null UTF-8 pointer into empty text, because building a std::string from null is
// undefined behaviour. The result is a copy and does not depend on the value staying alive.
std::string textOf(VOK_ValueRef s) {
    const char *utf8 = VOK_ValStringGetUTF8(s);
    return utf8 != nullptr ? utf8 : "";
}

// Sends the code in a request ticket and reads both texts from the reply ticket. The long text
// decides the outcome: without it the call fails and both outputs are null. A missing short text
// is tolerated, so status 0 can come with a null short text. Both outputs must be null on entry,
// because the failure path releases *outShort.
VOK_Status lookUp(int32_t errorCode, VOK_ValueRef *outShort, VOK_ValueRef *outLong) {
    VokAccessor accessor{};
    // A failed launch is reported as VOK_kErrParam, whatever status it gave. No ticket exists yet,
    // so returning early is fine here; later failures must fall through to the clean-up below.
    if (VOK_LibAccessorLaunch(nullptr, &accessor) != 0) {
        return VOK_kErrParam;
    }
    ScopedValue jobTicketType = ScopedValue::string("com.apple.print.JobTicket");
    ScopedValue clientId = ScopedValue::string("com.zuzudoze.print.CommonLib");
    ScopedValue codeKey = ScopedValue::string("MessageDB_ErrCode");
    ScopedValue shortKey = ScopedValue::string("MessageDB_CFShort");
    ScopedValue longKey = ScopedValue::string("MessageDB_CFLong");
    VOK_PMTicketRef request = nullptr;
    VOK_PMTicketRef reply = nullptr;
    VOK_Status result = VOK_Utl_PMTicketCreate(nullptr, jobTicketType.get(), &request);
    // From here each step runs only while result is still 0, so the first failure becomes the
    // return value.
    if (result == 0) {
        result = VOK_Utl_PMTicketCreate(nullptr, jobTicketType.get(), &reply);
    }
    if (result == 0) {
        result = VOK_Utl_PMTicketSetSInt32(request, clientId.get(), codeKey.get(), errorCode, 0);
    }
    if (result == 0) {
        result =
            VOK_LibAccessorRunCommand(accessor, wireNumber(Command::kGetErrMsg), request, reply);
    }
    if (result == 0) {
        // This status is deliberately kept out of result, so that a missing short text does not
        // fail the look-up.
        if (VOK_Utl_PMTicketGetCFString(reply, 0, 0, shortKey.get(), outShort) != 0) {
            *outShort = nullptr;
        }
        result = VOK_Utl_PMTicketGetCFString(reply, 0, 0, longKey.get(), outLong);
        if (result != 0) {
            *outLong = nullptr;
        }
    }
    if (result != 0) {
        // A short text may already have been fetched when the long one turns out to be missing;
        // releasing it leaves the caller nothing to free after a failure.
        VOK_ValRelease(*outShort);
        *outShort = nullptr;
        *outLong = nullptr;
    }
    if (request != nullptr) {
        VOK_Utl_PMTicketRelease(request);
    }
    if (reply != nullptr) {
        VOK_Utl_PMTicketRelease(reply);
    }
    VOK_LibAccessorExit(accessor);
    return result;
}

} // namespace

// Several codes can share one text: a lost connection, a bad address and an unknown name all
// become VOK_kErrCommunication. Codes without a case pass through unchanged.
int32_t displayCodeFor(int32_t errorCode) {
    switch (errorCode) {
    case VOK_kErrPrinterBusy:
        return VOK_kErrShownPrinterBusy;
    case VOK_kErrNetDisconnected:
    case VOK_kErrNetBadAddress:
    case VOK_kErrNetNameNotFound:
        return VOK_kErrCommunication;
    case VOK_kErrNetNoData:
    case VOK_kErrNetRequestFailed:
        return VOK_kErrPrinterNotFound;
    case VOK_kErrNetFailure:
        return VOK_kErrShownNotCompleted;
    case VOK_kErrFileNotFound:
        return VOK_kErrShownFileNotFound;
    case VOK_kErrDiskFull:
        return VOK_kErrShownDiskFull;
    default:
        return errorCode;
    }
}

// A failed look-up shows nothing and is not reported. After a successful one this function owns
// both values and releases them once the alert call has returned.
void showAlertForCode(int32_t errorCode) {
    VOK_ValueRef shortText = nullptr;
    VOK_ValueRef longText = nullptr;
    if (VOK_Msg_GetErrMsg(errorCode, &shortText, &longText) != 0) {
        return;
    }
    currentUiBackend().showAlert(textOf(shortText), textOf(longText), localizedText("OK"));
    VOK_ValRelease(shortText);
    VOK_ValRelease(longText);
}

} // namespace brivo::services

extern "C" {

VOK_Status VOK_Msg_GetErrMsg(int32_t errorCode, VOK_ValueRef *outShortText,
                             VOK_ValueRef *outLongText) {
    if (outShortText == nullptr || outLongText == nullptr) {
        return VOK_kErrParam;
    }
    *outShortText = nullptr;
    *outLongText = nullptr;
    return brivo::guard(VOK_kErrMemFull, [&] {
        return brivo::services::lookUp(errorCode, outShortText, outLongText);
    });
}

// Looks the code up as it stands, without the zero check and the mapping that dspErrAlert_ForINFO
// applies.
void showAlert(int16_t errorCode) {
    brivo::guard([&] { brivo::services::showAlertForCode(errorCode); });
}

void dspErrAlert_ForINFO(int32_t errorCode) {
    if (errorCode == 0) {
        return;
    }
    brivo::guard(
        [&] { brivo::services::showAlertForCode(brivo::services::displayCodeFor(errorCode)); });
}

} // extern "C"
