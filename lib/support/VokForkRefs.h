// Open-file reference numbers: small positive 16-bit numbers standing for open descriptors, so
// that 0 always means "not open".
#pragma once

#include <cstdint>

namespace brivo::support {

// A new reference number for fd (which it now owns), or 0 when the table is full.
int16_t forkRefOpen(int fd);
// The descriptor of a reference number, or -1 when it is not open.
int forkRefDescriptor(int16_t refNum);
// Closes the descriptor and frees the number; unknown numbers are ignored.
void forkRefClose(int16_t refNum);

} // namespace brivo::support
