// Tests of the queue in front of a job stream: order and completeness of the bytes, the printer's
// pace holding callers back, a failure shown at the next write or at the end, cancels and
// teardown while the writer is in the middle of a write, and when held chunks go out.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "JobStreamQueue.h"
#include "VOK_Errors.h"
#include "platform/Base64.h"

namespace tunnix {
namespace {

using namespace std::chrono_literals;

// What the queue feeds: records the bytes, can hold a write until released, can fail after a
// number of bytes, and notes any call made while a write is under way in another thread.
struct Recorder {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::uint8_t> bytes;
    std::size_t writes = 0;
    std::vector<std::size_t> sizes;   // of the writes that were taken
    std::size_t failAfter = SIZE_MAX; // bytes taken before writes fail
    bool failed = false;
    bool gateOpen = true;
    bool waitingAtGate = false;
    int finishes = 0;
    int cancels = 0;
    std::size_t bytesAtFinish = 0;
    std::atomic<int> inWrite{0};
    std::atomic<bool> overlapped{false};

    void open() {
        std::lock_guard<std::mutex> lock(mutex);
        gateOpen = true;
        changed.notify_all();
    }
    void close() {
        std::lock_guard<std::mutex> lock(mutex);
        gateOpen = false;
    }
    // Waits (bounded) until a write stands at the closed gate.
    bool writerAtGate() {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, 5s, [&] { return waitingAtGate; });
    }
    std::size_t size() {
        std::lock_guard<std::mutex> lock(mutex);
        return bytes.size();
    }
};

class FakeStream : public JobStream {
public:
    explicit FakeStream(Recorder &r) : r_(r) {}
    Status write(const std::uint8_t *bytes, std::size_t size, std::size_t &accepted) override {
        accepted = 0;
        r_.inWrite++;
        std::unique_lock<std::mutex> lock(r_.mutex);
        r_.waitingAtGate = !r_.gateOpen;
        r_.changed.notify_all();
        r_.changed.wait(lock, [&] { return r_.gateOpen; });
        r_.waitingAtGate = false;
        ++r_.writes;
        Status result = VOK_kNoErr;
        if (r_.failed || r_.bytes.size() + size > r_.failAfter) {
            r_.failed = true;
            result = VOK_kErrCommunication;
        } else {
            r_.bytes.insert(r_.bytes.end(), bytes, bytes + size);
            r_.sizes.push_back(size);
            accepted = size;
        }
        r_.inWrite--;
        return result;
    }
    Status finish(std::int32_t &statusCode) override {
        check();
        std::lock_guard<std::mutex> lock(r_.mutex);
        ++r_.finishes;
        r_.bytesAtFinish = r_.bytes.size();
        statusCode = r_.failed ? 0x0500 : 0;
        return r_.failed ? VOK_kErrPrinterError : VOK_kNoErr;
    }
    Status cancel() override {
        check();
        std::lock_guard<std::mutex> lock(r_.mutex);
        ++r_.cancels;
        r_.bytes.clear();
        return VOK_kNoErr;
    }
    bool writesAllOrNothing() const override { return true; }

private:
    void check() {
        if (r_.inWrite.load() != 0) {
            r_.overlapped = true;
        }
    }
    Recorder &r_;
};

std::vector<std::uint8_t> pattern(std::size_t size, unsigned seed) {
    std::vector<std::uint8_t> out(size);
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = static_cast<std::uint8_t>((i * 7 + seed * 131 + (i >> 11)) & 0xFF);
    }
    return out;
}

// A chunk as a request brings it: base64 text (in lines, as the library writes it) inside a
// larger message.
EncodedChunk encoded(const std::vector<std::uint8_t> &bytes) {
    std::string text;
    brivo::platform::appendBase64(text, bytes.data(), bytes.size(), 68, "\t");
    const std::string message = "<data>\n" + text + "</data>";
    EncodedChunk chunk;
    chunk.message.assign(message.begin(), message.end());
    chunk.offset = 7;
    chunk.length = text.size();
    return chunk;
}

// The writer's time, moved by the test alone: it notes how the writer waits and wakes it when
// the time moves. The writer waits only here, so once it waits again after a move (or after a
// chunk came) it has done what that step let it do.
struct HandClock final : JobStreamQueue::Clock {
    std::mutex mutex;
    std::condition_variable changed;
    TimePoint time{};
    bool waiting = false;
    std::optional<TimePoint> until; // the deadline of the writer's wait, none when idle
    std::condition_variable *wake = nullptr;
    std::mutex *queueMutex = nullptr;

