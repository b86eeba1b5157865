// A stand-in for the accessor program whose replies a test scripts: it logs how it was started and
// every request it receives into the folder FAKE_ACCESSOR_DIR, and answers request n with the
// action on line n of the file "script" in that folder.
//
// Script lines:
//   reply STATUS FILE   a reply header (command echoed) with status STATUS and the bytes of FILE
//                       ("-" for no payload) as the payload
//   raw FILE            the bytes of FILE written as they are (any header the test composed)
//   rawexit FILE        the same, then the program ends at once (a reply cut short)
//   exit                ends at once without answering
//   hang                answers nothing and waits to be killed
// A first line "start-exit" ends the program before it reads anything. Requests beyond the last
// line are answered with status 0 and no payload.
#include "VOK_Lib.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string folder;

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string &path, const void *bytes, std::size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char *>(bytes), static_cast<std::streamsize>(size));
}

std::string resolve(const std::string &name) {
    return name[0] == '/' ? name : folder + "/" + name;
}

void putLE32(std::uint8_t *b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

// Records the arguments and the descriptors open in this process.
void logStart(int argc, char **argv) {
    std::ostringstream log;
    log << "argc=" << argc << "\n";
    for (int i = 0; i < argc; ++i) {
        log << "argv" << i << "=" << argv[i] << "\n";
    }
    log << "fds=";
    if (DIR *dir = opendir("/proc/self/fd")) {
        const int own = dirfd(dir);
        while (dirent *entry = readdir(dir)) {
            if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == own) {
                continue;
            }
            log << entry->d_name << ",";
        }
        closedir(dir);
    }
    log << "\n";
    const std::string text = log.str();
    writeFile(folder + "/started", text.data(), text.size());
}

} // namespace

int main(int argc, char **argv) {
    const char *dir = std::getenv("FAKE_ACCESSOR_DIR");
    if (dir == nullptr) {
        return 2;
    }
    folder = dir;
    logStart(argc, argv);

    std::vector<std::string> script;
    {
        std::istringstream lines(readFile(folder + "/script"));
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty()) {
                script.push_back(line);
            }
        }
    }
    std::size_t next = 0;
    if (!script.empty() && script[0] == "start-exit") {
        _exit(0);
    }

    for (int n = 0;; ++n) {
        std::uint32_t command = 0;
        void *payload = nullptr;
        std::uint32_t length = 0;
        if (readAccessorMessage(STDIN_FILENO, &command, &payload, &length) != 0) {
            return 0;
        }
        const std::string prefix = folder + "/req-" + std::to_string(n);
        const std::string header = std::to_string(command) + " " + std::to_string(length) + "\n";
        writeFile(prefix + ".hdr", header.data(), header.size());
        writeFile(prefix + ".bin", payload, length);
        std::free(payload);

        const std::string line = next < script.size() ? script[next++] : "reply 0 -";
        std::istringstream words(line);
        std::string action;
        words >> action;
        if (action == "reply") {
            std::uint32_t status = 0;
            std::string file;
            words >> status >> file;
            const std::string body = file == "-" ? std::string() : readFile(resolve(file));
            std::uint8_t head[12];
            putLE32(head, command);
            putLE32(head + 4, status);
            putLE32(head + 8, static_cast<std::uint32_t>(body.size()));
            if (socket_write(STDOUT_FILENO, head, sizeof head) != 0 ||
                socket_write(STDOUT_FILENO, body.data(), body.size()) != 0) {
                return 1;
            }
        } else if (action == "raw" || action == "rawexit") {
            std::string file;
            words >> file;
            const std::string bytes = readFile(resolve(file));
            socket_write(STDOUT_FILENO, bytes.data(), bytes.size());
            if (action == "rawexit") {
                _exit(0);
            }
        } else if (action == "exit") {
            _exit(3);
        } else if (action == "hang") {
            for (;;) {
                pause();
            }
        }
    }
}
