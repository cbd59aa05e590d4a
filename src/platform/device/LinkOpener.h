#pragma once
// The one way out of the game to the device's browser. Every outside link (story media links,
// the social channels, the shop, the cross-promotion cards, the tester link) goes through open(),
// which hands over only absolute https:// addresses with a host and no user part; anything else
// is refused and logged. On the desktop the browser is reached through QDesktopServices; tests put
// a handler of their own in its place.
#include <QString>
#include <QUrl>
#include <functional>

namespace device {

class LinkOpener {
public:
    using Handler = std::function<bool(const QUrl&)>;

    // An absolute https:// address with a host and without user name or password.
    static bool isSafe(const QString& address);
    // Hands a safe address to the browser (true when it was handed over); refuses and logs any
    // other.
    static bool open(const QString& address);
    // Replaces the browser (tests); an empty handler puts the browser back.
    static void setHandler(Handler handler);
};

} // namespace device
