// Tests of preferred languages, localized string lookup and the information table.
#include "platform/BundleInfo.h"
#include "platform/LocalizedStrings.h"
#include "platform/PreferredLanguages.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QResource>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Writes the compiled table (.qm) of texts, keyed by message id, at path.
bool writeCompiledTable(const QString &path, const QList<QPair<QString, QString>> &texts) {
    // Builds an id-based translation source in which each text is its own translation. Texts are
    // escaped because they land inside XML; keys are inserted as they are, so they must be plain.
    QString ts = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                                "<TS version=\"2.1\"><context><name></name>\n");
    for (const auto &[key, text] : texts)
        ts += QStringLiteral("<message id=\"%1\"><source>%2</source><translation>%2</translation>"
                             "</message>\n")
                  .arg(key, text.toHtmlEscaped());
    ts += QStringLiteral("</context></TS>\n");
    QFile source(path + QStringLiteral(".ts"));
    if (!source.open(QIODevice::WriteOnly))
        return false;
    source.write(ts.toUtf8());
    // Closed before the tool runs, since buffered text might otherwise not be on disk when
    // lrelease reads it.
    source.close();
    const int status = QProcess::execute(QStringLiteral(QUENTA_LRELEASE),
                                         {"-idbased", "-silent", source.fileName(), "-qm", path});
    // Removed whether or not the tool succeeded, so the folder keeps only compiled tables.
    source.remove();
    return status == 0 && QFile::exists(path);
}

// Sets the four locale variables for one test and restores them afterwards.
class LocaleEnvironment {
public:
    LocaleEnvironment(const char *language, const char *lcAll, const char *lcMessages,
                      const char *lang) {
        // All four values are saved before the first is changed. A null array records that a
        // variable was not set at all.
        for (const char *name : kNames)
            saved_.push_back(qgetenv(name));
        set("LANGUAGE", language);
        set("LC_ALL", lcAll);
        set("LC_MESSAGES", lcMessages);
        set("LANG", lang);
    }
    ~LocaleEnvironment() {
        // saved_ is in the order of kNames, so the index pairs each name with its value. A
        // variable that was unset is removed again and not left behind as an empty one.
        for (size_t i = 0; i < std::size(kNames); ++i)
            set(kNames[i], saved_[i].isNull() ? nullptr : saved_[i].constData());
    }

private:
    // A null value removes the variable, while an empty string sets it to empty; the cases below
    // use both.
    static void set(const char *name, const char *value) {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    static constexpr const char *kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<QByteArray> saved_;
};

// The four values come in the order of LocaleEnvironment's arguments, and null means the variable
// is unset.
struct LanguageCase {
    const char *language, *lcAll, *lcMessages, *lang;
    QStringList expected;
};

// Short names in test listings.
void PrintTo(const LanguageCase &c, std::ostream *out) {
    *out << (c.language ? c.language : "-") << "|" << (c.lang ? c.lang : "-");
}

class PreferredLanguagesTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(PreferredLanguagesTest, OrderAndNormalisation) {
    const LanguageCase &c = GetParam();
    LocaleEnvironment env(c.language, c.lcAll, c.lcMessages, c.lang);
    EXPECT_EQ(quenta::preferredLanguages(), c.expected);
}

// LANGUAGE comes first and the other variables add to it: "fr_CA:ja" with LANG en_US gives fr, ja,
// en. LC_ALL does not hide LC_MESSAGES, so pt_BR and de_DE@euro give pt-BR, de. Chinese regions
// become scripts: zh_CN and zh_SG give zh-Hans, zh_TW and zh_HK zh-Hant. Repeats are dropped, and
// C, POSIX, "1234" and empty entries are skipped. If nothing remains, the result is en.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreferredLanguagesTest,
    ::testing::Values(
        LanguageCase{nullptr, nullptr, nullptr, nullptr, {"en"}},
        LanguageCase{nullptr, nullptr, nullptr, "C.UTF-8", {"en"}},
        LanguageCase{nullptr, nullptr, nullptr, "ja_JP.UTF-8", {"ja"}},
        LanguageCase{"fr_CA:ja", nullptr, nullptr, "en_US.UTF-8", {"fr", "ja", "en"}},
        LanguageCase{"zh_CN:zh_TW:zh_HK:zh", nullptr, nullptr, nullptr, {"zh-Hans", "zh-Hant"}},
        LanguageCase{"zh-Hant-TW", nullptr, nullptr, "zh_SG.UTF-8", {"zh-Hant", "zh-Hans"}},
        LanguageCase{nullptr, "pt_BR.UTF-8", "de_DE@euro", "POSIX", {"pt-BR", "de"}},
        LanguageCase{nullptr, nullptr, "sv_SE.ISO-8859-1", "pt", {"sv-SE", "pt"}},
        LanguageCase{"ja_JP:ja:en", "ja_JP.UTF-8", nullptr, nullptr, {"ja", "en"}},
        LanguageCase{"::", "", nullptr, "1234", {"en"}}));

