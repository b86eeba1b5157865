// The application's localized texts, looked up by key in one table per language.
#include "platform/LocalizedStrings.h"

#include "platform/PreferredLanguages.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QReadWriteLock>

static void initPlatformStringResources() {
    Q_INIT_RESOURCE(quenta_platform_strings);
}

namespace quenta {

namespace {

struct Tables {
    QReadWriteLock lock;
    QHash<QString, QHash<QString, QString>> byLanguage;
    bool builtInLoaded = false;
};

Tables &tables() {
    static Tables instance;
    return instance;
}

bool readTable(const QString &path, QHash<QString, QString> &out) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return false;
        out.insert(it.key(), it.value().toString());
    }
    return true;
}

// Language of a table file name: "ja.json" and "ja.ui.json" both give "ja".
QString languageOfFile(const QString &fileName) {
    if (!fileName.endsWith(".json"))
        return {};
    return fileName.section('.', 0, 0);
}

void merge(Tables &t, const QString &language, const QHash<QString, QString> &table) {
    auto &target = t.byLanguage[language];
    for (auto it = table.begin(); it != table.end(); ++it)
        target.insert(it.key(), it.value());
}

int loadFolderLocked(Tables &t, const QString &folder) {
    int loaded = 0;
    const QDir dir(folder);
    const QStringList files = dir.entryList({"*.json"}, QDir::Files, QDir::Name);
    for (const QString &fileName : files) {
        const QString language = languageOfFile(fileName);
        QHash<QString, QString> table;
        if (language.isEmpty() || !readTable(dir.filePath(fileName), table))
            continue;
        merge(t, language, table);
        ++loaded;
    }
    return loaded;
}

void ensureBuiltIn() {
    Tables &t = tables();
    {
        QReadLocker reader(&t.lock);
        if (t.builtInLoaded)
            return;
    }
    QWriteLocker writer(&t.lock);
    if (t.builtInLoaded)
        return;
    initPlatformStringResources();
    loadFolderLocked(t, ":/quenta/strings");
    t.builtInLoaded = true;
}

} // namespace

QStringList LocalizedStrings::lookupOrder(const QStringList &preferred) {
    QStringList order;
    for (const QString &language : preferred) {
        if (!order.contains(language))
            order += language;
    }
    for (const QString &language : preferred) {
        const QString base = language.section('-', 0, 0);
        if (!order.contains(base))
            order += base;
    }
    if (!order.contains("en"))
        order += "en";
    return order;
}

QString LocalizedStrings::localizedString(const QString &key, const QString &defaultValue) {
    ensureBuiltIn();
    const QStringList order = lookupOrder(preferredLanguages());
    Tables &t = tables();
    QReadLocker reader(&t.lock);
    for (const QString &language : order) {
        auto table = t.byLanguage.constFind(language);
        if (table == t.byLanguage.constEnd())
            continue;
        auto text = table->constFind(key);
        if (text != table->constEnd())
            return *text;
    }
    return defaultValue.isEmpty() ? key : defaultValue;
}

QString LocalizedStrings::stringInLanguage(const QString &key, const QString &language) {
    ensureBuiltIn();
    Tables &t = tables();
    QReadLocker reader(&t.lock);
    auto table = t.byLanguage.constFind(language);
    if (table == t.byLanguage.constEnd())
        return {};
    return table->value(key);
}

bool LocalizedStrings::loadTableFile(const QString &language, const QString &path) {
    ensureBuiltIn();
    QHash<QString, QString> table;
    if (language.isEmpty() || !readTable(path, table))
        return false;
    Tables &t = tables();
    QWriteLocker writer(&t.lock);
    merge(t, language, table);
    return true;
}

int LocalizedStrings::loadTablesFromDirectory(const QString &folder) {
    ensureBuiltIn();
    Tables &t = tables();
    QWriteLocker writer(&t.lock);
    return loadFolderLocked(t, folder);
}

QStringList LocalizedStrings::tableLanguages() {
    ensureBuiltIn();
    Tables &t = tables();
    QReadLocker reader(&t.lock);
    QStringList languages = t.byLanguage.keys();
    languages.sort();
    return languages;
}

} // namespace quenta
