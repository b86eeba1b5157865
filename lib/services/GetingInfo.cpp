// The "Get Info ..." window controller and the process-wide window shown by
// showGetPrinterInfoWindow.
#include "GetingInfo.h"

#include "VOK_Msg.h"
#include "platform/AbiGuard.h"
#include "services/LocalizedText.h"
#include "services/UiBackend.h"

#include <atomic>
#include <new>

namespace {

// The instance shown by showGetPrinterInfoWindow. The window functions run on the main
// thread; the exchange keeps a second close from ever seeing the same instance.
std::atomic<GetingInfo *> dialog{nullptr};

} // namespace

GetingInfo::GetingInfo()
    : _infoTextField(nullptr), _getInfoView(nullptr), _getInfoWindow(nullptr), _session(nullptr),
      _ui(nullptr) {}

namespace {
brivo::services::UiBackend &backendOf(void *ui) {
    return ui != nullptr ? *static_cast<brivo::services::UiBackend *>(ui)
                         : brivo::services::currentUiBackend();
}
} // namespace

GetingInfo::~GetingInfo() {
    endSession();
    backendOf(_ui).destroy(_getInfoWindow, _getInfoView);
}

GetingInfo *GetingInfo::init() {
    auto *instance = new (std::nothrow) GetingInfo;
    if (instance == nullptr) {
        return nullptr;
    }
    brivo::services::UiBackend &ui = brivo::services::currentUiBackend();
    instance->_ui = &ui;
    instance->_getInfoView = ui.loadLayout("GetingInfo", &instance->_infoTextField);
    if (instance->_getInfoView == nullptr) {
        delete instance;
        return nullptr;
    }
    instance->awakeFromNib();
    return instance;
}

void GetingInfo::dealloc() {
    delete this;
}

void GetingInfo::awakeFromNib() {
    _createGetInfoWindow();
}

void GetingInfo::_createGetInfoWindow() {
    _getInfoWindow = backendOf(_ui).createWindow(_getInfoView);
    backendOf(_ui).setText(_infoTextField, brivo::services::localizedText("Get Info ..."));
}

void GetingInfo::startSession() {
    if (_session == nullptr && _getInfoWindow != nullptr) {
        _session = backendOf(_ui).beginSession(_getInfoWindow);
    }
}

void GetingInfo::endSession() {
    if (_session != nullptr) {
        backendOf(_ui).endSession(_getInfoWindow, _session);
        _session = nullptr;
    }
}

extern "C" {

void showGetPrinterInfoWindow(void) {
    // Only one window is tracked: a window still shown is closed first rather than lost.
    closeGetPrinterInfoWindow();
    brivo::guard([&] {
        GetingInfo *instance = GetingInfo::init();
        dialog.store(instance);
        if (instance != nullptr) {
            instance->startSession();
        }
    });
}

void closeGetPrinterInfoWindow(void) {
    GetingInfo *instance = dialog.exchange(nullptr);
    if (instance != nullptr) {
        brivo::guard([&] {
            instance->endSession();
            instance->dealloc();
        });
    }
}

} // extern "C"

namespace brivo::services {
// For the tests: the instance shown now, or null.
GetingInfo *currentInfoDialog() {
    return dialog.load();
}
} // namespace brivo::services
