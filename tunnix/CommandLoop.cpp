// The accessor's message loop: one request message in, one reply message out, in order.
#include "CommandLoop.h"

#include "accessor/codec/AccessorCommands.h"
#include "accessor/codec/AccessorFrame.h"

namespace tunnix {

namespace {

bool carriesJobData(std::uint32_t command) {
    using brivo::accessor::Command;
    using brivo::accessor::wireNumber;
    return command == wireNumber(Command::kJobSend) ||
           command == wireNumber(Command::kAgencyJobSend);
}

Reply refusal(Status status) {
    Reply r;
    r.status = status != VOK_kNoErr ? status : VOK_kErrTicketFailed;
    return r;
}

} // namespace

CommandLoop::CommandLoop(int inFd, int outFd, CommandHandler &handler)
    : in_(inFd), out_(outFd), handler_(handler) {}

Reply CommandLoop::answer(CommandHandler &handler, std::uint32_t command,
                          brivo::platform::Bytes &message) {
    if (message.empty()) {
        return handler.handle(command, nullptr);
    }
    Status status = VOK_kNoErr;
    if (carriesJobData(command)) {
        // A chunk's data stays in base64 inside the message, which goes with the chunk to be
        // decoded where it is written, so that the reply need not wait for the decoding.
        std::optional<std::string_view> text;
        Ticket request =
            Ticket::fromXmlDeferring(message.data(), message.size(), "SendData", text, status);
        if (!request) {
            return refusal(status);
        }
        if (!text) {
            return handler.handle(command, &request);
        }
        EncodedChunk chunk;
        chunk.offset = static_cast<std::size_t>(
            reinterpret_cast<const std::uint8_t *>(text->data()) - message.data());
        chunk.length = text->size();
        chunk.message = std::move(message);
        return handler.handle(command, &request, &chunk);
    }
    Ticket request = Ticket::fromXml(message.data(), message.size(), status);
    if (!request) {
        return refusal(status);
    }
    return handler.handle(command, &request);
}

int CommandLoop::run() {
    brivo::platform::Bytes message;
    for (;;) {
        std::uint8_t bytes[brivo::accessor::kHeaderSize];
        if (socket_read(in_, bytes, sizeof bytes) != 0) {
            // The caller closed the pipe (or it broke): nothing more will come.
            return 0;
        }
        const brivo::accessor::FrameHeader header = brivo::accessor::decodeHeader(bytes);
        if (!brivo::accessor::isAcceptablePayloadLength(header.length)) {
            return 2;
        }
        // One buffer serves message after message; one that went with a job's chunk is
        // replaced by one the jobs gave back.
        if (message.capacity() < header.length) {
            message = handler_.messageBuffers()->take(header.length);
        } else {
            message.resize(header.length);
        }
        if (header.length > 0 && socket_read(in_, message.data(), header.length) != 0) {
            return 2;
        }
        Reply reply = answer(handler_, header.command, message);
        if (message.capacity() > MessageBuffers::kLargestKept) {
            // A huge request's memory goes back now, not with the next request.
            message = brivo::platform::Bytes();
        }

        Value xml;
        if (reply.ticket) {
            xml = reply.ticket.toXmlData();
            if (!xml && reply.status == VOK_kNoErr) {
                reply.status = VOK_kErrCannotMake;
            }
        }
        brivo::accessor::FrameHeader out;
        out.command = header.command;
        out.status = static_cast<std::uint32_t>(reply.status);
        out.length = xml ? static_cast<std::uint32_t>(VOK_ValDataGetLength(xml.get())) : 0;
        if (brivo::accessor::writeMessage(out_, out,
                                          xml ? VOK_ValDataGetBytes(xml.get()) : nullptr) != 0) {
            return 3;
        }
    }
}

} // namespace tunnix
