#pragma once
// Where the game reads and writes files: the read-only application folder (the built or
// installed assets/) and the writable application storage (--storage DIR, else the platform's
// application-data folder).
#include <QString>

namespace device {

class Storage {
public:
    // The writable storage folder; created on first use.
    static QString applicationStorage();
    static void setApplicationStorage(const QString& dir);

    // Why files cannot be written into folder (made first when missing); empty when they can.
    static QString writeProblem(const QString& folder);

    // The read-only application folder that holds assets/ (the executable's folder by default).
    static QString applicationFolder();
    static void setApplicationFolder(const QString& dir);

    // dir/relative, refusing absolute paths and ".." so content cannot point outside dir;
    // empty when the relative path is not acceptable.
    static QString resolveInside(const QString& dir, const QString& relative);
};

} // namespace device
