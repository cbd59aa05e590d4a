/*
 * Answers questions about the download list through the current Start, and keeps one process-wide
 * set of names so that a damaged file is reported a single time.
 */
#include "media/PlayerFiles.h"
#include "core/hub/FlowTestHooks.h"

#include "core/AssetFiles.h"
#include "core/Hub.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "media/BackgroundloadsModel.h"

#include <QSet>

namespace playerFiles {

namespace {
QSet<QString>& reported() {
    static QSet<QString> names;
    return names;
}

} // namespace

void reportDamaged(const QString& who, const QString& name) {
    // The name alone is the key: a second caller with another who but the same name adds no line.
    if (reported().contains(name)) return;
    reported().insert(name);
    const QString message = who + QStringLiteral(" file is damaged: ") + name;
    if (!Hub::active()) return;
    Hub* app = &Hub::current();
    app->log(message);
    if (FlowTestHooks::current().ablauftestActive())
        FlowTestHooks::current().dispatchAblauftestUpdate(
            {{QStringLiteral("kind"), QStringLiteral("log")}, {QStringLiteral("message"), message}});
}

namespace {
// The video container and the music live for the whole run: they may ask between two starts.
BackgroundloadsModel* downloadList() {
    Start* start = Start::ready();
    return start ? &start->backgroundloadsModel() : nullptr;
}
} // namespace

bool isPendingDownload(const QString& name, const QString& lang) {
    const BackgroundloadsModel* model = downloadList();
    // Without a Start there is no list and the answer is false, the same as for a name that is not
    // listed or is already loaded.
    return model && model->isFileInBackgroundload(name, lang) && !model->isFileLoaded(name, lang);
}

void resetDownload(const QString& name) {
    if (BackgroundloadsModel* model = downloadList()) model->resetFileByFilename(name);
}

void resetReports() {
    reported().clear();
}

} // namespace playerFiles
