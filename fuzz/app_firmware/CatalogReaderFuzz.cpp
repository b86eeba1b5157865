// Feeds arbitrary bytes to the catalog reader and, through the same parser, the release-note
// reader; checks the promises every caller relies on.
#include "firmware/PrinterXML.h"
#include "firmware/ReleaseNoteXML.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Runs one input through both readers in turn and aborts, which libFuzzer records as a crash, when
// a result code and the list returned with it contradict each other.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    quenta::PrinterXML catalog;
    // Starts outside the accepted range 0 to 2, so a reader that never sets the code is caught.
    int code = -1;
    const QList<QVariantMap> entries = catalog.AllPrinterInfoArrayFromData(bytes, code);
    if (code < 0 || code > 2 || (code != 0 && !entries.isEmpty()) ||
        (code == 0 && entries.isEmpty()))
        std::abort();
    for (const QVariantMap &entry : entries) {
        if (!entry.contains(quenta::PrinterXML::ModelKey) ||
            !entry.contains(quenta::PrinterXML::VersionKey))
            std::abort();
        // The file name is optional, but "a/b" or ".rc" aborts.
        const QString name = entry.value(quenta::PrinterXML::FileNameKey).toString();
        if (entry.contains(quenta::PrinterXML::FileNameKey) &&
            (name.contains(u'/') || name.startsWith(u'.')))
            std::abort();
    }
    quenta::ReleaseNoteXML notes;
    code = -1;
    const QList<QVariantMap> list =
        notes.AllReleaseNoteArrayFromData(bytes, code, {QStringLiteral("ja")});
    // Unlike the catalog, code 0 with an empty list is accepted here.
    if (code < 0 || code > 2 || (code != 0 && !list.isEmpty()))
        std::abort();
    return 0;
}
