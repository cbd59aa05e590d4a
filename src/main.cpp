// Parses the command line, creates the application and hands over to the game's entry point.
#include "apps/FlowTestDriver.h"
#include "core/CommandLine.h"
#include "core/Config.h"
#include "core/Vesperine.h"
#include "platform/Trace.h"
#include "platform/device/Storage.h"
#include "platform/display/Stage.h"
#include "platform/net/ServerAddress.h"
#include "platform/time/Clock.h"

#include <QGuiApplication>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QGuiApplication::setApplicationName(QStringLiteral("Vesperine"));
    QGuiApplication::setOrganizationName(QStringLiteral("Zembrook"));
    QGuiApplication::setApplicationVersion(Config::APP_VERSION);
    // --help and --version answer without a display, so the arguments are read before Qt starts.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine cl = CommandLine::parse(arguments);
    if (cl.help) {
        std::fputs(qUtf8Printable(CommandLine::helpText()), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("%s\n", qUtf8Printable(Config::APP_VERSION));
        return 0;
    }
    if (!cl.error.isEmpty()) {
        std::fprintf(stderr, "vesperine: %s\n%s", qUtf8Printable(cl.error),
                     qUtf8Printable(CommandLine::helpText()));
        return 2;
    }

    QGuiApplication app(argc, argv);
    if (!cl.storage.isEmpty()) device::Storage::setApplicationStorage(cl.storage);
    if (!cl.trace.isEmpty() && !platform::Trace::instance().open(cl.trace)) {
        std::fprintf(stderr, "vesperine: cannot write the trace %s\n", qUtf8Printable(cl.trace));
        return 2;
    }
    Config* config = Config::getInstance();
    if (cl.seed) config->seed(*cl.seed);
    const net::ServerAddress server =
        net::ServerAddress::resolve(cl.server, device::Storage::applicationStorage());
    if (!server.problem.isEmpty()) std::fprintf(stderr, "vesperine: %s\n", qUtf8Printable(server.problem));
    config->setUrl(server.url);

    const bool offscreen = QGuiApplication::platformName() == QStringLiteral("offscreen") ||
                           QGuiApplication::platformName() == QStringLiteral("minimal");
    Vesperine game(!offscreen);

    int exitCode = 0;
    QObject::connect(&app, &QGuiApplication::aboutToQuit, [&] {
        game.shutdown();
        if (!cl.screenshot.isEmpty() && !game.stage()->saveScreenshot(cl.screenshot))
            std::fprintf(stderr, "vesperine: cannot write the screenshot %s\n",
                         qUtf8Printable(cl.screenshot));
    });
    if (cl.quitAfter >= 0) {
        timekeeping::Clock::instance().singleShot(cl.quitAfter, [&] {
            // Running out of time fails a flow test; an ordinary timed run ends normally.
            exitCode = cl.flowTest ? 1 : 0;
            QGuiApplication::exit(exitCode);
        });
    }
    std::unique_ptr<FlowTestDriver> flowTest;
    if (cl.flowTest)
        flowTest = std::make_unique<FlowTestDriver>([&](int code) {
            exitCode = code;
            // On the next turn, so that the story's own handlers of its end run to completion.
            timekeeping::Clock::instance().singleShot(0, [code] { QGuiApplication::exit(code); });
        });
    const int rc = app.exec();
    platform::Trace::instance().close();
    return rc;
}
