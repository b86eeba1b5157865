// A job stream that takes chunks over into memory and has a writer thread carry them to the
// printer, so that the reply to a chunk need not wait for the printer's side of the connection.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "JobStream.h"

namespace tunnix {

// Message buffers handed back once their chunk is written, for the next requests to be read
// into, so that a long job reuses the same memory. Shared by the command loop and its jobs'
// writer threads.
class MessageBuffers {
public:
    static constexpr std::size_t kKept = 16;
    // Larger buffers are freed, not kept: one huge request must not hold its memory for good.
    static constexpr std::size_t kLargestKept = 1024u * 1024u;
    // A buffer with room for at least size bytes (its contents undefined).
    brivo::platform::Bytes take(std::size_t size);
    void give(brivo::platform::Bytes &&buffer);

private:
    std::mutex mutex_;
    std::vector<brivo::platform::Bytes> kept_; // guarded by mutex_
};

// Wraps a stream whose writes take all bytes or fail. A write is accepted once its bytes are
// held here; a failure of the printer shows at the next write or at finish(). At most
// capacity bytes are held: a write beyond that waits for the writer (the printer's pace).
// Encoded chunks are held as they came (their whole message counts against the capacity) and
// decoded by the writer; one that does not decode fails the job as the printer's failure does
// (VOK_kErrTicketFailed), and the job's data is then never ended as if complete.
class JobStreamQueue final : public JobStream {
public:
    static constexpr std::size_t kCapacity = 4u * 1024u * 1024u;
    // Bytes collected before the writer sends them in one piece. A smaller amount goes out
    // once no further chunk came for kQuiet after the latest one, and at the latest kLinger
    // after the first one held: a stream's chunks, which come a fraction of a millisecond
    // apart, are gathered, while a chunk followed by a pause (an update's piece) goes out
    // without waiting for the next one.
    static constexpr std::size_t kBatch = 256u * 1024u;
    static constexpr std::chrono::microseconds kQuiet{1000};
    static constexpr std::chrono::milliseconds kLinger{20};

    // The writer's time: when it waits, and for how long. The queue's own is the steady
    // clock; a test's may run its time by hand.
    class Clock {
    public:
        using TimePoint = std::chrono::steady_clock::time_point;
        virtual ~Clock() = default;
        virtual TimePoint now() = 0;
        // Waits on wake, with lock held, until notified or (when given) until the deadline;
        // it may return early, the writer looks again.
        virtual void wait(std::condition_variable &wake, std::unique_lock<std::mutex> &lock,
                          const TimePoint *deadline) = 0;
    };

    explicit JobStreamQueue(std::unique_ptr<JobStream> inner, std::size_t capacity = kCapacity,
                            std::size_t batch = kBatch,
                            std::shared_ptr<MessageBuffers> buffers = nullptr,
                            std::shared_ptr<Clock> clock = nullptr);
    // Drops what was not written yet (the job is abandoned) and stops the writer.
    ~JobStreamQueue() override;
    JobStreamQueue(const JobStreamQueue &) = delete;
    JobStreamQueue &operator=(const JobStreamQueue &) = delete;

    Status write(const std::uint8_t *bytes, std::size_t size, std::size_t &accepted) override;
    Status writeEncoded(EncodedChunk &&chunk, std::size_t size, std::size_t &accepted) override;
    // Waits until everything held went out (or the writer failed), then finishes the inner
    // stream. Until a cancel, later writes go straight to the inner stream, as they would
    // without the queue.
    Status finish(std::int32_t &statusCode) override;
    // Drops what is held, waits for a write under way to return, then cancels the inner
    // stream; the queue is usable again afterwards.
    Status cancel() override;
    bool writesAllOrNothing() const override { return true; }

private:
    // One chunk held: its bytes, or its encoded text, of which size bytes are written.
    struct Held {
        EncodedChunk chunk;
        bool encoded = false;
        std::size_t size = 0;
        // The memory it holds.
        std::size_t memory() const { return encoded ? chunk.message.size() : size; }
    };

    Status hold(Held &&held, std::size_t &accepted);
    void run();
    // Decodes or copies the chunks in hand and writes them in pieces of at most batch_ bytes.
    Status writeHand(std::deque<Held> &hand);
    // Waits, with the lock held, until the writer has nothing in hand.
    void waitIdle(std::unique_lock<std::mutex> &lock);
    void dropHeld();

    std::unique_ptr<JobStream> inner_;
    const std::size_t capacity_;
    const std::size_t batch_;
    const std::shared_ptr<MessageBuffers> buffers_;
    const std::shared_ptr<Clock> clock_;
    brivo::platform::Bytes out_; // the writer's own: the bytes of the chunks in hand

    std::mutex mutex_;
    std::condition_variable work_;  // the writer waits here for data, a flush or the end
    std::condition_variable space_; // callers wait here for room or for the writer to be idle
    std::deque<Held> held_;         // chunks not yet taken by the writer
    std::size_t heldBytes_ = 0;     // bytes they are to write
    std::size_t heldMemory_ = 0;    // memory they hold
    std::size_t inHand_ = 0;        // memory of the chunks the writer took and is writing
    Clock::TimePoint firstHeld_;    // when the first of the chunks held came
    Clock::TimePoint latestHeld_;   // when the latest came
    bool idle_ = false;             // the writer waits without a time limit
    bool flush_ = false;
    bool stop_ = false;
    bool finished_ = false;
    Status error_ = VOK_kNoErr;
    // A chunk did not decode: the inner stream holds part of a document and is not finished.
    bool undecodable_ = false;
    std::atomic<bool> dropping_{false};
    std::thread writer_;
};

} // namespace tunnix
