// The user-interface backend of processes without a toolkit: texts go to standard error.
#pragma once

#include "services/UiBackend.h"

namespace brivo::services {

class StderrUi final : public UiBackend {
public:
    void showAlert(const std::string &title, const std::string &message,
                   const std::string &button) override;
    void *loadLayout(const char *name, void **outTextField) override;
    void *createWindow(void *view) override;
    void setText(void *textField, const std::string &text) override;
    void *beginSession(void *window) override;
    void endSession(void *window, void *session) override;
    void destroy(void *window, void *view) override;
};

} // namespace brivo::services
