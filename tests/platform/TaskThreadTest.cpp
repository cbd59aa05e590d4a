// The task thread: tasks run off the posting thread in the order posted, the idle task runs once
// the queue is empty, and going away runs what was posted before.
#include "platform/TaskThread.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

TEST(TaskThread, RunsTasksInOrderOffThePostingThreadThenIdlesAndFinishesThemBeforeItGoes) {
    constexpr int kTasks = 1000;
    std::vector<int> ran; // one thread writes it: no lock
    std::atomic<int> count{0};
    std::atomic<bool> idleAfterAll{false};
    std::thread::id where;
    {
        platform::TaskThread thread([&] {
            if (count.load() == kTasks) idleAfterAll = true;
        });
        for (int i = 0; i < kTasks; ++i)
            thread.post([&, i] {
                where = std::this_thread::get_id();
                ran.push_back(i);
                ++count;
            });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!idleAfterAll && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(idleAfterAll) << "the idle task ran once the queue was empty";
        thread.post([&] { ran.push_back(-1); }); // still run: the thread finishes before it goes
    }
    ASSERT_EQ(ran.size(), size_t(kTasks) + 1);
    for (int i = 0; i < kTasks; ++i)
        ASSERT_EQ(ran[size_t(i)], i);
    EXPECT_EQ(ran.back(), -1);
    EXPECT_NE(where, std::this_thread::get_id());
}

} // namespace
