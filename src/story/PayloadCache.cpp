#include "story/PayloadCache.h"

#include "story/PayloadValues.h"

bool PayloadCache::known(const QJsonObject& payload, Part part) const {
    // Equal at once while both share one payload; a payload changed since reads as new unless
    // it holds the same as before. Taking its share again costs nothing while it is shared.
    if (known_ && !(source_ == payload)) known_ = 0;
    source_ = payload;
    if (known_ & part) return true;
    known_ = static_cast<unsigned char>(known_ | part);
    return false;
}

const QList<int>& PayloadCache::children(const QJsonObject& payload) const {
    if (!known(payload, CHILDREN)) children_ = story::childIds(payload);
    return children_;
}

const QString& PayloadCache::statusMember(const QJsonObject& payload) const {
    if (!known(payload, STATUS_LINE)) {
        statusMember_ = story::textOf(payload, QLatin1StringView("chat_type_id"));
        statusType_ = story::textOf(payload, QLatin1StringView("status_type"));
    }
    return statusMember_;
}

const QString& PayloadCache::statusType(const QJsonObject& payload) const {
    statusMember(payload);
    return statusType_;
}
