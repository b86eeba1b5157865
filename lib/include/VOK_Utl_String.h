/* String and collection helpers of BrivoCommonLib64: NUL-terminated and length-prefixed 8-bit
   strings, and copying and releasing arrays and dictionaries of values.

   A length-prefixed string is a byte count (0 to 255) followed by that many bytes. */
#ifndef VOK_UTL_STRING_H
#define VOK_UTL_STRING_H

#include <stddef.h>
#include <stdint.h>

#include "BrivoExport.h"
#include "VOK_Types.h"

BRIVO_EXTERN_C_BEGIN

/* The length of a C string; 0 for null. */
BRIVO_EXPORT size_t VOK_Utl_strlen(const char *string);

/* Copies source with its terminator to destination and returns the address of destination's
   new terminator. When either is null nothing is copied and destination is returned. The
   caller makes sure destination has room. */
BRIVO_EXPORT char *VOK_Utl_strcpy(char *destination, const char *source);

/* Appends source at destination's terminator and returns the address of the new terminator.
   When either is null nothing happens and destination is returned. */
BRIVO_EXPORT char *VOK_Utl_strcat(char *destination, const char *source);

/* Compares bytes as signed 8-bit values up to the first difference or the first terminator in
   either string: a's byte minus b's byte (0 when equal). -1 when either string is null. */
BRIVO_EXPORT int16_t VOK_Utl_strcmp(const char *a, const char *b);

/* Turns the length-prefixed string in buffer into a C string in place: the bytes move down by
   one and a terminator follows them. A zero prefix leaves the buffer as it is (already an empty
   C string). Returns buffer (null for null). */
BRIVO_EXPORT char *VOK_Utl_p2cstr(unsigned char *buffer);

/* The value of a length-prefixed ASCII text made of an optional sign and decimal digits, into
   *number. 0 when there are no digits, when anything else is in the text, or when the value
   does not fit in 32 bits. Nothing for a null out argument. */
BRIVO_EXPORT void VOK_Utl_StringToNum(const unsigned char *text, int32_t *number);

/* Converts a string value to a length-prefixed string in the given encoding, in buffer of
   bufferSize bytes (prefix included). 1 on success; 0 when the text has no form in that
   encoding or does not fit (255 bytes at most); 206 when the string or the buffer is null. */
BRIVO_EXPORT int32_t VOK_Utl_CFStringGetPascalString(VOK_ValueRef string, unsigned char *buffer,
                                                     int32_t bufferSize,
                                                     VOK_StringEncoding encoding);

/* A new array holding, in order, a copy of each number (same number type), string and data
   element of array; Booleans, arrays, dictionaries and other values are left out. Null for a
   null or non-array argument or when the copy cannot be made. The caller releases it. */
BRIVO_EXPORT VOK_ValueRef VOK_Utl_CFArrayCreateCopy(VOK_ValueRef array);

/* Release one reference; null is ignored. The dictionary release ignores its second argument. */
BRIVO_EXPORT void VOK_Utl_CFArrayRelease(VOK_ValueRef array);
BRIVO_EXPORT void VOK_Utl_CFDictionaryRelease(VOK_ValueRef dictionary, void *unused);

BRIVO_EXTERN_C_END

#endif
