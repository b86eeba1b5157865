// Starting and stopping the accessor process: posix_spawn with its standard input and output on two
// fresh pipes, and SIGKILL followed by reaping.
#include "VOK_Errors.h"
#include "VOK_Lib.h"
#include "accessor/client/AccessorEnvironment.h"
#include "platform/AbiGuard.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using namespace brivo::accessor;

constexpr std::size_t kLangNameSize = 256;

void closeIfOpen(int &fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// Moves a pipe end above the standard descriptors, so that placing the other ends on 0 and 1 in
// the child can never overwrite it, and keeps it close-on-exec.
bool liftAboveStandard(int &fd) {
    if (fd > STDERR_FILENO) {
        return true;
    }
    const int lifted = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (lifted < 0) {
        return false;
    }
    ::close(fd);
    fd = lifted;
    return true;
}

struct PipePair {
    int readEnd = -1;
    int writeEnd = -1;

    bool open() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return false;
        }
        readEnd = fds[0];
        writeEnd = fds[1];
        return liftAboveStandard(readEnd) && liftAboveStandard(writeEnd);
    }

    void close() {
        closeIfOpen(readEnd);
        closeIfOpen(writeEnd);
    }
};

// Spawns the accessor with request.readEnd as its standard input and reply.writeEnd as its
// standard output. Every other descriptor of ours is close-on-exec; descriptors the host left
// inheritable are closed in the child too. The child starts with default signal handling and an
// empty mask, whatever the calling thread had. Returns the pid, or -1.
pid_t spawnAccessor(const std::string &path, const char *langName, const char *optionalArg,
                    const PipePair &request, const PipePair &reply) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        return -1;
    }
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    bool ready = posix_spawn_file_actions_adddup2(&actions, request.readEnd, STDIN_FILENO) == 0 &&
                 posix_spawn_file_actions_adddup2(&actions, reply.writeEnd, STDOUT_FILENO) == 0;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    ready = ready && posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0;
#endif
    sigset_t emptyMask;
    sigset_t allSignals;
    sigemptyset(&emptyMask);
    sigfillset(&allSignals);
    ready =
        ready && posix_spawnattr_setsigmask(&attributes, &emptyMask) == 0 &&
        posix_spawnattr_setsigdefault(&attributes, &allSignals) == 0 &&
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;

    pid_t pid = -1;
    if (ready) {
        std::string arg0 = path;
        std::string arg1 = langName;
        std::string arg2 = optionalArg != nullptr ? optionalArg : "";
        char *argv[4] = {arg0.data(), arg1.data(), optionalArg != nullptr ? arg2.data() : nullptr,
                         nullptr};
        int rc;
        do {
            rc = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, environ);
        } while (rc == EINTR);
        if (rc != 0) {
            pid = -1;
        }
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

} // namespace

extern "C" VOK_Boolean VOK_Utl_isSandBoxApp(void) {
    // Without memory the folder cannot be determined, which counts as sandboxed.
    return brivo::guard(VOK_Boolean{1}, [&]() -> VOK_Boolean {
        struct stat marker {};
        const bool markerPresent = ::stat("/.flatpak-info", &marker) == 0;
        return isSandboxedFor(configFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")),
                              markerPresent);
    });
}

extern "C" char *getLangName(void) {
    auto *buffer = static_cast<char *>(std::calloc(kLangNameSize, 1));
    if (buffer == nullptr) {
        return nullptr;
    }
    const bool named = brivo::guard(false, [&] {
        const std::string localization =
            preferredLocalization(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                  std::getenv("LC_MESSAGES"), std::getenv("LANG"));
        std::strncpy(buffer, langNameForLocalization(localization), kLangNameSize - 1);
        return true;
    });
    if (!named) {
        std::free(buffer);
        return nullptr;
    }
    return buffer;
}

extern "C" int32_t VOK_LibAccessorLaunch(const char *optionalArg, VokAccessor *outAccessor) {
    if (outAccessor == nullptr) {
        return VOK_kErrAccessor;
    }
    *outAccessor = VokAccessor{-1, -1, -1};
    if (VOK_Utl_isSandBoxApp()) {
        return VOK_kErrAccessor;
    }

    char langName[kLangNameSize] = {};
    if (char *built = getLangName()) {
        std::memcpy(langName, built, kLangNameSize);
        langName[kLangNameSize - 1] = '\0';
        std::free(built);
    }

    PipePair request;
    PipePair reply;
    if (!request.open() || !reply.open()) {
        request.close();
        reply.close();
        return VOK_kErrAccessor;
    }
    const pid_t pid = brivo::guard(pid_t{-1}, [&] {
        return spawnAccessor(accessorPath(), langName, optionalArg, request, reply);
    });
    closeIfOpen(request.readEnd);
    closeIfOpen(reply.writeEnd);
    if (pid <= 0) {
        request.close();
        reply.close();
        return VOK_kErrAccessor;
    }
    *outAccessor = VokAccessor{static_cast<int32_t>(pid), reply.readEnd, request.writeEnd};
    return 0;
}

extern "C" int32_t VOK_LibAccessorExit(VokAccessor accessor) {
    // Only a process this channel started is signalled: a pid of 0 or below would reach a whole
    // process group, or every process.
    if (accessor.pid > 0) {
        ::kill(accessor.pid, SIGKILL);
        int status = 0;
        while (::waitpid(accessor.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (accessor.readFd >= 0) {
            ::close(accessor.readFd);
        }
        if (accessor.writeFd >= 0) {
            ::close(accessor.writeFd);
        }
    }
    return 0;
}
