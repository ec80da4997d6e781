#pragma once
// Work that will be needed soon, done ahead on background threads.
//
// A `MadeAhead<T>` is one result: whoever needs it first calls `Take`, which hands over what a
// worker made, waits for the one a worker is making, or makes it right there. A `WorkerPool`
// runs queued tasks on a few threads of its own; destroying it lets each thread finish the task
// in hand and drops the rest (their results are then made by `Take`, on the caller's thread).
// The maker must be safe to run on any thread: it may touch nothing but its own inputs.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace ts {

class WorkerPool {
  public:
    // At most `most_threads` threads (at least one), started as tasks arrive, and never more than
    // the machine has cores besides the caller's.
    explicit WorkerPool(unsigned most_threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Runs `task` on a worker, after those queued before it. Called from one thread (the owner's).
    void Queue(std::function<void()> task);

  private:
    void Work();

    unsigned most_threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

template <typename T>
class MadeAhead {
  public:
    explicit MadeAhead(std::function<T()> make) : make_(std::move(make)) {}

    // Queues the making on `pool`; a no-op once it has been queued, started or taken.
    static void QueueOn(WorkerPool& pool, const std::shared_ptr<MadeAhead>& job) {
        {
            std::lock_guard lock(job->mutex_);
            if (job->queued_ || job->state_ != State::Waiting) return;
            job->queued_ = true;
        }
        pool.Queue([job] { job->MakeHere(); });
    }

    // The result, once: a worker's, waited for, or made on this thread.
    T Take() {
        std::unique_lock lock(mutex_);
        if (state_ == State::Waiting) {
            state_ = State::Taken;
            lock.unlock();
            return make_();
        }
        done_.wait(lock, [&] { return state_ == State::Made; });
        state_ = State::Taken;
        T out = std::move(*made_);
        made_.reset();
        return out;
    }

    // True once a worker has made it (Take then returns at once).
    bool made() const {
        std::lock_guard lock(mutex_);
        return state_ == State::Made;
    }

  private:
    enum class State { Waiting, Making, Made, Taken };

    void MakeHere() {
        {
            std::lock_guard lock(mutex_);
            if (state_ != State::Waiting) return;
            state_ = State::Making;
        }
        T result = make_();
        {
            std::lock_guard lock(mutex_);
            made_ = std::move(result);
            state_ = State::Made;
        }
        done_.notify_all();
    }

    std::function<T()> make_;
    mutable std::mutex mutex_;
    std::condition_variable done_;
    State state_ = State::Waiting;
    bool queued_ = false;
    std::optional<T> made_;
};

}  // namespace ts
