/*
 * Opens the game's connection and carries out a start step by step without an event loop of its
 * own. Work finishes through callbacks, so each stage calls settleQueue before its result is
 * checked.
 */
#include "support/StartBuilder.h"

#include "app/App.h"
#include "app/StartScope.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <QStringList>

namespace testsupport {

bool openGameConnection(const QString& path, DBConnection::ErrorReporter reporter) {
    DBConnection* db = DBConnection::getInstance();
    db->setTransactionDelay(0);
    db->setErrorReporter(reporter ? std::move(reporter) : [](const QString&, const QString&) {});
    bool opened = false;
    // The callback writes to a local variable, so it has to be delivered by settleQueue before
    // this function returns.
    db->open(path, path, [&](bool ok, const QString&) { opened = ok; });
    settleQueue();
    return opened;
}

// Repeats because a finished query's handler may queue further work; advance(0) runs the clock
// without moving game time.
void settleQueue() {
    for (int i = 0; i < 20; ++i) {
        DBConnection::getInstance()->waitForIdle();
        timekeeping::Clock::instance().advance(0);
        QCoreApplication::processEvents();
    }
}

// Returns an empty string on success, otherwise the reason for stopping. The settings row must be
// in before the other models are built.
QString buildStart(App& app) {
    auto* scope = dynamic_cast<StartScope*>(app.startScope());
    if (!scope) return QStringLiteral("the hub has begun no start (is it on a stage?)");
    bool settingsIn = false;
    if (!scope->buildSettingsModel([&settingsIn] { settingsIn = true; }))
        return QStringLiteral("the settings model could not be built");
    settleQueue();
    if (!settingsIn) return QStringLiteral("the settings row did not load");
    scope->buildModels([scope](const QString& name) { scope->modelReported(name); });
    app.wireStartModels();
    settleQueue();
    if (!scope->pendingModels().isEmpty())
        return QStringLiteral("not loaded: ") + scope->pendingModels().join(QStringLiteral(", "));
    scope->stopListeningForLoads();
    scope->prepareServices();
    return {};
}

} // namespace testsupport
