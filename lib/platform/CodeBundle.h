// Code bundles found by a file address, and their functions looked up by name. The platform's
// foundation framework is this layer itself; other frameworks do not exist on this system.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace brivo::platform {

class CodeBundle {
public:
    // "file://" followed by the path, with a trailing "/" as the address of a directory, and
    // characters outside the URL's unreserved and path sets percent-encoded.
    static std::string fileUrlForDirectory(std::string_view posixPath);

    // The bundle at a "file://" address, or null when there is none.
    static std::unique_ptr<CodeBundle> createWithUrl(std::string_view url);

    // The function of that name, or null.
    void *functionPointerForName(std::string_view name) const;

    const std::string &path() const { return path_; }

private:
    explicit CodeBundle(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

inline constexpr std::string_view kFoundationFrameworkPath =
    "/System/Library/Frameworks/CoreFoundation.framework";
inline constexpr std::string_view kPrintCoreFrameworkPath =
    "/System/Library/Frameworks/ApplicationServices.framework/Versions/A/Frameworks/"
    "PrintCore.framework";

} // namespace brivo::platform
