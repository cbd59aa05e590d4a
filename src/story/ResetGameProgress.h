#pragma once
// The partial story reset: rewinds the story to the start of an earlier chapter. Everything the
// story did from the point where that chapter was first reached is undone, everything before
// stays. It reads with queries, collects every change and writes them in one transaction; the
// caller reloads when it succeeded. Each start makes its own (Start::resetGameProgress()); a run
// whose start is dropped before its transaction writes nothing and answers no one.
#include "data/DBConnection.h"
#include "story/Chapter.h"

#include <functional>
#include <memory>
#include <optional>

class ResetGameProgress {
public:
    static constexpr int STEP_MAX = 10;
    static constexpr int AUTOREN_CHAT_SORT = 111800;

    ResetGameProgress() = default;
    ~ResetGameProgress();
    ResetGameProgress(const ResetGameProgress&) = delete;
    ResetGameProgress& operator=(const ResetGameProgress&) = delete;

    // callback(success) exactly once: true when the transaction committed; false when there was
    // nothing to reset (no target, no start node, nothing played from the target on), when
    // another reset is still running, or when the transaction rolled back (nothing changed).
    void startReset(const std::optional<Chapter>& chapterTarget, std::function<void(bool)> callback);
    bool isRunning() const { return bool(run_); }

private:
    struct Run;
    // Static: the database's answers may come after the start (and this object) went; they
    // reach the object through the run, which forgets it then.
    static void collect(std::shared_ptr<Run> run);
    static void stepDone(const std::shared_ptr<Run>& run, int steps = 1);
    std::shared_ptr<Run> run_;
};
