// Trust on first use for printers reached over TLS (ipps://): the first certificate a printer
// presents is pinned by its SHA-256 fingerprint; a changed or expired one is refused.
#include "CertificateTrust.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "IppClient.h"
#include "PrinterConfig.h"
#include "SystemLibraries.h"

namespace tunnix {

namespace {

// The searches ask several printers at once from threads of one process.
std::mutex storeMutex;

// Decides whether the TLS certificate of a printer may be used, and remembers the decision in a
// text file. CertificateTrust::review() takes the fingerprint from the live connection, looks up
// the stored one under the printer's key and combines both with the verdict of libcups into a
// state. check() acts on that state: it pins a new certificate, lets the pinned one pass and
// refuses the others with refusalText(). The store is guarded twice, by storeMutex between threads
// and by StoreLock between processes.
std::string folder() {
    const std::string home = PrinterConfig::configHome();
    return home.empty() ? std::string() : home + "/Velmora/Brivo";
}

// Holds an exclusive lock on the store's lock file while it lives, so that two accessors do
// not change the store at the same time.
class StoreLock {
public:
    // Waits without a time limit until the other holder lets go. The lock is on a separate file
    // because pin() replaces the store by rename, and a lock on the store itself would stay with
    // the replaced file.
    explicit StoreLock(const std::string &path) {
        fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    // Closing the descriptor also gives up the flock.
    ~StoreLock() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// A file that is missing or cannot be opened gives an empty list. Lines with fewer than two words
// and lines whose first word starts with # are skipped; words after the second are ignored.
std::vector<std::pair<std::string, std::string>> readStore(const std::string &path) {
    std::vector<std::pair<std::string, std::string>> entries;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        std::string fingerprint;
        if (words >> key >> fingerprint && key[0] != '#') {
            entries.emplace_back(key, fingerprint);
        }
    }
    return entries;
}

// Writes two upper-case digits per byte with colons between: the bytes AB 05 give "AB:05", and a
// 32-byte hash gives 95 characters. Pins are compared as plain strings, so changing this form
// would make stored pins look changed.
std::string hexFingerprint(const unsigned char *hash, std::size_t size) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        if (i > 0) {
            out += ':';
        }
        out += kHex[hash[i] >> 4];
        out += kHex[hash[i] & 0xF];
    }
    return out;
}

} // namespace

// Falls back to the bare number of seconds when the time cannot be turned into a calendar date. 0
// gives "1970-01-01 00:00:00 UTC".
std::string expirationText(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    char text[64];
    if (gmtime_r(&t, &utc) == nullptr ||
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc) == 0) {
        return std::to_string(seconds);
    }
    return text;
}

// These words go into reply tickets as the value of "ostrel.CertificateTrust", so changing one
// changes what callers read.
const char *stateName(CertificateState state) {
    switch (state) {
    case CertificateState::New:
        return "new";
    case CertificateState::Pinned:
        return "pinned";
    case CertificateState::Changed:
        return "changed";
    case CertificateState::Expired:
        return "expired";
    case CertificateState::Invalid:
        return "invalid";
    }
    return "unknown";
}

std::string CertificateStore::path() {
    const std::string dir = folder();
    return dir.empty() ? std::string() : dir + "/certificates";
}

// Host names compare without regard to case, so "Printer.Local" on port 631 gives
// "printer.local:631". The brackets keep the colons of an IPv6 address apart from the port:
// "FE80::1" gives "[fe80::1]:631".
std::string CertificateStore::keyOf(const IppTarget &target) {
    std::string host;
    for (char c : target.host) {
        host += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (host.find(':') != std::string::npos) {
        host = "[" + host + "]";
    }
    return host + ":" + std::to_string(target.port);
}

std::optional<std::string> CertificateStore::pinned(const std::string &key) {
    const std::string file = path();
    if (file.empty()) {
        return std::nullopt;
    }
    // The file lock is not needed for reading, because pin() renames a complete file into place.
    std::lock_guard guard(storeMutex);
    for (const auto &[k, fingerprint] : readStore(file)) {
        if (k == key) {
            return fingerprint;
        }
    }
    return std::nullopt;
}

bool CertificateStore::pin(const std::string &key, const std::string &fingerprint) {
    const std::string file = path();
    if (file.empty()) {
        return false;
    }
    std::lock_guard guard(storeMutex);
    std::error_code ec;
    // The folder has to exist before StoreLock can create its file in it. An error here is not
    // looked at, since the lock then fails to open.
    std::filesystem::create_directories(folder(), ec);
    StoreLock lock(file);
    if (!lock.ok()) {
        return false;
    }
    // Read again under the lock, so that pins another process has just added are kept when the
    // whole file is rewritten.
    auto entries = readStore(file);
    bool replaced = false;
    for (auto &[k, value] : entries) {
        if (k == key) {
            value = fingerprint;
            replaced = true;
        }
    }
    if (!replaced) {
        entries.emplace_back(key, fingerprint);
    }
    // A fixed name is enough because only the holder of the lock writes this file.
    const std::string temporary = file + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << "# Printer certificates trusted by Tunnix: HOST:PORT SHA-256 fingerprint\n";
        for (const auto &[k, value] : entries) {
            out << k << ' ' << value << '\n';
        }
        // Flushing first brings out write errors such as a full disk before the old store is
        // replaced.
        out.flush();
        if (!out) {
            ::unlink(temporary.c_str());
            return false;
        }
    }
    // The lock object is still alive here, so the rename happens before another process can read
    // and rewrite the store.
    return ::rename(temporary.c_str(), file.c_str()) == 0;
}

