// Firmware files on disk (written by the project's firmware file writer): analysis, the chosen
// file, the downgrade folder and the lookups over file entries.
#include "firmware/DownloadFileManager.h"
#include "firmware/FirmAnalyzer.h"

#include "FirmwareFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quenta;

namespace {

namespace fw = quenta::fwformat;

// EXPECT is used because the fatal ASSERT macros need a function returning void. A failed write is
// thus recorded, but the path is still returned and the test goes on.
QString writeFirmware(const QString &path, std::vector<std::string> models, int version,
                      int revision, fw::Layout layout, std::uint64_t payload = 4096) {
    fw::FirmwareSpec spec;
    spec.models = std::move(models);
    spec.version = version;
    spec.revision = revision;
    spec.layout = layout;
    spec.payloadSize = payload;
    std::string error;
    EXPECT_TRUE(fw::writeFirmwareFile(path.toStdString(), spec, &error)) << error;
    return path;
}

// The file is closed when the local object goes out of scope, so the bytes are on disk before the
// caller uses the path. An empty array gives a file of zero bytes.
QString writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

// The parameter is the file layout, so each TEST_P below runs once per layout and must give the
// same results for both.
class FirmFile : public testing::TestWithParam<fw::Layout> {
protected:
    QTemporaryDir dir_;
};

// One file for two models becomes two entries that differ only in the product name. Both keep the
// joined name "MODELA/MODELB", which the downgrade choice later splits at the slashes.
TEST_P(FirmFile, AnalysisGivesOneEntryPerModelWithTheFileSize) {
    const QString path =
        writeFirmware(dir_.filePath("ab.jdl"), {"MODELA", "MODELB"}, 1, 10, GetParam(), 10000);
    FirmAnalyzer analyzer;
    FirmDictArray entries;
    ASSERT_TRUE(analyzer.gatherFirmData(path, entries));
    ASSERT_EQ(entries.size(), 2);
    // The expected size is that of the whole file on disk, not the payload size of 10000 passed to
    // the writer.
    const qint64 size = QFileInfo(path).size();
    const char *models[] = {"MODELA", "MODELB"};
    for (int i = 0; i < 2; ++i) {
        const FirmDict &e = entries.at(i);
        EXPECT_EQ(e.value(FM_ProductName).toString(), QString::fromUtf8(models[i]));
        EXPECT_EQ(e.value(FM_FirmName).toString(), QStringLiteral("MODELA/MODELB"));
        EXPECT_EQ(e.value(FM_FirmVersion), QVariant(1));
        EXPECT_EQ(e.value(FM_FirmRevision), QVariant(10));
        EXPECT_EQ(e.value(FM_FirmPath).toString(), path);
        EXPECT_EQ(e.value(FM_FirmSize), QVariant(size));
        EXPECT_EQ(e.value(FM_Downgrade), QVariant(false));
    }
    // The chosen-file path appends to the all-firmware list.
    EXPECT_TRUE(analyzer.findFirmInfo(path));
    // Equality with entries also shows that gatherFirmData filled only the caller's array: had it
    // added to the analyzer's list too, the list would now hold four entries instead of two.
    EXPECT_EQ(analyzer.AllFirmDataArray(), entries);
    EXPECT_TRUE(analyzer.isExistFirmDataFile(QStringLiteral("MODELB")));
}

TEST_P(FirmFile, VersionsOutsideTheAcceptedRangesAreRefused) {
    // The accepted versions are not one continuous range: 9, 20 and 99 pass while 10 and 79
    // between them are refused. The values are samples and do not mark the exact limits.
    const std::pair<int, bool> versions[] = {
        {9, true}, {10, false}, {20, true}, {79, false}, {99, true}};
    for (const auto &[version, usable] : versions) {
        const QString path = writeFirmware(dir_.filePath("v.jdl"), {"M"}, version, 1, GetParam());
        // A new analyzer is needed in each round because findFirmInfo appends, and entries from
        // earlier versions would spoil the count of 1 or 0.
        FirmAnalyzer analyzer;
        FirmDictArray entries;
        EXPECT_EQ(analyzer.gatherFirmData(path, entries), usable) << version;
        EXPECT_EQ(analyzer.findFirmInfo(path), usable) << version;
        EXPECT_EQ(analyzer.AllFirmDataArray().size(), usable ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, FirmFile,
                         testing::Values(fw::Layout::Fixed, fw::Layout::Items));

TEST(FirmFiles, WhatIsNotAFirmwareFile) {
    QTemporaryDir dir;
    const QString good = writeFirmware(dir.filePath("good.jdl"), {"M"}, 1, 0, fw::Layout::Fixed);
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = goodFile.readAll();

    // A pipe without writer and an endless device must be refused, not waited on.
    const QString fifo = dir.filePath("pipe.jdl");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Only the first byte differs from a file that is otherwise well formed, so a refusal can come
    // only from that byte. Writing to the copy detaches it and leaves goodBytes unchanged.
    QByteArray wrongMagic = goodBytes;
    wrongMagic[0] = char(0xCA);
    const QString cases[] = {
        dir.filePath("absent.jdl"),
        writeBytes(dir.filePath("empty.jdl"), QByteArray()),
        writeBytes(dir.filePath("one.jdl"), QByteArray(1, char(0xCD))),
        writeBytes(dir.filePath("magic-only.jdl"), QByteArray("\xCD\xCA", 2)),
        writeBytes(dir.filePath("wrong-magic.jdl"), wrongMagic),
        writeBytes(dir.filePath("text.txt"), QByteArray("hello, not firmware\n")),
        dir.path(),
        fifo,
        QStringLiteral("/dev/zero"),
    };
    // Both ways in are tried on each path, and a refusal must leave neither the caller's array nor
    // the analyzer's list with a partial entry.
    for (const QString &path : cases) {
        FirmAnalyzer analyzer;
        FirmDictArray entries;
        EXPECT_FALSE(analyzer.gatherFirmData(path, entries)) << path.toStdString();
        EXPECT_TRUE(entries.isEmpty());
        EXPECT_FALSE(analyzer.findFirmInfo(path)) << path.toStdString();
        EXPECT_TRUE(analyzer.AllFirmDataArray().isEmpty());
    }
}

TEST(FirmFiles, LookupsGoThroughTheFileEntries) {
    QTemporaryDir dir;
    const QString older = writeFirmware(dir.filePath("a1.jdl"), {"A"}, 1, 0, fw::Layout::Fixed);
    const QString newer =
        writeFirmware(dir.filePath("a2.jdl"), {"A", "B"}, 2, 0, fw::Layout::Items);
    FirmAnalyzer analyzer;
    // The order matters: the older file is added first so that the lookup for "A" has an older
    // entry ahead of a newer one. The list then holds A from a1.jdl and A and B from a2.jdl, three
    // entries in all.
    ASSERT_TRUE(analyzer.findFirmInfo(older));
    ASSERT_TRUE(analyzer.findFirmInfo(newer));
    ASSERT_EQ(analyzer.AllFirmDataArray().size(), 3);
    // The first entry for the model answers, even when a later one is newer.
    const auto target = analyzer.TargetFirmDict(QStringLiteral("A"));
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->value(FM_FirmPath).toString(), older);
    EXPECT_EQ(analyzer.TargetFirmDict(QStringLiteral("B"))->value(FM_FirmPath).toString(), newer);
    // Model names are compared with case, and a null name matches no entry.
    EXPECT_FALSE(analyzer.TargetFirmDict(QStringLiteral("a")).has_value());
    EXPECT_FALSE(analyzer.TargetFirmDict(QString()).has_value());
    // The entry exists but came from a firmware file, with no release notes merged in, so its
    // history is null.
    EXPECT_TRUE(analyzer.updateHistoryFromXML(QStringLiteral("A")).isNull());
    // The existence test looks at every entry of the model.
    EXPECT_TRUE(analyzer.isExistFirmDataFile(QStringLiteral("A")));
    // The entries stay in the list when their files go, so the answer must come from the disk at
    // the time of the call. After the first removal the second entry for A still has its file;
    // after the next, neither has. C has no entry at all.
    ASSERT_TRUE(QFile::remove(older));
    EXPECT_TRUE(analyzer.isExistFirmDataFile(QStringLiteral("A")));
    ASSERT_TRUE(QFile::remove(newer));
    EXPECT_FALSE(analyzer.isExistFirmDataFile(QStringLiteral("A")));
    EXPECT_FALSE(analyzer.isExistFirmDataFile(QStringLiteral("C")));
}

TEST(FirmFiles, DowngradeFolderScanSkipsSubfoldersAndOtherFiles) {
    QTemporaryDir data;
    // This must come before DownloadDataDir() is used, so that the scan and the files written
    // below share the temporary folder.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    FirmAnalyzer analyzer;
    EXPECT_TRUE(analyzer.DownloadFirmDataArray().isEmpty());
    // No folder yet: an empty list, and nothing is created.
    analyzer.findFirmDir();
    EXPECT_TRUE(analyzer.DownloadFirmDataArray().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(DownloadFileManager::DownloadDataDir()));

    const QDir folder(DownloadFileManager::DownloadDataDir());
    // Making the subfolder also makes the downgrade folder and its parents, which were checked to
    // be absent just before.
    ASSERT_TRUE(QDir().mkpath(folder.filePath("sub")));
    writeFirmware(folder.filePath("ab.jdl"), {"A", "B"}, 2, 1, fw::Layout::Items);
    writeFirmware(folder.filePath("c.jdl"), {"C"}, 3, 0, fw::Layout::Fixed);
    writeFirmware(folder.filePath("sub/d.jdl"), {"D"}, 4, 0, fw::Layout::Fixed);
    writeBytes(folder.filePath("readme.txt"), "not firmware");
    writeFirmware(folder.filePath("bad.jdl"), {"E"}, 50, 0, fw::Layout::Fixed);
    // A pipe with no writer sits among the files because a scan that opened it in blocking mode
    // would never return.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("pipe")).constData(), 0600), 0);

    analyzer.findFirmDir();
    // A set is used so that the test does not depend on the order in which the folder is read. As
    // a set would hide duplicates, the number of entries is checked separately.
    QSet<QString> models;
    for (const FirmDict &e : analyzer.DownloadFirmDataArray())
        models.insert(e.value(FM_ProductName).toString());
    // A and B come from ab.jdl and C from c.jdl. D lies in a subfolder, and E is missing because
    // version 50 is refused.
    EXPECT_EQ(models, (QSet<QString>{"A", "B", "C"}));
    EXPECT_EQ(analyzer.DownloadFirmDataArray().size(), 3);
    // The scan does not touch the all-firmware list, and a new scan rebuilds the list.
    EXPECT_TRUE(analyzer.AllFirmDataArray().isEmpty());
    // With c.jdl gone, only the two entries of ab.jdl remain. If the second scan appended instead
    // of rebuilding, the list would hold 3 + 2 = 5.
    ASSERT_TRUE(QFile::remove(folder.filePath("c.jdl")));
    analyzer.findFirmDir();
    EXPECT_EQ(analyzer.DownloadFirmDataArray().size(), 2);
}

} // namespace
