// A small scripted accessor for the services tests: answers kPDEGetPrinterInfoTicket,
// kPDEUpdatePrinterInfoTicket, kGetErrMsg and kLaunchWithPrinterInfo in the channel's wire format
// (12-byte little-endian header, tickets as XML property lists), logs every command it gets, and
// fails a command with a status given in its environment
// (BRIVO_TEST_ACCESSOR_STATUS_<command>=<code>).
#include "VOK_Errors.h"
#include "VOK_Lib.h"
#include "VOK_Utl_PMTicket.h"
#include "VOK_Value.h"
#include "accessor/codec/AccessorCommands.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using brivo::accessor::Command;
using brivo::accessor::wireNumber;

// Serves requests in a loop: main reads one message from descriptor 0, logs its command, decodes a
// non-empty payload into a ticket, chooses a status and an answer ticket, and has both framed and
// written to descriptor 1. A status forced through the environment wins over the built-in answers.
// The printer name and the serial are locals of main, so they carry over from one command to the
// next but start afresh in each process. Strings made here and tickets from newTicket belong to
// whoever asked for them and must be released by that code.
VOK_ValueRef str(const char *text) {
    return VOK_ValStringCreate(text);
}

// Shifts the lowest byte out first, so the result does not depend on the host's byte order:
// 0x01020304 is appended as 04 03 02 01.
void putLe32(std::vector<uint8_t> &out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// Leaves the ticket to the caller. A null ticket, or one that cannot be turned into XML, gives a
// bare header with length 0.
bool reply(uint32_t command, int32_t status, VOK_PMTicketRef ticket) {
    std::vector<uint8_t> payload;
    if (ticket != nullptr) {
        VOK_ValueRef xml = nullptr;
        if (VOK_Utl_PMTicketToXML(ticket, &xml) == 0) {
            const uint8_t *bytes = VOK_ValDataGetBytes(xml);
            payload.assign(bytes, bytes + VOK_ValDataGetLength(xml));
        }
        // The bytes have been copied into payload by now, so the XML value can go.
        VOK_ValRelease(xml);
    }
    std::vector<uint8_t> message;
    putLe32(message, command);
    // A negative status travels as its two's complement bits: -1 is sent as FF FF FF FF.
    putLe32(message, static_cast<uint32_t>(status));
    putLe32(message, static_cast<uint32_t>(payload.size()));
    message.insert(message.end(), payload.begin(), payload.end());
    return socket_write(1, message.data(), message.size()) == 0;
}

// Writes the number and one word per line, the pairs that loggedCommands reads back. Append mode
// lets several accessor processes share one log.
void logCommand(uint32_t command, const char *language) {
    const char *path = std::getenv("BRIVO_TEST_ACCESSOR_LOG");
    if (path == nullptr) {
        return;
    }
    if (FILE *f = std::fopen(path, "a")) {
        std::fprintf(f, "%u %s\n", command, language);
        // Closing before the reply is sent means that a test holding the answer already finds the
        // command in the log.
        std::fclose(f);
    }
}

// Writes the status only when it returns true. A variable set to "0" also counts as forced: the
// command then succeeds without a payload.
bool forcedStatus(uint32_t command, int32_t *status) {
    std::string name = "BRIVO_TEST_ACCESSOR_STATUS_" + std::to_string(command);
    const char *value = std::getenv(name.c_str());
    if (value == nullptr) {
        return false;
    }
    *status = static_cast<int32_t>(std::strtol(value, nullptr, 10));
    return true;
}

VOK_PMTicketRef newTicket() {
    VOK_ValueRef type = str("com.apple.print.JobTicket");
    VOK_PMTicketRef t = nullptr;
    VOK_Utl_PMTicketCreate(nullptr, type, &t);
    VOK_ValRelease(type);
    return t;
}

void setString(VOK_PMTicketRef t, const char *key, const std::string &value) {
    VOK_ValueRef client = str("ostrel.ioservice");
    VOK_ValueRef k = str(key);
    VOK_Utl_PMTicketSetCString(t, client, k, value.c_str(), 0);
    VOK_ValRelease(k);
    VOK_ValRelease(client);
}

void setInt(VOK_PMTicketRef t, const char *key, int32_t value) {
    VOK_ValueRef client = str("ostrel.ioservice");
    VOK_ValueRef k = str(key);
    VOK_Utl_PMTicketSetSInt32(t, client, k, value, 0);
    VOK_ValRelease(k);
    VOK_ValRelease(client);
}

// A missing key or a failed read comes back as an empty string, which main replaces with a name of
// its own.
std::string readString(VOK_PMTicketRef t, const char *key) {
    VOK_ValueRef k = str(key);
    char buf[512] = {};
    VOK_Status r = VOK_Utl_PMTicketGetCString(t, 0, 0, k, sizeof buf, VOK_kStringEncodingUTF8, buf);
    VOK_ValRelease(k);
    return r == 0 ? buf : "";
}

} // namespace

