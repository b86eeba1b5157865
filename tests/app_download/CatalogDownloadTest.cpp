// The catalog, release notes and a firmware file served on loopback, fetched with the download
// manager into the download folder, read into the firmware list and checked, as a search and an
// update do it.
#include "TestHttpServer.h"
#include "download/FetraManager.h"
#include "firmware/DownloadFileManager.h"
#include "firmware/FirmAnalyzer.h"
#include "firmware/PrinterXML.h"
#include "firmware/ReleaseNoteXML.h"

#include "FirmwareFormat.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

using namespace quenta;
using quenta::test::TestHttpServer;

namespace {

// Fetches one address and waits for its outcome; the error text when it failed.
class Fetch : public FetraDelegate {
public:
    std::optional<QString> run(FetraManager &manager, const QString &url, const QString &dest) {
        done_ = false;
        error_.reset();
        manager.setDelegate(this);
        manager.startDownloading(url, dest);
        QEventLoop loop;
        loop_ = &loop;
        QTimer::singleShot(15000, &loop, &QEventLoop::quit);
        if (!done_)
            loop.exec();
        loop_ = nullptr;
        if (!done_)
            return QStringLiteral("no outcome");
        return error_;
    }
    void startProgress(qint64 length) override { announced = length; }
    void finishedDownloading() override { end(); }
    void showURLError(const FetraError &error) override {
        error_ = error.message;
        end();
    }
    void cancelledAuth() override {
        error_ = QStringLiteral("cancelled authentication");
        end();
    }
    qint64 announced = -2;

private:
    void end() {
        done_ = true;
        if (loop_)
            loop_->quit();
    }
    bool done_ = false;
    std::optional<QString> error_;
    QEventLoop *loop_ = nullptr;
};

bool writeText(const QString &path, const QByteArray &text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

class CatalogDownload : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(served_.isValid() && data_.isValid());
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        ReleaseNoteXML::resetLanguageChoice();

        quenta::fwformat::FirmwareSpec spec;
        spec.models = {"QV-100", "QV-200"};
        spec.version = 2;
        spec.revision = 5;
        spec.layout = quenta::fwformat::Layout::Items;
        spec.payloadSize = 200000;
        std::string error;
        const QString firmware = served_.filePath("fw/qv_0205.jdl");
        ASSERT_TRUE(QDir().mkpath(served_.filePath("fw")));
        ASSERT_TRUE(quenta::fwformat::writeFirmwareFile(firmware.toStdString(), spec, &error))
            << error;
        firmwareSize_ = QFileInfo(firmware).size();
        ASSERT_TRUE(server_.start(served_.path())) << server_.problem().toStdString();

        const QString base = server_.url(QString());
        const QByteArray catalog =
            QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<update_info version=\"1.0\" release_note=\"%1/rn/firm_releaseinfo.xml\">\n"
                "  <update_data_item>\n"
                "    <model>QV-100,QV-200</model>\n    <version>02.05</version>\n"
                "    <url>%1/fw/qv_0205.jdl</url>\n    <size>%2</size>\n"
                "    <filename>qv_0205.jdl</filename>\n"
                "  </update_data_item>\n"
                "  <update_data_item>\n"
                "    <model>QV-100</model>\n    <version>01.00</version>\n"
                "    <url>%1/fw/old.jdl</url>\n    <size>10</size>\n"
                "    <filename>../../escape.jdl</filename>\n"
                "  </update_data_item>\n"
                "</update_info>\n")
                .arg(base)
                .arg(firmwareSize_)
                .toUtf8();
        ASSERT_TRUE(QDir().mkpath(served_.filePath("rmds/ij/ijs/lfp/quenta")));
        ASSERT_TRUE(QDir().mkpath(served_.filePath("rn")));
        ASSERT_TRUE(writeText(served_.filePath("rmds/ij/ijs/lfp/quenta/mxml_quenta.xml"), catalog));
        ASSERT_TRUE(writeText(served_.filePath("rn/firm_releaseinfo.xml"),
                              "<update_info version=\"1.0\">\n<update_data_item>\n"
                              "  <model>QV-100</model>\n"
                              "  <release_note_en>Faster printing.</release_note_en>\n"
                              "  <release_note_ja>\xE5\x8D\xB0\xE5\x88\xB7</release_note_ja>\n"
                              "</update_data_item>\n</update_info>\n"));
        qputenv("QUENTA_CATALOG_BASE", base.toUtf8());
    }
    void TearDown() override { qunsetenv("QUENTA_CATALOG_BASE"); }

    QTemporaryDir served_;
    QTemporaryDir data_;
    TestHttpServer server_;
    qint64 firmwareSize_ = 0;
};

