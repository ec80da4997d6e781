/*
 * Runs tasks in arrival order on threads that sleep while the queue is empty. The mutex guards the
 * queue and the stop flag, but not the thread list.
 */
#include "platform/core/work_ahead.h"

#include <algorithm>

namespace ts {

WorkerPool::WorkerPool(unsigned most_threads) : most_threads_(std::max(1u, most_threads)) {}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    // A std::thread destroyed while still joinable would terminate the program.
    for (std::thread& t : threads_) t.join();
}

void WorkerPool::Queue(std::function<void()> task) {
    size_t waiting = 0;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
        waiting = queue_.size();
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // With 4 cores, a limit of 8 and no threads yet, the first task wants min(3, 0 + 1) = 1.
    const size_t wanted = std::min<size_t>(std::min(most_threads_, std::max(1u, cores - 1)), threads_.size() + waiting);
    if (threads_.size() < wanted) threads_.emplace_back([this] { Work(); });
    wake_.notify_one();
}

void WorkerPool::Work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs unlocked, so other workers and Queue can go on meanwhile.
        task();
    }
}

}  // namespace ts
