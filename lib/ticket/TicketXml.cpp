// The XML forms of the dictionary ticket over the platform's property-list functions, and the
// file reading and writing behind the file form.
#include "ticket/TicketXml.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "VOK_CheckAndGet.h"
#include "ticket/TicketKeys.h"

namespace brivo::ticket {

using namespace platform;

int32_t writePropertyList(const DictValue *dict, ValuePtr &data) {
    VOK_PropertyListCreateDataProcPtr create = VOK_CheckAndGet_CFPropertyListCreateData();
    if (!create)
        return VOK_kErrTicketFailed;
    VOK_ValueRef error = nullptr;
    VOK_ValueRef made = create(nullptr, dict, VOK_kPropertyListXMLFormat_v1_0, 0, &error);
    if (error)
        error->release();
    if (!made)
        return VOK_kErrTicketFailed;
    data = ValuePtr::adopt(const_cast<VOK_Value *>(made));
    return VOK_kNoErr;
}

int32_t readPropertyList(const VOK_Value *data, Ref<DictValue> &dict) {
    VOK_PropertyListCreateWithDataProcPtr parse = VOK_CheckAndGet_CFPropertyListCreateWithData();
    if (!parse || !asData(data))
        return VOK_kErrTicketFailed;
    VOK_ValueRef error = nullptr;
    VOK_ValueRef made =
        parse(nullptr, data, VOK_kPropertyListMutableContainersAndLeaves, nullptr, &error);
    if (error)
        error->release();
    if (!made)
        return VOK_kErrTicketFailed;
    ValuePtr owned = ValuePtr::adopt(const_cast<VOK_Value *>(made));
    DictValue *d = asDict(owned.get());
    if (!d)
        return VOK_kErrTicketFailed;
    dict = Ref<DictValue>::retain(d);
    return VOK_kNoErr;
}

bool readWholeFile(const char *path, std::string &bytes) {
    // Non-blocking so that a FIFO or device at the path cannot stall the open; only regular
    // files are read.
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    bytes = std::move(out);
    return true;
}

bool replaceFile(const char *path, const uint8_t *bytes, size_t length) {
    bool modeApplied = false;
    return replaceFile(path, bytes, length, 0, modeApplied);
}

bool replaceFile(const char *path, const uint8_t *bytes, size_t length, mode_t accessMode,
                 bool &modeApplied) {
    modeApplied = accessMode == 0;
    static std::atomic<unsigned> counter{0};
    // The new file's name is the target's with a suffix, its name part cut short enough that
    // a target whose own name is close to the longest allowed still gets a new file beside it.
    const std::string target(path);
    const size_t nameStart = target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1;
    const std::string stem =
        target.substr(0, nameStart + std::min<size_t>(target.size() - nameStart, 160));
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%u", static_cast<long>(::getpid()),
                      counter.fetch_add(1));
        temp = stem + suffix;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    size_t done = 0;
    bool ok = true;
    while (done < length) {
        ssize_t n = ::write(fd, bytes + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (ok && accessMode != 0)
        modeApplied = ::fchmod(fd, accessMode) == 0;
    if (::close(fd) != 0)
        ok = false;
    if (ok && ::rename(temp.c_str(), path) != 0)
        ok = false;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

} // namespace brivo::ticket
