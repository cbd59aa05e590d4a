#include "GameProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>

QStringList flowTestArguments(const QString& storage, const QString& trace, int seed, int quitAfterMs,
                              const QString& server) {
    QStringList arguments{"-platform",
                          "offscreen",
                          "--storage",
                          storage,
                          "--flow-test",
                          "--seed",
                          QString::number(seed),
                          "--trace",
                          trace,
                          "--quit-after",
                          QString::number(quitAfterMs)};
    if (!server.isEmpty()) arguments << "--server" << server;
    return arguments;
}

namespace {

// The environment a game run starts with. A flow test run is a long one full of Qt's and the media
// framework's pooled threads, which start and end as they please; a sanitized build's leak check at
// its end stops every thread to scan it, and LeakSanitizer's tracer crashes now and then on a
// thread that is just starting or ending (seen about once in a hundred runs). Those runs, and only
// those, leave the leak check out: the test programs check the same game code for leaks in process.
QProcessEnvironment gameEnvironment(const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (arguments.contains(QStringLiteral("--flow-test"))) {
        const QString options = env.value(QStringLiteral("LSAN_OPTIONS"));
        env.insert(QStringLiteral("LSAN_OPTIONS"),
                   options + (options.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    }
    return env;
}

} // namespace

GameRun runGame(const QStringList& arguments, int timeoutMs, const QStringList& environment) {
    QProcess process;
    QProcessEnvironment env = gameEnvironment(arguments);
    for (const QString& change : environment) {
        const qsizetype eq = change.indexOf(QLatin1Char('='));
        if (eq < 0)
            env.remove(change);
        else
            env.insert(change.left(eq), change.mid(eq + 1));
    }
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VESPERINE_BIN), arguments);
    GameRun run;
    if (!process.waitForStarted(10000)) return run;
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) process.kill(), process.waitForFinished(5000);
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

GameRun runGameServed(const QStringList& arguments, int timeoutMs) {
    return runGamesTogether({arguments}, timeoutMs).first();
}

QList<GameRun> runGamesTogether(const QList<QStringList>& argumentLists, int timeoutMs,
                                const QList<QStringList>& environments) {
    QList<QProcess*> processes;
    for (qsizetype i = 0; i < argumentLists.size(); ++i) {
        auto* process = new QProcess();
        QProcessEnvironment environment = gameEnvironment(argumentLists[i]);
        for (const QString& variable : environments.value(i)) {
            const qsizetype at = variable.indexOf(QLatin1Char('='));
            environment.insert(variable.left(at), variable.mid(at + 1));
        }
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(VESPERINE_BIN), argumentLists[i]);
        processes << process;
    }
    QElapsedTimer waited;
    waited.start();
    auto running = [&] {
        return std::any_of(processes.begin(), processes.end(),
                           [](QProcess* p) { return p->state() != QProcess::NotRunning; });
    };
    while (running() && waited.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (QProcess* process : processes)
            process->waitForFinished(1);
    }
    QList<GameRun> runs;
    for (QProcess* process : processes) {
        GameRun run;
        run.finished =
            process->state() == QProcess::NotRunning && process->error() != QProcess::FailedToStart;
        if (process->state() != QProcess::NotRunning) process->kill(), process->waitForFinished(5000);
        run.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
        run.out = process->readAllStandardOutput();
        run.err = process->readAllStandardError();
        runs << run;
        delete process;
    }
    return runs;
}