    TimePoint now() override {
        std::lock_guard<std::mutex> lock(mutex);
        return time;
    }
    void wait(std::condition_variable &w, std::unique_lock<std::mutex> &queueLock,
              const TimePoint *deadline) override {
        {
            std::lock_guard<std::mutex> lock(mutex);
            wake = &w;
            queueMutex = queueLock.mutex();
            waiting = true;
            until = deadline != nullptr ? std::optional<TimePoint>(*deadline) : std::nullopt;
            changed.notify_all();
        }
        w.wait(queueLock);
        std::lock_guard<std::mutex> lock(mutex);
        waiting = false;
    }
    // Moves the time on and wakes the writer (which has waited here at least once).
    void advance(std::chrono::nanoseconds by) {
        std::unique_lock<std::mutex> queueLock(*queueMutex);
        {
            std::lock_guard<std::mutex> lock(mutex);
            time += by;
            waiting = false;
        }
        wake->notify_all();
    }
    // Waits (bounded) until the writer waits: for more chunks (lingering), for a first one
    // (idle), or either.
    enum class Wait { kLingering, kIdle, kAny };
    bool writerWaits(Wait how) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, 5s, [&] {
            return waiting && (how == Wait::kAny || until.has_value() == (how == Wait::kLingering));
        });
    }
};

// Waits (bounded) until the writer met a failure: what an empty write then answers.
Status failureOfTheWriter(JobStreamQueue &queue) {
    Status s = VOK_kNoErr;
    for (int i = 0; i < 500 && s == VOK_kNoErr; ++i) {
        std::this_thread::sleep_for(10ms);
        std::size_t none = 0;
        s = queue.write(nullptr, 0, none);
    }
    return s;
}

TEST(JobStreamQueue, EveryByteArrivesInOrderBeforeTheFinish) {
    // Chunk sizes around the batch and capacity edges, including empty ones and one larger
    // than the whole capacity.
    const std::size_t sizes[] = {1, 0, 32768, 1000, 65536, 65535, 262144, 5, 0, 700000, 32768};
    Recorder r;
    std::vector<std::uint8_t> expected;
    {
        JobStreamQueue queue(std::make_unique<FakeStream>(r), 512 * 1024, 64 * 1024);
        unsigned seed = 0;
        for (std::size_t size : sizes) {
            const auto chunk = pattern(size, ++seed);
            std::size_t accepted = 99;
            ASSERT_EQ(queue.write(chunk.data(), chunk.size(), accepted), VOK_kNoErr) << size;
            EXPECT_EQ(accepted, size);
            expected.insert(expected.end(), chunk.begin(), chunk.end());
        }
        std::int32_t code = -1;
        EXPECT_EQ(queue.finish(code), VOK_kNoErr);
        EXPECT_EQ(code, 0);
    }
    EXPECT_EQ(r.bytes, expected);
    EXPECT_EQ(r.bytesAtFinish, expected.size()) << "the finish came after the last byte";
    EXPECT_EQ(r.finishes, 1);
    EXPECT_FALSE(r.overlapped);
}

TEST(JobStreamQueue, EncodedChunksArriveDecodedInOrderAmongPlainOnes) {
    const struct {
        std::size_t size;
        std::size_t taken; // bytes of the chunk to write
        bool encoded;
    } chunks[] = {{32768, 32768, true},   {1000, 1000, false}, {65536, 65536, true},
                  {5, 5, true},           {0, 0, true},        {40000, 30000, true},
                  {300000, 300000, true}, {7, 7, false},       {32768, 32768, true}};
    Recorder r;
    std::vector<std::uint8_t> expected;
    {
        JobStreamQueue queue(std::make_unique<FakeStream>(r), 512 * 1024, 64 * 1024);
        unsigned seed = 0;
        for (const auto &c : chunks) {
            const auto chunk = pattern(c.size, ++seed);
            std::size_t accepted = 99;
            const Status s = c.encoded ? queue.writeEncoded(encoded(chunk), c.taken, accepted)
                                       : queue.write(chunk.data(), c.taken, accepted);
            ASSERT_EQ(s, VOK_kNoErr) << c.size;
            EXPECT_EQ(accepted, c.taken);
            expected.insert(expected.end(), chunk.begin(),
                            chunk.begin() + static_cast<long>(c.taken));
        }
        std::int32_t code = -1;
        EXPECT_EQ(queue.finish(code), VOK_kNoErr);
        EXPECT_EQ(code, 0);
    }
    EXPECT_EQ(r.bytes, expected);
    EXPECT_EQ(r.bytesAtFinish, expected.size());
    EXPECT_FALSE(r.overlapped);
}

