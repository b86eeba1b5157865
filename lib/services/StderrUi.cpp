// Alerts and the information window as lines on standard error, written as they are (a text
// is never used as a format).
#include "services/StderrUi.h"

#include <cerrno>
#include <new>
#include <unistd.h>

namespace brivo::services {
namespace {

// The window of this backend: just the text it would show.
struct TextWindow {
    std::string text;
};

void writeAll(const std::string &text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        done += static_cast<size_t>(n);
    }
}

} // namespace

void StderrUi::showAlert(const std::string &title, const std::string &message,
                         const std::string &) {
    std::string text;
    if (!title.empty()) {
        text += title;
        text += '\n';
    }
    text += message;
    text += '\n';
    writeAll(text);
}

void *StderrUi::loadLayout(const char *, void **outTextField) {
    auto *window = new (std::nothrow) TextWindow;
    *outTextField = window;
    return window;
}

void *StderrUi::createWindow(void *view) {
    return view;
}

void StderrUi::setText(void *textField, const std::string &text) {
    if (textField != nullptr) {
        static_cast<TextWindow *>(textField)->text = text;
    }
}

void *StderrUi::beginSession(void *window) {
    if (window == nullptr) {
        return nullptr;
    }
    writeAll(static_cast<TextWindow *>(window)->text + "\n");
    return window;
}

void StderrUi::endSession(void *, void *) {}

void StderrUi::destroy(void *window, void *view) {
    delete static_cast<TextWindow *>(window != nullptr ? window : view);
}

} // namespace brivo::services
