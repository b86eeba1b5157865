// Short and long message texts for the library's and Tunnix's codes, in English and Japanese,
// from the translation sources in tunnix/strings.
#include "MessageTable.h"

#include <string_view>

#include "VOK_Errors.h"

namespace tunnix {

namespace {

struct Entry {
    std::int32_t code;
    const char *language; // "en" or "ja"
    const char *shortText;
    const char *longText;
};

// Made at build time from the translation sources tunnix/strings/<language>.ts.
const Entry kEntries[] = {
#include "MessageTexts.inc"
};

} // namespace

Language MessageTable::languageFromName(const std::string &name) {
    return name.rfind("ja", 0) == 0 ? Language::Japanese : Language::English;
}

MessageText MessageTable::lookUp(std::int32_t code, Language language) {
    const std::string_view wanted = language == Language::Japanese ? "ja" : "en";
    for (const auto &e : kEntries) {
        if (e.code == code && e.language == wanted) {
            return {e.shortText, e.longText, true};
        }
    }
    const std::string number = std::to_string(code);
    if (language == Language::Japanese) {
        return {"エラー", "エラーが発生しました（コード " + number + "）。", false};
    }
    return {"Error", "An error occurred (code " + number + ").", false};
}

} // namespace tunnix
