// Admin connections and print jobs: each holds its own accessor from open to close and sends the
// context block the accessor gave at open back with every later command.
#include "IOS.h"
#include "VOK_Mem.h"
#include "ios/IosSupport.h"
#include "platform/AbiGuard.h"

#include <cstring>
#include <optional>

using namespace brivo::ios;

namespace {

// Exact byte lengths, not upper limits: takeContext refuses an opening reply whose block is 39 or
// 41 bytes as firmly as one with no block. Plain jobs and admin connections use 40, agency jobs
// 76.
constexpr std::size_t kContextSize = 40;
constexpr std::size_t kAgencyContextSize = 76;

// The record starts zeroed, so context, callBack and refCon are null until they are set.
// contextKey is kept as a bare pointer and must outlive the record; the callers pass string
// literals.
IOSConnection *newConnection(const char *contextKey) {
    auto *connection =
        static_cast<IOSConnection *>(VOK_Mem_AllocateMemClear(sizeof(IOSConnection)));
    if (connection != nullptr) {
        // Zeroed memory would leave pid at 0; -1 in each field marks that no accessor is running,
        // the same mark endBrokenAccessor leaves behind.
        connection->accessor = VokAccessor{-1, -1, -1};
        connection->contextKey = contextKey;
    }
    return connection;
}

// Frees the record and its context reference but leaves the accessor alone, so a running accessor
// must be ended first: its handle lives in the record and is lost with it.
void freeConnection(IOSConnection *connection) {
    if (connection->context != nullptr) {
        VOK_ValRelease(connection->context);
    }
    VOK_Mem_FreeMem(connection);
}

// Keeps a private copy of the opening reply's context block. A block of another size than the
// accessor promises cannot be sent back as it must be, so the open fails on it.
VOK_Status takeContext(IOSConnection *connection, VOK_PMTicketRef reply, std::size_t size) {
    ValueHandle data;
    const VOK_Status result = getData(reply, connection->contextKey, data);
    if (result != 0) {
        return result;
    }
    // A value that is not data has length -1, which the cast turns into a huge unsigned number, so
    // this one comparison rejects it along with blocks of the wrong size.
    if (static_cast<std::size_t>(VOK_ValDataGetLength(data.get())) != size) {
        return VOK_kErrKeyNotFound;
    }
    ValueHandle copy(VOK_ValCopyDeep(data.get()));
    if (!copy) {
        return VOK_kErrMemFull;
    }
    // The record now owns this reference. If a later step of the open fails, freeConnection gives
    // it back.
    connection->context = copy.release();
    return 0;
}

// After a channel failure the accessor can never answer again: it is ended and reaped at once, so
// that no dead child waits for the caller, while the record itself stays valid like after every
// failed close (a caller may close again without touching freed memory).
void endBrokenAccessor(IOSConnection *connection) {
    VOK_LibAccessorExit(connection->accessor);
    connection->accessor = VokAccessor{-1, -1, -1};
}

// True once endBrokenAccessor ran: nothing is left to talk to, so the next close only releases
// the record.
bool accessorEnded(const IOSConnection *connection) {
    return connection->accessor.pid <= 0;
}

// After a close command: a connection that closed (or is given up) ends its accessor and is
// freed; after a channel failure only the accessor is ended and the record stays valid.
void finishClose(IOSConnection *connection, VOK_Status result, bool release) {
    if (release) {
        // The accessor has to end before the record is freed, because its handle is read from the
        // record.
        VOK_LibAccessorExit(connection->accessor);
        freeConnection(connection);
    } else if (result == VOK_kErrAccessor) {
        // Other failures, such as a printer error, leave the accessor running and the context in
        // place, so the caller can send the close again.
        endBrokenAccessor(connection);
    }
}

// A request and a reply ticket for one command, both of the job ticket type.
VOK_Status createRequestAndReply(TicketHandle &request, TicketHandle &reply) {
    const VOK_Status result = request.create(kJobTicketType);
    return result != 0 ? result : reply.create(kJobTicketType);
}

// The printer's status code from a reply, when the reply holds one; status stays as it was
// otherwise.
void readStatus(VOK_PMTicketRef reply, std::int32_t &status) {
    std::int32_t code = 0;
    // Reading into a local first keeps status untouched when the reply has no usable code.
    if (getSInt32(reply, "StatusCode", code) == 0) {
        status = code;
    }
}

// The block goes back under the same key it arrived with, so plain and agency connections share
// this code. It must run after takeContext has filled the context.
VOK_Status setContext(VOK_PMTicketRef request, const IOSConnection *connection) {
    return setData(request, connection->contextKey, connection->context);
}

// Closes an admin connection or a job: the close command with the context block, and the abort
// flag when one is given, then finishClose, which frees the record on success (or, with
// releaseOnAbort, whenever the job is aborted). A record whose accessor already ended is only
// freed. With status, a printer error's status code from the reply is stored there.
VOK_Status closeConnection(IOSConnection *connection, Command command,
                           std::optional<VOK_Boolean> abortJob, bool releaseOnAbort,
                           std::int32_t *status) {
    // This is the second half of a close that lost its channel. The first call returned
    // VOK_kErrAccessor and left pid at -1; the next one lands here, sends nothing, frees the
    // record and answers 0.
    if (accessorEnded(connection)) {
        freeConnection(connection);
        return 0;
    }
    const VOK_Status result = brivo::guard(VOK_kErrAccessor, [&] {
        TicketHandle request;
        TicketHandle reply;
        // A reply ticket is made only when the caller wants a status code; otherwise the command
        // runs with a null reply.
        VOK_Status r = status != nullptr ? createRequestAndReply(request, reply)
                                         : request.create(kJobTicketType);
        // Admin closes pass no value and so send no abortFlag at all, which differs from sending a
        // flag of 0.
        if (r == 0 && abortJob.has_value()) {
            r = setBoolean(request.get(), "abortFlag", *abortJob);
        }
        if (r == 0) {
            r = setContext(request.get(), connection);
        }
        if (r == 0) {
            r = VOK_LibAccessorRunCommand(connection->accessor, wireNumber(command), request.get(),
                                          status != nullptr ? reply.get() : nullptr);
            // The code is read on a printer error alone. After a successful close, *status keeps
            // the value the caller gave it.
            if (r == VOK_kErrPrinterError && status != nullptr) {
                readStatus(reply.get(), *status);
            }
        }
        return r;
    });
    // Example: the printer refuses a close with abortJob 1. IOS_Agency_JobClose passes
    // releaseOnAbort true, so the record is freed although the result is an error; IOS_JobClose
    // passes false, so the record survives for another try. This must stay the last use of
    // connection, which may be gone afterwards.
    finishClose(connection, result, result == 0 || (releaseOnAbort && abortJob.value_or(0) != 0));
    return result;
}

VOK_Status setAddress(VOK_PMTicketRef request, const IOSPrinterAddress *address) {
    // The name is copied so that it can be terminated without writing to the caller's struct. A
    // name that fills the whole array loses its last character to the zero.
    char iomName[sizeof address->iomName];
    std::memcpy(iomName, address->iomName, sizeof iomName);
    iomName[sizeof iomName - 1] = '\0';
    const VOK_Status result = setString(request, "iomName", iomName);
    return result != 0 ? result : setData(request, "PrinterAddress", address->printerAddress);
}

// Get, set and control: the context and the caller's request travel in a ticket-list envelope.
VOK_Status adminExchange(IOSConnection *connection, Command command, IOSTicketRef request,
                         IOSTicketRef reply) {
    // Both tickets belong to the caller and are required. This function has no guard of its own;
    // the public functions and the callers of readPrinterState supply it.
    if (connection == nullptr || request == nullptr || reply == nullptr) {
        return VOK_kErrBadArgument;
    }
    // The envelope is separate so that the context block never has to be written into the caller's
    // own request. The reply is not wrapped: the accessor's answer goes straight into the caller's
    // ticket.
    TicketHandle envelope;
    VOK_Status result = envelope.create(kTicketListType);
    if (result != 0) {
        return result;
    }
    result = setContext(envelope.get(), connection);
    if (result == 0) {
        result = VOK_Utl_PMTicketSetTicket(envelope.get(), request, 0);
    }
    if (result == 0) {
        result = VOK_LibAccessorRunCommand(connection->accessor, wireNumber(command),
                                           envelope.get(), reply);
    }
    return result;
}

// Reads the three state attributes of the connection's printer through its accessor.
VOK_Status readPrinterState(IOSConnection *connection, std::int32_t state[3]) {
    TicketHandle request;
    TicketHandle reply;
    VOK_Status result = createRequestAndReply(request, reply);
    if (result == 0) {
        // The request names the attributes wanted, with unknown as the placeholder value for each
        // of the three.
        result = setSInt32(request.get(), "ostrel.PrinterStateAndReason", VOK_kUnknownInteger);
    }
    if (result == 0) {
        result = setSInt32(request.get(), "ostrel.PrinterDetailCode", VOK_kUnknownInteger);
    }
    if (result == 0) {
        result = setString(request.get(), "ostrel.PrinterOnline", "UNKNOWN");
    }
    if (result == 0) {
        result = adminExchange(connection, Command::kAdminGetInfo, request.get(), reply.get());
    }
    // On this path state has not been written, so callers must check the result before they look
    // at the array.
    if (result != 0) {
        return result;
    }
    // The reads below ignore their results, so an attribute missing from the reply does not fail
    // the call. Starting from unknown gives such a slot a defined value.
    state[0] = VOK_kUnknownInteger;
    state[1] = VOK_kUnknownInteger;
    state[2] = VOK_kUnknownInteger;
    getSInt32(reply.get(), "ostrel.PrinterStateAndReason", state[0]);
    getSInt32(reply.get(), "ostrel.PrinterDetailCode", state[1]);
    std::string online;
    if (getText(reply.get(), "ostrel.PrinterOnline", 16, online) == 0) {
        // The match is exact: "true" gives 1, "false" gives 0, and other text, including "UNKNOWN"
        // or "TRUE", gives the unknown value.
        state[2] = online == "true" ? 1 : online == "false" ? 0 : VOK_kUnknownInteger;
    }
    return 0;
}

// Opening a plain job or an admin connection: the accessor, the request, the command and the
// context; on any failure nothing is left behind.
template <class Fill, class Read>
VOK_Status openConnection(IOSConnection *connection, Command command, Fill &&fill, Read &&read) {
    // Both tickets are made before the launch, so a failure here leaves no accessor to stop.
    TicketHandle request;
    TicketHandle reply;
    VOK_Status result = createRequestAndReply(request, reply);
    if (result != 0) {
        return result;
    }
    result = VOK_LibAccessorLaunch(nullptr, &connection->accessor);
    if (result != 0) {
        // Whatever the failed launch may have stored is replaced by the mark for no accessor.
        connection->accessor = VokAccessor{-1, -1, -1};
        return result;
    }
    result = brivo::guard(VOK_kErrAccessor, [&] {
        VOK_Status r = fill(request.get());
        if (r == 0) {
            r = VOK_LibAccessorRunCommand(connection->accessor, wireNumber(command), request.get(),
                                          reply.get());
        }
        // read runs even when fill or the command failed, because the reply to a printer error can
        // hold a status code. It must therefore hand a failing r back; answering 0 would turn the
        // failure into a successful open.
        return read(r, reply.get());
    });
    if (result != 0) {
        // This also covers a command that succeeded but whose reply read rejected, for instance
        // for a context of the wrong size. The record itself is left for the caller to free.
        VOK_LibAccessorExit(connection->accessor);
        connection->accessor = VokAccessor{-1, -1, -1};
    }
    return result;
}

// openConnection for a record that is handed out on success and freed on any failure.
template <class Fill, class Read>
VOK_Status openOwned(IOSConnection *connection, Command command, Fill &&fill, Read &&read,
                     IOSConnection **outConnection) {
    const VOK_Status result = brivo::guard(VOK_kErrAccessor, [&] {
        VOK_Status r = openConnection(connection, command, fill, read);
        return r;
    });
    // openConnection has already ended the accessor by now, so only the record and a context it
    // may hold remain. The pointer is handed out on success alone, and from then on the caller
    // owns it.
    if (result != 0) {
        freeConnection(connection);
        return result;
    }
    *outConnection = connection;
    return 0;
}

// Shared body of both plain job opens. Without withPorts, port and channel are ignored and the
// ticket gets neither key. It calls openConnection directly and frees the job itself, since it
// also has a status to report on failure.
VOK_Status jobOpen(IOSConnection **outJob, const IOSPrinterAddress *address, IOSTicketRef ticket,
                   int32_t *outStatus, bool withPorts, std::int32_t port, std::int32_t channel) {
    // Collected locally and stored once at the end, so outStatus is written for a bad argument
    // too, with 0.
    std::int32_t status = 0;
    VOK_Status result = 0;
    if (outJob != nullptr) {
        *outJob = nullptr;
    }
    if (outJob == nullptr || address == nullptr) {
        result = VOK_kErrBadArgument;
    } else if (IOSConnection *job = newConnection("iosContext"); job == nullptr) {
        result = VOK_kErrMemFull;
    } else {
        result = openConnection(
            job, withPorts ? Command::kJobOpen2 : Command::kJobOpen,
            [&](VOK_PMTicketRef request) {
                VOK_Status r = setAddress(request, address);
                if (r == 0 && withPorts) {
                    r = setSInt32(request, "portNumber", port);
                    if (r == 0) {
                        r = setSInt32(request, "channelNumber", channel);
                    }
                }
                if (r == 0 && ticket != nullptr) {
                    r = VOK_Utl_PMTicketSetTicket(request, ticket, 0);
                }
                return r;
            },
            [&](VOK_Status commandResult, VOK_PMTicketRef reply) {
                // A refused open still reports the printer's code: the call fails and *outJob
                // stays null, but outStatus tells why.
                if (commandResult == VOK_kErrPrinterError) {
                    readStatus(reply, status);
                    return commandResult;
                }
                if (commandResult != 0) {
                    return commandResult;
                }
                // The context comes first, then the status code. Here a missing StatusCode is an
                // error, unlike in readStatus: a job is not handed out without one, and the
                // context just taken is released with the record.
                VOK_Status r = takeContext(job, reply, kContextSize);
                if (r == 0) {
                    std::int32_t code = 0;
                    r = getSInt32(reply, "StatusCode", code);
                    if (r == 0) {
                        status = code;
                    }
                }
                return r;
            });
        if (result != 0) {
            freeConnection(job);
        } else {
            *outJob = job;
        }
    }
    if (outStatus != nullptr) {
        *outStatus = status;
    }
    return result;
}

} // namespace

