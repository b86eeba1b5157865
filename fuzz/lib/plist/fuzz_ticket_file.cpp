// Fuzz target for the ticket file form: the input is a ticket file, read through the public
// function; a ticket read from it is written to the file form and to the raw form again, and
// both of those read back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "CFWrapTicket.h"
#include "VOK_Value.h"

namespace {

std::string scratchPath(const char *what) {
    static const std::string base = "/tmp/fuzz-ticket-file-" + std::to_string(::getpid());
    return base + what;
}

bool writeAll(const std::string &path, const uint8_t *data, size_t size) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string in = scratchPath(".in"), out = scratchPath(".out");
    if (!writeAll(in, data, size))
        return 0;
    CFWrapTicketRef ticket = nullptr;
    VOK_Status err = CFWrapTicketReadXMLFromFile(nullptr, in.c_str(), &ticket);
    ::unlink(in.c_str());
    if (err != 0) {
        if (err != -30870 && err != -9781)
            std::abort();
        return 0;
    }
    if (VOK_ValGetKind(ticket) != VOK_kValueKindDictionary)
        std::abort();

    // The raw form of what was read reads back, unless it holds a value the writer refuses.
    VOK_ValueRef xml = nullptr;
    if (CFWrapTicketToXML(ticket, &xml) == 0) {
        CFWrapTicketRef raw = nullptr;
        if (CFWrapXMLToTicket(nullptr, xml, &raw, nullptr) != 0)
            std::abort();
        VOK_ValRelease(raw);
        VOK_ValRelease(xml);
    }

    // The file form of it reads back as a ticket.
    if (CFWrapTicketWriteXMLToFile(ticket, out.c_str()) == 0) {
        CFWrapTicketRef again = nullptr;
        if (CFWrapTicketReadXMLFromFile(nullptr, out.c_str(), &again) != 0)
            std::abort();
        VOK_ValRelease(again);
        ::unlink(out.c_str());
    }
    CFWrapTicketRelease(ticket);
    return 0;
}
