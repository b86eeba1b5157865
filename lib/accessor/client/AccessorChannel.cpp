// Running one command on an accessor: the request ticket goes out as XML property-list text behind
// a 12-byte header, one reply comes back and its ticket is merged into the caller's reply ticket.
// Also the small command functions for an accessor the caller already holds.
#include "VOK_Lib.h"
#include "accessor/client/ValueHandle.h"
#include "accessor/codec/AccessorCommands.h"
#include "accessor/codec/AccessorFrame.h"

#include "VOK_Errors.h"
#include "VOK_Utl_PMTicket.h"
#include "VOK_Value.h"
#include "platform/AbiGuard.h"
#include "platform/DataValue.h"

#include <cstdlib>

namespace {

using namespace brivo::accessor;

// Exchanges one request and one reply over an accessor's two descriptors. The command functions go
// through VOK_LibAccessorRunCommand(), where runCommand() gets the payload from requestPayload(),
// writes the message, reads the reply and lets mergeReply() add its ticket to the caller's.
// Replies are taken in the order they arrive, so one command must finish before the next starts on
// the same accessor.
constexpr const char *kJobTicketType = "com.apple.print.JobTicket";

// The request payload: the ticket's XML text, or nothing when there is no ticket or it cannot be
// written (the command then goes out with length 0).
ValueHandle requestPayload(VOK_PMTicketRef request) {
    ValueHandle xml;
    if (request == nullptr) {
        return xml;
    }
    // The kind is tested last, once there is a value to ask; anything but data is dropped because
    // runCommand() later takes a byte pointer and length from it.
    if (VOK_Utl_PMTicketToXML(request, xml.out()) != 0 || !xml ||
        VOK_ValGetKind(xml.get()) != VOK_kValueKindData) {
        xml.reset();
        return xml;
    }
    // The header's length field is read as a signed count on the other side.
    const std::int64_t length = VOK_ValDataGetLength(xml.get());
    // Accepts 1 to 2147483647 bytes; 0x80000000 would turn negative as a signed 32-bit count. A
    // ticket outside the range goes out as length 0, like one that cannot be written.
    if (length <= 0 || length >= 0x80000000LL) {
        xml.reset();
    }
    return xml;
}

// Parses a reply payload and merges it into the caller's reply ticket.
VOK_Status mergeReply(const void *payload, std::uint32_t length, VOK_PMTicketRef reply) {
    // The text is only read during the parse: it is not copied into a value of its own.
    const auto data =
        brivo::platform::DataValue::borrowing(static_cast<const std::uint8_t *>(payload), length);
    VOK_PMTicketRef parsed = nullptr;
    ValueHandle errorText;
    VOK_Status result = VOK_Utl_PMXMLToTicket(nullptr, data.get(), &parsed, errorText.out());
    if (result != 0) {
        if (parsed != nullptr) {
            VOK_Utl_PMTicketRelease(parsed);
        }
        return result;
    }
    if (parsed == nullptr) {
        return VOK_kErrTicketFailed;
    }
    result = VOK_Utl_PMTicketMergeNoCopy(reply, parsed);
    VOK_Utl_PMTicketRelease(parsed);
    return result;
}

VOK_Status runCommand(VokAccessor accessor, int32_t command, VOK_PMTicketRef request,
                      VOK_PMTicketRef reply) {
    const ValueHandle xml = requestPayload(request);
    FrameHeader out;
    out.command = static_cast<std::uint32_t>(command);
    out.status = 0;
    out.length = xml ? static_cast<std::uint32_t>(VOK_ValDataGetLength(xml.get())) : 0;
    if (writeMessage(accessor.writeFd, out, xml ? VOK_ValDataGetBytes(xml.get()) : nullptr) != 0) {
        return VOK_kErrAccessor;
    }

    std::uint8_t headerBytes[kHeaderSize];
    if (socket_read(accessor.readFd, headerBytes, kHeaderSize) != 0) {
        return VOK_kErrAccessor;
    }
    const FrameHeader in = decodeHeader(headerBytes);
    // A length no real reply reaches means a broken or hostile peer: nothing is reserved for it.
    if (!isAcceptablePayloadLength(in.length)) {
        return VOK_kErrAccessor;
    }
    VOK_Status result = 0;
    if (in.length > 0) {
        // Replies are mostly a few hundred bytes (a job chunk's is): those need no allocation.
        std::uint8_t small[4096];
        void *payload = in.length <= sizeof small ? small : std::malloc(in.length);
        if (payload == nullptr || socket_read(accessor.readFd, payload, in.length) != 0) {
            result = VOK_kErrAccessor;
        } else if (reply != nullptr) {
            result = mergeReply(payload, in.length, reply);
        }
        if (payload != small) {
            std::free(payload);
        }
    }
    if (in.status != 0) {
        result = static_cast<VOK_Status>(in.status);
    }
    return result;
}

} // namespace

