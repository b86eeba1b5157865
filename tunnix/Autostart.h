// Login items as freedesktop autostart entries ($XDG_CONFIG_HOME/autostart/<name>.desktop).
#pragma once

#include <string>

#include "Status.h"

namespace tunnix {

class Autostart {
public:
    // The entry's file name for a program path ("<basename>.desktop", unsafe characters as "_");
    // empty when the path has no usable file name.
    static std::string entryFileName(const std::string &programPath);
    // The Exec value: the path quoted as the freedesktop Desktop Entry format asks.
    static std::string quoteExec(const std::string &programPath);
    // Writes the entry; hidden entries carry Hidden=true. VOK_kErrBadArgument for a path that is
    // not absolute or holds control characters; VOK_kErrLoginItemNotSaved when the file cannot be
    // written.
    static Status add(const std::string &programPath, bool hide,
                      std::string *writtenPath = nullptr);
};

} // namespace tunnix
