// The version check after an update, over a scripted printer: what it answers at each poll
// decides the outcome; the pauses are shortened.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "manager/UpdateVerifier.h"

namespace quenta {
namespace {

using Reply = std::optional<std::pair<int, int>>;
using Outcome = UpdateVerifier::Outcome;

constexpr std::chrono::milliseconds kInterval{5};

struct ScriptCase {
    const char *label;
    // What the printer answers at each read; the last answer repeats.
    std::vector<Reply> replies;
    // Whether a new search finds it when it does not answer (then the next reply is read).
    bool foundAgain;
    Outcome outcome;
    const char *version;
    // Reads made before the outcome was known; 0: not checked (the time limit decides).
    int reads;
};

void PrintTo(const ScriptCase &c, std::ostream *os) {
    *os << c.label;
}

class VerifierScript : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(VerifierScript, EndsAsThePrinterAnswers) {
    const ScriptCase &c = GetParam();
    size_t next = 0;
    int reads = 0;
    int searches = 0;
    UpdateVerifier::Printer printer;
    printer.read = [&]() -> Reply {
        ++reads;
        const Reply reply = c.replies.at(std::min(next, c.replies.size() - 1));
        ++next;
        return reply;
    };
    printer.findAgain = [&] {
        ++searches;
        return c.foundAgain;
    };
    UpdateVerifier verifier(printer, 1, 10, std::chrono::milliseconds(300), kInterval);
    VerifyStop stop;
    const UpdateVerifier::Result result = verifier.run(stop);
    EXPECT_EQ(int(result.outcome), int(c.outcome));
    EXPECT_EQ(result.verified(), c.outcome == Outcome::Verified);
    EXPECT_EQ(result.version, QString::fromLatin1(c.version));
    EXPECT_FALSE(result.reason.isEmpty());
    if (c.reads > 0) {
        EXPECT_EQ(reads, c.reads);
    }
    // A printer that answered every read was never searched for.
    const bool everAway =
        std::any_of(c.replies.begin(), c.replies.end(), [](const Reply &r) { return !r; });
    EXPECT_EQ(searches > 0, everAway);
}

const Reply kOld = std::pair{1, 0};
const Reply kNew = std::pair{1, 10};
const Reply kOther = std::pair{2, 0};
const Reply kAway = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Scripts, VerifierScript,
    ::testing::Values(
        ScriptCase{"new_at_once", {kNew}, false, Outcome::Verified, "1.10", 1},
        ScriptCase{"old_before_the_restart_then_new",
                   {kOld, kOld, kAway, kNew},
                   false,
                   Outcome::Verified,
                   "1.10",
                   4},
        ScriptCase{"back_on_the_old_version",
                   {kOld, kAway, kAway, kOld},
                   false,
                   Outcome::OtherVersion,
                   "1.00",
                   4},
        ScriptCase{
            "back_on_a_third_version", {kAway, kOther}, false, Outcome::OtherVersion, "2.00", 2},
        // The read after a search that found it is the one that counts.
        ScriptCase{"found_at_another_address", {kAway, kNew}, true, Outcome::Verified, "1.10", 2},
        ScriptCase{"old_until_the_time_is_up", {kOld}, false, Outcome::OtherVersion, "1.00", 0},
        ScriptCase{"never_back", {kOld, kAway}, false, Outcome::NotBack, "1.00", 0},
        ScriptCase{"never_answers", {kAway}, false, Outcome::NotBack, "", 0}),
    [](const auto &p) { return std::string(p.param.label); });

TEST(Verifier, AStopEndsTheWaitAtOnce) {
    UpdateVerifier::Printer printer;
    printer.read = [] { return kOld; };
    UpdateVerifier verifier(printer, 1, 10, std::chrono::seconds(60), std::chrono::seconds(30));
    VerifyStop stop;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop.stop();
    });
    const auto started = std::chrono::steady_clock::now();
    const UpdateVerifier::Result result = verifier.run(stop);
    stopper.join();
    EXPECT_EQ(int(result.outcome), int(Outcome::Stopped));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

// The first read does not wait for the interval: with an hour between reads, a printer that
// already runs the new firmware is verified by the first read. Should the check wait, a stop
// ends it after a while instead, which fails the test rather than hang it.
TEST(Verifier, TheFirstReadComesAtOnce) {
    int reads = 0;
    UpdateVerifier::Printer printer;
    printer.read = [&] {
        ++reads;
        return kNew;
    };
    UpdateVerifier verifier(printer, 1, 10, std::chrono::hours(1), std::chrono::hours(1));
    VerifyStop stop;
    VerifyStop done;
    std::thread watchdog([&] {
        if (!done.waitFor(std::chrono::seconds(20)))
            stop.stop();
    });
    const UpdateVerifier::Result result = verifier.run(stop);
    done.stop();
    watchdog.join();
    EXPECT_EQ(int(result.outcome), int(Outcome::Verified));
    EXPECT_EQ(reads, 1);
}

// After the first read the printer is read once an interval (2 seconds in the product).
TEST(Verifier, FurtherReadsComeAnIntervalApart) {
    using Clock = std::chrono::steady_clock;
    const std::vector<Reply> replies{kOld, kOld, kAway, kNew};
    std::vector<Clock::time_point> readAt;
    UpdateVerifier::Printer printer;
    printer.read = [&] {
        readAt.push_back(Clock::now());
        return replies.at(std::min(readAt.size() - 1, replies.size() - 1));
    };
    constexpr std::chrono::milliseconds kApart{40};
    UpdateVerifier verifier(printer, 1, 10, std::chrono::seconds(60), kApart);
    VerifyStop stop;
    EXPECT_EQ(int(verifier.run(stop).outcome), int(Outcome::Verified));
    ASSERT_EQ(readAt.size(), replies.size());
    for (size_t i = 1; i < readAt.size(); ++i)
        EXPECT_GE(readAt[i] - readAt[i - 1], kApart) << i;
    EXPECT_EQ(UpdateVerifier::kPollInterval, std::chrono::seconds(2));
}

TEST(Verifier, AStopBeforeTheCheckMeansNoRead) {
    int reads = 0;
    UpdateVerifier::Printer printer;
    printer.read = [&] {
        ++reads;
        return kNew;
    };
    UpdateVerifier verifier(printer, 1, 10, std::chrono::seconds(60), kInterval);
    VerifyStop stop;
    stop.stop();
    EXPECT_EQ(int(verifier.run(stop).outcome), int(Outcome::Stopped));
    EXPECT_EQ(reads, 0);
}

TEST(Verifier, TimeoutSettingComesFromTheEnvironment) {
    struct Row {
        const char *value;
        long long seconds;
    };
    const Row rows[] = {{nullptr, 600}, {"30", 30}, {"0", 0}, {"-4", 600}, {"soon", 600}};
    for (const Row &row : rows) {
        if (row.value)
            qputenv("QUENTA_VERIFY_TIMEOUT_SECONDS", row.value);
        else
            qunsetenv("QUENTA_VERIFY_TIMEOUT_SECONDS");
        EXPECT_EQ(UpdateVerifier::timeoutSetting().count(), row.seconds)
            << (row.value ? row.value : "(unset)");
    }
    qunsetenv("QUENTA_VERIFY_TIMEOUT_SECONDS");
}

} // namespace
} // namespace quenta
