// Test entry point of the command-line tests run in process: a QCoreApplication for main-thread
// calls, and the user's folders and the I/O library pointed at places the tests own.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv) {
    // Downloads and downgrade files go under the user's data folder; keep them out of the real
    // home folder.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    setenv("HOME", home.path().toUtf8().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8().constData(), 1);
    setenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8().constData(), 1);
    setenv("LANGUAGE", "en", 1);
    // The binding loads the fake I/O library that this test links, so both share its state.
    setenv("QUENTA_COMMONLIB_PATH", QUENTA_FAKE_IOS_PATH, 1);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
