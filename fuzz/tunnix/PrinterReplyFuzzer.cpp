// libFuzzer target: what printers send, as Tunnix reads it. The first byte chooses the reader,
// the rest is its input: 0 an IPP Get-Printer-Attributes response (attributes, their mapping to
// facts and states, the reply ticket), 1 an IEEE 1284 device ID (the USB facts and names), 2 a
// DNS-SD TXT record (the service URI), 3 the printers file. Every reply ticket must be writable,
// every name clean UTF-8, and every URI made must read back.
#include <avahi-common/strlst.h>
#include <cups/ipp.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "AttributeAnswer.h"
#include "DnsSdBrowser.h"
#include "IppAttributes.h"
#include "IppClient.h"
#include "IppModule.h"
#include "PrinterConfig.h"
#include "StateMapping.h"
#include "Ticket.h"
#include "UsbModule.h"

namespace {

using namespace tunnix;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A name or model as it goes into a ticket: UTF-8 without a control character.
void requireClean(const std::string &text) {
    require(isValidUtf8(text));
    for (unsigned char c : text) {
        require(c >= 0x20 && c != 0x7F);
    }
}

void requireWritable(const PrinterFacts &facts) {
    Ticket reply = Ticket::create();
    require(static_cast<bool>(reply));
    require(writeFacts(facts, nullptr, reply) == VOK_kNoErr);
    require(static_cast<bool>(reply.toXmlData()));
    if (facts.model) {
        requireClean(*facts.model);
    }
}

// A URI Tunnix made reads back, and its normalised form is stable.
void requireUri(const std::string &uri) {
    const auto target = parseIppUri(uri);
    require(target.has_value());
    const std::string normalised = normalisedIppUri(*target);
    const auto again = parseIppUri(normalised);
    require(again.has_value());
    require(normalisedIppUri(*again) == normalised);
}

struct Buffer {
    const std::uint8_t *data;
    std::size_t size;
    std::size_t at = 0;
};

ssize_t readBuffer(void *context, ipp_uchar_t *out, size_t wanted) {
    auto *b = static_cast<Buffer *>(context);
    const std::size_t n = std::min(wanted, b->size - b->at);
    std::memcpy(out, b->data + b->at, n);
    b->at += n;
    return static_cast<ssize_t>(n);
}

void ippReply(const std::uint8_t *data, std::size_t size) {
    Buffer buffer{data, size};
    ipp_t *response = ippNew();
    if (ippReadIO(&buffer, readBuffer, 1, nullptr, response) == IPP_STATE_DATA) {
        const IppAttributes attributes = readIppAttributes(response);
        requireWritable(mapIppAttributes(attributes));
        requireClean(uniqueIdOf(attributes, "ipp://127.0.0.1:631/ipp/print"));
    }
    ippDelete(response);
}

void deviceId(std::string_view text) {
    UsbPrinterDevice device;
    device.bus = 1;
    device.address = 2;
    device.deviceId = std::string(text);
    for (const std::uint8_t status : {0x18, 0x20, 0x00}) {
        requireWritable(UsbModule::factsOf(device, status));
    }
    requireClean(UsbModule::uniqueIdOf(device));
    require(UsbModule::addressOf(device).rfind("usb://", 0) == 0);
}

void txtRecord(const std::uint8_t *data, std::size_t size) {
    AvahiStringList *txt = nullptr;
    if (avahi_string_list_parse(data, size, &txt) != 0) {
        return;
    }
    const std::string resource = resourceFromTxt(txt);
    avahi_string_list_free(txt);
    for (const char *type : {"_ipp._tcp", "_ipps._tcp"}) {
        const std::string uri = serviceUri(type, "192.0.2.7", 631, resource);
        if (!uri.empty()) {
            requireUri(uri);
        }
    }
}

void printersFile(std::string_view text) {
    for (const auto &uri : PrinterConfig::parseList(text, true)) {
        requireUri(uri);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t *rest = data + 1;
    const std::size_t length = size - 1;
    const std::string_view text(reinterpret_cast<const char *>(rest), length);
    switch (data[0] % 4) {
    case 0:
        ippReply(rest, length);
        break;
    case 1:
        deviceId(text);
        break;
    case 2:
        txtRecord(rest, length);
        break;
    default:
        printersFile(text);
        break;
    }
    return 0;
}
