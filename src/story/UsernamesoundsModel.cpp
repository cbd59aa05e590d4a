#include "story/UsernamesoundsModel.h"

#include "core/Config.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "platform/device/Storage.h"
#include "platform/net/Download.h"
#include "platform/time/Clock.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>

struct UsernamesoundsModel::Pending {
    std::function<void(const QString&)> cb;
    // Hands the answer over once; later calls do nothing.
    void answer(const QString& path) {
        if (!cb) return;
        auto fn = std::move(cb);
        cb = nullptr;
        fn(path);
    }
};

UsernamesoundsModel::~UsernamesoundsModel() {
    // A reload drops the model mid-download: its callers still hear the end once.
    const auto pending = std::exchange(pending_, {});
    for (const auto& p : pending)
        p->answer(QString());
}

QString UsernamesoundsModel::getFilenameByUsername(const QString& username) const {
    for (const DBRow& row : rows_) {
        const QVariant usernames = row.value(QStringLiteral("usernames"));
        if (usernames.isNull()) continue; // a row without names speaks none
        // An empty list is one empty entry, as is every empty place between commas.
        if (usernames.toString().split(QLatin1Char(',')).contains(username))
            return row.value(QStringLiteral("filename")).toString();
    }
    return QString();
}

QString UsernamesoundsModel::getFilenameForPlayer() const {
    const QString name = Start::current().settingsModel().getSettingString(QStringLiteral("username"));
    if (name.isEmpty() || name == QLatin1String("null")) return QString();
    return getFilenameByUsername(Config::slugify(name));
}

QString UsernamesoundsModel::recordingPath(const QString& folder, const QString& filename) {
    return folder + QLatin1Char('/') + filename + QStringLiteral(".mp3");
}

void UsernamesoundsModel::fetchRecording(const QString& folder, const QString& filename,
                                         std::function<void(const QString&)> cb) {
    auto pending = std::make_shared<Pending>();
    pending->cb = std::move(cb);
    pending_.append(pending);
    QPointer<UsernamesoundsModel> self(this);
    auto finish = [self, pending](const QString& path) {
        if (self) self->pending_.removeOne(pending);
        pending->answer(path);
    };
    // Answers given from here come a moment later, like a download's, so callers never see
    // their callback run inside the call.
    auto later = [this, finish](const QString& path) {
        timekeeping::Clock::instance().singleShot(
            0, [finish, path] { finish(path); }, this);
    };

    // The name comes from content: one plain file name, nothing that climbs out of the folder.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9_.-]*$"));
    const bool folderOk = folder == FOLDER_VOICE || folder == FOLDER_CALL;
    const QString base = Config::getInstance()->url();
    if (!folderOk || !plain.match(filename).hasMatch() || filename.contains(QStringLiteral(".."))) {
        later(QString());
        return;
    }
    const QString relative = recordingPath(folder, filename);
    const QString target = device::Storage::resolveInside(device::Storage::applicationStorage(), relative);
    if (target.isEmpty()) {
        later(QString());
        return;
    }
    if (QFileInfo(target).isFile() && QFileInfo(target).size() > 0) {
        later(target);
        return;
    }
    if (base.isEmpty() || !QDir().mkpath(QFileInfo(target).absolutePath())) {
        later(QString());
        return;
    }
    if (!downloader_) downloader_ = new net::Downloader(this);
    net::DownloadOptions options;
    options.maxBytes = 8 * 1024 * 1024; // a spoken name is a few kilobytes
    downloader_->get(
        QUrl(base + QLatin1Char('/') + relative), target, options,
        [finish, target](const net::DownloadResult& result) { finish(result.ok() ? target : QString()); });
}
