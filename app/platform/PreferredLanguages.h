// The user's preferred languages, taken from the locale environment.
#pragma once

#include <QString>
#include <QStringList>

namespace quenta {

// The ordered list of language identifiers from LANGUAGE (a colon-separated list), then
// LC_ALL, LC_MESSAGES and LANG, without duplicates. Each entry is normalised: the languages the
// application has tables for ("en", "ja", "fr", "it", "de", "es", "ko") lose their region,
// Chinese becomes "zh-Hans" (simplified: no region, CN, SG, Hans) or "zh-Hant" (TW, HK, MO,
// Hant), anything else becomes language-REGION ("pt-BR") or the bare language. "C" and "POSIX"
// are skipped. An empty result becomes {"en"}.
QStringList preferredLanguages();

// One locale name ("ja_JP.UTF-8", "zh_TW", "pt-br") as a language identifier; empty when it
// names no language.
QString normalizeLanguageIdentifier(const QString &localeName);

} // namespace quenta
