// Login items as freedesktop autostart entries ($XDG_CONFIG_HOME/autostart/<name>.desktop).
#include "Autostart.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "PrinterConfig.h"

namespace tunnix {

namespace {

// Creates a desktop autostart entry for a program. add() checks the path, derives the file name
// with entryFileName() and the Exec value with quoteExec(), makes the folder, and writes the text
// to a temporary file that is renamed over the target. A reader of the folder therefore finds the
// old entry or the complete new one under the final name, not a half-written file.
bool makeFolders(const std::string &path) {
    // Starting at 1 skips the leading slash, which would give an empty name. For "/home/a" the
    // calls are "/home" and then "/home/a"; levels that exist are passed over through EEXIST.
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            const std::string part = path.substr(0, i);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
                return false;
            }
        }
    }
    return true;
}

// write() may take only part of the text, so the loop goes on from done. A result of 0 counts as
// failure, which keeps the loop from spinning.
bool writeAll(int fd, const std::string &text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

// "/opt/My App/" loses its last slash, then its folders, and becomes "My_App.desktop". The
// replacement works byte by byte, so a two-byte UTF-8 letter turns into two underscores.
std::string Autostart::entryFileName(const std::string &programPath) {
    std::string base = programPath;
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    const auto slash = base.rfind('/');
    if (slash != std::string::npos) {
        base = base.substr(slash + 1);
    }
    if (base.empty() || base == "." || base == "..") {
        return {};
    }
    for (auto &c : base) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!ok) {
            c = '_';
        }
    }
    return base + ".desktop";
}

// The passes must run in this order, as the second also doubles the backslashes the first one
// added. A $ in the path ends up as \\$, and one backslash as four.
std::string Autostart::quoteExec(const std::string &programPath) {
    // Inside double quotes the characters " ` $ \ are escaped with a backslash; the key file
    // format then needs every backslash doubled, and field codes need % doubled.
    std::string quoted = "\"";
    for (char c : programPath) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    quoted += '"';
    std::string out;
    for (char c : quoted) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '%') {
            out += "%%";
        } else {
            out += c;
        }
    }
    return out;
}

Status Autostart::add(const std::string &programPath, bool hide, std::string *writtenPath) {
    if (programPath.empty() || programPath.front() != '/') {
        return VOK_kErrBadArgument;
    }
    // A line break in the path would start a new key in the entry. The unsigned type matters: as
    // signed values, the bytes of UTF-8 letters would be below 0x20 and be refused.
    for (unsigned char c : programPath) {
        if (c < 0x20 || c == 0x7F) {
            return VOK_kErrBadArgument;
        }
    }
    const std::string fileName = entryFileName(programPath);
    const std::string home = PrinterConfig::configHome();
    if (fileName.empty()) {
        return VOK_kErrBadArgument;
    }
    if (home.empty()) {
        return VOK_kErrLoginItemNotSaved;
    }
    const std::string folder = home + "/autostart";
    if (!makeFolders(folder)) {
        return VOK_kErrLoginItemNotSaved;
    }
    // Cuts off ".desktop", which is 8 characters long and is on the end of any name
    // entryFileName() returns unless it is empty.
    std::string name = fileName.substr(0, fileName.size() - 8);
    const std::string text =
        "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + quoteExec(programPath) +
        "\nX-GNOME-Autostart-enabled=true\nHidden=" + (hide ? "true" : "false") + "\n";
    const std::string target = folder + "/" + fileName;
    // The temporary file sits in the target's own folder, because rename() replaces a file in one
    // step only within one file system.
    const std::string temp = target + ".tmp-" + std::to_string(getpid());
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        return VOK_kErrLoginItemNotSaved;
    }
    const bool written = writeAll(fd, text) && fsync(fd) == 0;
    // close() comes first in the condition so that the descriptor is released even after a failed
    // write; the rename is reached only when both went well.
    if (::close(fd) != 0 || !written || std::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return VOK_kErrLoginItemNotSaved;
    }
    if (writtenPath != nullptr) {
        *writtenPath = target;
    }
    return VOK_kNoErr;
}

} // namespace tunnix