TEST(LocalizedStringsTest, StatusTextsInEnglishAndJapaneseWithFallback) {
    {
        LocaleEnvironment env(nullptr, nullptr, nullptr, "en_US.UTF-8");
        EXPECT_EQ(quenta::LocalizedStrings::localizedString("WID133"), "Up to date");
    }
    {
        LocaleEnvironment env("ja", nullptr, nullptr, nullptr);
        EXPECT_EQ(quenta::LocalizedStrings::localizedString("WID133"), "最新です");
    }
    {
        // A language without a table falls back to English.
        LocaleEnvironment env("ko", nullptr, nullptr, nullptr);
        EXPECT_EQ(quenta::LocalizedStrings::localizedString("WID126"), "Update available");
    }
    // An unknown key comes back as itself, or as the fallback if one is given, so a gap in the
    // tables stays visible.
    EXPECT_EQ(quenta::LocalizedStrings::localizedString("NO_SUCH_KEY"), "NO_SUCH_KEY");
    EXPECT_EQ(quenta::LocalizedStrings::localizedString("NO_SUCH_KEY", "fallback"), "fallback");
    // Every status key has a text in both built-in tables.
    for (int i = 126; i <= 137; ++i) {
        const QString key = QString("WID%1").arg(i);
        // Asks one table by name, without the fallback to English, which would hide a gap in the
        // Japanese table.
        EXPECT_FALSE(quenta::LocalizedStrings::stringInLanguage(key, "en").isEmpty()) << i;
        EXPECT_FALSE(quenta::LocalizedStrings::stringInLanguage(key, "ja").isEmpty()) << i;
    }
}

TEST(LocalizedStringsTest, LoadedTablesExtendAndOverrideAndBadFilesAreRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const QString &name, const QByteArray &text) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    ASSERT_TRUE(
        writeCompiledTable(dir.filePath("fr.qm"), {{"WID900", "Bonjour"}, {"WID133", "A jour"}}));
    // The language is the part of the name before the first dot, so this file adds to fr beside
    // fr.qm.
    ASSERT_TRUE(writeCompiledTable(dir.filePath("fr.extra.qm"), {{"WID901", "Encore"}}));
    ASSERT_TRUE(writeCompiledTable(dir.filePath("es.qm"), {}));
    write("de.qm", R"({"WID900": "not a compiled table"})");
    write("broken.qm", "\x3c\xb8\x64\x18 truncated");
    // Of the five files only the two French ones count. The table without messages, the text file
    // named .qm and the damaged file are passed over without stopping the rest.
    EXPECT_EQ(quenta::LocalizedStrings::loadTablesFromDirectory(dir.path()), 2);
    EXPECT_FALSE(quenta::LocalizedStrings::loadTableFile("de", dir.filePath("de.qm")));
    EXPECT_FALSE(quenta::LocalizedStrings::loadTableFile("es", dir.filePath("es.qm")));
    EXPECT_FALSE(quenta::LocalizedStrings::loadTableFile("de", dir.filePath("missing.qm")));

    // fr_BE is reduced to fr, and all lookups below go to the French tables.
    LocaleEnvironment env("fr_BE", nullptr, nullptr, nullptr);
    EXPECT_EQ(quenta::LocalizedStrings::localizedString("WID900"), "Bonjour");
    EXPECT_EQ(quenta::LocalizedStrings::localizedString("WID901"), "Encore");
    // The built-in French table has this key's neighbours too, but a loaded table is asked first.
    EXPECT_EQ(quenta::LocalizedStrings::localizedString("WID133"), "A jour");
    // Keys the added tables lack come from the built-in French table.
    EXPECT_EQ(quenta::LocalizedStrings::localizedString("WID137"), "Imprimante inconnue");
    EXPECT_TRUE(quenta::LocalizedStrings::tableLanguages().contains("fr"));
    // A refused file must not leave its language listed, or es would look available with no texts.
    EXPECT_FALSE(quenta::LocalizedStrings::tableLanguages().contains("es"));
}

