/* Browses the "Rendezvous" module through the library's C ABI for printers of one model and
 * prints, one a line, "count N" and then "printer NAME ADDRESS" for each (ADDRESS is the opaque
 * printer address shown as text). Run by the DNS-SD test inside a network namespace. Exit status
 * 0 when the calls worked, 1 otherwise. */
#include "IOS.h"
#include "VOK_Value.h"

#include <stdio.h>

int main(int argc, char **argv) {
    IOSSearchKeyListRef keys = NULL;
    IOSPrinterListRef list = NULL;
    int32_t count;
    int32_t i;
    if (argc != 2 || IOS_Initialize() != 0 || IOS_SearchKeyListCreate(&keys) != 0 ||
        IOS_SearchKeyListAppend(keys, argv[1]) != 0) {
        return 1;
    }
    if (IOS_PrinterListCreate("Rendezvous", NULL, keys, &list) != 0) {
        IOS_SearchKeyListDispose(keys);
        return 1;
    }
    count = IOS_PrinterListGetCount(list);
    printf("count %d\n", (int)count);
    for (i = 0; i < count; ++i) {
        char name[256] = {0};
        IOSPrinterAddress *address = NULL;
        VOK_ValueRef data = NULL;
        if (IOS_PrinterListGetAddress(list, (uint32_t)i, name, &address) != 0 ||
            IOS_PrinterAddressGetCFPrinterAddress(address, &data) != 0) {
            return 1;
        }
        printf("printer %s %.*s\n", name, (int)VOK_ValDataGetLength(data),
               (const char *)VOK_ValDataGetBytes(data));
        IOS_PrinterAddressDispose(address);
    }
    IOS_PrinterListDispose(list);
    IOS_SearchKeyListDispose(keys);
    IOS_Terminate();
    return 0;
}
