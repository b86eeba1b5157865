// The accessor's message loop: one request message in, one reply message out, in order.
#include "CommandLoop.h"

#include <cstdlib>

#include "accessor/codec/AccessorFrame.h"

namespace tunnix {

CommandLoop::CommandLoop(int inFd, int outFd, CommandHandler &handler)
    : in_(inFd), out_(outFd), handler_(handler) {}

// An empty payload reaches the handler as a null request, so handlers can tell "no ticket sent"
// from a ticket that was parsed.
Reply CommandLoop::answer(CommandHandler &handler, std::uint32_t command,
                          const std::uint8_t *payload, std::size_t length) {
    if (length == 0) {
        return handler.handle(command, nullptr);
    }
    Status status = VOK_kNoErr;
    Ticket request = Ticket::fromXml(payload, length, status);
    // A payload that does not parse still gets a reply and the loop goes on. The fallback code
    // covers a parse that failed without setting a status, which would otherwise go out as
    // success.
    if (!request) {
        Reply r;
        r.status = status != VOK_kNoErr ? status : VOK_kErrTicketFailed;
        return r;
    }
    return handler.handle(command, &request);
}

int CommandLoop::run() {
    for (;;) {
        std::uint8_t bytes[brivo::accessor::kHeaderSize];
        if (socket_read(in_, bytes, sizeof bytes) != 0) {
            // The caller closed the pipe (or it broke): nothing more will come.
            return 0;
        }
        const brivo::accessor::FrameHeader header = brivo::accessor::decodeHeader(bytes);
        // This check comes before malloc so that the length in the header cannot drive the
        // allocation. Returning is the only way out here: the unread payload is still in the
        // stream, and its bytes would be taken for the next header.
        if (!brivo::accessor::isAcceptablePayloadLength(header.length)) {
            return 2;
        }
        // Stays null for a zero length, which answer() never dereferences and free() accepts.
        void *payload = nullptr;
        if (header.length > 0) {
            payload = std::malloc(header.length);
            if (payload == nullptr) {
                return 2;
            }
            if (socket_read(in_, payload, header.length) != 0) {
                std::free(payload);
                return 2;
            }
        }
        Reply reply = answer(handler_, header.command, static_cast<const std::uint8_t *>(payload),
                             header.length);
        std::free(payload);

        std::vector<std::uint8_t> xml;
        if (reply.ticket) {
            xml = reply.ticket.toXml();
            // A ticket that yields no XML turns success into an error, but an error the handler
            // already set is kept.
            if (xml.empty() && reply.status == VOK_kNoErr) {
                reply.status = VOK_kErrCannotMake;
            }
        }
        brivo::accessor::FrameHeader out;
        out.command = header.command;
        out.status = static_cast<std::uint32_t>(reply.status);
        out.length = static_cast<std::uint32_t>(xml.size());
        if (brivo::accessor::writeMessage(out_, out, xml.empty() ? nullptr : xml.data()) != 0) {
            return 3;
        }
    }
}

} // namespace tunnix
