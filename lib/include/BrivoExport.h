/* Export and C-linkage macros shared by every public header of BrivoCommonLib64. */
#ifndef BRIVO_EXPORT_H
#define BRIVO_EXPORT_H

/* The library is built with hidden visibility; only names marked with this macro (and matched
   by the linker version script) leave the shared object. */
#define BRIVO_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
#define BRIVO_EXTERN_C_BEGIN extern "C" {
#define BRIVO_EXTERN_C_END }
#else
#define BRIVO_EXTERN_C_BEGIN
#define BRIVO_EXTERN_C_END
#endif

#endif
