// The command numbers of the accessor channel, named once for both sides: the library sends
// them and Tunnix dispatches on them. The numbers travel in the first word of a message header.
#pragma once

#include <cstdint>
#include <optional>

namespace brivo::accessor {

enum class Command : std::uint32_t {
    // Sent on an accessor the caller holds (VOK_Lib.h, VOK_INF.h, VOK_Msg.h).
    kVokIOSInitialize = 1,
    kVokIOSAdminOpen = 2,
    kVokIOSAdminGetInfo = 3,
    kVokIOSAdminControlInfo = 4,
    kVokIOSAdminClose = 5,
    kVokIOSTerminate = 6,
    kPDEGetPrinterInfoTicket = 7,
    kPDEUpdatePrinterInfoTicket = 8,
    kSetDefaultPrinterForPluvoCUPS = 9,
    kLoginPrefAppend = 10,
    kGetErrMsg = 11,
    kLaunchWithPrinterInfo = 12,
    // Sent by the I/O service functions, each on an accessor of its own (IOS.h).
    kJobOpen = 13,
    kJobSend = 14,
    kJobCancel = 15,
    kJobClose = 16,
    kPrinterAddressSetDefaultOfPrintMonitor = 17,
    kPrinterAddressSetDefaultOfPrintMonitorForPluvoCUPS = 18,
    kPrinterAddressCreate = 19,
    kAdminOpen = 20,
    kAdminClose = 21,
    kAdminGetInfo = 22,
    kAdminControlInfo = 23,
    kAgencyJobOpen2 = 24,
    kAgencyJobSend = 25,
    kAgencyJobClose = 26,
    kIOMListCreate = 27,
    kPrinterListCreate = 28,
    kPrinterListGetAddress = 29,
    kAdminSetInfo = 30,
    kGetConnectionCount = 31,
    kJobOpen2 = 32,
};

inline constexpr Command kFirstCommand = Command::kVokIOSInitialize;
inline constexpr Command kLastCommand = Command::kJobOpen2;

// The number a command has on the wire.
constexpr std::uint32_t wireNumber(Command command) {
    return static_cast<std::uint32_t>(command);
}

// The command a header's number names; empty for a number that names none.
constexpr std::optional<Command> commandFromWire(std::uint32_t number) {
    if (number < wireNumber(kFirstCommand) || number > wireNumber(kLastCommand)) {
        return std::nullopt;
    }
    return static_cast<Command>(number);
}

} // namespace brivo::accessor
