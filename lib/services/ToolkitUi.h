// The user-interface backend over the toolkit module's table of functions.
#pragma once

#include "services/UiBackend.h"
#include "services/UiHooks.h"

namespace brivo::services {

// Adapts the toolkit module's C function table to the UiBackend interface, so callers need not
// know which backend they use. It holds nothing but the table.
class ToolkitUi final : public UiBackend {
public:
    explicit ToolkitUi(const BrivoUiHooks &hooks) : hooks_(hooks) {}
    void showAlert(const std::string &title, const std::string &message,
                   const std::string &button) override;
    void *loadLayout(const char *name, void **outTextField) override;
    void *createWindow(void *view) override;
    void setText(void *textField, const std::string &text) override;
    void *beginSession(void *window) override;
    void endSession(void *window, void *session) override;
    void destroy(void *window, void *view) override;

private:
    // A reference, not a copy: the table must outlive this object.
    const BrivoUiHooks &hooks_;
};

} // namespace brivo::services
