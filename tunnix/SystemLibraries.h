// libcups, the Avahi client, libusb and libxml2, loaded when first needed rather than at
// start-up, so that commands which reach no printer (module list, messages, autostart) start
// quickly, and a command without a ticket never loads libxml2 (with ICU, liblzma and libz).
#pragma once

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/malloc.h>
#include <avahi-common/simple-watch.h>
#include <cups/cups.h>
#include <libusb.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

namespace tunnix {

// clang-format off
#define TUNNIX_CUPS_FUNCTIONS(X)                                                                   \
    X(cupsArrayFirst)                                                                              \
    X(cupsDoRequest)                                                                               \
    X(cupsFreeDests)                                                                               \
    X(cupsGetDests2)                                                                               \
    X(cupsGetOption)                                                                               \
    X(cupsGetResponse)                                                                             \
    X(cupsHashData)                                                                                \
    X(cupsLastError)                                                                               \
    X(cupsSendRequest)                                                                             \
    X(cupsSetDests2)                                                                               \
    X(cupsUser)                                                                                    \
    X(cupsWriteRequestData)                                                                        \
    X(httpAssembleURI)                                                                             \
    X(httpClose)                                                                                   \
    X(httpConnect2)                                                                                \
    X(httpCopyCredentials)                                                                         \
    X(httpCredentialsGetExpiration)                                                                \
    X(httpCredentialsGetTrust)                                                                     \
    X(httpFreeCredentials)                                                                         \
    X(httpSeparateURI)                                                                             \
    X(httpSetTimeout)                                                                              \
    X(ippAddCollection)                                                                            \
    X(ippAddInteger)                                                                               \
    X(ippAddString)                                                                                \
    X(ippAddStrings)                                                                               \
    X(ippCopyAttribute)                                                                            \
    X(ippDelete)                                                                                   \
    X(ippFindAttribute)                                                                            \
    X(ippFirstAttribute)                                                                           \
    X(ippGetBoolean)                                                                               \
    X(ippGetCollection)                                                                            \
    X(ippGetCount)                                                                                 \
    X(ippGetGroupTag)                                                                              \
    X(ippGetInteger)                                                                               \
    X(ippGetName)                                                                                  \
    X(ippGetOctetString)                                                                           \
    X(ippGetStatusCode)                                                                            \
    X(ippGetString)                                                                                \
    X(ippGetValueTag)                                                                              \
    X(ippNew)                                                                                      \
    X(ippNewRequest)                                                                               \
    X(ippNextAttribute)
// clang-format on

// clang-format off
#define TUNNIX_AVAHI_COMMON_FUNCTIONS(X)                                                           \
    X(avahi_address_snprint)                                                                       \
    X(avahi_free)                                                                                  \
    X(avahi_simple_poll_free)                                                                      \
    X(avahi_simple_poll_get)                                                                       \
    X(avahi_simple_poll_iterate)                                                                   \
    X(avahi_simple_poll_new)                                                                       \
    X(avahi_string_list_find)                                                                      \
    X(avahi_string_list_get_pair)
// clang-format on

// clang-format off
#define TUNNIX_AVAHI_CLIENT_FUNCTIONS(X)                                                           \
    X(avahi_client_free)                                                                           \
    X(avahi_client_new)                                                                            \
    X(avahi_service_browser_free)                                                                  \
    X(avahi_service_browser_new)                                                                   \
    X(avahi_service_resolver_free)                                                                 \
    X(avahi_service_resolver_new)
// clang-format on

// clang-format off
#define TUNNIX_USB_FUNCTIONS(X)                                                                    \
    X(libusb_bulk_transfer)                                                                        \
    X(libusb_claim_interface)                                                                      \
    X(libusb_close)                                                                                \
    X(libusb_control_transfer)                                                                     \
    X(libusb_exit)                                                                                 \
    X(libusb_free_config_descriptor)                                                               \
    X(libusb_free_device_list)                                                                     \
    X(libusb_get_active_config_descriptor)                                                         \
    X(libusb_get_bus_number)                                                                       \
    X(libusb_get_device_address)                                                                   \
    X(libusb_get_device_descriptor)                                                                \
    X(libusb_get_device_list)                                                                      \
    X(libusb_get_port_numbers)                                                                     \
    X(libusb_get_string_descriptor_ascii)                                                          \
    X(libusb_init)                                                                                 \
    X(libusb_open)                                                                                 \
    X(libusb_release_interface)                                                                    \
    X(libusb_set_auto_detach_kernel_driver)                                                        \
    X(libusb_set_interface_alt_setting)
// clang-format on

// The libxml2 functions that the property-list reader calls; Libxml2Calls.cpp defines each of
// them for Tunnix on top of this table.
// clang-format off
#define TUNNIX_XML_FUNCTIONS(X)                                                                    \
    X(xmlCtxtGetLastError)                                                                         \
    X(xmlCtxtReadMemory)                                                                           \
    X(xmlDocGetRootElement)                                                                        \
    X(xmlFreeDoc)                                                                                  \
    X(xmlFreeParserCtxt)                                                                           \
    X(xmlInitParser)                                                                               \
    X(xmlNewParserCtxt)
// clang-format on

#define TUNNIX_DECLARE_FUNCTION(name) decltype(&::name) name = nullptr;

// Declares a table of function pointers for each API and the accessors that reach it. Each list
// macro names its functions once and applies X to every name: here X declares a member, and in the
// loader it looks up the symbol, so members and lookups cannot drift apart. An entry point asks
// cupsApi, avahiApi or usbApi first and goes on only if the answer is not null; the code behind it
// can then use the references from cups, avahi and usb. The library headers supply only the types,
// as decltype does not evaluate its operand and so needs no linking.
struct CupsApi {
    // For ippNew this expands to a member named ippNew whose type is a pointer to the header's
    // function, so calls through the table are type-checked like direct ones. The leading :: makes
    // the type come from the global function rather than from the member of the same name. To use
    // another CUPS function, add its name to the list; nothing else has to be declared.
    TUNNIX_CUPS_FUNCTIONS(TUNNIX_DECLARE_FUNCTION)
};

// One table is filled from two shared libraries, libavahi-common and libavahi-client. Callers need
// not know which of them a function comes from, and a single null check covers both.
struct AvahiApi {
    // Keep each name in the list of the library that exports it, because the loader looks up the
    // first list through the libavahi-common handle and the second through the libavahi-client
    // handle. A client function put in the common list would not be found there, and avahiApi
    // would then answer null for the whole table.
    TUNNIX_AVAHI_COMMON_FUNCTIONS(TUNNIX_DECLARE_FUNCTION)
    TUNNIX_AVAHI_CLIENT_FUNCTIONS(TUNNIX_DECLARE_FUNCTION)
};

struct UsbApi {
    // Members start as null and are assigned by the loader, which hands the table out only when
    // every one of them was found. Code that gets a table from the accessors can therefore call
    // its members without testing them one by one.
    TUNNIX_USB_FUNCTIONS(TUNNIX_DECLARE_FUNCTION)
};

struct XmlApi {
    TUNNIX_XML_FUNCTIONS(TUNNIX_DECLARE_FUNCTION)
};

#undef TUNNIX_DECLARE_FUNCTION

// Each loads its library once (thread-safe) and answers null when it or one of its functions is
// missing.
const CupsApi *cupsApi();
const AvahiApi *avahiApi();
const UsbApi *usbApi();
const XmlApi *xmlApi();

// For code that runs only after its entry point checked the pointer above.
const CupsApi &cups();
// Has no way to report a missing library: if avahiApi answers null, this aborts the process. The
// reference points to a static table, so it may be kept and must not be freed.
const AvahiApi &avahi();
// Goes through usbApi on each call, so it returns the very table the entry point checked. Code
// reached only after that check can write usb().libusb_close(handle) without a test of its own,
// but a new path that can run without the check has to ask usbApi first, or a machine without
// libusb ends the process here.
const UsbApi &usb();

} // namespace tunnix
