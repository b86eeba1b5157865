// A fresh temporary folder set as HOME and XDG_CONFIG_HOME for one test, removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "ScopedEnv.h"

namespace tunnix::test {

// Makes a folder with mkdtemp, points HOME at it and XDG_CONFIG_HOME at its config subfolder,
// which is named but not created, and deletes the whole tree on destruction.
class TempHome {
public:
    TempHome() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tunnix-test-XXXXXX").string();
        // mkdtemp replaces the X's inside pattern's own buffer, so pattern then holds the real
        // path.
        path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        home_.emplace("HOME", path_);
        config_.emplace("XDG_CONFIG_HOME", path_ + "/config");
    }
    ~TempHome() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string &path() const { return path_; }
    std::string config() const { return path_ + "/config"; }

private:
    std::string path_;
    std::optional<ScopedEnv> home_;
    std::optional<ScopedEnv> config_;
};

} // namespace tunnix::test
