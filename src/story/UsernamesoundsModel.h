#pragma once
// Which first names the game server holds a spoken recording of: rows of `usernamesounds`
// (filename, usernames as comma-separated name slugs) in table order.
#include "data/TableModel.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace net {
class Downloader;
}

class UsernamesoundsModel : public TableModel {
public:
    static inline const QString FOLDER_VOICE = QStringLiteral("usernameaudios");
    static inline const QString FOLDER_CALL = QStringLiteral("usernameaudios2");

    UsernamesoundsModel() : TableModel(QStringLiteral("SELECT * FROM usernamesounds ORDER BY id")) {}
    ~UsernamesoundsModel() override;

    // The filename of the first row whose list holds exactly `username` as one entry (case and
    // blanks count, entries are not trimmed); a null QString when none does. Callers pass the
    // player's name made into a slug (Config::slugify).
    QString getFilenameByUsername(const QString& username) const;
    // The same for the setting "username", slugified; null without a name or a recording.
    QString getFilenameForPlayer() const;
    // Where a recording lies on the game server, below its base address: folder
    // "usernameaudios" (voice messages) or "usernameaudios2" (calls) + "/" + filename + ".mp3".
    static QString recordingPath(const QString& folder, const QString& filename);
    // Brings the recording into application storage (the same relative path) unless it is there
    // already. cb(local file) once it is; cb(empty) when the game is offline, the folder is not
    // one of the two above, the name could lead out of the folder or the download fails, and
    // also when the model is dropped first. cb is called exactly once, never before this returns.
    void fetchRecording(const QString& folder, const QString& filename,
                        std::function<void(const QString&)> cb);

private:
    struct Pending;
    net::Downloader* downloader_ = nullptr;
    QList<std::shared_ptr<Pending>> pending_;
};
