// A job stream that takes chunks over into memory and has a writer thread carry them to the
// printer, so that the reply to a chunk need not wait for the printer's side of the connection.
#include "JobStreamQueue.h"

#include <algorithm>
#include <cstring>

#include "platform/Base64.h"

namespace tunnix {

using brivo::platform::Bytes;

Bytes MessageBuffers::take(std::size_t size) {
    Bytes buffer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!kept_.empty()) {
            buffer = std::move(kept_.back());
            kept_.pop_back();
        }
    }
    // Cleared first, so that growing it copies nothing over.
    buffer.clear();
    buffer.resize(size);
    return buffer;
}

void MessageBuffers::give(Bytes &&buffer) {
    Bytes dropped;
    std::lock_guard<std::mutex> lock(mutex_);
    if (buffer.capacity() == 0) {
        return;
    }
    if (kept_.size() < kKept && buffer.capacity() <= kLargestKept) {
        kept_.push_back(std::move(buffer));
    } else {
        dropped = std::move(buffer);
    }
}

Status JobStream::writeEncoded(EncodedChunk &&chunk, std::size_t size, std::size_t &accepted) {
    accepted = 0;
    Bytes bytes(brivo::platform::base64DecodeRoom(chunk.length));
    const auto decoded = brivo::platform::decodeBase64To(bytes.data(), chunk.text());
    if (!decoded || *decoded < size) {
        return VOK_kErrTicketFailed;
    }
    return write(bytes.data(), size, accepted);
}

namespace {

class SteadyClock final : public JobStreamQueue::Clock {
public:
    TimePoint now() override { return std::chrono::steady_clock::now(); }
    void wait(std::condition_variable &wake, std::unique_lock<std::mutex> &lock,
              const TimePoint *deadline) override {
        if (deadline != nullptr) {
            wake.wait_until(lock, *deadline);
        } else {
            wake.wait(lock);
        }
    }
};

} // namespace

JobStreamQueue::JobStreamQueue(std::unique_ptr<JobStream> inner, std::size_t capacity,
                               std::size_t batch, std::shared_ptr<MessageBuffers> buffers,
                               std::shared_ptr<Clock> clock)
    : inner_(std::move(inner)), capacity_(std::max<std::size_t>(capacity, 1)),
      batch_(std::clamp<std::size_t>(batch, 1, capacity_)),
      buffers_(buffers ? std::move(buffers) : std::make_shared<MessageBuffers>()),
      clock_(clock ? std::move(clock) : std::make_shared<SteadyClock>()),
      writer_([this] { run(); }) {}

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
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (finished_) {
            // After the end of the job nothing is pending: the inner stream answers as it would.
            lock.unlock();
            return inner_->write(bytes, size, accepted);
        }
        if (error_ != VOK_kNoErr) {
            return error_;
        }
    }
    if (size == 0) {
        return VOK_kNoErr;
    }
    // The caller's bytes are its own: they are copied into a buffer of the queue's.
    Held held;
    held.chunk.message = buffers_->take(size);
    std::memcpy(held.chunk.message.data(), bytes, size);
    held.chunk.length = size;
    held.size = size;
    return hold(std::move(held), accepted);
}

Status JobStreamQueue::writeEncoded(EncodedChunk &&chunk, std::size_t size, std::size_t &accepted) {
    accepted = 0;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (finished_) {
            lock.unlock();
            return inner_->writeEncoded(std::move(chunk), size, accepted);
        }
        if (error_ != VOK_kNoErr) {
            return error_;
        }
    }
    if (size == 0) {
        buffers_->give(std::move(chunk.message));
        return VOK_kNoErr;
    }
    Held held;
    held.chunk = std::move(chunk);
    held.encoded = true;
    held.size = size;
    return hold(std::move(held), accepted);
}

