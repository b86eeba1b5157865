// The application's localized texts, looked up by key in one table per language.
#include "platform/LocalizedStrings.h"

#include "platform/PreferredLanguages.h"

#include <QDir>
#include <QFile>
#include <QReadWriteLock>
#include <QTranslator>

#include <memory>
#include <optional>

static void initPlatformStringResources() {
    Q_INIT_RESOURCE(quenta_platform_strings);
    Q_INIT_RESOURCE(quenta_platform_translations);
}

namespace quenta {

namespace {

// A compiled Qt Linguist file (.qm) whose messages are looked up by their id (the key). The
// translator reads from a copy of the file's bytes, so that a resource file can be unregistered
// while its texts stay loaded.
struct CompiledTable {
    QByteArray bytes;
    QTranslator translator;
};

// The compiled tables of one language; a file loaded later overrides the same keys of an
// earlier one.
using Table = QList<std::shared_ptr<CompiledTable>>;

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

std::shared_ptr<CompiledTable> readTable(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    auto table = std::make_shared<CompiledTable>();
    table->bytes = file.readAll();
    if (!table->translator.load(reinterpret_cast<const uchar *>(table->bytes.constData()),
                                static_cast<int>(table->bytes.size())) ||
        table->translator.isEmpty())
        return nullptr;
    return table;
}

std::optional<QString> lookUp(const Table &table, const QString &key) {
    const QByteArray id = key.toUtf8();
    for (auto it = table.crbegin(); it != table.crend(); ++it) {
        const QString text = (*it)->translator.translate(nullptr, id.constData());
        if (!text.isNull())
            return text;
    }
    return std::nullopt;
}

// Language of a table file name: "ja.qm" and "ja.ui.qm" both give "ja".
QString languageOfFile(const QString &fileName) {
    if (!fileName.endsWith(".qm"))
        return {};
    return fileName.section('.', 0, 0);
}

int loadFolderInto(QHash<QString, Table> &target, const QString &folder) {
    int loaded = 0;
    const QDir dir(folder);
    const QStringList files = dir.entryList({"*.qm"}, QDir::Files, QDir::Name);
    for (const QString &fileName : files) {
        const QString language = languageOfFile(fileName);
        if (language.isEmpty())
            continue;
        auto table = readTable(dir.filePath(fileName));
        if (!table)
            continue;
        target[language].append(std::move(table));
        ++loaded;
    }
    return loaded;
}

QStringList currentResourceFiles() {
    return QDir(kResourceFolder).entryList({"*.qm"}, QDir::Files, QDir::Name);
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

std::optional<QString> findInLanguage(const Tables &t, const QString &language,
                                      const QString &key) {
    for (const QHash<QString, Table> *source : {&t.added, &t.resource}) {
        auto table = source->constFind(language);
        if (table == source->constEnd())
            continue;
        if (auto text = lookUp(*table, key))
            return text;
    }
    return std::nullopt;
}

std::optional<QString> find(const Tables &t, const QStringList &order, const QString &key) {
    for (const QString &language : order) {
        if (auto text = findInLanguage(t, language, key))
            return text;
    }
    return std::nullopt;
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
        if (auto text = find(t, order, key))
            return *text;
    }
    // A miss may mean that a library registered its tables after the first scan.
    QWriteLocker writer(&t.lock);
    rescanResources(t, false);
    if (auto text = find(t, order, key))
        return *text;
    return defaultValue.isEmpty() ? key : defaultValue;
}

QString LocalizedStrings::stringInLanguage(const QString &key, const QString &language) {
    ensureBuiltIn();
    Tables &t = tables();
    QWriteLocker writer(&t.lock);
    rescanResources(t, false);
    return findInLanguage(t, language, key).value_or(QString());
}

bool LocalizedStrings::loadTableFile(const QString &language, const QString &path) {
    ensureBuiltIn();
    auto table = language.isEmpty() ? nullptr : readTable(path);
    if (!table)
        return false;
    Tables &t = tables();
    QWriteLocker writer(&t.lock);
    t.added[language].append(std::move(table));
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
