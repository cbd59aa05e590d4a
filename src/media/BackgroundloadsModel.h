#pragma once
// The list of each story day's media files to download. First form: the rows are kept and every
// file counts as present, so nothing waits for a download; the downloads build the real list.
#include "core/TableModel.h"

#include <QVariantMap>

class BackgroundloadsModel : public TableModel {
public:
    BackgroundloadsModel() : TableModel(QStringLiteral("SELECT * FROM backgroundloads ORDER BY id")) {}

    bool hasDayFinishedLoading(int day, bool restOfFiles = false) const {
        Q_UNUSED(day);
        Q_UNUSED(restOfFiles);
        return true;
    }
    bool hasGalleryFinishedLoading(int gallery_group_id) const {
        Q_UNUSED(gallery_group_id);
        return true;
    }
    bool isFileInBackgroundload(const QString& filename, const QString& language = QStringLiteral("default"),
                                bool checkStartwith = false) const {
        Q_UNUSED(filename);
        Q_UNUSED(language);
        Q_UNUSED(checkStartwith);
        return false;
    }
    bool isFileLoaded(const QString& filename, const QString& language) const {
        Q_UNUSED(filename);
        Q_UNUSED(language);
        return true;
    }
    // The first record still to load of that name, or an empty record.
    QVariantMap getFileByFilename(const QString& filename, const QString& lang) const {
        Q_UNUSED(filename);
        Q_UNUSED(lang);
        return {};
    }
    QString getLangOfFile(const QString& filename) const {
        Q_UNUSED(filename);
        return QString();
    }
};
