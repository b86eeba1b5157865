// Feeds arbitrary bytes to the catalog reader and, through the same parser, the release-note
// reader; checks the promises every caller relies on, and that the catalog read while parsing
// is the catalog read from the whole tree.
#include "firmware/PrinterXML.h"
#include "firmware/ReleaseNoteXML.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    quenta::PrinterXML catalog;
    int code = -1;
    const QList<QVariantMap> entries = catalog.AllPrinterInfoArrayFromData(bytes, code);
    if (code < 0 || code > 2 || (code != 0 && !entries.isEmpty()) ||
        (code == 0 && entries.isEmpty()))
        std::abort();
    for (const QVariantMap &entry : entries) {
        if (!entry.contains(quenta::PrinterXML::ModelKey) ||
            !entry.contains(quenta::PrinterXML::VersionKey))
            std::abort();
        const QString name = entry.value(quenta::PrinterXML::FileNameKey).toString();
        if (entry.contains(quenta::PrinterXML::FileNameKey) &&
            (name.contains(u'/') || name.startsWith(u'.')))
            std::abort();
    }
    quenta::PrinterXML fromTree;
    fromTree.setReadingMode(quenta::FirmwareXMLReader::Mode::WholeDocument);
    int treeCode = -1;
    if (fromTree.AllPrinterInfoArrayFromData(bytes, treeCode) != entries || treeCode != code ||
        fromTree.problem() != catalog.problem() ||
        fromTree.ReleaseNoteURL() != catalog.ReleaseNoteURL() ||
        fromTree.ReleaseNoteURL().isNull() != catalog.ReleaseNoteURL().isNull())
        std::abort();

    quenta::ReleaseNoteXML notes;
    code = -1;
    const QList<QVariantMap> list =
        notes.AllReleaseNoteArrayFromData(bytes, code, {QStringLiteral("ja")});
    if (code < 0 || code > 2 || (code != 0 && !list.isEmpty()))
        std::abort();
    return 0;
}
