// The command line's own texts, looked up by key in the localized string tables.
#include "cli/CliTexts.h"

#include <mutex>

#include "platform/LocalizedStrings.h"

// The tables live in this static library's resources; referencing them here keeps the linker
// from dropping them.
static void initCliTextResources() {
    Q_INIT_RESOURCE(quenta_cli_translations);
}

namespace quenta {

QString cliText(const char *key) {
    static std::once_flag once;
    std::call_once(once, [] {
        initCliTextResources();
        LocalizedStrings::reloadResourceTables();
    });
    return LocalizedStrings::localizedString(QString::fromLatin1(key));
}

} // namespace quenta
