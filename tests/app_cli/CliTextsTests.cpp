// Every text the command line shows comes from the string tables, in English, Japanese, French
// and German: the keys its sources name exist in every language with the same placeholders, and
// every text of its own table is used.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include "cli/CliTexts.h"
#include "manager/FlowTexts.h"
#include "platform/LocalizedStrings.h"

namespace quenta::test {
namespace {

// The keys named in the sources of folder: the command line's own ("quenta.") and the
// application's ("WID" and three digits).
QSet<QString> keysInSources(const QString &folder) {
    static const QRegularExpression key(QStringLiteral("\"(quenta\\.[A-Za-z.]+|WID\\d{3})\""));
    QSet<QString> keys;
    QDirIterator files(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = key.globalMatch(text); match.hasNext();)
            keys.insert(match.next().captured(1));
    }
    return keys;
}

QSet<QString> placeholders(const QString &text) {
    static const QRegularExpression placeholder(QStringLiteral("%(\\d|@)"));
    QSet<QString> found;
    for (auto match = placeholder.globalMatch(text); match.hasNext();)
        found.insert(match.next().captured(0));
    return found;
}

// The message ids of a translation source.
QStringList idsOf(const QString &path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    static const QRegularExpression id(QStringLiteral("<message id=\"([^\"]+)\">"));
    QStringList ids;
    const QString text = QString::fromUtf8(file.readAll());
    for (auto match = id.globalMatch(text); match.hasNext();)
        ids << match.next().captured(1);
    ids.sort();
    return ids;
}

TEST(CliTextsTest, EveryKeyTheCommandLineUsesHasATextInEveryLanguage) {
    // Looking one text up registers the command line's and the flows' tables.
    cliText("quenta.usage");
    FlowTexts::text(QStringLiteral("WID143"));
    const QString source = QStringLiteral(QUENTA_SOURCE_DIR);
    QSet<QString> keys = keysInSources(source + "/app/cli");
    // The search and update flows' texts are shown by the command line too.
    keys += keysInSources(source + "/app/manager");
    ASSERT_GT(keys.size(), 50);
    for (const QString &key : keys) {
        const QString english = LocalizedStrings::stringInLanguage(key, QStringLiteral("en"));
        EXPECT_FALSE(english.isEmpty()) << key.toStdString() << " has no English text";
        for (const char *language : {"ja", "fr", "de"}) {
            const QString text =
                LocalizedStrings::stringInLanguage(key, QString::fromLatin1(language));
            EXPECT_FALSE(text.isEmpty()) << key.toStdString() << " has no text in " << language;
            EXPECT_EQ(placeholders(english), placeholders(text))
                << key.toStdString() << ": the placeholders differ in " << language;
        }
    }
}

TEST(CliTextsTest, EveryLanguageHasTheSameKeysAndEveryOneIsUsed) {
    const QString source = QStringLiteral(QUENTA_SOURCE_DIR);
    const QStringList english = idsOf(source + "/app/cli/strings/en.cli.ts");
    ASSERT_GT(english.size(), 50);
    for (const char *language : {"ja", "fr", "de"})
        EXPECT_EQ(idsOf(source + "/app/cli/strings/" + language + ".cli.ts"), english) << language;
    const QSet<QString> used = keysInSources(source + "/app/cli");
    for (const QString &key : english)
        EXPECT_TRUE(used.contains(key)) << key.toStdString() << " is used nowhere";
    const QStringList flows = idsOf(source + "/app/manager/strings/en.manager.ts");
    for (const char *language : {"ja", "fr", "de"})
        EXPECT_EQ(idsOf(source + "/app/manager/strings/" + language + ".manager.ts"), flows)
            << language;
}

} // namespace
} // namespace quenta::test
