// Carries out one accessor command: reads the request ticket, acts through the I/O modules and
// builds the reply. Holds what lives between commands of one accessor process (the named
// printer, open connections and jobs).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ContextTable.h"
#include "IoModule.h"
#include "JobStreamQueue.h"
#include "MessageTable.h"
#include "PrinterFacts.h"
#include "Status.h"
#include "Ticket.h"

namespace tunnix {

// The three requests on an admin connection that answer printer attributes.
enum class AdminInfoKind { Get, Control, Set };

// How long after an admin connection opened its first attribute read is still answered from what
// the printer said at the open.
inline constexpr std::chrono::milliseconds kOpenAnswerFreshFor{500};

struct Reply {
    Status status = VOK_kNoErr;
    Ticket ticket; // empty: no payload
};

class CommandHandler {
public:
    CommandHandler(std::string languageName, std::vector<std::unique_ptr<IoModule>> modules);

    // "Rendezvous", "USB" (libusb) and "VOK_LPR", in that order.
    static std::vector<std::unique_ptr<IoModule>> defaultModules();

    // chunk: the data of a job chunk request, when its reader left it encoded (then the
    // request holds no "SendData" of its own).
    Reply handle(std::uint32_t command, const Ticket *request, EncodedChunk *chunk = nullptr);

    // Where the command loop takes the buffers it reads requests into, and where jobs give them
    // back once their chunks are written.
    const std::shared_ptr<MessageBuffers> &messageBuffers() const { return messageBuffers_; }

private:
    struct Target {
        IoModule *module = nullptr;
        std::string address;
    };

    IoModule *moduleNamed(const std::string &name) const;
    // The module and address of "iomName" and "PrinterAddress" in the request.
    Status targetFrom(const Ticket *request, Target &target) const;
    Status namedTarget(Target &target) const;

    Reply initialize();
    Reply adminOpenNamed();
    Reply adminInfoNamed(const Ticket *request);
    Reply adminCloseNamed();
    Reply terminate();
    Reply printerInfo(bool fresh);
    Reply setDefault(const Target &target);
    Reply loginItem(const Ticket *request);
    Reply message(const Ticket *request);
    Reply namePrinter(const Ticket *request);
    Reply jobOpen(const Ticket *request, ContextKind kind);
    Reply jobSend(const Ticket *request, ContextKind kind, EncodedChunk *chunk);
    Reply jobCancel(const Ticket *request);
    Reply jobClose(const Ticket *request, ContextKind kind);
    Reply addressCreate(const Ticket *request);
    Reply adminOpen(const Ticket *request);
    Reply adminClose(const Ticket *request);
    Reply adminInfo(const Ticket *request, AdminInfoKind kind);
    Reply moduleList();
    Reply printerList(const Ticket *request);
    Reply listAddress(const Ticket *request);
    Reply connectionCount(const Ticket *request);

    Reply answerFacts(const Target &target, const Ticket *request);
    Reply answerFacts(const Target &target, PrinterFacts facts, const Ticket *request);
    Reply certificateInfo(OpenEntry &entry, const Ticket &request, bool write);

    std::string languageName_;
    std::vector<std::unique_ptr<IoModule>> modules_;
    ContextTable contexts_;
    std::optional<Target> named_;
    bool sessionOpen_ = false;
    bool initialized_ = false;
    std::optional<PrinterFacts> infoCache_;
    std::shared_ptr<MessageBuffers> messageBuffers_ = std::make_shared<MessageBuffers>();
};

} // namespace tunnix
