// Parses the command line, creates the application and hands over to the game's entry point.
#include "app/Vesperine.h"
#include "apps/FlowTestDriver.h"
#include "core/CommandLine.h"
#include "core/Config.h"
#include "data/DBConnection.h"
#include "platform/LeakCheck.h"
#include "platform/Trace.h"
#include "platform/device/Allocator.h"
#include "platform/device/Storage.h"
#include "platform/device/StorageLock.h"
#include "platform/display/Stage.h"
#include "platform/net/ServerAddress.h"
#include "platform/time/Clock.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// While the application object starts, Qt's messages are held back: when it cannot reach a
// display it ends the process with several lines and an abort; the player gets one line instead.
QStringList& heldMessages() {
    static QStringList messages;
    return messages;
}

void startupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        heldMessages() << qFormatLogMessage(type, context, message);
        return;
    }
    const QByteArray display = qgetenv("DISPLAY");
    const QString where =
        display.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
            ? QStringLiteral("no display is set")
            : QStringLiteral("the display %1 cannot be reached")
                  .arg(QString::fromLocal8Bit(display.isEmpty() ? qgetenv("WAYLAND_DISPLAY") : display));
    std::fprintf(stderr, "vesperine: cannot open a window: %s; -platform offscreen runs without one\n",
                 qUtf8Printable(where));
    std::fflush(stderr);
    std::_Exit(CommandLine::EXIT_FAILURE_STATUS);
}
} // namespace

int main(int argc, char** argv) {
    // Before any thread: the allocator fixes its number of arenas when the second thread
    // allocates. The media framework's many threads each kept an arena of freed memory resident;
    // one arena shared by all holds a fraction of it.
    device::limitAllocatorArenas(device::GAME_ALLOCATOR_ARENAS);
    QGuiApplication::setApplicationName(QStringLiteral("Vesperine"));
    QGuiApplication::setOrganizationName(QStringLiteral("Zembrook"));
    QGuiApplication::setApplicationVersion(Config::APP_VERSION);
    // --help and --version answer without a display, so the arguments are read before Qt starts.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine cl = CommandLine::parse(arguments);
    if (!cl.error.isEmpty()) {
        std::fprintf(stderr, "vesperine: %s\nvesperine --help lists the options.\n",
                     qUtf8Printable(cl.error));
        return CommandLine::EXIT_USAGE;
    }
    if (cl.help) {
        std::fputs(qUtf8Printable(CommandLine::helpText()), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("%s\n", qUtf8Printable(Config::APP_VERSION));
        return 0;
    }

    // One game per storage: a second start on it stops here, before it opens a window. A folder
    // that cannot hold the lock cannot hold the game either; the game says so on its screen.
    if (!cl.storage.isEmpty()) device::Storage::setApplicationStorage(cl.storage);
    const device::StorageLock lock(device::Storage::applicationStorage());
    if (lock.state() == device::StorageLock::State::InUse) {
        std::fprintf(stderr, "vesperine: the storage %s is in use by %s; one game at a time can play on it\n",
                     qUtf8Printable(device::Storage::applicationStorage()), qUtf8Printable(lock.holder()));
        return CommandLine::EXIT_FAILURE_STATUS;
    }

    const QtMessageHandler previousHandler = qInstallMessageHandler(startupMessageHandler);
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(previousHandler);
    for (const QString& message : heldMessages())
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    heldMessages().clear();

    if (!cl.trace.isEmpty() && !platform::Trace::instance().open(cl.trace)) {
        std::fprintf(stderr, "vesperine: cannot write the trace %s\n", qUtf8Printable(cl.trace));
        return CommandLine::EXIT_USAGE;
    }
    Config* config = Config::getInstance();
    if (cl.seed) config->seed(*cl.seed);
    const net::ServerAddress server =
        net::ServerAddress::resolve(cl.server, device::Storage::applicationStorage());
    if (!server.problem.isEmpty()) std::fprintf(stderr, "vesperine: %s\n", qUtf8Printable(server.problem));
    config->setUrl(server.url);

    const bool offscreen = QGuiApplication::platformName() == QStringLiteral("offscreen") ||
                           QGuiApplication::platformName() == QStringLiteral("minimal");
    auto game = std::make_unique<Vesperine>(!offscreen);

    bool screenshotFailed = false;
    QObject::connect(&app, &QGuiApplication::aboutToQuit, [&] {
        game->shutdown();
        if (!cl.screenshot.isEmpty() && !game->stage()->saveScreenshot(cl.screenshot)) {
            std::fprintf(stderr, "vesperine: cannot write the screenshot %s\n",
                         qUtf8Printable(cl.screenshot));
            screenshotFailed = true;
        }
    });
    if (cl.quitAfter >= 0) {
        timekeeping::Clock::instance().singleShot(cl.quitAfter, [&] {
            // Running out of time fails a flow test; an ordinary timed run ends normally.
            QGuiApplication::exit(cl.flowTest ? CommandLine::EXIT_FAILURE_STATUS : 0);
        });
    }
    std::unique_ptr<FlowTestDriver> flowTest;
    if (cl.flowTest)
        flowTest = std::make_unique<FlowTestDriver>([](int code) {
            // A story played to its end whose state could not be written is no success: the
            // next start would not find it.
            const int failedWrites = DBConnection::getInstance()->storageWriteFailures();
            if (code == 0 && failedWrites > 0) {
                std::fprintf(stderr,
                             "vesperine: the flow test reached the end, but %d writes of the game's state "
                             "failed (the storage is full or failing)\n",
                             failedWrites);
                code = CommandLine::EXIT_FAILURE_STATUS;
            }
            // On the next turn, so that the story's own handlers of its end run to completion.
            timekeeping::Clock::instance().singleShot(0, [code] { QGuiApplication::exit(code); });
        });
    int rc = app.exec();
    platform::Trace::instance().close();
    // A run that could not do its work does not end as a success, however it was closed.
    if (rc == 0 && (screenshotFailed || game->failed())) rc = CommandLine::EXIT_FAILURE_STATUS;
    // The game goes before the application; a sanitized build checks for leaks in between.
    flowTest.reset();
    game.reset();
    platform::checkLeaksNow();
    return rc;
}
