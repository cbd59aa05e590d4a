#pragma once
// The background download queue of the story's media. First form: nothing is queued and every
// caller hears at once that there is nothing to fetch; the downloads build the real queue.
#include "platform/display/EventDispatcher.h"

#include <QList>
#include <QVariantMap>
#include <functional>

class Backgroundloader : public display::EventDispatcher {
public:
    static inline const QString BGLOAD_PROGRESS = QStringLiteral("bgload_progress");
    using FileCallback = std::function<void(const QVariantMap& report)>; // {object, success}

    void addFilesToLoad(const QList<QVariantMap>& files, bool unshift = false) {
        Q_UNUSED(files);
        Q_UNUSED(unshift);
    }
    void startLoading(int dayToLoad = -1, bool unshift = false, bool restOfFiles = false) {
        Q_UNUSED(dayToLoad);
        Q_UNUSED(unshift);
        Q_UNUSED(restOfFiles);
    }
    int startLoadingGallery(int gallery_group_id, bool unshift = false, FileCallback callback = {}) {
        Q_UNUSED(gallery_group_id);
        Q_UNUSED(unshift);
        Q_UNUSED(callback);
        return 0;
    }
    int startLoadingReflinks(bool unshift = false, FileCallback callback = {}) {
        Q_UNUSED(unshift);
        Q_UNUSED(callback);
        return 0;
    }
    void stopLoading() {}
};
