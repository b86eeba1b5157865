// Forwards the user-interface calls to the toolkit module.
#include "services/ToolkitUi.h"

namespace brivo::services {

// Hands each call to the matching function pointer in the module's table, without checks or state
// of its own. Strings cross as pointers into the caller's strings, so they hold only during the
// call; handles pass through unchanged.
void ToolkitUi::showAlert(const std::string &title, const std::string &message,
                          const std::string &button) {
    // The table's result is dropped, as the interface returns nothing.
    hooks_.showAlert(title.c_str(), message.c_str(), button.c_str());
}

void *ToolkitUi::loadLayout(const char *name, void **outTextField) {
    return hooks_.loadLayout(name, outTextField);
}

void *ToolkitUi::createWindow(void *view) {
    return hooks_.createWindow(view);
}

void ToolkitUi::setText(void *textField, const std::string &text) {
    hooks_.setText(textField, text.c_str());
}

void *ToolkitUi::beginSession(void *window) {
    return hooks_.beginSession(window);
}

void ToolkitUi::endSession(void *window, void *session) {
    hooks_.endSession(window, session);
}

void ToolkitUi::destroy(void *window, void *view) {
    hooks_.destroy(window, view);
}

} // namespace brivo::services