Status JobStreamQueue::hold(Held &&held, std::size_t &accepted) {
    const std::size_t size = held.size;
    const std::size_t memory = held.memory();
    std::unique_lock<std::mutex> lock(mutex_);
    // A chunk larger than the whole capacity waits until nothing else is held.
    space_.wait(lock, [&] {
        return error_ != VOK_kNoErr || finished_ || heldMemory_ + inHand_ == 0 ||
               heldMemory_ + inHand_ + memory <= capacity_;
    });
    if (error_ != VOK_kNoErr || finished_) {
        const Status s = error_ != VOK_kNoErr ? error_ : VOK_kErrCommunication;
        lock.unlock();
        buffers_->give(std::move(held.chunk.message));
        return s;
    }
    const bool wasEmpty = held_.empty();
    const Clock::TimePoint now = clock_->now();
    if (wasEmpty) {
        firstHeld_ = now;
    }
    latestHeld_ = now;
    held_.push_back(std::move(held));
    heldBytes_ += size;
    heldMemory_ += memory;
    accepted = size;
    // The writer lingers for a full batch; it needs a signal only when that is reached or when
    // it waits without a time limit. Lingering, it finds the later arrivals when its wait ends.
    if (heldBytes_ >= batch_ || (wasEmpty && idle_)) {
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
        if (held_.empty()) {
            idle_ = true;
            clock_->wait(work_, lock, nullptr);
            idle_ = false;
            continue;
        }
        if (heldBytes_ < batch_ && !flush_ && !dropping_) {
            // Less than a batch waits while more chunks follow closely, but not for good.
            const Clock::TimePoint until = std::min(latestHeld_ + kQuiet, firstHeld_ + kLinger);
            if (clock_->now() < until) {
                clock_->wait(work_, lock, &until);
                continue;
            }
        }
        if (dropping_) {
            // The caller that drops clears the chunks itself once the writer is idle.
            space_.notify_all();
            work_.wait(lock, [&] { return stop_ || !dropping_; });
            continue;
        }
        std::deque<Held> hand;
        hand.swap(held_);
        inHand_ = heldMemory_;
        heldBytes_ = 0;
        heldMemory_ = 0;
        lock.unlock();

        const Status result = writeHand(hand);
        for (Held &h : hand) {
            buffers_->give(std::move(h.chunk.message));
        }
        hand.clear();

        lock.lock();
        inHand_ = 0;
        if (result != VOK_kNoErr && error_ == VOK_kNoErr) {
            // What is still held cannot follow a failed part of the document.
            error_ = result;
            undecodable_ = result == VOK_kErrTicketFailed;
            dropHeld();
        }
        space_.notify_all();
    }
}

Status JobStreamQueue::writeHand(std::deque<Held> &hand) {
    // The chunks' bytes gather in out_; every full batch goes out as soon as it is there, and
    // the rest (less than a batch) after the last chunk in hand.
    out_.clear();
    auto send = [&](std::size_t size) {
        std::size_t accepted = 0;
        Status s = inner_->write(out_.data(), size, accepted);
        if (s == VOK_kNoErr && accepted != size) {
            s = VOK_kErrCommunication;
        }
        // Only a remainder that is not a whole batch moves to the front.
        const std::size_t rest = out_.size() - size;
        if (rest > 0) {
            std::memmove(out_.data(), out_.data() + size, rest);
        }
        out_.resize(rest);
        return s;
    };
    for (Held &h : hand) {
        if (dropping_) {
            return VOK_kNoErr;
        }
        const std::size_t at = out_.size();
        if (h.encoded) {
            out_.resize(at + brivo::platform::base64DecodeRoom(h.chunk.length));
            const auto decoded = brivo::platform::decodeBase64To(out_.data() + at, h.chunk.text());
            if (!decoded || *decoded < h.size) {
                return VOK_kErrTicketFailed;
            }
        } else {
            out_.resize(at + h.size);
            std::memcpy(out_.data() + at, h.chunk.message.data(), h.size);
        }
        out_.resize(at + h.size);
        while (out_.size() >= batch_) {
            if (dropping_) {
                return VOK_kNoErr;
            }
            if (Status s = send(batch_); s != VOK_kNoErr) {
                return s;
            }
        }
    }
    if (!out_.empty() && !dropping_) {
        return send(out_.size());
    }
    return VOK_kNoErr;
}

void JobStreamQueue::dropHeld() {
    for (Held &h : held_) {
        buffers_->give(std::move(h.chunk.message));
    }
    held_.clear();
    heldBytes_ = 0;
    heldMemory_ = 0;
}

void JobStreamQueue::waitIdle(std::unique_lock<std::mutex> &lock) {
    space_.wait(lock, [&] { return inHand_ == 0 && (held_.empty() || error_ != VOK_kNoErr); });
}

Status JobStreamQueue::finish(std::int32_t &statusCode) {
    statusCode = 0;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!finished_) {
            flush_ = true;
            work_.notify_one();
            waitIdle(lock);
            flush_ = false;
            // A document with a chunk that did not decode is not complete: it is not ended,
            // and the job stays failed until it is cancelled or dropped.
            if (undecodable_) {
                return error_;
            }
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
        dropHeld();
        work_.notify_one();
        space_.wait(lock, [&] { return inHand_ == 0; });
        dropHeld();
        error_ = VOK_kNoErr;
        undecodable_ = false;
        finished_ = false;
        dropping_ = false;
        work_.notify_one();
    }
    return inner_->cancel();
}

} // namespace tunnix
