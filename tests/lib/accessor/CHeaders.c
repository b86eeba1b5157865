/* The channel's and the I/O service's public headers compile on their own as plain C. */
#include "IOS.h"
#include "VOK_IOS.h"
#include "VOK_Lib.h"

int brivo_channel_headers_compile_as_c(void) {
    return (int)sizeof(VokAccessor);
}
