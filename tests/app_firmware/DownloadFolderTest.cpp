// Download folders, the safe-name and address rules, and the catalog address setting.
#include "firmware/DownloadFileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include "TestMain.h"

using namespace quenta;

namespace {

// Every run of the firmware tests gets its own data and config folders so that they never touch
// the user's, and the catalog address comes from the build, not from the environment.
const quentatest::MainSetUp ownFolders([] {
    if (!quentatest::useOwnUserFolders()) {
        return false;
    }
    qunsetenv("QUENTA_CATALOG_BASE");
    return true;
});

// The fixture sets only the expected path in folder_ and never creates it, so each test can tell
// whether the code under test made the folder. A new fixture object, and with it a new temporary
// directory, is built for each test.
class DownloadFolder : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps googletest from running the test body, so no test works
        // with an unusable temporary path.
        ASSERT_TRUE(data_.isValid());
        // The variable must be set before the first DownloadFileManager call of a test, because
        // the expected paths lie below it: with /tmp/x as the data home, folder_ is
        // /tmp/x/Velmora/HolmQuenta. It stays set for the process after the test ends.
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        folder_ = data_.filePath("Velmora/HolmQuenta");
    }
    QTemporaryDir data_;
    QString folder_;
};

TEST_F(DownloadFolder, FilePathCreatesTheFolderAndItsParents) {
    // The absence of the upper folder is checked first, so the later isDir() check proves that the
    // call itself made both levels.
    EXPECT_FALSE(QFileInfo::exists(data_.filePath("Velmora")));
    EXPECT_EQ(DownloadFileManager::DownloadFilePath("mxml_quenta.xml"),
              folder_ + "/mxml_quenta.xml");
    EXPECT_TRUE(QFileInfo(folder_).isDir());
    // No argument and a null name both mean the folder itself, given without a trailing slash.
    EXPECT_EQ(DownloadFileManager::DownloadFilePath(), folder_);
    EXPECT_EQ(DownloadFileManager::DownloadFilePath(QString()), folder_);
}

TEST_F(DownloadFolder, DataDirCreatesNothing) {
    // Unlike DownloadFilePath, this call only works out the path, so asking where the folder would
    // be leaves the disk as it was.
    EXPECT_EQ(DownloadFileManager::DownloadDataDir(), folder_ + "/Data");
    EXPECT_FALSE(QFileInfo::exists(data_.filePath("Velmora")));
}

TEST_F(DownloadFolder, FilePathRefusesNamesThatLeaveTheFolder) {
    // Refusal shows as an empty result, which callers must check before use. The rule is wider
    // than leaving the folder: ".hidden" would stay inside, and a backslash is an ordinary
    // character in Linux file names, yet both are refused.
    for (const char *name : {"../x", "/etc/passwd", "a/b", "..", ".hidden", "a\\b"}) {
        EXPECT_TRUE(DownloadFileManager::DownloadFilePath(QString::fromUtf8(name)).isEmpty())
            << name;
    }
}

