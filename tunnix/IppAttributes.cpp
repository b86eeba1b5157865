// The printer attributes Tunnix asks an IPP printer for, and how they become PrinterFacts.
#include "IppAttributes.h"

#include <cups/ipp.h>

#include <cctype>
#include <string_view>

#include "DeviceId.h"
#include "StateMapping.h"
#include "SystemLibraries.h"

namespace tunnix {

namespace {

std::optional<std::string> textOf(ipp_t *response, const char *name) {
    ipp_attribute_t *attr = cups().ippFindAttribute(response, name, IPP_TAG_ZERO);
    if (attr == nullptr || cups().ippGetCount(attr) < 1) {
        return std::nullopt;
    }
    const char *value = cups().ippGetString(attr, 0, nullptr);
    if (value == nullptr) {
        return std::nullopt;
    }
    return printerText(value);
}

std::vector<std::string> textsOf(ipp_t *response, const char *name) {
    std::vector<std::string> out;
    ipp_attribute_t *attr = cups().ippFindAttribute(response, name, IPP_TAG_ZERO);
    if (attr == nullptr) {
        return out;
    }
    for (int i = 0; i < cups().ippGetCount(attr); ++i) {
        const char *value = cups().ippGetString(attr, i, nullptr);
        out.push_back(printerText(value != nullptr ? value : ""));
    }
    return out;
}

std::optional<int> integerOf(ipp_t *response, const char *name) {
    ipp_attribute_t *attr = cups().ippFindAttribute(response, name, IPP_TAG_ZERO);
    if (attr == nullptr || cups().ippGetCount(attr) < 1) {
        return std::nullopt;
    }
    const ipp_tag_t tag = cups().ippGetValueTag(attr);
    if (tag != IPP_TAG_INTEGER && tag != IPP_TAG_ENUM) {
        return std::nullopt;
    }
    return cups().ippGetInteger(attr, 0);
}

bool nonEmpty(const std::optional<std::string> &text) {
    return text && !text->empty();
}

// Firmware version bytes as text when they are printable, else version and revision bytes.
std::optional<std::uint32_t> firmwareWordFromOctets(const std::vector<std::uint8_t> &bytes) {
    bool printable = !bytes.empty();
    for (auto b : bytes) {
        if (b < 0x20 || b > 0x7E) {
            printable = false;
        }
    }
    if (printable) {
        return firmwareWordFromText(
            std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
    }
    if (bytes.size() >= 2) {
        return firmwareWordFromNumbers(bytes[0], bytes[1]);
    }
    return std::nullopt;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

const std::vector<const char *> &requestedIppAttributes() {
    static const std::vector<const char *> kNames = {"printer-device-id",
                                                     "printer-make-and-model",
                                                     "printer-info",
                                                     "printer-name",
                                                     "printer-location",
                                                     "printer-organization",
                                                     "printer-contact-col",
                                                     "printer-firmware-name",
                                                     "printer-firmware-string-version",
                                                     "printer-firmware-version",
                                                     "printer-state",
                                                     "printer-state-reasons",
                                                     "printer-is-accepting-jobs",
                                                     "printer-uuid",
                                                     kUpdateAvailableAttribute};
    return kNames;
}

IppAttributes readIppAttributes(ipp_t *response) {
    IppAttributes a;
    if (response == nullptr || cupsApi() == nullptr) {
        return a;
    }
    a.deviceId = textOf(response, "printer-device-id");
    a.makeAndModel = textOf(response, "printer-make-and-model");
    a.info = textOf(response, "printer-info");
    a.name = textOf(response, "printer-name");
    a.location = textOf(response, "printer-location");
    a.organizations = textsOf(response, "printer-organization");
    if (ipp_attribute_t *col =
            cups().ippFindAttribute(response, "printer-contact-col", IPP_TAG_BEGIN_COLLECTION);
        col != nullptr && cups().ippGetCount(col) > 0) {
        if (ipp_t *contact = cups().ippGetCollection(col, 0)) {
            a.contactName = textOf(contact, "contact-name");
        }
    }
    a.firmwareNames = textsOf(response, "printer-firmware-name");
    a.firmwareStringVersions = textsOf(response, "printer-firmware-string-version");
    if (ipp_attribute_t *attr =
            cups().ippFindAttribute(response, "printer-firmware-version", IPP_TAG_STRING)) {
        for (int i = 0; i < cups().ippGetCount(attr); ++i) {
            int length = 0;
            const auto *bytes =
                static_cast<const std::uint8_t *>(cups().ippGetOctetString(attr, i, &length));
            a.firmwareVersions.emplace_back(bytes,
                                            bytes + (bytes != nullptr && length > 0 ? length : 0));
        }
    }
    a.state = integerOf(response, "printer-state");
    a.stateReasons = textsOf(response, "printer-state-reasons");
    if (ipp_attribute_t *attr =
            cups().ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
        attr != nullptr && cups().ippGetCount(attr) > 0) {
        a.acceptingJobs = cups().ippGetBoolean(attr, 0) != 0;
    }
    a.updateAvailableState = integerOf(response, kUpdateAvailableAttribute);
    if (auto uuid = textOf(response, "printer-uuid"); nonEmpty(uuid)) {
        a.uuid = ticketText(*uuid);
    }
    return a;
}

PrinterFacts mapIppAttributes(const IppAttributes &a) {
    PrinterFacts facts;
    if (a.deviceId) {
        facts.model = DeviceId::parse(*a.deviceId).model();
    }
    if (!facts.model && nonEmpty(a.makeAndModel)) {
        facts.model = a.makeAndModel;
    }
    // The model is compared with search keys and travels as a ticket string: both need UTF-8.
    if (facts.model) {
        facts.model = ticketText(*facts.model);
    }

    // The main firmware: the entry named "main", else the first one.
    std::size_t index = 0;
    for (std::size_t i = 0; i < a.firmwareNames.size(); ++i) {
        if (equalsIgnoringCase(a.firmwareNames[i], "main")) {
            index = i;
            break;
        }
    }
    if (index < a.firmwareStringVersions.size()) {
        facts.firmwareWord = firmwareWordFromText(a.firmwareStringVersions[index]);
    }
    if (!facts.firmwareWord && index < a.firmwareVersions.size()) {
        facts.firmwareWord = firmwareWordFromOctets(a.firmwareVersions[index]);
    }

    // Each status key needs the attributes it stands for: the state word printer-state, the
    // online flag the reasons or the accepting flag. The detail code (0 without an error or
    // warning reason) goes with the state or the reasons, as the reader converts the state word
    // only when it has a detail code beside it.
    const PrinterStatus status = mapPrinterStatus(a.state, a.stateReasons, a.acceptingJobs);
    if (!a.stateReasons.empty() || a.acceptingJobs) {
        facts.online = status.online;
    }
    if (a.state) {
        facts.stateWord = static_cast<std::int32_t>(status.stateWord);
    }
    if (a.state || !a.stateReasons.empty()) {
        facts.detailCode = static_cast<std::int32_t>(status.detailCode);
    }

    // A text the printer reports as empty is still its answer (the owner cleared it): it is
    // passed on empty, so that a reader shows its placeholder instead of keeping an old value.
    // Only a text the printer does not report at all is left out.
    if (nonEmpty(a.info)) {
        facts.deviceName = a.info;
    } else if (nonEmpty(a.name)) {
        facts.deviceName = a.name;
    } else if (a.info || a.name) {
        facts.deviceName = std::string();
    }
    if (a.location) {
        facts.location = a.location;
    }
    if (nonEmpty(a.contactName)) {
        facts.managerName = a.contactName;
    } else if (!a.organizations.empty() && !a.organizations.front().empty()) {
        facts.managerName = a.organizations.front();
    } else if (a.contactName || !a.organizations.empty()) {
        facts.managerName = std::string();
    }
    if (a.updateAvailableState) {
        facts.updateAvailableState = *a.updateAvailableState;
    }
    return facts;
}

} // namespace tunnix
