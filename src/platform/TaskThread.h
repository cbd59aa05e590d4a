#pragma once
// A thread of its own that runs the tasks posted to it strictly in the order posted, for work
// that must not hold up the main thread (a database's statements, the JSON texts of a big load).
// An idle task, when given, runs each time the thread finds no task waiting. Destroyed, it first
// runs every task posted before, then joins.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class TaskThread {
public:
    explicit TaskThread(std::function<void()> idle = {});
    ~TaskThread();
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    // From any thread.
    void post(std::function<void()> task);

private:
    void loop();

    std::function<void()> idle_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> tasks_;
    bool stop_ = false;
    std::thread thread_; // last: it starts once the rest is made
};

} // namespace platform
