/* Loads libcups the way the accessor does before its first IPP request, and ends: the share of an
 * accessor's start that talking IPP through libcups costs, with nothing else of the accessor. */
#include <dlfcn.h>

int main(void) {
    return dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL) != 0 ? 0 : 1;
}