extern "C" {

// Opens an admin connection and hands it to the caller, who gives it back with IOS_AdminClose. The
// ticket is optional. *outConnection is cleared before the arguments are checked, so it is null
// after a failure.
VOK_Status IOS_AdminOpen(IOSConnection **outConnection, const IOSPrinterAddress *address,
                         IOSTicketRef ticket) {
    if (outConnection != nullptr) {
        *outConnection = nullptr;
    }
    if (outConnection == nullptr || address == nullptr) {
        return VOK_kErrBadArgument;
    }
    IOSConnection *connection = newConnection("iosContext");
    if (connection == nullptr) {
        return VOK_kErrMemFull;
    }
    return openOwned(
        connection, Command::kAdminOpen,
        [&](VOK_PMTicketRef request) {
            VOK_Status r = setAddress(request, address);
            if (r == 0 && ticket != nullptr) {
                r = VOK_Utl_PMTicketSetTicket(request, ticket, 0);
            }
            return r;
        },
        [&](VOK_Status commandResult, VOK_PMTicketRef reply) {
            // The lambda writes the context into the record while openOwned still holds it;
            // openOwned frees the record only after this has returned.
            return commandResult != 0 ? commandResult
                                      : takeContext(connection, reply, kContextSize);
        },
        outConnection);
}

// This call and the two below differ only in the command number; adminExchange checks the
// arguments and does the work. A channel failure here does not end the accessor, which is left to
// the close.
VOK_Status IOS_AdminGetInfo(IOSConnection *connection, IOSTicketRef request, IOSTicketRef reply) {
    return brivo::guard(VOK_kErrAccessor, [&] {
        return adminExchange(connection, Command::kAdminGetInfo, request, reply);
    });
}

VOK_Status IOS_AdminSetInfo(IOSConnection *connection, IOSTicketRef request, IOSTicketRef reply) {
    return brivo::guard(VOK_kErrAccessor, [&] {
        return adminExchange(connection, Command::kAdminSetInfo, request, reply);
    });
}

VOK_Status IOS_AdminControlInfo(IOSConnection *connection, IOSTicketRef request,
                                IOSTicketRef reply) {
    return brivo::guard(VOK_kErrAccessor, [&] {
        return adminExchange(connection, Command::kAdminControlInfo, request, reply);
    });
}

// On 0 the connection is gone and must not be used again. On an error it is still allocated and
// needs another close.
VOK_Status IOS_AdminClose(IOSConnection *connection) {
    if (connection == nullptr) {
        return VOK_kErrBadArgument;
    }
    return closeConnection(connection, Command::kAdminClose, std::nullopt, false, nullptr);
}

// Registers a callback that runs from IOS_AdminIdleProc, not on its own. A null callback is
// refused; IOS_AdminResetEventCallBack is the way to remove one.
VOK_Status IOS_AdminSetEventCallBack(IOSConnection *connection, IOSAdminEventCallBack callBack,
                                     void *refCon) {
    if (connection == nullptr || callBack == nullptr) {
        return VOK_kErrBadArgument;
    }
    std::int32_t state[3];
    // The current state is fetched before anything is stored. It becomes the baseline, so the
    // first idle call reports only what changed since registration, and a failed fetch leaves an
    // earlier callback and its refCon in force.
    const VOK_Status result = brivo::guard(VOK_kErrAccessor, [&] {
        VOK_Status r = readPrinterState(connection, state);
        return r;
    });
    if (result != 0) {
        return result;
    }
    std::memcpy(connection->lastState, state, sizeof state);
    connection->callBack = callBack;
    connection->refCon = refCon;
    return 0;
}

// Sends nothing to the accessor. lastState keeps its old values, which does no harm because
// registering again replaces them.
VOK_Status IOS_AdminResetEventCallBack(IOSConnection *connection) {
    if (connection == nullptr) {
        return VOK_kErrBadArgument;
    }
    connection->callBack = nullptr;
    connection->refCon = nullptr;
    return 0;
}

// One polling step, to be called repeatedly by the caller. With a callback set, it makes a full
// round trip to the accessor and runs the callback on the calling thread.
VOK_Status IOS_AdminIdleProc(IOSConnection *connection) {
    if (connection == nullptr) {
        return VOK_kErrBadArgument;
    }
    if (connection->callBack == nullptr) {
        return 0;
    }
    std::int32_t state[3];
    const VOK_Status result = brivo::guard(VOK_kErrAccessor, [&] {
        VOK_Status r = readPrinterState(connection, state);
        return r;
    });
    // lastState is unchanged after a failed poll, so a change that happened meanwhile is still
    // reported by the next poll that succeeds.
    if (result != 0) {
        return result;
    }
    // The three integers are compared as one block, and several changes between two polls give one
    // call. If only the online slot goes from 1 to 0, the callback gets the full state with 0 in
    // third place.
    if (std::memcmp(state, connection->lastState, sizeof state) != 0) {
        std::memcpy(connection->lastState, state, sizeof state);
        const IOSAdminPrinterState seen{state[0], state[1], state[2]};
        // The new state is stored before the call, and the connection is not touched after it. The
        // struct is a local, so the callback must copy what it wants to keep.
        connection->callBack(connection, &seen, connection->refCon);
    }
    return 0;
}

VOK_Status IOS_JobOpen(IOSConnection **outJob, const IOSPrinterAddress *address,
                       IOSTicketRef ticket, int32_t *outStatus) {
    return brivo::guard(VOK_kErrAccessor,
                        [&] { return jobOpen(outJob, address, ticket, outStatus, false, 0, 0); });
}

VOK_Status IOS_JobOpen2(IOSConnection **outJob, const IOSPrinterAddress *address,
                        IOSTicketRef ticket, int32_t *outStatus, int32_t portNumber,
                        int32_t channelNumber) {
    return brivo::guard(VOK_kErrAccessor, [&] {
        return jobOpen(outJob, address, ticket, outStatus, true, portNumber, channelNumber);
    });
}

VOK_Status IOS_JobSend(IOSConnection *job, const void *data, uint32_t *ioLength,
                       VOK_Boolean endOfJob, int32_t *outStatus) {
    if (job == nullptr || data == nullptr || ioLength == nullptr) {
        if (ioLength != nullptr) {
            *ioLength = 0;
        }
        if (outStatus != nullptr) {
            *outStatus = 0;
        }
        return VOK_kErrBadArgument;
    }
    std::int32_t status = 0;
    std::uint32_t accepted = 0;
    const VOK_Status result = brivo::guard(VOK_kErrAccessor, [&] {
        TicketHandle request;
        TicketHandle reply;
        VOK_Status r = createRequestAndReply(request, reply);
        if (r == 0) {
            r = setUInt32(request.get(), "SendDataSize", *ioLength);
        }
        if (r == 0) {
            r = setBoolean(request.get(), "eojFlag", endOfJob);
        }
        if (r == 0) {
            r = setContext(request.get(), job);
        }
        if (r == 0) {
            r = setBorrowedBytes(request.get(), "SendData", data, *ioLength);
        }
        if (r == 0) {
            r = VOK_LibAccessorRunCommand(job->accessor, wireNumber(Command::kJobSend),
                                          request.get(), reply.get());
            if (r == 0) {
                readStatus(reply.get(), status);
                std::uint32_t taken = 0;
                r = getUInt32(reply.get(), "SendDataSize", taken);
                if (r == 0) {
                    accepted = taken;
                }
            } else if (r == VOK_kErrPrinterError) {
                readStatus(reply.get(), status);
            }
        }
        return r;
    });
    *ioLength = accepted;
    if (outStatus != nullptr) {
        *outStatus = status;
    }
    return result;
}

// Sends the cancel command without asking for a reply. The job and its accessor stay as they are,
// so IOS_JobClose is still needed to free them.
VOK_Status IOS_JobCancel(IOSConnection *job) {
    if (job == nullptr) {
        return VOK_kErrBadArgument;
    }
    return brivo::guard(VOK_kErrAccessor, [&] {
        TicketHandle request;
        VOK_Status result = request.create(kJobTicketType);
        if (result == 0) {
            result = setContext(request.get(), job);
        }
        if (result == 0) {
            result = VOK_LibAccessorRunCommand(job->accessor, wireNumber(Command::kJobCancel),
                                               request.get(), nullptr);
        }
        return result;
    });
}

// On 0 the job is freed. On an error it remains allocated even with abortJob set, and has to be
// closed again.
VOK_Status IOS_JobClose(IOSConnection *job, VOK_Boolean abortJob, int32_t *outStatus) {
    if (outStatus != nullptr) {
        *outStatus = 0;
    }
    if (job == nullptr) {
        return VOK_kErrBadArgument;
    }
    std::int32_t status = 0;
    const VOK_Status result = closeConnection(job, Command::kJobClose, abortJob, false, &status);
    if (outStatus != nullptr) {
        *outStatus = status;
    }
    return result;
}

// The agency calls fold their failures into one code per function, so the caller cannot tell a bad
// argument from a channel or printer error. jobName and comment may be empty but not null, and
// copies must be at least 1.
VOK_Status IOS_Agency_JobOpen2(IOSConnection **outJob, const IOSPrinterAddress *address,
                               const char *jobName, uint32_t copies, const char *comment,
                               VOK_Boolean isHDDDevice) {
    if (outJob != nullptr) {
        *outJob = nullptr;
    }
    if (outJob == nullptr || address == nullptr || jobName == nullptr || copies == 0 ||
        comment == nullptr) {
        return VOK_kErrAgencyJobOpen;
    }
    // This key, paired with kAgencyContextSize below, is what sets an agency job's context apart
    // from a plain one.
    IOSConnection *job = newConnection("iosAgencyContext");
    if (job == nullptr) {
        return VOK_kErrAgencyJobOpen;
    }
    const VOK_Status result = openOwned(
        job, Command::kAgencyJobOpen2,
        [&](VOK_PMTicketRef request) {
            VOK_Status r = setAddress(request, address);
            if (r == 0) {
                r = setString(request, "jobName", jobName);
            }
            if (r == 0) {
                r = setUInt32(request, "copies", copies);
            }
            if (r == 0) {
                r = setString(request, "comment", comment);
            }
            if (r == 0) {
                r = setBoolean(request, "isHDDDevice", isHDDDevice);
            }
            return r;
        },
        [&](VOK_Status commandResult, VOK_PMTicketRef reply) {
            return commandResult != 0 ? commandResult : takeContext(job, reply, kAgencyContextSize);
        },
        outJob);
    return result == 0 ? 0 : VOK_kErrAgencyJobOpen;
}

VOK_Status IOS_Agency_JobSend(IOSConnection *job, const void *data, uint32_t *ioLength) {
    if (job == nullptr || data == nullptr || ioLength == nullptr || *ioLength == 0) {
        if (ioLength != nullptr) {
            *ioLength = 0;
        }
        return VOK_kErrAgencyJobSend;
    }
    std::uint32_t accepted = 0;
    const VOK_Status result = brivo::guard(VOK_kErrAccessor, [&] {
        TicketHandle request;
        TicketHandle reply;
        VOK_Status r = createRequestAndReply(request, reply);
        if (r == 0) {
            r = setUInt32(request.get(), "SendDataSize", *ioLength);
        }
        if (r == 0) {
            r = setBorrowedBytes(request.get(), "SendData", data, *ioLength);
        }
        if (r == 0) {
            r = setContext(request.get(), job);
        }
        if (r == 0) {
            r = VOK_LibAccessorRunCommand(job->accessor, wireNumber(Command::kAgencyJobSend),
                                          request.get(), reply.get());
        }
        if (r == 0) {
            std::uint32_t taken = 0;
            r = getUInt32(reply.get(), "SendDataSize", taken);
            if (r == 0) {
                accepted = taken;
            }
        }
        return r;
    });
    *ioLength = accepted;
    return result == 0 ? 0 : VOK_kErrAgencyJobSend;
}

// With abortJob non-zero the job is freed whatever the result, so it must not be used after an
// error either. With abortJob 0 an error leaves the record in place for another close. The return
// code is the same in both cases, so the caller has to go by the flag it passed.
VOK_Status IOS_Agency_JobClose(IOSConnection *job, VOK_Boolean abortJob) {
    if (job == nullptr) {
        return VOK_kErrAgencyJobClose;
    }
    const VOK_Status result =
        closeConnection(job, Command::kAgencyJobClose, abortJob, true, nullptr);
    return result == 0 ? 0 : VOK_kErrAgencyJobClose;
}

} // extern "C"