TEST(LocalizedStringsTest, TablesRegisteredLaterAreFoundWithoutOverridingAddedOnes) {
    LocaleEnvironment env("fr", nullptr, nullptr, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString added = dir.filePath("fr.qm");
    ASSERT_TRUE(writeCompiledTable(added, {{"WID133", QString::fromUtf8("Ajoutée")}}));
    ASSERT_TRUE(quenta::LocalizedStrings::loadTableFile("fr", added));

    // This miss comes first on purpose: the key must be found once the resource is registered, so
    // an earlier miss may not be remembered.
    EXPECT_EQ(quenta::LocalizedStrings::localizedString("WID950"), "WID950");
    ASSERT_TRUE(QResource::registerResource(LATE_STRINGS_RCC));
    // Found without a call to reload the tables, just by looking up again after the registration.
    EXPECT_EQ(quenta::LocalizedStrings::localizedString("WID950"), "Texte tardif");
    // The file added by hand still wins now that the tables from resources have been read again.
    EXPECT_EQ(quenta::LocalizedStrings::localizedString("WID133"), QString::fromUtf8("Ajoutée"));
    EXPECT_EQ(quenta::LocalizedStrings::localizedString("WID126"), "Mise à jour disponible");
    ASSERT_TRUE(QResource::unregisterResource(LATE_STRINGS_RCC));
    // Going the other way takes an explicit reload after unregistering; then the late text is gone
    // and the key comes back as itself.
    quenta::LocalizedStrings::reloadResourceTables();
    EXPECT_EQ(quenta::LocalizedStrings::localizedString("WID950"), "WID950");
}

TEST(LocalizedStringsTest, LookupOrderAddsBaseLanguagesThenEnglish) {
    // Base languages follow after all the given ones and not directly behind their own variant: zh
    // and pt come after ja. English closes the list, and appears once if it was already given.
    EXPECT_EQ(quenta::LocalizedStrings::lookupOrder({"zh-Hant", "pt-BR", "ja"}),
              QStringList({"zh-Hant", "pt-BR", "ja", "zh", "pt", "en"}));
    EXPECT_EQ(quenta::LocalizedStrings::lookupOrder({"en"}), QStringList({"en"}));
}

TEST(BundleInfoTest, VersionsFromTheBuildAndLocalizedValues) {
    const QVariantMap info = quenta::BundleInfo::infoDictionary();
    EXPECT_EQ(info.value("CFBundleShortVersionString").toString(), QUENTA_VERSION_STRING);
    EXPECT_EQ(info.value("CFBundleVersion").toString(), QUENTA_BUILD_VERSION);
    EXPECT_EQ(info.value("CFBundleName").toString(), "QuentaTool");
    EXPECT_FALSE(info.value("NSHumanReadableCopyright").toString().isEmpty());
    // The dictionary itself leaves this key out; it is resolved by objectForInfoDictionaryKey,
    // which takes the text for the current language.
    EXPECT_FALSE(info.contains("VersionString"));
    {
        LocaleEnvironment env("ja", nullptr, nullptr, nullptr);
        EXPECT_EQ(quenta::BundleInfo::objectForInfoDictionaryKey("VersionString").toString(),
                  "バージョン %@ (%@)");
    }
    {
        // Italian shows the English wording here, and the bundle name stays the same in any case.
        LocaleEnvironment env("it", nullptr, nullptr, nullptr);
        EXPECT_EQ(quenta::BundleInfo::objectForInfoDictionaryKey("VersionString").toString(),
                  "Version %@ (%@)");
        EXPECT_EQ(quenta::BundleInfo::bundleName(), "QuentaTool");
    }
    // An unknown key gives an invalid QVariant, which callers can tell from an empty text.
    EXPECT_FALSE(quenta::BundleInfo::objectForInfoDictionaryKey("NoSuchKey").isValid());
}

} // namespace
