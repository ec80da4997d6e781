#include "platform/core/work_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace ts {
namespace {

using Job = MadeAhead<int>;

TEST(WorkAhead, AJobNobodyQueuedIsMadeByItsTaker) {
    std::thread::id maker;
    Job job([&] {
        maker = std::this_thread::get_id();
        return 7;
    });
    EXPECT_EQ(job.Take(), 7);
    EXPECT_EQ(maker, std::this_thread::get_id());
}

TEST(WorkAhead, EveryJobIsMadeExactlyOnceWhoeverGetsThereFirst) {
    // Takers race the workers: some results are taken made, some waited for, some made here.
    std::atomic<int> makings{0};
    std::vector<std::shared_ptr<Job>> jobs;
    {
        WorkerPool pool(3);
        for (int i = 0; i < 40; ++i) {
            jobs.push_back(std::make_shared<Job>([i, &makings] {
                ++makings;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                return i * i;
            }));
            Job::QueueOn(pool, jobs.back());
            Job::QueueOn(pool, jobs.back());  // a second queueing is a no-op
        }
        for (int i = 0; i < 40; i += 2) EXPECT_EQ(jobs[static_cast<size_t>(i)]->Take(), i * i);
    }
    // The pool is gone: what it had not begun is made by the taker.
    for (int i = 1; i < 40; i += 2) EXPECT_EQ(jobs[static_cast<size_t>(i)]->Take(), i * i);
    EXPECT_EQ(makings.load(), 40);
}

TEST(WorkAhead, APoolStopsWithoutWaitingForWhatItHasNotBegun) {
    std::atomic<int> makings{0};
    auto slow = [&] {
        ++makings;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return 1;
    };
    std::vector<std::shared_ptr<Job>> jobs;
    {
        WorkerPool pool(1);
        for (int i = 0; i < 50; ++i) {
            jobs.push_back(std::make_shared<Job>(slow));
            Job::QueueOn(pool, jobs.back());
        }
    }
    // The one in hand was finished; the rest were dropped, still to be made by their takers.
    EXPECT_LE(makings.load(), 2);
    EXPECT_EQ(jobs.back()->Take(), 1);
}

}  // namespace
}  // namespace ts
