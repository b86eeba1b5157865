// Code bundles found by a file address, and their functions looked up by name. The platform's
// foundation framework is this layer itself; other frameworks do not exist on this system.
#include "platform/CodeBundle.h"

#include <cstdio>

#include "VOK_Value.h"

namespace brivo::platform {

namespace {

// Turns directory paths into file addresses and back, and offers functions by name for the one
// path it recognises. createWithUrl undoes the percent-encoding of fileUrlForDirectory and strips
// trailing slashes before it compares paths, so the slash added to an address does no harm. A
// function comes back as a void pointer, which the caller must cast to the right signature before
// calling it.
std::string normalisedDirectory(std::string_view path) {
    std::string p(path);
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string CodeBundle::fileUrlForDirectory(std::string_view posixPath) {
    std::string url = "file://";
    for (char ch : posixPath) {
        unsigned char c = static_cast<unsigned char>(ch);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     std::string_view("-._~/!$&'()*+,;=:@").find(ch) != std::string_view::npos;
        if (plain) {
            url.push_back(ch);
        } else {
            // Room for the percent sign, two hex digits and the terminator: a space becomes "%20".
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            url.append(buf);
        }
    }
    if (url.back() != '/')
        url.push_back('/');
    return url;
}

std::unique_ptr<CodeBundle> CodeBundle::createWithUrl(std::string_view url) {
    constexpr std::string_view scheme = "file://";
    if (!url.starts_with(scheme))
        return nullptr;
    std::string path;
    for (size_t i = scheme.size(); i < url.size(); ++i) {
        // An escape is decoded only when both digits lie inside the address and are hex; otherwise
        // the percent sign is kept as it stands. "%2F" gives 2 * 16 + 15 = 47, a slash.
        if (url[i] == '%' && i + 2 < url.size() && hexValue(url[i + 1]) >= 0 &&
            hexValue(url[i + 2]) >= 0) {
            path.push_back(static_cast<char>(hexValue(url[i + 1]) * 16 + hexValue(url[i + 2])));
            i += 2;
        } else {
            path.push_back(url[i]);
        }
    }
    path = normalisedDirectory(path);
    if (path == kFoundationFrameworkPath)
        return std::unique_ptr<CodeBundle>(new CodeBundle(path));
    return nullptr;
}

void *CodeBundle::functionPointerForName(std::string_view name) const {
    if (path_ != kFoundationFrameworkPath)
        return nullptr;
    if (name == "CFPropertyListCreateData")
        return reinterpret_cast<void *>(&VOK_PropertyListCreateData);
    if (name == "CFPropertyListCreateWithData")
        return reinterpret_cast<void *>(&VOK_PropertyListCreateWithData);
    return nullptr;
}

} // namespace brivo::platform
