#pragma once
// One game per storage folder: a lock file in the folder, held for the whole run, so a second
// start on the same storage does not play the same story on the same database at the same time.
// A lock left by a process that has ended is taken over.
#include <QLockFile>
#include <QString>
#include <memory>

namespace device {

class StorageLock {
public:
    static inline const QString FILE_NAME = QStringLiteral("vesperine.lock");
    enum class State {
        Held,        // this process holds it
        InUse,       // another running process holds it
        Unavailable, // no lock file can be made there (the folder cannot be written)
    };

    explicit StorageLock(const QString& folder);

    State state() const { return state_; }
    // InUse: who holds it, as "process 1234 (Vesperine on host)".
    QString holder() const { return holder_; }

private:
    std::unique_ptr<QLockFile> file_;
    State state_ = State::Unavailable;
    QString holder_;
};

} // namespace device
