#pragma once
// The seam tests use to make a game file write fail as a full or broken disk would. Without an
// installed hook (always, in play) every check answers "no fault" at the cost of one load.
#include <QString>
#include <functional>

namespace device {

class FileFaults {
public:
    enum class Operation { Open, Write, Commit };
    // Returns the error to report for that operation on that file, or an empty string to let it
    // run. Called from whichever thread writes.
    using Hook = std::function<QString(Operation, const QString& path)>;

    static void install(Hook hook);
    static void clear() { install(nullptr); }
    // The injected error for this operation, empty when it may go ahead.
    static QString check(Operation operation, const QString& path);
};

} // namespace device
