// Helpers of the services tests: capturing standard error, environment variables set for one
// test, a fresh temporary folder, and the scripted accessor's command log.
#pragma once

#include "accessor/codec/AccessorCommands.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace servicestest {

// What fn wrote to standard error (file descriptor 2).
inline std::string captureStderr(const std::function<void()> &fn) {
    char path[] = "/tmp/brivo-services-stderr-XXXXXX";
    int fd = ::mkstemp(path);
    if (fd < 0) {
        fn();
        return "<no capture>";
    }
    std::fflush(stderr);
    int saved = ::dup(2);
    ::dup2(fd, 2);
    fn();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(fd);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    ::unlink(path);
    return text.str();
}

// Sets variables for the lifetime of the object and puts the old values back afterwards.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;
    ~ScopedEnv() {
        for (const auto &[name, old] : saved_) {
            if (old) {
                ::setenv(name.c_str(), old->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    void set(const std::string &name, const std::string &value) {
        remember(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void unset(const std::string &name) {
        remember(name);
        ::unsetenv(name.c_str());
    }

private:
    void remember(const std::string &name) {
        if (saved_.count(name) == 0) {
            const char *v = std::getenv(name.c_str());
            saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
        }
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

// A fresh folder removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/brivo-services-dir-XXXXXX";
        char *p = ::mkdtemp(tmpl);
        path_ = p != nullptr ? p : "";
    }
    ~TempDir() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

// The commands the scripted accessor logged, in order.
inline std::vector<brivo::accessor::Command> loggedCommands(const std::string &logPath) {
    std::vector<brivo::accessor::Command> out;
    std::ifstream in(logPath);
    std::uint32_t command = 0;
    std::string language;
    while (in >> command >> language) {
        out.push_back(static_cast<brivo::accessor::Command>(command));
    }
    return out;
}

} // namespace servicestest
