#include "GameProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

GameRun runGame(const QStringList& arguments, int timeoutMs) {
    QProcess process;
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
    QProcess process;
    process.start(QStringLiteral(VESPERINE_BIN), arguments);
    GameRun run;
    if (!process.waitForStarted(10000)) return run;
    QElapsedTimer waited;
    waited.start();
    while (process.state() != QProcess::NotRunning && waited.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        process.waitForFinished(5);
    }
    run.finished = process.state() == QProcess::NotRunning;
    if (!run.finished) process.kill(), process.waitForFinished(5000);
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
