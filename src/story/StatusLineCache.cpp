#include "story/StatusLineCache.h"

#include "story/PayloadValues.h"

const QString& StatusLineCache::member(const QJsonObject& payload) const {
    // Equal at once while both share one payload; a payload changed since reads as new unless
    // it holds the same as before. Taking its share again costs nothing while it is shared.
    if (!known_ || !(source_ == payload)) {
        member_ = story::textOf(payload, QLatin1StringView("chat_type_id"));
        statusType_ = story::textOf(payload, QLatin1StringView("status_type"));
        known_ = true;
    }
    source_ = payload;
    return member_;
}

const QString& StatusLineCache::statusType(const QJsonObject& payload) const {
    member(payload);
    return statusType_;
}