TEST_F(DownloadFolder, DeleteXMLRemovesOnlyTheSameNameInTheDownloadFolder) {
    // Making Data also makes folder_, which the files written below need.
    QDir().mkpath(folder_ + "/Data");
    QTemporaryDir other;
    const QString outside = other.filePath("mxml_quenta.xml");
    for (const QString &path : {outside, folder_ + "/mxml_quenta.xml",
                                folder_ + "/firm_releaseinfo.xml", folder_ + "/keep.jdl"}) {
        // The file object ends with each round, which closes the file and puts its byte on disk
        // before deleteXML runs.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // An empty list, an absent file, an empty string and a path ending in ".." must all be
    // harmless, so the catalog file is still there afterwards.
    DownloadFileManager::deleteXML({});
    DownloadFileManager::deleteXML({"/nowhere/absent.xml", "", "/tmp/.."});
    EXPECT_TRUE(QFileInfo::exists(folder_ + "/mxml_quenta.xml"));

    // Only the last part of each given path counts, and it is looked up in the download folder.
    // The path in the other directory therefore removes folder_/mxml_quenta.xml and leaves its own
    // file alone, and trailing slashes do not hide the name firm_releaseinfo.xml.
    DownloadFileManager::deleteXML(
        {outside, "/else/where/firm_releaseinfo.xml//", "/some/where/Data"});
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_FALSE(QFileInfo::exists(folder_ + "/mxml_quenta.xml"));
    EXPECT_FALSE(QFileInfo::exists(folder_ + "/firm_releaseinfo.xml"));
    EXPECT_TRUE(QFileInfo::exists(folder_ + "/keep.jdl"));
    // The downgrade folder is never deleted, whatever name is given.
    EXPECT_TRUE(QFileInfo(folder_ + "/Data").isDir());
}

TEST(DownloadNames, PlainFileNames) {
    // The length limit counts UTF-8 bytes, not characters: 127 two-byte letters plus one "a" make
    // 2 * 127 + 1 = 255 and pass, while 128 of them make 256 and fail. Other scripts and
    // characters outside the basic plane are accepted, but control characters and the
    // right-to-left override, which changes how a name is displayed, are not.
    const std::pair<QString, bool> cases[] = {
        {"fw.jdl", true},
        {"QV2 01.10 (A).jdl", true},
        {QString::fromUtf8("ファーム.jdl"), true},
        {QString::fromUtf8("\xF0\x9F\x98\x80.jdl"), true},
        {"", false},
        {".", false},
        {"..", false},
        {".jdl", false},
        {"a/b", false},
        {"a\\b", false},
        {"/abs", false},
        {"tab\there", false},
        {"new\nline", false},
        {QString::fromUtf8("rtl\u202Egpj.exe"), false},
        {QString(255, 'a'), true},
        {QString(256, 'a'), false},
        {QString(127, QChar(0x00E9)) + "a", true}, // 255 bytes in UTF-8
        {QString(128, QChar(0x00E9)), false},      // 256 bytes
    };
    for (const auto &[name, plain] : cases)
        EXPECT_EQ(DownloadFileManager::isPlainFileName(name), plain) << name.toStdString();
}

TEST(DownloadNames, WebAddresses) {
    // An address needs an http or https scheme, in either letter case, and a host that parses. A
    // port and a query are allowed here, although a catalog base may not have a query.
    const std::pair<const char *, bool> cases[] = {
        {"http://h.example/a", true},   {"https://h.example:8443/a?x=1", true},
        {"HTTPS://H.EXAMPLE/", true},   {"http://127.0.0.1:8080/f", true},
        {"ftp://h.example/a", false},   {"file:///etc/passwd", false},
        {"javascript:alert(1)", false}, {"/relative/path", false},
        {"http:///nohost", false},      {"", false},
        {"h.example/a", false},         {"http://exa mple/", false},
    };
    for (const auto &[address, web] : cases)
        EXPECT_EQ(DownloadFileManager::isWebAddress(QString::fromUtf8(address)), web) << address;
}

TEST(CatalogAddress, SetterBeatsEnvironmentBeatsBuildDefault) {
    const QString path = "/rmds/ij/ijs/lfp/quenta/mxml_quenta.xml";
    // Both higher-ranking sources are cleared first, as either would hide the build default. A
    // null string is how the setter is undone.
    qunsetenv("QUENTA_CATALOG_BASE");
    ASSERT_TRUE(DownloadFileManager::setCatalogBase(QString()));
    EXPECT_EQ(DownloadFileManager::defaultCatalogBase(), "https://downloads.velmora.example");
    EXPECT_EQ(DownloadFileManager::DownloadXMLURL(), "https://downloads.velmora.example" + path);

    // The environment is read again at each call, so the change shows at once. The trailing slash
    // is dropped before the path is joined, which avoids a double slash after the port.
    qputenv("QUENTA_CATALOG_BASE", "http://127.0.0.1:8123/");
    EXPECT_EQ(DownloadFileManager::DownloadXMLURL(), "http://127.0.0.1:8123" + path);

    // The environment variable is still set here, so this result proves that the setter outranks
    // it. A path in the base is kept in front of the catalog path.
    EXPECT_TRUE(DownloadFileManager::setCatalogBase("https://mirror.example/base"));
    EXPECT_EQ(DownloadFileManager::DownloadXMLURL(), "https://mirror.example/base" + path);
    // Beyond the scheme rule, a base may carry no query, fragment or user information, since the
    // catalog path is appended to it.
    for (const char *bad : {"ftp://mirror.example", "mirror.example", "http://h/?q=1",
                            "http://h/#f", "http://user:pw@h/", "file:///tmp"}) {
        EXPECT_FALSE(DownloadFileManager::setCatalogBase(QString::fromUtf8(bad))) << bad;
        EXPECT_FALSE(DownloadFileManager::isValidCatalogBase(QString::fromUtf8(bad))) << bad;
    }
    // A refused base changes nothing: the last accepted one stays in force.
    EXPECT_EQ(DownloadFileManager::catalogBase(), "https://mirror.example/base");

    // Back to the environment; an unusable environment value gives no address at all.
    EXPECT_TRUE(DownloadFileManager::setCatalogBase(QString()));
    // There is no fall back to the build default here, so an empty result must be handled by
    // whoever asks for the address.
    qputenv("QUENTA_CATALOG_BASE", "file:///etc");
    EXPECT_TRUE(DownloadFileManager::DownloadXMLURL().isEmpty());
    qunsetenv("QUENTA_CATALOG_BASE");
    EXPECT_EQ(QUrl(DownloadFileManager::DownloadXMLURL()).fileName(),
              DownloadFileManager::CatalogXMLName);
}

} // namespace
