// The check after an update: poll the printer until it reports the firmware's version.
#include "manager/UpdateVerifier.h"

#include <QByteArray>

#include <algorithm>

#include "manager/FlowTexts.h"
#include "printers/PrinterInfo.h"

namespace quenta {

// Polls a printer after its update until it reports the expected version, comes back on another
// one, stays away past the deadline, or the check is stopped. The polling loop sleeps in
// VerifyStop, so a stop from another thread wakes it instead of waiting out the interval. The
// outcome is then turned into a reason text and, separately, into status bits.
void VerifyStop::stop() {
    {
        // Set under the lock, so a waiter cannot miss the stop between testing the flag and going
        // to sleep.
        std::lock_guard guard(lock_);
        stopped_ = true;
    }
    wake_.notify_all();
}

bool VerifyStop::isStopped() const {
    std::lock_guard guard(lock_);
    return stopped_;
}

// Returns true when stopped and false when the time has passed. An earlier stop returns true at
// once, even for a duration of 0.
bool VerifyStop::waitFor(std::chrono::milliseconds duration) {
    std::unique_lock guard(lock_);
    return wake_.wait_for(guard, duration, [this] { return stopped_; });
}

uint32_t UpdateVerifier::statusTypeFor(const Result &result) {
    switch (result.outcome) {
    case Outcome::Verified:
        return statusBits(StatusFlag::UpdateFinished);
    case Outcome::NotBack:
        return statusBits(StatusFlag::UpdateFailed | StatusFlag::NotReachable);
    default:
        return statusBits(StatusFlag::UpdateFailed);
    }
}

// "90" gives 90 seconds and "0" is accepted; an unset, non-numeric or negative value gives the
// default.
std::chrono::seconds UpdateVerifier::timeoutSetting() {
    const QByteArray value = qgetenv("QUENTA_VERIFY_TIMEOUT_SECONDS").trimmed();
    bool ok = false;
    const qlonglong seconds = value.toLongLong(&ok);
    if (!ok || seconds < 0)
        return std::chrono::seconds(kDefaultTimeoutSeconds);
    return std::chrono::seconds(seconds);
}

UpdateVerifier::UpdateVerifier(Printer printer, int expectedVersion, int expectedRevision,
                               std::chrono::milliseconds timeout,
                               std::chrono::milliseconds interval)
    : printer_(std::move(printer)), expectedVersion_(expectedVersion),
      expectedRevision_(expectedRevision), timeout_(timeout), interval_(interval) {}

UpdateVerifier::Result UpdateVerifier::outcome(Outcome outcome, const QString &version) const {
    Result result;
    result.outcome = outcome;
    result.version = version;
    switch (outcome) {
    case Outcome::Verified:
        result.reason = FlowTexts::filled(QStringLiteral("WID411"), version);
        break;
    case Outcome::OtherVersion:
        result.reason = FlowTexts::filled(QStringLiteral("WID412"), version);
        break;
    case Outcome::NotBack:
        result.reason = FlowTexts::filled(
            QStringLiteral("WID413"),
            QString::number(std::chrono::duration_cast<std::chrono::seconds>(timeout_).count()));
        break;
    case Outcome::Stopped:
        result.reason = FlowTexts::text(QStringLiteral("WID415"));
        break;
    }
    return result;
}

UpdateVerifier::Result UpdateVerifier::run(VerifyStop &stop) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout_;
    // A printer may answer on its old firmware for a while before it restarts; only once it has
    // been away does an old version mean that the new firmware did not take.
    bool wentAway = false;
    bool answered = false;
    QString lastVersion;
    // The first read comes at once, so that a printer already back on the new firmware is not
    // kept waiting; after each read that decides nothing the next comes an interval later (the
    // last one at the deadline).
    if (stop.isStopped())
        return outcome(Outcome::Stopped, lastVersion);
    while (true) {
        auto reported = printer_.read();
        if (!reported) {
            wentAway = true;
            if (printer_.findAgain && printer_.findAgain())
                reported = printer_.read();
        }
        answered = reported.has_value();
        if (reported) {
            lastVersion = FlowTexts::versionText(reported->first, reported->second);
            if (reported->first == expectedVersion_ && reported->second == expectedRevision_)
                return outcome(Outcome::Verified, lastVersion);
            if (wentAway)
                return outcome(Outcome::OtherVersion, lastVersion);
        }
        if (stop.isStopped())
            return outcome(Outcome::Stopped, lastVersion);
        if (Clock::now() >= deadline)
            return outcome(answered ? Outcome::OtherVersion : Outcome::NotBack, lastVersion);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (stop.waitFor(std::clamp(left, std::chrono::milliseconds(0), interval_)))
            return outcome(Outcome::Stopped, lastVersion);
    }
}

} // namespace quenta
