// The exported printer-information functions for print dialog extensions: cached tickets read
// from files, and per-pane contexts kept current through the shared time stamp.
#include "VOK_INF.h"

#include "VOK_Errors.h"
#include "VOK_Mem.h"
#include "VOK_Msg.h"
#include "VOK_Value.h"
#include "accessor/codec/AccessorCommands.h"
#include "platform/AbiGuard.h"
#include "platform/ValueOps.h"
#include "services/PrinterInfoCachePath.h"

#include <string>

namespace {

// Serves printer-information tickets in two ways: read straight from a cache file, or fetched
// through an accessor for a pane's context. Each context remembers its last ticket and a stamp,
// and the print settings hold a stamp shared by the contexts that use them. An update raises the
// shared stamp, so another context sees a larger number than its own and fetches again.
// VOK_INF_PDEInitialize must come first and VOK_INF_PDETerminate last.
constexpr const char *kStampKey = "ostrel.PDEPrinterInfoTicketTimeStamp";
using brivo::accessor::Command;
using brivo::accessor::wireNumber;

// A URI without a cache rule returns its error before any file is read.
VOK_Status readCache(const std::string &uri, bool decode, VOK_PMTicketRef *outTicket) {
    std::string path;
    VOK_Status result = brivo::services::printerInfoCachePath(uri, decode, &path);
    if (result != 0) {
        return result;
    }
    return VOK_Utl_PMTicketReadXMLFromFile(nullptr, path.c_str(), outTicket);
}

// The shared stamp; a value that is not a number counts as no stamp.
VOK_Status readStamp(VOK_PrintSettingsRef settings, uint32_t *stamp) {
    VOK_ValueRef value = nullptr;
    VOK_Status result = VOK_PrintSettingsCopyValue(settings, kStampKey, &value);
    if (result != 0) {
        return result;
    }
    int64_t n = 0;
    // Reported as a missing key, so that getTicket writes a fresh stamp over the unusable value.
    result = VOK_ValNumberGetSInt64(value, &n) == 0 ? 0 : VOK_kErrKeyNotFound;
    VOK_ValRelease(value);
    if (result == 0) {
        *stamp = static_cast<uint32_t>(n);
    }
    return result;
}

// Gives up its own reference to the number whether or not the settings took it.
VOK_Status storeStamp(VOK_PrintSettingsRef settings, uint32_t stamp) {
    VOK_ValueRef value = VOK_ValNumberCreateSInt64(static_cast<int64_t>(stamp));
    if (value == nullptr) {
        return VOK_kErrMemFull;
    }
    VOK_Status result = VOK_PrintSettingsSetValue(settings, kStampKey, value);
    VOK_ValRelease(value);
    return result;
}

// Returns the remembered ticket while the stamps agree, else runs the get command. If two contexts
// stand at 0 and one updates, the shared stamp becomes 1; the other finds 1 > 0, fetches, and
// takes 1 as its own. Its next call finds 1 <= 1 and reuses the ticket.
VOK_Status getTicket(VokAccessor accessor, VokPDEInfo *ctx, VOK_PMTicketRef *ticket) {
    uint32_t shared = 0;
    VOK_Status result = readStamp(ctx->printSettings, &shared);
    // The shared stamp can fall behind, as VOK_INF_PDEInitialize writes 0 into the same settings.
    // The context then puts its own stamp back and forgets its ticket, which forces a fetch below.
    if (result == VOK_kErrKeyNotFound || (result == 0 && shared < ctx->stamp)) {
        result = storeStamp(ctx->printSettings, ctx->stamp);
        if (result != 0) {
            return result;
        }
        shared = ctx->stamp;
        ctx->infoTicket = nullptr;
    } else if (result != 0) {
        return result;
    }
    if (shared <= ctx->stamp && ctx->infoTicket != nullptr) {
        *ticket = ctx->infoTicket;
        return 0;
    }
    // The caller's *ticket is read here, so it must be set before the call, although a remembered
    // ticket may replace it above.
    result = VOK_LibAccessorRunCommand(accessor, wireNumber(Command::kPDEGetPrinterInfoTicket),
                                       nullptr, *ticket);
    // A parameter error goes back without passing through the alert function.
    if (result == VOK_kErrParam) {
        return result;
    }
    dspErrAlert_ForINFO(result);
    if (result == 0) {
        // No reference is taken here and none is released at termination, so the ticket must stay
        // alive as long as the context may return it.
        ctx->infoTicket = *ticket;
        ctx->stamp = shared;
    }
    return result;
}

// Runs the update command, remembers the ticket and raises the stamp. Unless quiet, the
// information window is shown around the command and the result goes to the alert function.
VOK_Status updateTicket(VokAccessor accessor, VokPDEInfo *ctx, VOK_PMTicketRef *ticket,
                        bool quiet) {
    VOK_Status result = 0;
    if (quiet) {
        result = VOK_LibAccessorRunCommand(
            accessor, wireNumber(Command::kPDEUpdatePrinterInfoTicket), nullptr, *ticket);
    } else {
        showGetPrinterInfoWindow();
        result = VOK_LibAccessorRunCommand(
            accessor, wireNumber(Command::kPDEUpdatePrinterInfoTicket), nullptr, *ticket);
        // Closed before the alert call, so the window is gone on success and failure alike before
        // an error is shown.
        closeGetPrinterInfoWindow();
        dspErrAlert_ForINFO(result);
    }
    if (result != 0) {
        return result;
    }
    ctx->infoTicket = *ticket;
    uint32_t shared = 0;
    result = readStamp(ctx->printSettings, &shared);
    if (result != 0) {
        return result;
    }
    // One above the shared stamp, not above the context's own: with 4 shared, both become 5, and
    // contexts at 4 or less fetch again.
    ctx->stamp = shared + 1;
    return storeStamp(ctx->printSettings, ctx->stamp);
}

} // namespace

