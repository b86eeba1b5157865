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

// Wraps a stream whose writes take all bytes or fail. A write is accepted once its bytes are
// held here; a failure of the printer shows at the next write or at finish(). At most
// capacity bytes are held: a write beyond that waits for the writer (the printer's pace).
class JobStreamQueue final : public JobStream {
public:
    static constexpr std::size_t kCapacity = 4u * 1024u * 1024u;
    // Bytes collected before the writer sends them in one piece, and how long a smaller amount
    // may wait for more.
    static constexpr std::size_t kBatch = 256u * 1024u;
    static constexpr std::chrono::milliseconds kLinger{20};

    explicit JobStreamQueue(std::unique_ptr<JobStream> inner, std::size_t capacity = kCapacity,
                            std::size_t batch = kBatch);
    // Drops what was not written yet (the job is abandoned) and stops the writer.
    ~JobStreamQueue() override;
    JobStreamQueue(const JobStreamQueue &) = delete;
    JobStreamQueue &operator=(const JobStreamQueue &) = delete;

    Status write(const std::uint8_t *bytes, std::size_t size, std::size_t &accepted) override;
    // Waits until everything held went out (or the writer failed), then finishes the inner
    // stream. Until a cancel, later writes go straight to the inner stream, as they would
    // without the queue.
    Status finish(std::int32_t &statusCode) override;
    // Drops what is held, waits for a write under way to return, then cancels the inner
    // stream; the queue is usable again afterwards.
    Status cancel() override;
    bool writesAllOrNothing() const override { return true; }

private:
    void run();
    // Waits, with the lock held, until the writer has nothing in hand.
    void waitIdle(std::unique_lock<std::mutex> &lock);

    std::unique_ptr<JobStream> inner_;
    const std::size_t capacity_;
    const std::size_t batch_;

    std::mutex mutex_;
    std::condition_variable work_;  // the writer waits here for data, a flush or the end
    std::condition_variable space_; // callers wait here for room or for the writer to be idle
    std::deque<std::vector<std::uint8_t>> blocks_; // held bytes, each block at most batch_
    std::vector<std::vector<std::uint8_t>> spare_; // written blocks kept for reuse
    std::size_t held_ = 0;                         // bytes in blocks_
    std::size_t inHand_ = 0;                       // bytes the writer took and is writing
    bool idle_ = false;                            // the writer waits without a time limit
    bool flush_ = false;
    bool stop_ = false;
    bool finished_ = false;
    Status error_ = VOK_kNoErr;
    std::atomic<bool> dropping_{false};
    std::thread writer_;
};

} // namespace tunnix