// VOK_kNoErr means only that the certificate could be examined; whether it is acceptable is in
// review.state. The credentials belong to this function and are freed on the ways out that follow
// a successful copy.
Status CertificateTrust::review(http_t *http, const IppTarget &target, CertificateReview &review) {
    cups_array_t *credentials = nullptr;
    if (http == nullptr || cupsApi() == nullptr ||
        cups().httpCopyCredentials(http, &credentials) != 0 || credentials == nullptr) {
        return VOK_kErrCommunication;
    }
    // The fingerprint covers the first certificate of the chain, the printer's own, and not its
    // issuers.
    const auto *leaf = static_cast<http_credential_t *>(cups().cupsArrayFirst(credentials));
    unsigned char hash[32];
    if (leaf == nullptr || leaf->data == nullptr ||
        cups().cupsHashData("sha2-256", leaf->data, leaf->datalen, hash, sizeof hash) !=
            static_cast<ssize_t>(sizeof hash)) {
        cups().httpFreeCredentials(credentials);
        return VOK_kErrCommunication;
    }
    // The caller may pass a review that was filled before, so old values are cleared.
    review = CertificateReview{};
    review.fingerprint = hexFingerprint(hash, sizeof hash);
    review.expiration = static_cast<std::int64_t>(cups().httpCredentialsGetExpiration(credentials));
    review.pinned = CertificateStore::pinned(CertificateStore::keyOf(target)).value_or("");
    // libcups judges the certificate by itself first (validity period, and what client.conf
    // asks for: AllowAnyRoot, AllowExpiredCerts, ValidateCerts, TrustOnFirstUse).
    const http_trust_t trust = cups().httpCredentialsGetTrust(credentials, target.host.c_str());
    cups().httpFreeCredentials(credentials);
    // Expiry is tested first, so even a pinned certificate is refused once libcups reports it as
    // expired.
    if (trust == HTTP_TRUST_EXPIRED) {
        review.state = CertificateState::Expired;
    } else if (!review.pinned.empty()) {
        // A certificate trusted by hand passes whatever else libcups's settings ask.
        review.state = review.pinned == review.fingerprint ? CertificateState::Pinned
                                                           : CertificateState::Changed;
    } else if (trust == HTTP_TRUST_INVALID || trust == HTTP_TRUST_UNKNOWN) {
        review.state = CertificateState::Invalid;
    } else {
        review.state = CertificateState::New;
    }
    return VOK_kNoErr;
}

// The text is empty for the two states that check() accepts.
std::string CertificateTrust::refusalText(const IppTarget &target,
                                          const CertificateReview &review) {
    const std::string printer = "the printer " + target.uri;
    switch (review.state) {
    case CertificateState::Changed:
        return printer + " presents another TLS certificate than the one trusted before (SHA-256 " +
               review.pinned + ", now " + review.fingerprint +
               "); if the printer's certificate was renewed on purpose, trust the new one with: "
               "quenta trust " +
               target.uri;
    case CertificateState::Expired:
        return printer + " presents an expired TLS certificate (valid until " +
               expirationText(review.expiration) + ", SHA-256 " + review.fingerprint +
               "); renew the printer's certificate";
    case CertificateState::Invalid:
        return printer +
               " presents a TLS certificate that the CUPS settings (client.conf) do not "
               "trust by themselves (SHA-256 " +
               review.fingerprint + "); if it is the printer's own, trust it with: quenta trust " +
               target.uri;
    case CertificateState::New:
    case CertificateState::Pinned:
        break;
    }
    return {};
}

// A connection whose certificate cannot be read is refused with the status of review(), and
// nothing is pinned.
Status CertificateTrust::check(http_t *http, const IppTarget &target) {
    CertificateReview r;
    if (Status s = review(http, target, r); s != VOK_kNoErr) {
        return s;
    }
    if (r.state == CertificateState::Pinned) {
        return VOK_kNoErr;
    }
    if (r.state == CertificateState::New) {
        // A store that cannot be written still lets the first connection through: the next
        // one is a first use again.
        CertificateStore::pin(CertificateStore::keyOf(target), r.fingerprint);
        return VOK_kNoErr;
    }
    std::fprintf(stderr, "Tunnix: %s\n", refusalText(target, r).c_str());
    return VOK_kErrCertificateNotTrusted;
}

} // namespace tunnix