TEST(JobStreamQueue, AChunkThatDoesNotDecodeFailsTheJobWithoutEndingIt) {
    for (const bool writeAgain : {true, false}) {
        Recorder r;
        JobStreamQueue queue(std::make_unique<FakeStream>(r), 1024 * 1024, 32 * 1024);
        const auto chunk = pattern(32768, 6);
        std::size_t accepted = 0;
        ASSERT_EQ(queue.writeEncoded(encoded(chunk), chunk.size(), accepted), VOK_kNoErr);
        // Of the right size, but a character outside the alphabet: taken over, then refused
        // by the writer.
        EncodedChunk bad = encoded(chunk);
        bad.message[bad.offset + 100] = '!';
        ASSERT_EQ(queue.writeEncoded(std::move(bad), chunk.size(), accepted), VOK_kNoErr);
        EXPECT_EQ(accepted, chunk.size());
        if (writeAgain) {
            EXPECT_EQ(failureOfTheWriter(queue), VOK_kErrTicketFailed);
            EXPECT_EQ(queue.writeEncoded(encoded(chunk), chunk.size(), accepted),
                      VOK_kErrTicketFailed);
            EXPECT_EQ(accepted, 0u);
        }
        // The document is not ended as if it were whole, however often the end is asked for.
        std::int32_t code = -1;
        EXPECT_EQ(queue.finish(code), VOK_kErrTicketFailed) << writeAgain;
        EXPECT_EQ(code, 0);
        EXPECT_EQ(queue.finish(code), VOK_kErrTicketFailed);
        EXPECT_EQ(queue.write(chunk.data(), chunk.size(), accepted), VOK_kErrTicketFailed);
        EXPECT_EQ(r.finishes, 0);
        EXPECT_LE(r.size(), chunk.size()) << "nothing of the bad chunk or after it";
        // A cancel ends the failed job; the stream takes a new one.
        EXPECT_EQ(queue.cancel(), VOK_kNoErr);
        EXPECT_EQ(r.cancels, 1);
        ASSERT_EQ(queue.writeEncoded(encoded(chunk), chunk.size(), accepted), VOK_kNoErr);
        EXPECT_EQ(queue.finish(code), VOK_kNoErr);
        EXPECT_EQ(r.bytes, chunk);
        EXPECT_FALSE(r.overlapped);
    }
}

TEST(JobStream, AnEncodedChunkIsDecodedWhereAStreamHasNoQueue) {
    Recorder r;
    FakeStream stream(r);
    const auto chunk = pattern(5000, 7);
    std::size_t accepted = 0;
    EXPECT_EQ(stream.writeEncoded(encoded(chunk), 4000, accepted), VOK_kNoErr);
    EXPECT_EQ(accepted, 4000u);
    EXPECT_EQ(r.bytes, std::vector<std::uint8_t>(chunk.begin(), chunk.begin() + 4000));
    EncodedChunk bad = encoded(chunk);
    bad.message[bad.offset + 10] = '*';
    EXPECT_EQ(stream.writeEncoded(std::move(bad), 4000, accepted), VOK_kErrTicketFailed);
    EXPECT_EQ(accepted, 0u);
    EXPECT_EQ(r.writes, 1u);
}

TEST(JobStreamQueue, SmallChunksGoOutGathered) {
    Recorder r;
    std::vector<std::uint8_t> expected;
    {
        JobStreamQueue queue(std::make_unique<FakeStream>(r), 512 * 1024, 64 * 1024);
        for (unsigned i = 0; i < 100; ++i) {
            const auto chunk = pattern(1000, i);
            std::size_t accepted = 0;
            ASSERT_EQ(queue.write(chunk.data(), chunk.size(), accepted), VOK_kNoErr);
            expected.insert(expected.end(), chunk.begin(), chunk.end());
        }
        std::int32_t code = 0;
        EXPECT_EQ(queue.finish(code), VOK_kNoErr);
    }
    EXPECT_EQ(r.bytes, expected);
    EXPECT_LT(r.writes, 50u);
}

