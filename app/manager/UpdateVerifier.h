// The check after an update: the printer restarts and must come back reporting the version of
// the firmware it was sent. Used by the single update and by the fleet update alike.
#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace quenta {

// Ends a wait early, from any thread; once stopped it stays stopped.
class VerifyStop {
public:
    void stop();
    bool isStopped() const;
    // Waits up to duration; true when stopped meanwhile (or before).
    bool waitFor(std::chrono::milliseconds duration);

private:
    mutable std::mutex lock_;
    std::condition_variable wake_;
    bool stopped_ = false;
};

class UpdateVerifier {
public:
    enum class Outcome {
        Verified,     // the printer reports the firmware's version
        OtherVersion, // it came back on another version, or still reports one when time is up
        NotBack,      // it did not answer again within the time
        Stopped,      // the check was ended before its outcome was known
    };

    struct Result {
        Outcome outcome = Outcome::NotBack;
        // What the printer reported last ("%ld.%02ld"); empty when it never answered.
        QString version;
        // The outcome in the user's words.
        QString reason;
        bool verified() const { return outcome == Outcome::Verified; }
    };

    // How the check reaches the printer: read answers the version the printer reports now, or
    // nothing when it does not answer; findAgain searches for it by its unique id (its address
    // may have changed) and is true when it was found, after which read asks the new address.
    struct Printer {
        std::function<std::optional<std::pair<int, int>>()> read;
        std::function<bool()> findAgain;
    };

    static constexpr std::chrono::milliseconds kPollInterval{2000};
    static constexpr int kDefaultTimeoutSeconds = 600;

    // The status type an update ends with after its check: UpdateFinished verified, UpdateFailed
    // and NotReachable not back, else UpdateFailed.
    static uint32_t statusTypeFor(const Result &result);

    // QUENTA_VERIFY_TIMEOUT_SECONDS (a whole number of seconds, 0 or more), else 600.
    static std::chrono::seconds timeoutSetting();

    UpdateVerifier(Printer printer, int expectedVersion, int expectedRevision,
                   std::chrono::milliseconds timeout,
                   std::chrono::milliseconds interval = kPollInterval);

    // Polls until the outcome is known; blocks the calling thread (a worker).
    Result run(VerifyStop &stop);

private:
    Result outcome(Outcome outcome, const QString &version) const;

    Printer printer_;
    int expectedVersion_;
    int expectedRevision_;
    std::chrono::milliseconds timeout_;
    std::chrono::milliseconds interval_;
};

} // namespace quenta