int main(int argc, char **argv) {
    // The placeholder keeps a second word on each log line; without it loggedCommands would take
    // the next command's number for the language.
    const char *language = argc > 1 && argv[1][0] != '\0' ? argv[1] : "-";
    std::string printer = "none";
    int32_t serial = 0;
    for (;;) {
        uint32_t command = 0;
        void *payload = nullptr;
        uint32_t length = 0;
        if (readAccessorMessage(0, &command, &payload, &length) != 0) {
            return 0;
        }
        logCommand(command, language);
        VOK_PMTicketRef request = nullptr;
        if (length > 0) {
            VOK_ValueRef data = VOK_ValDataCreate(payload, length);
            VOK_Utl_PMXMLToTicket(nullptr, data, &request, nullptr);
            VOK_ValRelease(data);
        }
        // The payload buffer is this loop's to free, once the ticket has been built from it.
        std::free(payload);
        int32_t status = 0;
        VOK_PMTicketRef answer = nullptr;
        // Tested before the commands, so a forced command has no effect: the printer name stays
        // and the serial does not advance.
        if (forcedStatus(command, &status)) {
            // Failing on request: no payload.
        } else if (command == wireNumber(Command::kGetErrMsg)) {
            int32_t code = 0;
            VOK_ValueRef k = str("MessageDB_ErrCode");
            VOK_Status r = VOK_Utl_PMTicketGetSInt32(request, 0, 0, k, &code);
            VOK_ValRelease(k);
            answer = newTicket();
            // 12345 has no message at all; 777 has a long text only.
            if (r != 0) {
                // The status reports the unreadable code, but the still empty answer ticket is
                // sent along with it.
                status = VOK_kErrParam;
            } else if (code != 12345) {
                if (code != 777) {
                    setString(answer, "MessageDB_CFShort", "Title " + std::to_string(code));
                }
                // The percent signs and tags would come out changed if the text were used as a
                // format string or shown as rich text.
                setString(answer, "MessageDB_CFLong",
                          "Message for " + std::to_string(code) + ": 100% %s %d <b>x</b>");
            }
        } else if (command == wireNumber(Command::kLaunchWithPrinterInfo)) {
            std::string name = readString(request, "PrinterName");
            // Kept for later printer info tickets, which carry "none" until a launch has been
            // received. The launch itself is answered with a bare header.
            printer = name.empty() ? "unnamed" : name;
        } else if (command == wireNumber(Command::kPDEGetPrinterInfoTicket) ||
                   command == wireNumber(Command::kPDEUpdatePrinterInfoTicket)) {
            answer = newTicket();
            // Both info commands share the counter and the first ticket gets 1, so two answers are
            // never equal within one process.
            setInt(answer, "ostrel.PrinterInfoSerial", ++serial);
            setInt(answer, "ostrel.PrinterInfoCommand", static_cast<int32_t>(command));
            setString(answer, "ostrel.PrinterName", printer);
        } else {
            status = VOK_kErrBadArgument;
        }
        bool sent = reply(command, status, answer);
        if (answer != nullptr) {
            VOK_Utl_PMTicketRelease(answer);
        }
        if (request != nullptr) {
            VOK_Utl_PMTicketRelease(request);
        }
        if (!sent) {
            return 1;
        }
    }
}