extern "C" VOK_Status VOK_LibAccessorRunCommand(VokAccessor accessor, int32_t command,
                                                VOK_PMTicketRef request, VOK_PMTicketRef reply) {
    return brivo::guard(VOK_kErrAccessor,
                        [&] { return runCommand(accessor, command, request, reply); });
}

// A non-zero result can come from the launch or from the command. If the command fails,
// *outAccessor keeps what the launch stored, because nothing here ends the accessor again.
extern "C" VOK_Status VOK_LibAccessorLaunchWithPrinterInfo(VOK_PMTicketRef request,
                                                           VokAccessor *outAccessor) {
    VOK_Status result = VOK_LibAccessorLaunch(nullptr, outAccessor);
    if (result != 0) {
        return result;
    }
    return VOK_LibAccessorRunCommand(*outAccessor, wireNumber(Command::kLaunchWithPrinterInfo),
                                     request, nullptr);
}

// With no request ticket the header carries length 0, and a reply payload would be read and
// dropped, so the caller learns nothing but the status.
extern "C" VOK_Status VOK_IOS_Initialize(VokAccessor accessor) {
    return VOK_LibAccessorRunCommand(accessor, wireNumber(Command::kVokIOSInitialize), nullptr,
                                     nullptr);
}

extern "C" VOK_Status VOK_IOS_AdminOpen(VokAccessor accessor) {
    return VOK_LibAccessorRunCommand(accessor, wireNumber(Command::kVokIOSAdminOpen), nullptr,
                                     nullptr);
}

// Entries of the answer are merged into reply, which the caller creates and keeps; a null reply
// discards them.
extern "C" VOK_Status VOK_IOS_AdminGetInfo(VokAccessor accessor, VOK_PMTicketRef request,
                                           VOK_PMTicketRef reply) {
    return VOK_LibAccessorRunCommand(accessor, wireNumber(Command::kVokIOSAdminGetInfo), request,
                                     reply);
}

extern "C" VOK_Status VOK_IOS_AdminControlInfo(VokAccessor accessor, VOK_PMTicketRef request,
                                               VOK_PMTicketRef reply) {
    return VOK_LibAccessorRunCommand(accessor, wireNumber(Command::kVokIOSAdminControlInfo),
                                     request, reply);
}

extern "C" VOK_Status VOK_IOS_AdminClose(VokAccessor accessor) {
    return VOK_LibAccessorRunCommand(accessor, wireNumber(Command::kVokIOSAdminClose), nullptr,
                                     nullptr);
}

// Sends the command and reads its reply; the descriptors are not closed here.
extern "C" VOK_Status VOK_IOS_Terminate(VokAccessor accessor) {
    return VOK_LibAccessorRunCommand(accessor, wireNumber(Command::kVokIOSTerminate), nullptr,
                                     nullptr);
}

extern "C" VOK_Status VOK_Utl_PMSetDefaultPrinterForPluvoCUPS(VokAccessor accessor) {
    return VOK_LibAccessorRunCommand(accessor, wireNumber(Command::kSetDefaultPrinterForPluvoCUPS),
                                     nullptr, nullptr);
}

extern "C" VOK_Status VOK_Utl_LoginPrefAppend(VokAccessor accessor, const char *path,
                                              VOK_Boolean hide) {
    return brivo::guard(VOK_kErrAccessor, [&] {
        const ValueHandle type = ValueHandle::string(kJobTicketType);
        const ValueHandle client = ValueHandle::string("TEST");
        const ValueHandle pathKey = ValueHandle::string("LoginPrefAppend_Path");
        const ValueHandle hideKey = ValueHandle::string("LoginPrefAppend_Hide");
        // Checked before the ticket exists, so this early return has no ticket to release.
        if (!type || !client || !pathKey || !hideKey) {
            return VOK_kErrMemFull;
        }
        VOK_PMTicketRef request = nullptr;
        VOK_Status result = VOK_Utl_PMTicketCreate(nullptr, type.get(), &request);
        if (result != 0) {
            return result;
        }
        // From here each step runs only if the one before returned 0, and every outcome reaches
        // the single release below with the first error kept.
        result = VOK_Utl_PMTicketSetCString(request, client.get(), pathKey.get(), path, 0);
        if (result == 0) {
            result = VOK_Utl_PMTicketSetBoolean(request, client.get(), hideKey.get(), hide, 0);
        }
        if (result == 0) {
            result = VOK_LibAccessorRunCommand(accessor, wireNumber(Command::kLoginPrefAppend),
                                               request, nullptr);
        }
        VOK_Utl_PMTicketRelease(request);
        return result;
    });
}
