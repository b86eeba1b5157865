// Printer texts (administrator, device name, location) read from tickets and turned into UTF-8.
#pragma once

#include "binding/ACSIOSProcTypes.h"

#include <cstddef>
#include <cstdint>

// Source encodings of z_ConvertEncode.
enum ACS_TextEncoding : int {
    kACS_EncodingISOLatin1 = 1,
    kACS_EncodingISOLatin2 = 2,
    kACS_EncodingShiftJIS = 3,
};

// IANA character-set numbers (MIBenum) that the printers report.
enum : int32_t {
    kACS_MIB_USASCII = 3,
    kACS_MIB_ISOLatin1 = 4,
    kACS_MIB_ISOLatin2 = 5,
    kACS_MIB_ShiftJIS = 17,
    kACS_MIB_UCS2 = 1000,
};

// Adds the three requests of a text key ("ostrel.ManagerName", "ostrel.DeviceName",
// "ostrel.DeviceLocations"): the text as a C string, its character-set number and its raw
// bytes. -999 for another key or when the binding cannot call; else the first error, or 0.
ACS_Status ACS_ORG_IOS_TicketSetAttributeForByDataStr(ACS_IOSTicketRef ticket, const char *key);

// Reads a text key from a reply ticket into buffer (bufferSize bytes, always zero-terminated
// when bufferSize > 0) as UTF-8, converting the raw bytes from their character set; falls back
// to the plain C-string reading. isJapanese decodes US-ASCII as Shift_JIS.
ACS_Status ACS_ORG_IOS_TicketGetCStringFromData(ACS_IOSTicketRef ticket, const char *key,
                                                char *buffer, uint32_t bufferSize, bool isJapanese);

// Converts count bytes in encoding to a zero-terminated UTF-8 string in buffer (cut to
// bufferSize - 1 bytes). Bytes that are not valid in the encoding leave buffer untouched.
void z_ConvertEncode(const uint8_t *bytes, size_t count, ACS_TextEncoding encoding, char *buffer,
                     size_t bufferSize);
