// libFuzzer target: arbitrary bytes as the accessor's standard input, through the frame reader,
// the ticket parser and the command dispatch of Tunnix's command loop.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CommandHandler.h"
#include "CommandLoop.h"
#include "FakeUsbTransport.h"
#include "UsbModule.h"

namespace {

std::string scratchFolder;

void removeScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder, ignored);
}

// Commands that touch user folders stay inside a scratch folder of this process.
bool prepareEnvironment() {
    char pattern[] = "/tmp/tunnix-fuzz-XXXXXX";
    const char *dir = mkdtemp(pattern);
    if (dir == nullptr) {
        std::abort();
    }
    scratchFolder = dir;
    std::atexit(removeScratchFolder);
    const std::string home = scratchFolder;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("BRIVO_BROWSE_SECONDS", "0", 1);
    setenv("CUPS_SERVER", "127.0.0.1:1", 1);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const bool prepared = prepareEnvironment();
    (void)prepared;
    const int in = memfd_create("tunnix-fuzz-input", MFD_CLOEXEC);
    const int out = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (in < 0 || out < 0) {
        if (in >= 0) {
            close(in);
        }
        if (out >= 0) {
            close(out);
        }
        return 0;
    }
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = write(in, data + written, size - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    lseek(in, 0, SEEK_SET);
    // Only a USB module on a fake bus: nothing the input says can reach a printer or the
    // network, while addresses, contexts and jobs are still exercised.
    auto transport = std::make_shared<tunnix::test::FakeUsbTransport>();
    transport->add("MFG:Velmora;MDL:PX-9000;FWVER:1.07;", "SN1", 2);
    std::vector<std::unique_ptr<tunnix::IoModule>> modules;
    modules.push_back(std::make_unique<tunnix::UsbModule>(transport));
    tunnix::CommandHandler handler("en_US.", std::move(modules));
    tunnix::CommandLoop loop(in, out, handler);
    const int status = loop.run();
    if (status != 0 && status != 2 && status != 3) {
        std::abort();
    }
    close(in);
    close(out);
    return 0;
}
