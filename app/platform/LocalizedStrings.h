// The application's localized texts, looked up by key in one table per language.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace quenta {

// Tables are Qt Linguist translation files (.ts sources compiled to .qm at build time) whose
// message ids are the keys. The built-in tables are every file ":/quenta/strings/<language>.qm"
// or ":/quenta/strings/<language>.<part>.qm" in the application's resources (several files of
// one language are merged). They are read on first
// use and read again when a lookup misses and more such files have been registered since (a
// library that registers its own tables later may also call reloadResourceTables()). Tables
// added from files or folders take precedence over the resource tables; a later added table
// overrides the same keys of an earlier one. A lookup tries each preferred language
// (preferredLanguages()), then its base language ("fr-CA" -> "fr"), then English. All
// functions are thread-safe.
class LocalizedStrings {
public:
    // The text of key; when no table has the key: defaultValue, or the key itself when
    // defaultValue is empty.
    static QString localizedString(const QString &key, const QString &defaultValue = QString());

    // The text of key in exactly this language's table (no fallback), or a null string.
    static QString stringInLanguage(const QString &key, const QString &language);

    // Adds the compiled table (.qm) in file path (a resource path works too) under language.
    // False when the file cannot be read or holds no translations.
    static bool loadTableFile(const QString &language, const QString &path);

    // Adds every "<language>.qm" and "<language>.<part>.qm" of folder; returns how many files
    // were loaded.
    static int loadTablesFromDirectory(const QString &folder);

    // Reads the resource tables again (after Q_INIT_RESOURCE of another table file).
    static void reloadResourceTables();

    // Languages with a table.
    static QStringList tableLanguages();

    // The languages a lookup tries, in order, for the given preferred languages.
    static QStringList lookupOrder(const QStringList &preferred);
};

} // namespace quenta
