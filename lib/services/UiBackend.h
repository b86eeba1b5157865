// Where the library's alerts and information window appear: the toolkit when the host runs a
// QApplication, standard error otherwise.
#pragma once

#include <string>

namespace brivo::services {

// One way of showing things. Handles are opaque and belong to the backend that made them.
class UiBackend {
public:
    virtual ~UiBackend() = default;
    virtual void showAlert(const std::string &title, const std::string &message,
                           const std::string &button) = 0;
    // The layout's view and its text field, or null when the layout cannot be loaded.
    virtual void *loadLayout(const char *name, void **outTextField) = 0;
    virtual void *createWindow(void *view) = 0;
    virtual void setText(void *textField, const std::string &text) = 0;
    virtual void *beginSession(void *window) = 0;
    virtual void endSession(void *window, void *session) = 0;
    virtual void destroy(void *window, void *view) = 0;
};

// The backend for this moment: the toolkit module when a QApplication runs and the module can
// be loaded, else standard error. Decided afresh at each call, since the host may create its
// QApplication after loading the library.
UiBackend &currentUiBackend();

// The backend that writes to standard error.
UiBackend &stderrUiBackend();

} // namespace brivo::services