TEST(JobStreamQueue, ASlowPrinterHoldsTheCallerBackByTheMemoryHeld) {
    // A plain chunk holds its bytes; an encoded one its whole message, however few bytes of it
    // are written (three messages of 44 KB do not fit in 96 KiB).
    const struct {
        const char *name;
        bool encoded;
        std::size_t taken;
        int fitting;
    } cases[] = {{"plain", false, 32768, 3}, {"encoded, one byte each", true, 1, 2}};
    for (const auto &c : cases) {
        Recorder r;
        r.close();
        JobStreamQueue queue(std::make_unique<FakeStream>(r), 96 * 1024, 32 * 1024);
        const auto chunk = pattern(32768, 1);
        auto put = [&](std::size_t &taken) {
            return c.encoded ? queue.writeEncoded(encoded(chunk), c.taken, taken)
                             : queue.write(chunk.data(), c.taken, taken);
        };
        // The first chunk goes to the writer, which stands at the gate; the others fill the
        // queue.
        for (int i = 0; i < c.fitting; ++i) {
            std::size_t accepted = 0;
            ASSERT_EQ(put(accepted), VOK_kNoErr) << c.name << " " << i;
            if (i == 0) {
                ASSERT_TRUE(r.writerAtGate()) << c.name;
            }
        }
        auto blocked = std::async(std::launch::async, [&] {
            std::size_t taken = 0;
            return put(taken) == VOK_kNoErr ? taken : 0;
        });
        EXPECT_EQ(blocked.wait_for(300ms), std::future_status::timeout)
            << c.name << ": a write beyond the capacity waits for the printer";
        r.open();
        ASSERT_EQ(blocked.wait_for(10s), std::future_status::ready) << c.name;
        EXPECT_EQ(blocked.get(), c.taken) << c.name;
        std::int32_t code = 0;
        EXPECT_EQ(queue.finish(code), VOK_kNoErr) << c.name;
        EXPECT_EQ(r.bytes.size(), static_cast<std::size_t>(c.fitting + 1) * c.taken) << c.name;
        EXPECT_EQ(r.bytes.front(), chunk.front()) << c.name;
    }
}

TEST(JobStreamQueue, FailureShowsAtTheNextWriteOrAtTheFinish) {
    for (const bool writeAgain : {true, false}) {
        Recorder r;
        r.failAfter = 40000;
        JobStreamQueue queue(std::make_unique<FakeStream>(r), 1024 * 1024, 32 * 1024);
        const auto chunk = pattern(32768, 2);
        std::size_t accepted = 0;
        // Both chunks are taken over; the second one's write to the printer fails.
        ASSERT_EQ(queue.write(chunk.data(), chunk.size(), accepted), VOK_kNoErr);
        ASSERT_EQ(queue.write(chunk.data(), chunk.size(), accepted), VOK_kNoErr);
        EXPECT_EQ(accepted, chunk.size());
        std::int32_t code = 0;
        if (writeAgain) {
            // Once the writer met the failure, the next write reports it.
            EXPECT_EQ(failureOfTheWriter(queue), VOK_kErrCommunication);
            const Status s = queue.write(chunk.data(), chunk.size(), accepted);
            EXPECT_EQ(s, VOK_kErrCommunication);
            EXPECT_EQ(accepted, 0u);
        }
        EXPECT_EQ(queue.finish(code), VOK_kErrPrinterError) << writeAgain;
        EXPECT_EQ(code, 0x0500);
        EXPECT_EQ(r.size(), chunk.size()) << "nothing after the failed part";
        EXPECT_FALSE(r.overlapped);
        // After the end, writes answer as the stream itself would.
        EXPECT_EQ(queue.write(chunk.data(), chunk.size(), accepted), VOK_kErrCommunication);
    }
}

TEST(JobStreamQueue, CancelWhileTheWriterIsBusyDropsTheRestAndKeepsTheQueueUsable) {
    Recorder r;
    r.close();
    JobStreamQueue queue(std::make_unique<FakeStream>(r), 1024 * 1024, 32 * 1024);
    const auto chunk = pattern(32768, 3);
    std::size_t accepted = 0;
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(queue.write(chunk.data(), chunk.size(), accepted), VOK_kNoErr);
    }
    ASSERT_TRUE(r.writerAtGate());
    auto cancelled = std::async(std::launch::async, [&] { return queue.cancel(); });
    // The cancel waits for the write under way, never cancelling beside it.
    EXPECT_EQ(cancelled.wait_for(200ms), std::future_status::timeout);
    r.open();
    ASSERT_EQ(cancelled.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(cancelled.get(), VOK_kNoErr);
    EXPECT_EQ(r.cancels, 1);
    EXPECT_FALSE(r.overlapped);
    EXPECT_EQ(r.size(), 0u) << "the held chunks were dropped, the written one cancelled";

    // A new job on the same stream.
    const auto next = pattern(5000, 4);
    ASSERT_EQ(queue.write(next.data(), next.size(), accepted), VOK_kNoErr);
    std::int32_t code = 0;
    EXPECT_EQ(queue.finish(code), VOK_kNoErr);
    EXPECT_EQ(r.bytes, next);
}

