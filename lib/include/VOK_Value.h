/* The library's reference-counted values and their XML property-list form, as a C API.

   Conventions: a null handle is accepted everywhere and answered with the function's failure
   value. Create and Copy functions hand out a new reference (release it with VOK_ValRelease);
   Get functions on containers hand out borrowed values that live as long as the container holds
   them. Reference counts are thread-safe; the contents of one array or dictionary are used by
   one thread at a time. Arrays and dictionaries are mutable. */
#ifndef VOK_VALUE_H
#define VOK_VALUE_H

#include <stdint.h>

#include "BrivoExport.h"
#include "VOK_Types.h"

BRIVO_EXTERN_C_BEGIN

/* Reference counting. VOK_ValRetain returns its argument; both ignore null. */
BRIVO_EXPORT VOK_ValueRef VOK_ValRetain(VOK_ValueRef v);
BRIVO_EXPORT void VOK_ValRelease(VOK_ValueRef v);

/* 1 string, 2 number, 3 Boolean, 4 data, 5 array, 6 dictionary, 7 date, 0 for null. */
BRIVO_EXPORT int32_t VOK_ValGetKind(VOK_ValueRef v);

/* 1 when both values have the same kind and contents (numbers compare by value), else 0. */
BRIVO_EXPORT int32_t VOK_ValEqual(VOK_ValueRef a, VOK_ValueRef b);

/* A deep copy in which every array and dictionary is a new one (new reference; null when v is
   null). */
BRIVO_EXPORT VOK_ValueRef VOK_ValCopyDeep(VOK_ValueRef v);

/* The token standing for the default allocator where one must be given. Never null. */
BRIVO_EXPORT VOK_ValueRef VOK_ValAllocatorDefault(void);

/* Strings hold UTF-8 text. Create returns null for null or text that is not valid UTF-8.
   CopyUTF8 writes a zero-terminated copy cut to size - 1 bytes (nothing when buf is null or
   size is 0) and returns the full UTF-8 length, or -1 when s is not a string. */
BRIVO_EXPORT VOK_ValueRef VOK_ValStringCreate(const char *utf8);
BRIVO_EXPORT VOK_ValueRef VOK_ValStringCreateWithBytes(const void *bytes, int64_t length,
                                                       VOK_StringEncoding encoding);
BRIVO_EXPORT int32_t VOK_ValStringCopyUTF8(VOK_ValueRef s, char *buf, int32_t size);
/* The string's UTF-8 text, borrowed and zero-terminated, or null when s is not a string. */
BRIVO_EXPORT const char *VOK_ValStringGetUTF8(VOK_ValueRef s);

/* Numbers remember whether they were made as signed 32-bit, signed 64-bit or double. The
   getters answer 0, or -1 when n is not a number (a double is cut toward zero for SInt64). */
BRIVO_EXPORT VOK_ValueRef VOK_ValNumberCreateSInt32(int32_t value);
BRIVO_EXPORT VOK_ValueRef VOK_ValNumberCreateSInt64(int64_t value);
BRIVO_EXPORT VOK_ValueRef VOK_ValNumberCreateDouble(double value);
BRIVO_EXPORT int32_t VOK_ValNumberGetSInt64(VOK_ValueRef n, int64_t *out);
BRIVO_EXPORT int32_t VOK_ValNumberGetDouble(VOK_ValueRef n, double *out);
/* VOK_kNumberTypeSInt32, VOK_kNumberTypeSInt64 or VOK_kNumberTypeDouble; 0 when not a number. */
BRIVO_EXPORT int32_t VOK_ValNumberGetType(VOK_ValueRef n);

/* Booleans: Create stores true for any non-zero byte. Get answers 1, 0, or -1 when b is not a
   Boolean. */
BRIVO_EXPORT VOK_ValueRef VOK_ValBooleanCreate(uint8_t b);
BRIVO_EXPORT int32_t VOK_ValBooleanGet(VOK_ValueRef b);

/* Data: a copy of length bytes (bytes may be null when length is 0; null for a negative
   length). GetBytes is borrowed (null when d is not data); GetLength is -1 when not data. */
