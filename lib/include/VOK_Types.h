/* Plain C types shared by the library's public headers: status, Boolean, allocator,
   text encodings, property-list options and the page rectangle. */
#ifndef VOK_TYPES_H
#define VOK_TYPES_H

#include <stdint.h>

#include "BrivoExport.h"

BRIVO_EXTERN_C_BEGIN

/* Result of every library call: 0 for success, otherwise an error code. */
typedef int32_t VOK_Status;

/* A Boolean travels as one byte: 0 false, 1 true. */
typedef uint8_t VOK_Boolean;

/* Handle of a reference-counted value (string, number, Boolean, data, array, dictionary, date).
   Functions named ...Create... and ...Copy... hand out a new reference that the caller releases
   with VOK_ValRelease; functions named ...Get... hand out a borrowed value unless their header
   comment says otherwise. */
typedef const struct VOK_Value *VOK_ValueRef;

/* Allocator argument of the ticket functions. Null stands for the default allocator; the token
   returned by VOK_ValAllocatorDefault stands for it where an allocator must be given. */
typedef VOK_ValueRef VOK_AllocatorRef;

/* Text encodings understood by the string conversions. */
typedef uint32_t VOK_StringEncoding;
enum {
    VOK_kStringEncodingMacRoman = 0x0000,
    VOK_kStringEncodingUnicode = 0x0100, /* UTF-16, big-endian without a byte-order mark */
    VOK_kStringEncodingISOLatin1 = 0x0201,
    VOK_kStringEncodingISOLatin2 = 0x0202,
    VOK_kStringEncodingWindowsLatin1 = 0x0500,
    VOK_kStringEncodingASCII = 0x0600,
    VOK_kStringEncodingShiftJIS = 0x0A01,
    VOK_kStringEncodingUTF8 = 0x08000100,
    VOK_kStringEncodingUTF16BE = 0x10000100,
    VOK_kStringEncodingUTF16LE = 0x14000100
};

/* The encoding of C strings on this system. */
#define VOK_kStringEncodingSystem VOK_kStringEncodingUTF8

/* Property-list serialization format and mutability options. */
typedef int32_t VOK_PropertyListFormat;
enum { VOK_kPropertyListXMLFormat_v1_0 = 100 };
typedef uint32_t VOK_PropertyListOptions;
enum {
    VOK_kPropertyListImmutable = 0,
    VOK_kPropertyListMutableContainers = 1,
    VOK_kPropertyListMutableContainersAndLeaves = 2
};

/* A page rectangle: four 64-bit floats. */
typedef struct VOK_PMRect {
    double top;
    double left;
    double bottom;
    double right;
} VOK_PMRect;

/* Value kinds as answered by VOK_ValGetKind. */
enum {
    VOK_kValueKindNull = 0,
    VOK_kValueKindString = 1,
    VOK_kValueKindNumber = 2,
    VOK_kValueKindBoolean = 3,
    VOK_kValueKindData = 4,
    VOK_kValueKindArray = 5,
    VOK_kValueKindDictionary = 6,
    VOK_kValueKindDate = 7
};

/* How a number was made, as answered by VOK_ValNumberGetType. */
enum { VOK_kNumberTypeSInt32 = 1, VOK_kNumberTypeSInt64 = 2, VOK_kNumberTypeDouble = 3 };

BRIVO_EXTERN_C_END

#endif
