/*
 * Runs posted tasks one after another on a single thread, with mutex_ guarding the queue and the
 * stop flag and cv_ waking the loop.
 */
#include "platform/TaskThread.h"

namespace platform {

TaskThread::TaskThread(std::function<void()> idle) : idle_(std::move(idle)), thread_([this] { loop(); }) {}

TaskThread::~TaskThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    cv_.notify_one();
    thread_.join();
}

void TaskThread::post(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    cv_.notify_one();
}

void TaskThread::loop() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (idle_ && tasks_.empty() && !stop_) {
                // Unlocked, so post() is not held up by the idle work; the wait below checks the
                // queue again and misses nothing posted meanwhile.
                lock.unlock();
                idle_();
                lock.lock();
            }
            cv_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
            // A stop ends the loop only once the queue is empty.
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

} // namespace platform
