// Chooses the user-interface backend. The toolkit stays out of the library's core: only when
// Qt is already in the process, with an application object, is the separately built module
// libBrivoCommonLib64Ui.so loaded (once, with dlopen, from the brivo/ folder beside this library as
// dladdr reports it, or from BRIVO_UI_PLUGIN), and only when that module reports a
// QApplication are its functions used. Everything else goes to standard error.
#include "services/UiBackend.h"

#include "services/StderrUi.h"
#include "services/ToolkitUi.h"
#include "services/UiHooks.h"

#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <string>

namespace brivo::services {
namespace {

constexpr const char *kModuleName = "libBrivoCommonLib64Ui.so";
// The module's private folder, beside the library.
constexpr const char *kModuleFolder = "brivo/";
// QCoreApplication::self, the application object of a Qt process (null until it is made).
constexpr const char *kQtApplicationSymbol = "_ZN16QCoreApplication4selfE";

bool qtApplicationExists() {
    void *self = ::dlsym(RTLD_DEFAULT, kQtApplicationSymbol);
    return self != nullptr && *static_cast<void **>(self) != nullptr;
}

std::string modulePath() {
    const char *overridePath = std::getenv("BRIVO_UI_PLUGIN");
    if (overridePath != nullptr && *overridePath != '\0') {
        return overridePath;
    }
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void *>(&qtApplicationExists), &info) == 0 ||
        info.dli_fname == nullptr) {
        return kModuleName;
    }
    std::string self = info.dli_fname;
    auto slash = self.rfind('/');
    return slash == std::string::npos ? kModuleName
                                      : self.substr(0, slash + 1) + kModuleFolder + kModuleName;
}

const BrivoUiHooks *loadModuleHooks() {
    void *module = ::dlopen(modulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        return nullptr;
    }
    auto getHooks = reinterpret_cast<BrivoUiGetHooksFn>(::dlsym(module, kBrivoUiGetHooksName));
    const BrivoUiHooks *hooks = getHooks != nullptr ? getHooks() : nullptr;
    if (hooks == nullptr || hooks->version != kBrivoUiHooksVersion) {
        // The module stays loaded: unloading a Qt module is never safe.
        return nullptr;
    }
    return hooks;
}

} // namespace

UiBackend &stderrUiBackend() {
    static StderrUi backend;
    return backend;
}

UiBackend &currentUiBackend() {
    if (!qtApplicationExists()) {
        return stderrUiBackend();
    }
    static std::once_flag once;
    static const BrivoUiHooks *hooks = nullptr;
    std::call_once(once, [] { hooks = loadModuleHooks(); });
    if (hooks == nullptr || hooks->available() == 0) {
        return stderrUiBackend();
    }
    static ToolkitUi toolkit(*hooks);
    return toolkit;
}

} // namespace brivo::services
