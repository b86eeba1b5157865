// The XML forms of the dictionary ticket over the platform's property-list functions, and the
// file reading and writing behind the file form.
#pragma once

#include <cstdint>
#include <string>

#include "CFWrapTicket.h"
#include "ticket/DictTicket.h"

#include <sys/types.h>

namespace brivo::ticket {

// The property-list document of a dictionary; 0, or -30870 when the property-list functions
// are missing or the value cannot be written.
int32_t writePropertyList(const DictValue *dict, platform::ValuePtr &data);

// The dictionary in a property-list document; 0, or -30870 when the functions are missing,
// the document does not parse or its top level is not a dictionary.
int32_t readPropertyList(const VOK_Value *data, Ref<DictValue> &dict);

// Reads a whole file; false when it cannot be read.
bool readWholeFile(const char *path, std::string &bytes);

// Replaces the file at path with the bytes: written to a new file beside it and renamed over
// the old one, so a failed write leaves no partial file and the old file in place. The new
// file gets the usual permissions (0666 less the process's umask). False on any failure.
bool replaceFile(const char *path, const uint8_t *bytes, size_t length);
// The same, the new file given accessMode on its open descriptor before the rename (a path
// could lead elsewhere by then): modeApplied tells whether that worked. A mode of 0 changes
// nothing.
bool replaceFile(const char *path, const uint8_t *bytes, size_t length, mode_t accessMode,
                 bool &modeApplied);

// Writes the ticket's file form to path through replaceFile with accessMode.
VOK_Status writeTicketFile(CFWrapTicketRef ticket, const char *path, mode_t accessMode,
                           bool &modeApplied);

} // namespace brivo::ticket
