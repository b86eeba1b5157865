// The user's preferred languages, taken from the locale environment.
#include "platform/PreferredLanguages.h"

#include <QRegularExpression>

namespace quenta {

namespace {

bool isPlainLanguage(const QString &language) {
    static const QStringList plain{"en", "ja", "fr", "it", "de", "es", "ko"};
    return plain.contains(language);
}

} // namespace

QString normalizeLanguageIdentifier(const QString &localeName) {
    QString name = localeName.trimmed();
    // Drop the codeset and the modifier: "de_DE.UTF-8@euro" -> "de_DE".
    name = name.section('.', 0, 0).section('@', 0, 0);
    // The codeset is already gone at this point, so "C.UTF-8" is skipped just like "C".
    if (name.isEmpty() || name == "C" || name == "POSIX")
        return {};
    const QStringList parts = name.split(QRegularExpression("[_-]"), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    const QString language = parts.first().toLower();
    // The language part must be two to eight plain letters after lowercasing; "e1_US" is refused
    // as a whole and gives an empty result.
    static const QRegularExpression letters("^[a-z]{2,8}$");
    if (!letters.match(language).hasMatch())
        return {};

    // Script subtags are four letters, region subtags two letters or three digits.
    QString script;
    QString region;
    // Subtags are told apart by length alone and the first of each kind wins; parts of other
    // lengths are passed over. "zh_Hant_TW" gives script "Hant" and region "TW".
    for (int i = 1; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (part.size() == 4 && script.isEmpty())
            script = part.left(1).toUpper() + part.mid(1).toLower();
        else if ((part.size() == 2 || part.size() == 3) && region.isEmpty())
            region = part.toUpper();
    }

    if (language == "zh") {
        if (script == "Hant" || region == "TW" || region == "HK" || region == "MO")
            return "zh-Hant";
        return "zh-Hans";
    }
    // "de_AT" becomes "de", while "pt_br" becomes "pt-BR" because the region was uppercased above.
    if (isPlainLanguage(language) || region.isEmpty())
        return language;
    return language + '-' + region;
}

QStringList preferredLanguages() {
    QStringList names;
    const QString languageList = qEnvironmentVariable("LANGUAGE");
    if (!languageList.isEmpty())
        names += languageList.split(':', Qt::SkipEmptyParts);
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            names += value;
    }
    QStringList result;
    // Duplicates are tested after normalising and the first position is kept. With LANGUAGE
    // "de_AT:de" and LANG "en_US.UTF-8" the three names shrink to "de", "en".
    for (const QString &name : names) {
        const QString identifier = normalizeLanguageIdentifier(name);
        if (!identifier.isEmpty() && !result.contains(identifier))
            result += identifier;
    }
    // The result thus has at least one entry, so its first element can be taken as the main
    // language.
    if (result.isEmpty())
        result += "en";
    return result;
}

} // namespace quenta
