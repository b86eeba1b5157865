// Test entry point of the download tests: a QCoreApplication with an event loop, no proxies.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    // Loopback traffic must never be sent to a proxy of the environment.
    for (const char *name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy",
                             "ALL_PROXY", "no_proxy", "NO_PROXY"})
        qunsetenv(name);
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
