// Helpers of the USB transport seam shared by every transport.
#include "UsbTransport.h"

namespace tunnix {

// Extracts the device ID text from a raw class response, tolerating a wrong length prefix and
// cutting the text at the first zero byte.
std::string deviceIdFromResponse(const std::uint8_t *bytes, std::size_t size) {
    if (bytes == nullptr || size < 2) {
        return {};
    }
    std::size_t length = (static_cast<std::size_t>(bytes[0]) << 8) | bytes[1];
    // With size 10, bytes 0A 00 read as 2560, which cannot fit; swapped they give 10, so eight
    // characters follow. If neither order fits, the whole response is used.
    if (length < 2 || length > size) {
        const std::size_t swapped = (static_cast<std::size_t>(bytes[1]) << 8) | bytes[0];
        length = swapped >= 2 && swapped <= size ? swapped : size;
    }
    std::string text(reinterpret_cast<const char *>(bytes + 2), length - 2);
    const auto nul = text.find('\0');
    if (nul != std::string::npos) {
        text.resize(nul);
    }
    return text;
}

} // namespace tunnix
