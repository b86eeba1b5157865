// The seam between the library's core and its optional user-interface module. The core never
// links a toolkit: when the host process runs Qt, the core loads the module
// libBrivoCommonLib64Ui.so from the brivo/ folder beside itself (or from BRIVO_UI_PLUGIN) and asks
// it for this table; without it, alerts and the information window go to standard error.
#pragma once

#include <cstdint>

extern "C" {

inline constexpr uint32_t kBrivoUiHooksVersion = 1;

// Every function must be called on any thread; the module moves the work to the toolkit's main
// thread itself. Handles are opaque to the core.
struct BrivoUiHooks {
    uint32_t version;
    // 1 when a QApplication (widgets) runs in this process, so the other calls can show
    // something; 0 otherwise.
    int (*available)(void);
    // A modal alert: title, plain-text message, one button. 1 when shown.
    int (*showAlert)(const char *title, const char *message, const char *button);
    // Loads the named layout; hands out its view and the view's text field, or null.
    void *(*loadLayout)(const char *name, void **outTextField);
    // A borderless window with a shadow holding the view, centred on the main screen.
    void *(*createWindow)(void *view);
    void (*setText)(void *textField, const char *text);
    // Shows the window application-modal and runs the event loop once; a session handle.
    void *(*beginSession)(void *window);
    void (*endSession)(void *window, void *session);
    // Frees the window and the view it holds (or the view alone when window is null).
    void (*destroy)(void *window, void *view);
};

// The module's one exported function.
using BrivoUiGetHooksFn = const BrivoUiHooks *(*)(void);
inline constexpr const char *kBrivoUiGetHooksName = "BrivoUiGetHooks";
}
