// The one GoogleTest main of the application's test programs, with their set-up steps.
#include "TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quentatest {
namespace {

std::vector<std::function<bool()>> &setUpSteps() {
    static std::vector<std::function<bool()>> steps;
    return steps;
}

} // namespace

MainSetUp::MainSetUp(std::function<bool()> step) {
    setUpSteps().push_back(std::move(step));
}

bool useOwnUserFolders() {
    static std::unique_ptr<QTemporaryDir> home;
    home = std::make_unique<QTemporaryDir>();
    if (!home->isValid()) {
        return false;
    }
    qputenv("HOME", home->path().toUtf8());
    qputenv("XDG_DATA_HOME", (home->path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home->path() + "/config").toUtf8());
    qputenv("XDG_CACHE_HOME", (home->path() + "/cache").toUtf8());
    // The per-printer update locks: test programs running side by side must not hold each
    // other's printers.
    qputenv("XDG_RUNTIME_DIR", (home->path() + "/runtime").toUtf8());
    return QDir().mkpath(home->path() + "/runtime");
}

void dropProxies() {
    for (const char *name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy",
                             "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
        qunsetenv(name);
    }
}

} // namespace quentatest

int main(int argc, char **argv) {
    for (const auto &step : quentatest::setUpSteps()) {
        if (!step()) {
            return 1;
        }
    }
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