extern "C" {

VOK_Status VOK_INF_GetPrinterInfoTicketFromCaches(const char *deviceURI,
                                                  VOK_PMTicketRef *outTicket) {
    if (outTicket == nullptr) {
        return VOK_kErrParam;
    }
    *outTicket = nullptr;
    // Null is tested first because the UTF-8 check needs a real string.
    if (deviceURI == nullptr || !brivo::platform::isValidUtf8(deviceURI)) {
        return VOK_kErrParam;
    }
    return brivo::guard(VOK_kErrMemFull, [&] { return readCache(deviceURI, true, outTicket); });
}

VOK_Status VOK_CocoaUtl_getPrinterInfoFromCaches(VOK_ValueRef deviceURI,
                                                 VOK_PMTicketRef *outTicket) {
    if (outTicket == nullptr) {
        return VOK_kErrParam;
    }
    *outTicket = nullptr;
    const char *utf8 = VOK_ValStringGetUTF8(deviceURI);
    if (utf8 == nullptr) {
        return VOK_kErrParam;
    }
    // Taken without decoding, unlike the C string variant, so escapes in the URI reach the path
    // rules as they are.
    return brivo::guard(VOK_kErrMemFull, [&] { return readCache(utf8, false, outTicket); });
}

VOK_Status VOK_INF_PDEInitialize(VOK_PrintSettingsRef printSettings, void *, void *,
                                 VokPDEInfo **outContext) {
    if (printSettings == nullptr || outContext == nullptr) {
        return VOK_kErrParam;
    }
    // Cleared memory makes infoTicket start as null, so the first getTicket call has to fetch.
    auto *ctx = static_cast<VokPDEInfo *>(VOK_Mem_AllocateMemClear(sizeof(VokPDEInfo)));
    if (ctx == nullptr) {
        *outContext = nullptr;
        return VOK_kErrMemFull;
    }
    // The context keeps its own reference to the settings until VOK_INF_PDETerminate releases it.
    ctx->printSettings = VOK_PrintSettingsRetain(printSettings);
    ctx->stamp = 0;
    VOK_Status result = storeStamp(printSettings, 0);
    if (result != 0) {
        // Undoes the retain and the allocation, and the caller receives a null context with the
        // error.
        VOK_PrintSettingsRelease(ctx->printSettings);
        VOK_Mem_FreeMem(ctx);
        ctx = nullptr;
    }
    *outContext = ctx;
    return result;
}

VOK_Status VOK_INF_PDETerminate(void *, void *, VokPDEInfo *context) {
    if (context == nullptr) {
        return VOK_kErrParam;
    }
    // The settings are released first, since the pointer to them lies in the block freed next.
    VOK_PrintSettingsRelease(context->printSettings);
    VOK_Mem_FreeMem(context);
    return 0;
}

VOK_Status VOK_INF_PDEGetPrinterInfoTicket(VokAccessor accessor, VokPDEInfo *context,
                                           VOK_PMTicketRef *ticket) {
    if (context == nullptr || ticket == nullptr) {
        return VOK_kErrParam;
    }
    return brivo::guard(VOK_kErrMemFull, [&] { return getTicket(accessor, context, ticket); });
}

VOK_Status VOK_INF_PDEUpdatePrinterInfoTicketWithParamTicket(VokAccessor accessor,
                                                             VokPDEInfo *context, void *,
                                                             VOK_PMTicketRef *ticket,
                                                             VOK_Boolean quiet) {
    if (context == nullptr || ticket == nullptr) {
        return VOK_kErrParam;
    }
    return brivo::guard(VOK_kErrMemFull,
                        [&] { return updateTicket(accessor, context, ticket, quiet != 0); });
}

} // extern "C"