TEST_F(CatalogDownload, FromTheCatalogAddressToACheckedFirmwareFile) {
    FetraManager manager;
    Fetch fetch;

    const QString catalogPath =
        DownloadFileManager::DownloadFilePath(DownloadFileManager::CatalogXMLName);
    EXPECT_EQ(QFileInfo(catalogPath).dir().path(), data_.filePath("Velmora/HolmQuenta"));
    const auto catalogError =
        fetch.run(manager, DownloadFileManager::DownloadXMLURL(), catalogPath);
    ASSERT_FALSE(catalogError) << catalogError->toStdString();

    FirmAnalyzer analyzer;
    ASSERT_EQ(analyzer.changeFirmDictFromPrinterXML(catalogPath), 0);
    ASSERT_EQ(analyzer.AllFirmDataArray().size(), 2);
    EXPECT_EQ(QUrl(analyzer.ReleaseNoteURL()).path(), QStringLiteral("/rn/firm_releaseinfo.xml"));

    const QString notesPath =
        DownloadFileManager::DownloadFilePath(DownloadFileManager::ReleaseNoteXMLName);
    const auto notesError = fetch.run(manager, analyzer.ReleaseNoteURL(), notesPath);
    ASSERT_FALSE(notesError) << notesError->toStdString();
    ASSERT_EQ(analyzer.arrangeAllFirmArrayWithHistory(notesPath, {QStringLiteral("ja")}), 0);
    EXPECT_EQ(analyzer.updateHistoryFromXML(QStringLiteral("QV-100")), QString::fromUtf8("印刷"));
    EXPECT_TRUE(analyzer.updateHistoryFromXML(QStringLiteral("QV-200")).isNull());

    // The update's download: the entry's address into its file name, then the file's check.
    const auto target = analyzer.TargetFirmDict(QStringLiteral("QV-200"));
    ASSERT_TRUE(target.has_value());
    const QString firmPath =
        DownloadFileManager::DownloadFilePath(target->value(FM_WebFirmFileName).toString());
    const auto firmError = fetch.run(manager, target->value(FM_URL).toString(), firmPath);
    ASSERT_FALSE(firmError) << firmError->toStdString();
    EXPECT_EQ(fetch.announced, firmwareSize_);
    FirmDictArray inFile;
    ASSERT_TRUE(analyzer.gatherFirmData(firmPath, inFile));
    ASSERT_EQ(inFile.size(), 2);
    EXPECT_EQ(inFile.at(1).value(FM_ProductName), target->value(FM_ProductName));
    EXPECT_EQ(inFile.at(1).value(FM_FirmSize).toLongLong(),
              target->value(FM_FirmSize).toLongLong());

    // Quitting deletes the two XML files and keeps the firmware file.
    DownloadFileManager::deleteXML({catalogPath, notesPath});
    EXPECT_FALSE(QFileInfo::exists(catalogPath));
    EXPECT_FALSE(QFileInfo::exists(notesPath));
    EXPECT_TRUE(QFileInfo::exists(firmPath));
    EXPECT_EQ(QDir(data_.filePath("Velmora/HolmQuenta")).entryList(QDir::Files),
              QStringList{"qv_0205.jdl"});
}

TEST_F(CatalogDownload, AnEntryWithAnUnsafeFileNameGetsNoFileName) {
    // The older QV-100 entry (unsafe name) is not the newest; read the catalog's raw entries.
    FetraManager manager;
    Fetch fetch;
    const QString catalogPath =
        DownloadFileManager::DownloadFilePath(DownloadFileManager::CatalogXMLName);
    ASSERT_FALSE(fetch.run(manager, DownloadFileManager::DownloadXMLURL(), catalogPath));
    PrinterXML reader;
    int code = -1;
    const QList<QVariantMap> entries = reader.AllPrinterInfoArray(catalogPath, code);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries.at(2).value(PrinterXML::ModelKey), QVariant(QStringLiteral("QV-100")));
    EXPECT_FALSE(entries.at(2).contains(PrinterXML::FileNameKey));
    EXPECT_TRUE(entries.at(2).contains(PrinterXML::URLKey));
    EXPECT_TRUE(
        DownloadFileManager::DownloadFilePath(QStringLiteral("../../escape.jdl")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(data_.filePath("escape.jdl")));
}

} // namespace
