// The libxml2 functions that the property-list reader calls, defined in Tunnix itself so that
// libxml2 is opened by the first ticket that needs it instead of at start-up: Tunnix does not
// link libxml2, and neither a command without a ticket (the module list, say) nor a ticket in
// the library's own form (read without libxml2) loads it. A function the reader starts to use
// must be added here and to TUNNIX_XML_FUNCTIONS, or Tunnix does not link. Without libxml2 every
// other ticket is unreadable: the parser context cannot be made.
#include "SystemLibraries.h"

extern "C" {

void xmlInitParser(void) {
    if (const tunnix::XmlApi *api = tunnix::xmlApi()) {
        api->xmlInitParser();
    }
}

xmlParserCtxtPtr xmlNewParserCtxt(void) {
    const tunnix::XmlApi *api = tunnix::xmlApi();
    return api != nullptr ? api->xmlNewParserCtxt() : nullptr;
}

// The functions below take what xmlNewParserCtxt made, so libxml2 is open when they run.

xmlDocPtr xmlCtxtReadMemory(xmlParserCtxtPtr ctxt, const char *buffer, int size, const char *URL,
                            const char *encoding, int options) {
    return tunnix::xmlApi()->xmlCtxtReadMemory(ctxt, buffer, size, URL, encoding, options);
}

xmlErrorPtr xmlCtxtGetLastError(void *ctx) {
    return tunnix::xmlApi()->xmlCtxtGetLastError(ctx);
}

void xmlFreeParserCtxt(xmlParserCtxtPtr ctxt) {
    tunnix::xmlApi()->xmlFreeParserCtxt(ctxt);
}

xmlNodePtr xmlDocGetRootElement(const xmlDoc *doc) {
    return tunnix::xmlApi()->xmlDocGetRootElement(doc);
}

void xmlFreeDoc(xmlDocPtr cur) {
    tunnix::xmlApi()->xmlFreeDoc(cur);
}

} // extern "C"
