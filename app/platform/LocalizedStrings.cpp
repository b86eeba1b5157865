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

using Table = QHash<QString, QString>;

// Tables from the resources and tables added from files are kept apart, so that rescanning the
// resources never overrides what was added later.
struct Tables {
    QReadWriteLock lock;
    QHash<QString, Table> resource;
    QHash<QString, Table> added;
    QStringList resourceFiles;
    bool builtInLoaded = false;
};

Tables &tables() {
    static Tables instance;
    return instance;
}

const QString kResourceFolder = QStringLiteral(":/quenta/strings");

bool readTable(const QString &path, Table &out) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    Table table;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return false;
        table.insert(it.key(), it.value().toString());
    }
    out = table;
    return true;
}

// Language of a table file name: "ja.json" and "ja.ui.json" both give "ja".
QString languageOfFile(const QString &fileName) {
    if (!fileName.endsWith(".json"))
        return {};
    return fileName.section('.', 0, 0);
}

void merge(QHash<QString, Table> &target, const QString &language, const Table &table) {
    Table &into = target[language];
    for (auto it = table.begin(); it != table.end(); ++it)
        into.insert(it.key(), it.value());
}

int loadFolderInto(QHash<QString, Table> &target, const QString &folder) {
    int loaded = 0;
    const QDir dir(folder);
    const QStringList files = dir.entryList({"*.json"}, QDir::Files, QDir::Name);
    for (const QString &fileName : files) {
        const QString language = languageOfFile(fileName);
        Table table;
        if (language.isEmpty() || !readTable(dir.filePath(fileName), table))
            continue;
        merge(target, language, table);
        ++loaded;
    }
    return loaded;
}

QStringList currentResourceFiles() {
    return QDir(kResourceFolder).entryList({"*.json"}, QDir::Files, QDir::Name);
}

// Reads the resource tables again when other libraries registered more table files since the
// last scan.
void rescanResources(Tables &t, bool force) {
    const QStringList files = currentResourceFiles();
    if (!force && files == t.resourceFiles)
        return;
    QHash<QString, Table> fresh;
    loadFolderInto(fresh, kResourceFolder);
    t.resource = fresh;
    t.resourceFiles = files;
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
    rescanResources(t, true);
    t.builtInLoaded = true;
}

const QString *find(const Tables &t, const QStringList &order, const QString &key) {
    for (const QString &language : order) {
        for (const QHash<QString, Table> *source : {&t.added, &t.resource}) {
            auto table = source->constFind(language);
            if (table == source->constEnd())
                continue;
            auto text = table->constFind(key);
            if (text != table->constEnd())
                return &*text;
        }
    }
    return nullptr;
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
    {
        QReadLocker reader(&t.lock);
        if (const QString *text = find(t, order, key))
            return *text;
    }
    // A miss may mean that a library registered its tables after the first scan.
    QWriteLocker writer(&t.lock);
    rescanResources(t, false);
    if (const QString *text = find(t, order, key))
        return *text;
    return defaultValue.isEmpty() ? key : defaultValue;
}

QString LocalizedStrings::stringInLanguage(const QString &key, const QString &language) {
    ensureBuiltIn();
    Tables &t = tables();
    QWriteLocker writer(&t.lock);
    rescanResources(t, false);
    for (const QHash<QString, Table> *source : {&t.added, &t.resource}) {
        auto table = source->constFind(language);
        if (table != source->constEnd() && table->contains(key))
            return table->value(key);
    }
    return {};
}

bool LocalizedStrings::loadTableFile(const QString &language, const QString &path) {
    ensureBuiltIn();
    Table table;
    if (language.isEmpty() || !readTable(path, table))
        return false;
    Tables &t = tables();
    QWriteLocker writer(&t.lock);
    merge(t.added, language, table);
    return true;
}

int LocalizedStrings::loadTablesFromDirectory(const QString &folder) {
    ensureBuiltIn();
    Tables &t = tables();
    QWriteLocker writer(&t.lock);
    return loadFolderInto(t.added, folder);
}

void LocalizedStrings::reloadResourceTables() {
    ensureBuiltIn();
    Tables &t = tables();
    QWriteLocker writer(&t.lock);
    rescanResources(t, true);
}

QStringList LocalizedStrings::tableLanguages() {
    ensureBuiltIn();
    Tables &t = tables();
    QWriteLocker writer(&t.lock);
    rescanResources(t, false);
    QStringList languages = t.resource.keys();
    for (const QString &language : t.added.keys()) {
        if (!languages.contains(language))
            languages += language;
    }
    languages.sort();
    return languages;
}

} // namespace quenta
