// Carries out one accessor command: reads the request ticket, acts through the I/O modules and
// builds the reply. Holds what lives between commands of one accessor process (the named
// printer, open connections and jobs).
#include "CommandHandler.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "AttributeAnswer.h"
#include "Autostart.h"
#include "CupsDefault.h"
#include "IppModule.h"
#include "JobStreamQueue.h"
#include "LibusbTransport.h"
#include "StateMapping.h"
#include "UsbModule.h"
#include "accessor/codec/AccessorCommands.h"
#include "platform/Base64.h"

namespace tunnix {

using brivo::accessor::Command;
using brivo::accessor::commandFromWire;

namespace {

// Wraps a bare status in a reply without a ticket. Callers also pass it statuses that may be
// VOK_kNoErr, as setDefault, loginItem and jobCancel do, so a reply built here is a failure only
// when its status says so.
Reply fail(Status status) {
    Reply r;
    r.status = status;
    return r;
}

// Leaves the status at Reply's default, which the handlers treat as success: initialize and the
// close commands answer a plain empty Reply the same way.
Reply okWith(Ticket ticket) {
    Reply r;
    r.ticket = std::move(ticket);
    return r;
}

// Copies by length, so a zero byte inside the data does not cut the text short.
std::string textOf(const std::vector<std::uint8_t> &bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A reply carrying "StatusCode" beside a status (10501 replies, job replies).
Reply withStatusCode(Status status, std::int32_t statusCode) {
    Reply r;
    r.status = status;
    r.ticket = Ticket::create();
    // When the ticket cannot be built, an error the caller already had wins over
    // VOK_kErrCannotMake, which is reported only if the command itself had succeeded. A printer
    // error therefore still arrives as VOK_kErrPrinterError, just without its StatusCode.
    if (!r.ticket || r.ticket.setSInt32("StatusCode", statusCode) != VOK_kNoErr) {
        return fail(status == VOK_kNoErr ? VOK_kErrCannotMake : status);
    }
    return r;
}

} // namespace

// The modules belong to the handler from here on. The language name is kept as text and turned
// into a language only when message looks up an error code.
CommandHandler::CommandHandler(std::string languageName,
                               std::vector<std::unique_ptr<IoModule>> modules)
    : languageName_(std::move(languageName)), modules_(std::move(modules)) {}

// The order counts: namePrinter gives a device URI to the first module that accepts it, and
// moduleList reports the names in this order.
std::vector<std::unique_ptr<IoModule>> CommandHandler::defaultModules() {
    std::vector<std::unique_ptr<IoModule>> modules;
    modules.push_back(std::make_unique<IppModule>(IppModule::Kind::Rendezvous));
    modules.push_back(std::make_unique<UsbModule>(std::make_shared<LibusbTransport>()));
    modules.push_back(std::make_unique<IppModule>(IppModule::Kind::Lpr));
    return modules;
}

// The name must match exactly. The pointer returned stays owned by modules_, and both named_ and
// the entries in contexts_ keep such pointers, so modules_ must not lose or replace an element
// while the handler lives.
IoModule *CommandHandler::moduleNamed(const std::string &name) const {
    for (const auto &m : modules_) {
        if (name == m->name()) {
            return m.get();
        }
    }
    return nullptr;
}

// Resolves the printer a request names by "iomName" and "PrinterAddress". The target is written
// only on success, so a caller may fall back to another way of finding the printer after a
// failure, as namePrinter does. Success also proves that the request is not null, which jobOpen
// and adminOpen rely on when they read further keys.
Status CommandHandler::targetFrom(const Ticket *request, Target &target) const {
    if (request == nullptr) {
        return VOK_kErrBadArgument;
    }
    const auto iom = request->getString("iomName");
    const auto address = request->getData("PrinterAddress");
    if (!iom || !address || address->empty()) {
        return VOK_kErrBadArgument;
    }
    IoModule *module = moduleNamed(*iom);
    const std::string text = textOf(*address);
    // A known module is not enough: the address must also be in a form this module takes, so an
    // address paired with the wrong module is refused here, before a connection is tried.
    if (module == nullptr || !module->acceptsAddress(text)) {
        return VOK_kErrBadArgument;
    }
    target = Target{module, text};
    return VOK_kNoErr;
}

// Gives the printer chosen by the last successful namePrinter. Until there has been one, the
// commands that work on the named printer answer VOK_kErrBadArgument.
Status CommandHandler::namedTarget(Target &target) const {
    if (!named_) {
        return VOK_kErrBadArgument;
    }
    target = *named_;
    return VOK_kNoErr;
}

// Maps the wire number to a command and passes it to one handler. The chunk matters only to the
// two send commands, where jobSend may move it away, so the caller must not count on its contents
// afterwards.
Reply CommandHandler::handle(std::uint32_t command, const Ticket *request, EncodedChunk *chunk) {
    const std::optional<Command> named = commandFromWire(command);
    if (!named) {
        return fail(VOK_kErrBadArgument);
    }
    switch (*named) {
    case Command::kVokIOSInitialize:
        return initialize();
    case Command::kVokIOSAdminOpen:
        return adminOpenNamed();
    case Command::kVokIOSAdminGetInfo:
        return adminInfoNamed(request);
    case Command::kVokIOSAdminControlInfo:
        // Nothing but the attributes can be controlled: a control request that names none of
        // them cannot be carried out.
        if (!namesAnyAttribute(request)) {
            return fail(VOK_kErrBadArgument);
        }
        return adminInfoNamed(request);
    case Command::kVokIOSAdminClose:
        return adminCloseNamed();
    case Command::kVokIOSTerminate:
        return terminate();
    case Command::kPDEGetPrinterInfoTicket:
        return printerInfo(false);
    case Command::kPDEUpdatePrinterInfoTicket:
        return printerInfo(true);
    // This command acts on the printer named earlier and takes nothing from the request, while the
    // two PrinterAddressSetDefault commands below take the printer from the request itself. Both
    // ways end in setDefault.
    case Command::kSetDefaultPrinterForPluvoCUPS: {
        Target target;
        if (Status s = namedTarget(target); s != VOK_kNoErr) {
            return fail(s);
        }
        return setDefault(target);
    }
    case Command::kLoginPrefAppend:
        return loginItem(request);
    case Command::kGetErrMsg:
        return message(request);
    case Command::kLaunchWithPrinterInfo:
        return namePrinter(request);
    case Command::kJobOpen:
    case Command::kJobOpen2:
        // Both open commands share one path and give a context of kind Job. The agency commands
        // use the same functions with another kind, which changes the ticket key, the settings
        // required and whether a StatusCode is returned.
        return jobOpen(request, ContextKind::Job);
    case Command::kJobSend:
        return jobSend(request, ContextKind::Job, chunk);
    case Command::kJobCancel:
        return jobCancel(request);
    case Command::kJobClose:
        return jobClose(request, ContextKind::Job);
    case Command::kPrinterAddressSetDefaultOfPrintMonitor:
    case Command::kPrinterAddressSetDefaultOfPrintMonitorForPluvoCUPS: {
        Target target;
        if (Status s = targetFrom(request, target); s != VOK_kNoErr) {
            return fail(s);
        }
        return setDefault(target);
    }
    case Command::kPrinterAddressCreate:
        return addressCreate(request);
    case Command::kAdminOpen:
        return adminOpen(request);
    case Command::kAdminClose:
        return adminClose(request);
    case Command::kAdminGetInfo:
        return adminInfo(request, AdminInfoKind::Get);
    case Command::kAdminControlInfo:
        // The same rule as for the named printer's control command: at least one attribute key
        // must be named. Without this check writeFacts would take a request that names none as a
        // request for every key.
        if (!namesAnyAttribute(request)) {
            return fail(VOK_kErrBadArgument);
        }
        return adminInfo(request, AdminInfoKind::Control);
    case Command::kAgencyJobOpen2:
        return jobOpen(request, ContextKind::AgencyJob);
    case Command::kAgencyJobSend:
        return jobSend(request, ContextKind::AgencyJob, chunk);
    case Command::kAgencyJobClose:
        return jobClose(request, ContextKind::AgencyJob);
    case Command::kIOMListCreate:
        return moduleList();
    case Command::kPrinterListCreate:
        return printerList(request);
    case Command::kPrinterListGetAddress:
        return listAddress(request);
    case Command::kAdminSetInfo:
        return adminInfo(request, AdminInfoKind::Set);
    case Command::kGetConnectionCount:
        return connectionCount(request);
    }
    // The switch has no default, so a compiler can warn when a new Command value lacks a case.
    // Such a value would end up here and be refused.
    return fail(VOK_kErrBadArgument);
}

Reply CommandHandler::initialize() {
    initialized_ = true;
    return {};
}

Reply CommandHandler::adminOpenNamed() {
    Target target;
    if (Status s = namedTarget(target); s != VOK_kNoErr) {
        return fail(s);
    }
    // The facts are read only to learn whether the printer answers and are then dropped. The
    // session counts as open only after that read succeeds.
    PrinterFacts facts;
    if (Status s = target.module->readFacts(target.address, facts); s != VOK_kNoErr) {
        return fail(s);
    }
    sessionOpen_ = true;
    return {};
}

Reply CommandHandler::adminInfoNamed(const Ticket *request) {
    Target target;
    if (Status s = namedTarget(target); s != VOK_kNoErr) {
        return fail(s);
    }
    return answerFacts(target, request);
}

Reply CommandHandler::adminCloseNamed() {
    if (!sessionOpen_) {
        // A close needs an open before it, so a second close in a row is refused. Naming a printer
        // and terminating also end the session.
        return fail(VOK_kErrBadArgument);
    }
    sessionOpen_ = false;
    return {};
}

Reply CommandHandler::terminate() {
    sessionOpen_ = false;
    initialized_ = false;
    // Drops every open job and admin context, so context blocks handed out earlier are no longer
    // found. The named printer and its cached facts are kept, and commands on the named printer
    // still work after this.
    contexts_.clear();
    return {};
}

Reply CommandHandler::answerFacts(const Target &target, const Ticket *request) {
    PrinterFacts facts;
    if (Status s = target.module->readFacts(target.address, facts); s != VOK_kNoErr) {
        return fail(s);
    }
    return answerFacts(target, std::move(facts), request);
}

Reply CommandHandler::answerFacts(const Target &target, PrinterFacts facts, const Ticket *request) {
    // The reply gives the address the caller used as the device URI, whatever the module may have
    // filled in. Both ways of answering, with facts just read and with facts kept from an open,
    // pass through here and so agree on it.
    facts.deviceUri = target.address;
    Ticket reply = Ticket::create();
    if (!reply) {
        return fail(VOK_kErrCannotMake);
    }
    if (Status s = writeFacts(facts, request, reply); s != VOK_kNoErr) {
        return fail(s);
    }
    return okWith(std::move(reply));
}

Reply CommandHandler::printerInfo(bool fresh) {
    Target target;
    if (Status s = namedTarget(target); s != VOK_kNoErr) {
        return fail(s);
    }
    // The get command reads the printer once and then answers from the cache; the update command
    // always reads again. The cache is replaced only after a successful read, so a failed update
    // leaves the older facts for the next get.
    if (fresh || !infoCache_) {
        PrinterFacts facts;
        if (Status s = target.module->readFacts(target.address, facts); s != VOK_kNoErr) {
            return fail(s);
        }
        facts.deviceUri = target.address;
        infoCache_ = facts;
    }
    Ticket reply = Ticket::create();
    if (!reply) {
        return fail(VOK_kErrCannotMake);
    }
    // The null request makes writeFacts write every key whose fact is known.
    if (Status s = writeFacts(*infoCache_, nullptr, reply); s != VOK_kNoErr) {
        return fail(s);
    }
    return okWith(std::move(reply));
}

Reply CommandHandler::setDefault(const Target &target) {
    return fail(CupsDefault::setDefaultFor(target.address));
}

Reply CommandHandler::loginItem(const Ticket *request) {
    if (request == nullptr) {
        return fail(VOK_kErrBadArgument);
    }
    // Only the path is required; without the hide flag the entry is written as a visible one.
    // Autostart::add checks the path itself, and its status becomes the reply's.
    const auto path = request->getString("LoginPrefAppend_Path");
    const auto hide = request->getBoolean("LoginPrefAppend_Hide");
    if (!path) {
        return fail(VOK_kErrBadArgument);
    }
    return fail(Autostart::add(*path, hide.value_or(false)));
}

Reply CommandHandler::message(const Ticket *request) {
    const auto code = request != nullptr ? request->getNumber("MessageDB_ErrCode") : std::nullopt;
    // The number is checked before it is narrowed to 32 bits. A code of 2147483648 is refused
    // here; cast unchecked, it would become -2147483648 and look up the text of another code.
    if (!code || *code < INT32_MIN || *code > INT32_MAX) {
        return fail(VOK_kErrBadArgument);
    }
    const MessageText text = MessageTable::lookUp(static_cast<std::int32_t>(*code),
                                                  MessageTable::languageFromName(languageName_));
    Ticket reply = Ticket::create();
    if (!reply || reply.setString("MessageDB_CFShort", text.shortText) != VOK_kNoErr ||
        reply.setString("MessageDB_CFLong", text.longText) != VOK_kNoErr) {
        return fail(VOK_kErrCannotMake);
    }
    return okWith(std::move(reply));
}

Reply CommandHandler::namePrinter(const Ticket *request) {
    Target target;
    // A module name and address in the request come first, and "DeviceURI" is tried only when they
    // are missing or not usable. A request with a bad address but a good URI is therefore
    // accepted.
    if (targetFrom(request, target) != VOK_kNoErr) {
        const auto uri = request != nullptr ? request->getString("DeviceURI") : std::nullopt;
        IoModule *module = nullptr;
        if (uri) {
            for (const auto &m : modules_) {
                if (m->acceptsAddress(*uri)) {
                    module = m.get();
                    break;
                }
            }
        }
        if (module == nullptr) {
            return fail(VOK_kErrBadArgument);
        }
        // Reading the URI is valid here because a module can have been found only when the request
        // held one.
        target = Target{module, *uri};
    }
    named_ = target;
    // The cached facts and the open session belong to the printer named before. If they were kept,
    // printerInfo would answer with the old printer's facts under the new name.
    infoCache_.reset();
    sessionOpen_ = false;
    return {};
}

Reply CommandHandler::jobOpen(const Ticket *request, ContextKind kind) {
    Target target;
    if (Status s = targetFrom(request, target); s != VOK_kNoErr) {
        return fail(s);
    }
    JobSettings settings;
    if (kind == ContextKind::AgencyJob) {
        const auto name = request->getString("jobName");
        const auto copies = request->getNumber("copies");
        // An agency job must bring its name and a copy count from 1 to 9999: 0 and 10000 are both
        // refused before the printer is contacted. A plain job carries neither, and only it may
        // ask to ignore an offline printer.
        if (!name || !copies || *copies < 1 || *copies > 9999) {
            return fail(VOK_kErrBadArgument);
        }
        settings.jobName = *name;
        settings.copies = static_cast<int>(*copies);
        settings.ignoreOffline = false;
    } else {
        settings.ignoreOffline = request->getBoolean("ostrel.IgnoreOffLine").value_or(false);
    }
    std::unique_ptr<JobStream> job;
    std::int32_t statusCode = 0;
    const Status s = target.module->openJob(target.address, settings, job, statusCode);
    // Only a printer error comes with a status code worth passing on. No context exists at this
    // point, so the caller has nothing to close after this reply.
    if (s == VOK_kErrPrinterError) {
        return withStatusCode(s, statusCode);
    }
    if (s != VOK_kNoErr) {
        return fail(s);
    }
    // Chunks are answered once held in memory while a writer thread sends them on, so that
    // the caller's next chunk travels while the printer takes this one.
    if (job->writesAllOrNothing()) {
        // The queue takes over the stream the module opened and then stands in its place, so
        // jobSend, jobCancel and jobClose work the same way whether a job is queued or not.
        job = std::make_unique<JobStreamQueue>(std::move(job), JobStreamQueue::kCapacity,
                                               JobStreamQueue::kBatch, messageBuffers_);
    }
    auto entry = std::make_unique<OpenEntry>();
    entry->kind = kind;
    entry->module = target.module;
    entry->address = target.address;
    entry->job = std::move(job);
    // The block is the caller's only handle to the job. It is looked up together with its kind, so
    // the block of an agency job is not accepted by the commands for plain jobs.
    const auto block = contexts_.add(std::move(entry));
    Reply r;
    r.ticket = Ticket::create();
    const char *key = kind == ContextKind::AgencyJob ? "iosAgencyContext" : "iosContext";
    if (!r.ticket || r.ticket.setData(key, block) != VOK_kNoErr ||
        (kind == ContextKind::Job && r.ticket.setSInt32("StatusCode", 0) != VOK_kNoErr)) {
        // The caller never gets to see the block when the reply cannot be built, so the entry is
        // removed at once; otherwise the job would stay open with no one able to close it.
        contexts_.remove(block, kind);
        return fail(VOK_kErrCannotMake);
    }
    return r;
}

Reply CommandHandler::jobSend(const Ticket *request, ContextKind kind, EncodedChunk *chunk) {
    // A chunk still in base64 has its size from the text; a text that is not whole groups of
    // four is refused first, as the full ticket reader refuses it.
    std::optional<std::size_t> encodedSize;
    if (chunk != nullptr) {
        encodedSize = brivo::platform::base64DecodedSize(chunk->text());
        if (!encodedSize) {
            return fail(VOK_kErrTicketFailed);
        }
    }
    const char *key = kind == ContextKind::AgencyJob ? "iosAgencyContext" : "iosContext";
    const auto block = request != nullptr ? request->getData(key) : std::nullopt;
    OpenEntry *entry = block ? contexts_.find(*block, kind) : nullptr;
    if (entry == nullptr) {
        // An entry is found only through a block read from the request, so past this check the
        // request is known not to be null.
        return fail(VOK_kErrBadArgument);
    }
    const auto size = request->getNumber("SendDataSize");
    std::size_t accepted = 0;
    Status s = VOK_kNoErr;
    if (chunk != nullptr) {
        // Decoded where it is written: for a queued job, by the job's writer, after this reply.
        if (!size || *size < 0 || static_cast<std::uint64_t>(*size) > *encodedSize) {
            return fail(VOK_kErrBadArgument);
        }
        // The size may be smaller than the decoded chunk but not larger. Eight base64 characters
        // without padding hold 6 bytes, so a SendDataSize of 5 passes and one of 7 is refused. The
        // size goes along because the text is not decoded yet.
        s = entry->job->writeEncoded(std::move(*chunk), static_cast<std::size_t>(*size), accepted);
    } else {
        // The ticket was read in full here and holds the bytes themselves, so they are written
        // straight from it, under the same size rule as an encoded chunk.
        const auto data = request->getData("SendData");
        if (!data || !size || *size < 0 || static_cast<std::uint64_t>(*size) > data->size()) {
            return fail(VOK_kErrBadArgument);
        }
        s = entry->job->write(data->data(), static_cast<std::size_t>(*size), accepted);
    }
    std::int32_t statusCode = 0;
    // The end-of-job flag counts only for plain jobs and only after this chunk was written without
    // error. The context stays open after finish, and a later jobClose calls finish on the same
    // job again, so a stream must accept that.
    if (s == VOK_kNoErr && kind == ContextKind::Job &&
        request->getBoolean("eojFlag").value_or(false)) {
        s = entry->job->finish(statusCode);
        if (s == VOK_kErrPrinterError) {
            // The data went out but the printer refused the job: that is a failure of this
            // chunk, not a state to wait out, so it is reported as a communication failure.
            s = VOK_kErrCommunication;
        }
    }
    if (s != VOK_kNoErr) {
        return fail(s);
    }
    // The SendDataSize sent back is the count the stream reports as accepted, not the size the
    // caller asked for.
    Reply r;
    r.ticket = Ticket::create();
    if (!r.ticket ||
        r.ticket.setSInt32("SendDataSize", static_cast<std::int32_t>(accepted)) != VOK_kNoErr ||
        (kind == ContextKind::Job && r.ticket.setSInt32("StatusCode", statusCode) != VOK_kNoErr)) {
        return fail(VOK_kErrCannotMake);
    }
    return r;
}

// Cancels the job but keeps its context, so the caller must still close it. Agency jobs have no
// cancel command and are given up through the abort flag of their close.
Reply CommandHandler::jobCancel(const Ticket *request) {
    const auto block = request != nullptr ? request->getData("iosContext") : std::nullopt;
    OpenEntry *entry = block ? contexts_.find(*block, ContextKind::Job) : nullptr;
    if (entry == nullptr) {
        return fail(VOK_kErrBadArgument);
    }
    return fail(entry->job->cancel());
}

Reply CommandHandler::jobClose(const Ticket *request, ContextKind kind) {
    const char *key = kind == ContextKind::AgencyJob ? "iosAgencyContext" : "iosContext";
    const auto block = request != nullptr ? request->getData(key) : std::nullopt;
    OpenEntry *entry = block ? contexts_.find(*block, kind) : nullptr;
    if (entry == nullptr) {
        return fail(VOK_kErrBadArgument);
    }
    // Aborting always succeeds for the caller: the result of cancel is not looked at and the
    // context goes away in any case. This is the way out for a job whose finish keeps failing.
    if (request->getBoolean("abortFlag").value_or(false)) {
        entry->job->cancel();
        contexts_.remove(*block, kind);
        return kind == ContextKind::Job ? withStatusCode(VOK_kNoErr, 0) : Reply{};
    }
    std::int32_t statusCode = 0;
    const Status s = entry->job->finish(statusCode);
    if (s == VOK_kErrPrinterError) {
        // The job stays open so that the caller can abort it.
        return withStatusCode(s, statusCode);
    }
    // Other failures keep the context as well, so the same block can be used to try the close
    // again or to abort. Only a finished or aborted job is removed.
    if (s != VOK_kNoErr) {
        return fail(s);
    }
    contexts_.remove(*block, kind);
    return kind == ContextKind::Job ? withStatusCode(VOK_kNoErr, 0) : Reply{};
}

// Builds an address from a printer's name and, when given, its type and zone. The reply holds the
// same "iomName" and "PrinterAddress" pair that targetFrom reads, so the caller can pass both on
// to the commands that take a printer by address.
Reply CommandHandler::addressCreate(const Ticket *request) {
    if (request == nullptr) {
        return fail(VOK_kErrBadArgument);
    }
    const auto iom = request->getString("iomName");
    const auto objName = request->getString("objName");
    IoModule *module = iom ? moduleNamed(*iom) : nullptr;
    if (module == nullptr || !objName) {
        return fail(VOK_kErrBadArgument);
    }
    std::string address;
    if (Status s = module->makeAddress(*objName, request->getString("typeName"),
                                       request->getString("zoneName"), address);
        s != VOK_kNoErr) {
        return fail(s);
    }
    Reply r;
    r.ticket = Ticket::create();
    if (!r.ticket || r.ticket.setString("iomName", module->name()) != VOK_kNoErr ||
        r.ticket.setData("PrinterAddress", reinterpret_cast<const std::uint8_t *>(address.data()),
                         address.size()) != VOK_kNoErr) {
        return fail(VOK_kErrCannotMake);
    }
    return r;
}

Reply CommandHandler::adminOpen(const Ticket *request) {
    Target target;
    if (Status s = targetFrom(request, target); s != VOK_kNoErr) {
        return fail(s);
    }
    auto entry = std::make_unique<OpenEntry>();
    // The open decides what the context is for. With this flag only the certificate is looked at
    // and no facts are read; from then on adminInfo sends every request on this context to
    // certificateInfo.
    if (request->getBoolean("ostrel.CertificateReview").value_or(false)) {
        CertificateReview review;
        if (Status s = target.module->reviewCertificate(target.address, review); s != VOK_kNoErr) {
            return fail(s);
        }
        entry->review = review;
    } else {
        PrinterFacts facts;
        if (Status s = target.module->readFacts(target.address, facts); s != VOK_kNoErr) {
            return fail(s);
        }
        // The facts read to prove that the printer answers are kept for the first read on this
        // context, which saves a second query. The time is taken after the read, so a slow printer
        // does not use up the period in which they count as fresh.
        entry->openFacts = std::move(facts);
        entry->openFactsAt = std::chrono::steady_clock::now();
    }
    entry->kind = ContextKind::Admin;
    entry->module = target.module;
    entry->address = target.address;
    const auto block = contexts_.add(std::move(entry));
    Reply r;
    r.ticket = Ticket::create();
    if (!r.ticket || r.ticket.setData("iosContext", block) != VOK_kNoErr) {
        contexts_.remove(block, ContextKind::Admin);
        return fail(VOK_kErrCannotMake);
    }
    return r;
}

// Looking the block up with its kind first keeps this command from removing a job's context, since
// both kinds travel under "iosContext".
Reply CommandHandler::adminClose(const Ticket *request) {
    const auto block = request != nullptr ? request->getData("iosContext") : std::nullopt;
    if (!block || contexts_.find(*block, ContextKind::Admin) == nullptr) {
        return fail(VOK_kErrBadArgument);
    }
    contexts_.remove(*block, ContextKind::Admin);
    return {};
}

Reply CommandHandler::adminInfo(const Ticket *request, AdminInfoKind kind) {
    const auto block = request != nullptr ? request->getData("iosContext") : std::nullopt;
    OpenEntry *entry = block ? contexts_.find(*block, ContextKind::Admin) : nullptr;
    if (entry == nullptr) {
        return fail(VOK_kErrBadArgument);
    }
    // Only Set writes. A Control request is answered like a Get, except that it never uses the
    // facts kept from the open.
    const bool write = kind == AdminInfoKind::Set;
    if (entry->review) {
        return certificateInfo(*entry, *request, write);
    }
    // The open's answer serves only the read that follows it at once; any later read, control
    // request or write asks the printer.
    std::optional<PrinterFacts> openFacts = std::move(entry->openFacts);
    // Moving from an optional leaves it holding a moved-from value, so it has to be emptied by
    // hand. Otherwise the next Get within the fresh period would answer from facts that have been
    // emptied out.
    entry->openFacts.reset();
    const Target target{entry->module, entry->address};
    if (kind == AdminInfoKind::Get && openFacts &&
        std::chrono::steady_clock::now() - entry->openFactsAt <= kOpenAnswerFreshFor) {
        return answerFacts(target, std::move(*openFacts), request);
    }
    if (write) {
        // Only the texts the printer owner may change are writable; a value for any other key
        // cannot be carried out, so nothing is written and the request is refused.
        if (setsReadOnlyAttribute(*request)) {
            return fail(VOK_kErrBadArgument);
        }
        if (Status s = target.module->writeTexts(target.address, textsToWrite(*request));
            s != VOK_kNoErr) {
            return fail(s);
        }
    }
    // After a write the facts are read again, so the reply shows what the printer now reports
    // rather than the texts that were sent.
    return answerFacts(target, request);
}

Reply CommandHandler::certificateInfo(OpenEntry &entry, const Ticket &request, bool write) {
    if (write) {
        const auto fingerprint = request.getString("ostrel.CertificateFingerprint");
        // "UNKNOWN" is the marker a request uses to ask for a value. Pinning needs a real
        // fingerprint, so the marker is refused just like a missing key.
        if (!fingerprint || *fingerprint == "UNKNOWN") {
            return fail(VOK_kErrBadArgument);
        }
        if (Status s = entry.module->pinCertificate(entry.address, *fingerprint); s != VOK_kNoErr) {
            return fail(s);
        }
        // The review kept since the open describes the state before the pin, so it is taken again
        // and stored in the entry. This reply and later reads on the context then show the new
        // state.
        if (Status s = entry.module->reviewCertificate(entry.address, *entry.review);
            s != VOK_kNoErr) {
            return fail(s);
        }
    }
    // A plain read answers from the stored review without contacting the printer, so it shows the
    // certificate as it stood at the open or at the last pin made through this context.
    const CertificateReview &review = *entry.review;
    Ticket reply = Ticket::create();
    if (!reply ||
        reply.setString("ostrel.CertificateFingerprint", review.fingerprint) != VOK_kNoErr ||
        reply.setString("ostrel.PinnedCertificateFingerprint", review.pinned) != VOK_kNoErr ||
        reply.setString("ostrel.CertificateTrust", stateName(review.state)) != VOK_kNoErr ||
        reply.setString("ostrel.CertificateExpiration", expirationText(review.expiration)) !=
            VOK_kNoErr) {
        return fail(VOK_kErrCannotMake);
    }
    return okWith(std::move(reply));
}

Reply CommandHandler::moduleList() {
    Value names(VOK_ValArrayCreate());
    for (const auto &m : modules_) {
        const Value name = Value::string(m->name());
        if (!names || !name || VOK_ValArrayAppend(names.get(), name.get()) != 0) {
            return fail(VOK_kErrCannotMake);
        }
    }
    Ticket reply = Ticket::create();
    if (!reply || reply.setArray("ostrel.IOMNameList", names) != VOK_kNoErr) {
        return fail(VOK_kErrCannotMake);
    }
    return okWith(std::move(reply));
}

Reply CommandHandler::printerList(const Ticket *request) {
    const auto iom = request != nullptr ? request->getString("iomName") : std::nullopt;
    IoModule *module = iom ? moduleNamed(*iom) : nullptr;
    if (module == nullptr) {
        return fail(VOK_kErrBadArgument);
    }
    // The given flag is set as soon as the request brings a search time, the address switch or a
    // zone, which tells the module that the caller chose settings of its own. The pass-over list
    // does not set it.
    SearchOptions options;
    if (const auto time = request->getNumber("searchTime")) {
        options.given = true;
        options.searchTime = static_cast<std::uint32_t>(*time);
    }
    if (const auto use = request->getBoolean("useSearchAddress")) {
        options.given = true;
        options.useSearchAddress = *use;
    }
    // The zone is raw data of exactly four bytes here, whereas addressCreate reads the same key as
    // a string. Data of another length is ignored as if the key were missing.
    if (const auto zone = request->getData("zoneName"); zone && zone->size() == 4) {
        options.given = true;
        options.searchAddress =
            std::array<std::uint8_t, 4>{(*zone)[0], (*zone)[1], (*zone)[2], (*zone)[3]};
    }
    if (const Value list = request->getArray("passOverList")) {
        for (std::int64_t i = 0; i < VOK_ValArrayGetCount(list.get()); ++i) {
            VOK_ValueRef address = VOK_ValArrayGetAt(list.get(), i);
            // Elements that are not strings are skipped, so one bad element does not make the
            // whole listing fail.
            if (VOK_ValGetKind(address) == VOK_kValueKindString) {
                options.passOver.push_back(stringOf(address));
            }
        }
    }
    std::vector<std::string> silent;
    // The module fills this list through the pointer during search, so the vector has to live
    // until that call is over.
    options.silent = &silent;
    // A missing search list and an empty one differ. Without the list every printer found is
    // reported; with an empty one no model can match, so only printers with a problem are left.
    std::optional<std::vector<std::string>> keys;
    if (const Value list = request->getArray("searchList")) {
        keys.emplace();
        for (std::int64_t i = 0; i < VOK_ValArrayGetCount(list.get()); ++i) {
            VOK_ValueRef key = VOK_ValArrayGetAt(list.get(), i);
            if (VOK_ValGetKind(key) == VOK_kValueKindString) {
                keys->push_back(stringOf(key));
            }
        }
    }
    Value entries(VOK_ValArrayCreate());
    if (!entries) {
        return fail(VOK_kErrCannotMake);
    }
    for (const auto &printer : module->search(options)) {
        // A printer with a problem skips the model filter, so the caller learns of it even when
        // its model is unknown or not asked for. Without a problem, an unknown model counts as no
        // match.
        if (!printer.problem.empty()) {
            std::fprintf(stderr, "Tunnix: %s\n", printer.problem.c_str());
        } else if (keys &&
                   (!printer.facts.model ||
                    std::find(keys->begin(), keys->end(), *printer.facts.model) == keys->end())) {
            continue;
        }
        // Each entry holds the three keys that listAddress checks for and copies out, so their
        // names and kinds must stay the same in both places.
        const Value entry(VOK_ValDictCreate());
        const Value objName = Value::string(printer.objName);
        const Value iomName = Value::string(module->name());
        const Value address(VOK_ValDataCreate(printer.address.data(),
                                              static_cast<std::int64_t>(printer.address.size())));
        if (!entry || !objName || !iomName || !address ||
            VOK_ValDictSet(entry.get(), "objName", objName.get()) != 0 ||
            VOK_ValDictSet(entry.get(), "iomName", iomName.get()) != 0 ||
            VOK_ValDictSet(entry.get(), "PrinterAddress", address.get()) != 0 ||
            VOK_ValArrayAppend(entries.get(), entry.get()) != 0) {
            return fail(VOK_kErrCannotMake);
        }
        if (!printer.problem.empty()) {
            const Value problem = Value::string(printerText(printer.problem));
            if (!problem ||
                VOK_ValDictSet(entry.get(), "ostrel.PrinterProblem", problem.get()) != 0) {
                return fail(VOK_kErrCannotMake);
            }
        }
    }
    Ticket reply = Ticket::create();
    if (!reply || reply.setArray("ostrel.PrinterAddressList", entries) != VOK_kNoErr) {
        return fail(VOK_kErrCannotMake);
    }
    // The addresses that kept this listing waiting for the whole timeout, for the caller to
    // pass over in the next listing of the same search.
    if (!silent.empty()) {
        // The key is written only when there is something to pass over, so its absence means that
        // no address was silent. The texts are strings, the only kind that "passOverList" is read
        // for.
        Value addresses(VOK_ValArrayCreate());
        if (!addresses) {
            return fail(VOK_kErrCannotMake);
        }
        for (const std::string &address : silent) {
            const Value text = Value::string(address);
            if (!text || VOK_ValArrayAppend(addresses.get(), text.get()) != 0) {
                return fail(VOK_kErrCannotMake);
            }
        }
        if (reply.setArray("ostrel.SilentAddressList", addresses) != VOK_kNoErr) {
            return fail(VOK_kErrCannotMake);
        }
    }
    return okWith(std::move(reply));
}

// Picks one entry out of a list the caller sends along, normally one made by printerList. The
// handler keeps no list of its own, so the command does not depend on an earlier listing in this
// process.
Reply CommandHandler::listAddress(const Ticket *request) {
    if (request == nullptr) {
        return fail(VOK_kErrBadArgument);
    }
    const auto index = request->getNumber("ListIndex");
    const Value list = request->getArray("ostrel.PrinterAddressList");
    if (!index || !list) {
        return fail(VOK_kErrBadArgument);
    }
    // The index travels as an unsigned 32-bit value stored in a signed number.
    const std::int64_t i = static_cast<std::uint32_t>(*index);
    // Counting starts at 0, as in the loops of printerList.
    VOK_ValueRef entry = VOK_ValArrayGetAt(list.get(), i);
    if (VOK_ValGetKind(entry) != VOK_kValueKindDictionary) {
        return fail(VOK_kErrBadArgument);
    }
    VOK_ValueRef objName = VOK_ValDictGet(entry, "objName");
    VOK_ValueRef iomName = VOK_ValDictGet(entry, "iomName");
    VOK_ValueRef address = VOK_ValDictGet(entry, "PrinterAddress");
    // The list comes back from the caller, so each value's kind is checked before it is read, and
    // the module must be one this handler has. An entry lacking any of the three is refused as a
    // whole.
    if (VOK_ValGetKind(objName) != VOK_kValueKindString ||
        VOK_ValGetKind(iomName) != VOK_kValueKindString ||
        VOK_ValGetKind(address) != VOK_kValueKindData ||
        moduleNamed(stringOf(iomName)) == nullptr) {
        return fail(VOK_kErrBadArgument);
    }
    const std::uint8_t *bytes = VOK_ValDataGetBytes(address);
    // A negative length is turned into 0 below, because cast to an unsigned size it would become a
    // huge count.
    const std::int64_t length = VOK_ValDataGetLength(address);
    Reply r;
    r.ticket = Ticket::create();
    if (!r.ticket || r.ticket.setString("objName", stringOf(objName)) != VOK_kNoErr ||
        r.ticket.setString("iomName", stringOf(iomName)) != VOK_kNoErr ||
        r.ticket.setData("PrinterAddress", bytes,
                         static_cast<std::size_t>(length > 0 ? length : 0)) != VOK_kNoErr) {
        return fail(VOK_kErrCannotMake);
    }
    return r;
}

Reply CommandHandler::connectionCount(const Ticket *request) {
    const auto iom = request != nullptr ? request->getString("iomName") : std::nullopt;
    IoModule *module = iom ? moduleNamed(*iom) : nullptr;
    if (module == nullptr) {
        return fail(VOK_kErrBadArgument);
    }
    // Each call runs a full search with default settings and keeps only the count. No model filter
    // applies, and results that carry a problem are counted too: two good printers and one with a
    // problem give 3.
    const auto count = module->search(SearchOptions{}).size();
    Ticket reply = Ticket::create();
    if (!reply ||
        reply.setSInt32("deviceInfoCnt", static_cast<std::int32_t>(count)) != VOK_kNoErr) {
        return fail(VOK_kErrCannotMake);
    }
    return okWith(std::move(reply));
}

} // namespace tunnix