BRIVO_EXPORT VOK_ValueRef VOK_ValDataCreate(const void *bytes, int64_t length);
BRIVO_EXPORT const uint8_t *VOK_ValDataGetBytes(VOK_ValueRef d);
BRIVO_EXPORT int64_t VOK_ValDataGetLength(VOK_ValueRef d);

/* Dates: seconds since 2001-01-01 00:00:00 UTC. Get answers 0, or -1 when t is not a date. */
BRIVO_EXPORT VOK_ValueRef VOK_ValDateCreate(double secondsSince2001);
BRIVO_EXPORT int32_t VOK_ValDateGet(VOK_ValueRef t, double *secondsSince2001);

/* Arrays. Append, Insert and Set retain the value and answer 0, or -1 for a bad argument.
   GetAt is borrowed; null for an index out of range. Count is -1 when a is not an array. */
BRIVO_EXPORT VOK_ValueRef VOK_ValArrayCreate(void);
BRIVO_EXPORT int32_t VOK_ValArrayAppend(VOK_ValueRef a, VOK_ValueRef v);
BRIVO_EXPORT int32_t VOK_ValArrayInsertAt(VOK_ValueRef a, int64_t i, VOK_ValueRef v);
BRIVO_EXPORT int32_t VOK_ValArraySetAt(VOK_ValueRef a, int64_t i, VOK_ValueRef v);
BRIVO_EXPORT int32_t VOK_ValArrayRemoveAt(VOK_ValueRef a, int64_t i);
BRIVO_EXPORT int64_t VOK_ValArrayGetCount(VOK_ValueRef a);
BRIVO_EXPORT VOK_ValueRef VOK_ValArrayGetAt(VOK_ValueRef a, int64_t i);

/* Dictionaries with UTF-8 string keys, kept in key order. Set retains the value and replaces
   an entry with the same key; Set and Remove answer 0, or -1 for a bad argument (removing a
   missing key is 0). Get is borrowed, null when the key is missing. Count is -1 when d is not a
   dictionary. GetKeyAt and GetValueAt walk the entries in key order (both borrowed). */
BRIVO_EXPORT VOK_ValueRef VOK_ValDictCreate(void);
BRIVO_EXPORT int32_t VOK_ValDictSet(VOK_ValueRef d, const char *key, VOK_ValueRef v);
BRIVO_EXPORT VOK_ValueRef VOK_ValDictGet(VOK_ValueRef d, const char *key);
BRIVO_EXPORT int32_t VOK_ValDictRemove(VOK_ValueRef d, const char *key);
BRIVO_EXPORT int64_t VOK_ValDictGetCount(VOK_ValueRef d);
BRIVO_EXPORT const char *VOK_ValDictGetKeyAt(VOK_ValueRef d, int64_t i);
BRIVO_EXPORT VOK_ValueRef VOK_ValDictGetValueAt(VOK_ValueRef d, int64_t i);

/* XML property lists, format version 1.0.
   VOK_PropertyListCreateData writes plist as an XML document (new data reference), or answers
   null and, when error is given, a new string describing the failure.
   VOK_PropertyListCreateWithData reads an XML property-list document; arrays and dictionaries
   are always mutable, whatever the options. It never fetches anything from the network. On
   failure it answers null and a new error string when error is given. format, when given,
   receives VOK_kPropertyListXMLFormat_v1_0. */
BRIVO_EXPORT VOK_ValueRef VOK_PropertyListCreateData(VOK_AllocatorRef allocator, VOK_ValueRef plist,
                                                     VOK_PropertyListFormat format,
                                                     VOK_PropertyListOptions options,
                                                     VOK_ValueRef *error);
BRIVO_EXPORT VOK_ValueRef VOK_PropertyListCreateWithData(VOK_AllocatorRef allocator,
                                                         VOK_ValueRef data,
                                                         VOK_PropertyListOptions options,
                                                         VOK_PropertyListFormat *format,
                                                         VOK_ValueRef *error);

BRIVO_EXTERN_C_END

#endif
