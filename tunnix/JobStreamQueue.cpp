// A job stream that takes chunks over into memory and has a writer thread carry them to the
// printer, so that the reply to a chunk need not wait for the printer's side of the connection.
#include "JobStreamQueue.h"

#include <algorithm>
#include <cstring>

namespace tunnix {

namespace {

// Written blocks kept for the next ones, so that a long job reuses the same memory.
constexpr std::size_t kSpareBlocks = 4;

} // namespace

JobStreamQueue::JobStreamQueue(std::unique_ptr<JobStream> inner, std::size_t capacity,
                               std::size_t batch)
    : inner_(std::move(inner)), capacity_(std::max<std::size_t>(capacity, 1)),
      batch_(std::clamp<std::size_t>(batch, 1, capacity_)), writer_([this] { run(); }) {}

JobStreamQueue::~JobStreamQueue() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        dropping_ = true;
    }
    work_.notify_one();
    writer_.join();
}

Status JobStreamQueue::write(const std::uint8_t *bytes, std::size_t size, std::size_t &accepted) {
    accepted = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    if (finished_) {
        // After the end of the job nothing is pending: the inner stream answers as it would.
        lock.unlock();
        return inner_->write(bytes, size, accepted);
    }
    if (error_ != VOK_kNoErr) {
        return error_;
    }
    if (size == 0) {
        return VOK_kNoErr;
    }
    // A chunk larger than the whole capacity waits until nothing else is held.
    space_.wait(lock, [&] {
        return error_ != VOK_kNoErr || held_ + inHand_ == 0 || held_ + inHand_ + size <= capacity_;
    });
    if (error_ != VOK_kNoErr) {
        return error_;
    }
    std::size_t done = 0;
    while (done < size) {
        if (blocks_.empty() || blocks_.back().size() >= batch_) {
            std::vector<std::uint8_t> block;
            if (!spare_.empty()) {
                block = std::move(spare_.back());
                spare_.pop_back();
                block.clear();
            }
            block.reserve(batch_);
            blocks_.push_back(std::move(block));
        }
        std::vector<std::uint8_t> &back = blocks_.back();
        const std::size_t part = std::min(size - done, batch_ - back.size());
        back.insert(back.end(), bytes + done, bytes + done + part);
        done += part;
    }
    const bool wasEmpty = held_ == 0;
    held_ += size;
    accepted = size;
    // The writer lingers for a full batch; it needs a signal only when that is reached or when
    // it waits without a time limit.
    if (held_ >= batch_ || (wasEmpty && idle_)) {
        work_.notify_one();
    }
    return VOK_kNoErr;
}

void JobStreamQueue::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (stop_) {
            return;
        }
        if (blocks_.empty()) {
            idle_ = true;
            work_.wait(lock, [&] { return stop_ || !blocks_.empty(); });
            idle_ = false;
            continue;
        }
        if (held_ < batch_ && !flush_ && !dropping_) {
            work_.wait_for(lock, kLinger,
                           [&] { return stop_ || flush_ || dropping_ || held_ >= batch_; });
            if (stop_) {
                return;
            }
        }
        if (dropping_) {
            // The caller that drops clears the blocks itself once the writer is idle.
            space_.notify_all();
            work_.wait(lock, [&] { return stop_ || !dropping_; });
            continue;
        }
        std::deque<std::vector<std::uint8_t>> hand;
        hand.swap(blocks_);
        inHand_ = held_;
        held_ = 0;
        lock.unlock();

        Status result = VOK_kNoErr;
        for (const auto &block : hand) {
            if (dropping_) {
                break;
            }
            std::size_t accepted = 0;
            result = inner_->write(block.data(), block.size(), accepted);
            if (result == VOK_kNoErr && accepted != block.size()) {
                result = VOK_kErrCommunication;
            }
            if (result != VOK_kNoErr) {
                break;
            }
        }

        lock.lock();
        inHand_ = 0;
        if (result != VOK_kNoErr && error_ == VOK_kNoErr) {
            // What is still held cannot follow a failed part of the document.
            error_ = result;
            blocks_.clear();
            held_ = 0;
        }
        for (auto &block : hand) {
            if (spare_.size() < kSpareBlocks) {
                spare_.push_back(std::move(block));
            }
        }
        space_.notify_all();
    }
}

void JobStreamQueue::waitIdle(std::unique_lock<std::mutex> &lock) {
    space_.wait(lock, [&] { return inHand_ == 0 && (held_ == 0 || error_ != VOK_kNoErr); });
}

Status JobStreamQueue::finish(std::int32_t &statusCode) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!finished_) {
            flush_ = true;
            work_.notify_one();
            waitIdle(lock);
            flush_ = false;
            finished_ = true;
        }
    }
    // The inner stream holds the printer's answer, or the failure the writer met.
    return inner_->finish(statusCode);
}

Status JobStreamQueue::cancel() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        dropping_ = true;
        blocks_.clear();
        held_ = 0;
        work_.notify_one();
        space_.wait(lock, [&] { return inHand_ == 0; });
        blocks_.clear();
        held_ = 0;
        error_ = VOK_kNoErr;
        finished_ = false;
        dropping_ = false;
        work_.notify_one();
    }
    return inner_->cancel();
}

} // namespace tunnix
