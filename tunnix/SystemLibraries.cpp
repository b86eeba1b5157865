// libcups, the Avahi client, libusb and libxml2, loaded when first needed rather than at
// start-up.
#include "SystemLibraries.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace tunnix {

namespace {

// Opens the libraries at run time and fills one table of function pointers for each API. cupsApi,
// avahiApi and usbApi do this in the initializer of a local static, so it happens once and a
// failure is remembered like a success. cups, avahi and usb hand out the same tables as references
// and end the process if there is none. This macro expects handle, api and ok where it is used;
// one symbol not found turns ok false for the whole table.
#define TUNNIX_LOAD_FUNCTION(name)                                                                 \
    api.name = reinterpret_cast<decltype(api.name)>(dlsym(handle, #name));                         \
    ok = ok && api.name != nullptr;

void *open(const char *soname) {
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call, and RTLD_LOCAL
    // keeps the library's symbols from resolving those of libraries loaded afterwards.
    return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

} // namespace

const CupsApi *cupsApi() {
    static const CupsApi *loaded = []() -> const CupsApi * {
        static CupsApi api;
        void *handle = open("libcups.so.2");
        bool ok = handle != nullptr;
        if (!ok) {
            return nullptr;
        }
        TUNNIX_CUPS_FUNCTIONS(TUNNIX_LOAD_FUNCTION)
        return ok ? &api : nullptr;
    }();
    return loaded;
}

const AvahiApi *avahiApi() {
    static const AvahiApi *loaded = []() -> const AvahiApi * {
        static AvahiApi api;
        void *handle = open("libavahi-common.so.3");
        bool ok = handle != nullptr;
        if (!ok) {
            return nullptr;
        }
        TUNNIX_AVAHI_COMMON_FUNCTIONS(TUNNIX_LOAD_FUNCTION)
        handle = open("libavahi-client.so.3");
        // The handle now means the client library, while ok still carries the result of the common
        // functions.
        ok = ok && handle != nullptr;
        if (!ok) {
            return nullptr;
        }
        TUNNIX_AVAHI_CLIENT_FUNCTIONS(TUNNIX_LOAD_FUNCTION)
        return ok ? &api : nullptr;
    }();
    return loaded;
}

const UsbApi *usbApi() {
    static const UsbApi *loaded = []() -> const UsbApi * {
        static UsbApi api;
        void *handle = open("libusb-1.0.so.0");
        bool ok = handle != nullptr;
        if (!ok) {
            return nullptr;
        }
        TUNNIX_USB_FUNCTIONS(TUNNIX_LOAD_FUNCTION)
        return ok ? &api : nullptr;
    }();
    return loaded;
}

const XmlApi *xmlApi() {
    static const XmlApi *loaded = []() -> const XmlApi * {
        static XmlApi api;
        void *handle = open(TUNNIX_LIBXML2_SONAME);
        bool ok = handle != nullptr;
        if (!ok) {
            std::fprintf(stderr, "Tunnix: cannot open %s: %s\n", TUNNIX_LIBXML2_SONAME, dlerror());
            return nullptr;
        }
        TUNNIX_XML_FUNCTIONS(TUNNIX_LOAD_FUNCTION)
        if (!ok) {
            std::fprintf(stderr, "Tunnix: %s lacks a function the ticket reader needs\n",
                         TUNNIX_LIBXML2_SONAME);
        }
        return ok ? &api : nullptr;
    }();
    return loaded;
}

const CupsApi &cups() {
    const CupsApi *api = cupsApi();
    if (api == nullptr) {
        std::abort();
    }
    return *api;
}

const AvahiApi &avahi() {
    const AvahiApi *api = avahiApi();
    if (api == nullptr) {
        std::abort();
    }
    return *api;
}

const UsbApi &usb() {
    const UsbApi *api = usbApi();
    if (api == nullptr) {
        std::abort();
    }
    return *api;
}

} // namespace tunnix
