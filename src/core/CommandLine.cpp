#include "core/CommandLine.h"

#include "core/Config.h"

#include "platform/net/ServerAddress.h"

#include <QUrl>

CommandLine CommandLine::parse(const QStringList& arguments) {
    CommandLine cl;
    auto value = [&](int& i, const QString& name) -> QString {
        if (i + 1 >= arguments.size()) {
            cl.error = name + " needs a value";
            return QString();
        }
        return arguments.at(++i);
    };
    for (int i = 0; i < arguments.size() && cl.error.isEmpty(); ++i) {
        const QString a = arguments.at(i);
        if (a == "--storage") {
            cl.storage = value(i, a);
        } else if (a == "--server") {
            cl.server = value(i, a);
            if (cl.error.isEmpty() && !net::isAllowedServerUrl(QUrl(cl.server, QUrl::StrictMode)))
                cl.error = "--server needs an https:// address (http:// only for loopback): " + cl.server;
        } else if (a == "--seed") {
            bool ok = false;
            const quint64 n = value(i, a).toULongLong(&ok);
            if (ok) cl.seed = n;
            else if (cl.error.isEmpty()) cl.error = "--seed needs a whole number";
        } else if (a == "--screenshot") {
            cl.screenshot = value(i, a);
        } else if (a == "--quit-after") {
            bool ok = false;
            cl.quitAfter = value(i, a).toLongLong(&ok);
            if ((!ok || cl.quitAfter < 0) && cl.error.isEmpty()) cl.error = "--quit-after needs milliseconds";
        } else if (a == "--trace") {
            cl.trace = value(i, a);
        } else if (a == "--flow-test") {
            cl.flowTest = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--version" || a == "-v") {
            cl.version = true;
        } else if (a.startsWith("--")) {
            cl.error = "unknown option " + a;
        }
        // Single-dash options and their values belong to Qt (-platform offscreen, -geometry …).
    }
    return cl;
}

QString CommandLine::helpText() {
    return QStringLiteral(
        "Usage: vesperine [options] [Qt options such as -platform offscreen]\n"
        "\n"
        "  --storage DIR      writable game storage (default: the platform's application-data folder)\n"
        "  --server URL       the game server's base address (default: storage's config, else offline)\n"
        "  --seed N           seed the random source, so a run can be replayed\n"
        "  --screenshot FILE  write a PNG of the screen as the game quits\n"
        "  --quit-after MS    quit after MS milliseconds\n"
        "  --trace FILE       write a JSON-lines trace of steps, events, pages, popups, requests and errors\n"
        "  --flow-test        play the story automatically; exit 0 at its end\n"
        "  --help             show this help\n"
        "  --version          show the version\n");
}
