// Feeds arbitrary bytes to the firmware header walker and the whole file analysis.
#include "firmware/FirmAnalyzer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Holds two functions against each other: the name length and offset from deviceNameLength() must
// agree with the verdict and entries that gatherFirmDataFromBytes() gives for the same bytes, or
// the run aborts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    int length = 0;
    qint64 offset = 0;
    if (quenta::FirmAnalyzer::deviceNameLength(bytes, length, offset)) {
        // A located name starts inside the file.
        if (offset < 0 || offset >= bytes.size())
            std::abort();
    }
    quenta::FirmDictArray entries;
    const bool usable =
        quenta::FirmAnalyzer::gatherFirmDataFromBytes(bytes, QStringLiteral("/fuzz"), entries);
    if (usable) {
        // At least one byte must follow the name: in a 100-byte file a name at offset 90 may be 9
        // bytes long, not 10.
        if (length < 1 || length > 255 || offset + length >= bytes.size())
            std::abort();
        for (const quenta::FirmDict &entry : entries) {
            if (!quenta::FirmAnalyzer::checkFirmVer(entry.value(quenta::FM_FirmVersion).toInt()) ||
                entry.value(quenta::FM_FirmSize).toLongLong() != bytes.size())
                std::abort();
        }
    } else if (!entries.isEmpty()) {
        std::abort();
    }
    return 0;
}
