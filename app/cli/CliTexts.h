// The command line's own texts, looked up by key in the localized string tables; every key has
// an English and a Japanese text (app/cli/strings).
#pragma once

#include <QString>

namespace quenta {

// The text of key in the user's language (English when the language has none).
QString cliText(const char *key);

} // namespace quenta
