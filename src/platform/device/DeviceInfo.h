#pragma once
// What the game tells the server and the analytics about the device it runs on. Desktop systems
// have no manufacturer and no native device identifier; the forms here stand in for them.
#include <QString>

namespace device {

class DeviceInfo {
public:
    // The system's own name for itself ("ios", "android", "windows", "debian", "macos", ...).
    static QString platformName();
    // A readable system name with its version ("Debian GNU/Linux 12 (bookworm)").
    static QString osString();
    // Empty on desktop systems.
    static QString manufacturer();
    // The device's language as a two-letter lower-case code ("de"), whatever the game's choice.
    static QString language();
    // Free bytes on the volume that holds dir (the application storage by default); -1 unknown.
    static qint64 freeStorageBytes(const QString& dir = QString());

    // An identifier for this installation that stays the same across runs: made once and kept
    // in the application storage. Empty when the storage cannot be written.
    static QString stableId();

    // The installation identifier the server knows the game by: the lower-case hexadecimal MD5
    // of nowMs and randomNumber (written as decimal numbers, one after the other), cut at offset
    // (0 to 3) for length characters (12 to 20). The caller draws the random inputs from the
    // game's one random source, so a seeded run makes the same identifier.
    static QString installationId(qint64 nowMs, qint64 randomNumber, int offset, int length);
};

} // namespace device