TEST(JobStreamQueue, TeardownDuringAWriteEndsWithoutWritingTheRest) {
    Recorder r;
    r.close();
    std::size_t writesBefore = 0;
    std::thread opener;
    {
        JobStreamQueue queue(std::make_unique<FakeStream>(r), 1024 * 1024, 32 * 1024);
        const auto chunk = pattern(32768, 5);
        std::size_t accepted = 0;
        for (int i = 0; i < 8; ++i) {
            ASSERT_EQ(queue.write(chunk.data(), chunk.size(), accepted), VOK_kNoErr);
        }
        ASSERT_TRUE(r.writerAtGate());
        writesBefore = r.writes;
        opener = std::thread([&] {
            std::this_thread::sleep_for(100ms);
            r.open();
        });
    }
    opener.join();
    // The write that stood at the gate finished; the rest of its batch and the held chunks did
    // not follow.
    EXPECT_EQ(r.writes, writesBefore + 1);
    EXPECT_LE(r.size(), 32768u);
    EXPECT_EQ(r.finishes, 0);
}

TEST(JobStreamQueue, HeldChunksGoOutOnceNoFurtherChunkFollowsClosely) {
    using Wait = HandClock::Wait;
    constexpr auto kQuiet =
        std::chrono::duration_cast<std::chrono::nanoseconds>(JobStreamQueue::kQuiet);
    constexpr auto kLinger =
        std::chrono::duration_cast<std::chrono::nanoseconds>(JobStreamQueue::kLinger);
    constexpr std::size_t kChunk = 1000;
    static_assert(kLinger % (kQuiet / 2) == std::chrono::nanoseconds(0));
    constexpr std::size_t kWithinLinger = kLinger / (kQuiet / 2);
    // Chunks far below the batch, each the given time after the one before; after the last
    // the time moves on by kQuiet.
    const struct {
        const char *what;
        std::size_t chunks;
        std::chrono::nanoseconds gap;
        std::vector<std::size_t> writes;
    } cases[] = {
        {"a lone chunk goes out kQuiet after it came", 1, {}, {kChunk}},
        {"chunks that follow closely go out as one", 3, kQuiet - 1ns, {3 * kChunk}},
        {"chunks a pause apart go out one by one", 3, kQuiet, {kChunk, kChunk, kChunk}},
        {"chunks that keep following go out kLinger after the first",
         kWithinLinger + 1,
         kQuiet / 2,
         {kWithinLinger * kChunk, kChunk}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Recorder r;
        auto clock = std::make_shared<HandClock>();
        JobStreamQueue queue(std::make_unique<FakeStream>(r), 512 * 1024, 64 * 1024, nullptr,
                             clock);
        ASSERT_TRUE(clock->writerWaits(Wait::kIdle));
        std::vector<std::uint8_t> expected;
        for (std::size_t i = 0; i < c.chunks; ++i) {
            const auto chunk = pattern(kChunk, static_cast<unsigned>(i));
            std::size_t accepted = 0;
            ASSERT_EQ(queue.write(chunk.data(), chunk.size(), accepted), VOK_kNoErr);
            expected.insert(expected.end(), chunk.begin(), chunk.end());
            ASSERT_TRUE(clock->writerWaits(Wait::kLingering));
            if (i + 1 == c.chunks) {
                // Not a moment earlier.
                clock->advance(kQuiet - 1ns);
                ASSERT_TRUE(clock->writerWaits(Wait::kLingering));
                clock->advance(1ns);
            } else {
                clock->advance(c.gap);
            }
            ASSERT_TRUE(clock->writerWaits(Wait::kAny));
        }
        ASSERT_TRUE(clock->writerWaits(Wait::kIdle));
        EXPECT_EQ(r.sizes, c.writes);
        EXPECT_EQ(r.bytes, expected);
        std::int32_t code = 0;
        EXPECT_EQ(queue.finish(code), VOK_kNoErr);
    }
}

} // namespace
} // namespace tunnix
