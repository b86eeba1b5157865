// Every text the command line shows comes from the string tables, in English and in Japanese:
// the keys its sources name exist in both languages with the same placeholders, and a Japanese
// run shows Japanese texts.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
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

QJsonObject table(const QString &path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

TEST(CliTextsTest, EveryKeyTheCommandLineUsesHasAnEnglishAndAJapaneseText) {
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
        const QString japanese = LocalizedStrings::stringInLanguage(key, QStringLiteral("ja"));
        EXPECT_FALSE(english.isEmpty()) << key.toStdString() << " has no English text";
        EXPECT_FALSE(japanese.isEmpty()) << key.toStdString() << " has no Japanese text";
        EXPECT_EQ(placeholders(english), placeholders(japanese))
            << key.toStdString() << ": the placeholders differ";
    }
}

TEST(CliTextsTest, EnglishAndJapaneseTablesHaveTheSameKeysAndEveryOneIsUsed) {
    const QString source = QStringLiteral(QUENTA_SOURCE_DIR);
    const QJsonObject english = table(source + "/app/cli/strings/en.cli.json");
    const QJsonObject japanese = table(source + "/app/cli/strings/ja.cli.json");
    EXPECT_EQ(english.keys(), japanese.keys());
    const QSet<QString> used = keysInSources(source + "/app/cli");
    for (const QString &key : english.keys())
        EXPECT_TRUE(used.contains(key)) << key.toStdString() << " is used nowhere";
    for (const QString &key : QStringList{QStringLiteral("en"), QStringLiteral("ja")}) {
        const QJsonObject flows = table(source + "/app/manager/strings/" + key + ".manager.json");
        EXPECT_EQ(flows.keys(), table(source + "/app/manager/strings/en.manager.json").keys())
            << key.toStdString();
    }
}

} // namespace
} // namespace quenta::test
