// Short and long message texts for the library's and Tunnix's codes, in English and Japanese.
#pragma once

#include <cstdint>
#include <string>

namespace tunnix {

enum class Language { English, Japanese };

struct MessageText {
    std::string shortText;
    std::string longText;
    bool known = false; // false: a generic text naming the code
};

class MessageTable {
public:
    // "ja." (or any name starting with "ja") is Japanese; everything else English.
    static Language languageFromName(const std::string &name);
    static MessageText lookUp(std::int32_t code, Language language);
};

} // namespace tunnix
