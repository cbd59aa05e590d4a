/*
 * Builds the two labels when the block first joins the stage and fills them through setName() and
 * isOnline(). Either call may come earlier: it then queues itself and is run again once the labels
 * exist.
 */
#include "frame/HeaderAvatar.h"

#include "frame/HeaderLabels.h"
#include "frame/ViewSupport.h"
#include "platform/display/TextField.h"

#include <utility>

HeaderAvatar::HeaderAvatar(const QVariantMap& type) : chatType_(type) {
    buildOnFirstStage([this] { onAddedToStage(); });
}

void HeaderAvatar::onAddedToStage() {
    title_ =
        addChild(headerlabels::title(viewsupport::lang(QStringLiteral("Chat")), 44,
                                     viewsupport::themeColor(QStringLiteral("HeaderAvatar.TitleLabel"))));
    subtitle_ = addChild(
        headerlabels::subtitle(viewsupport::lang(QStringLiteral("header_subtitle_chat")),
                               viewsupport::themeColor(QStringLiteral("HeaderAvatar.SubtitleLabelOnline"))));
    subtitle_->setY(title_->y() + 52 * viewsupport::scaleY());
    // Runs only after both labels are set, or the calls would queue themselves again. The list is
    // emptied first, so no call is applied twice.
    for (const auto& call : std::exchange(pending_, {}))
        call();
}

void HeaderAvatar::setName(const QString& name) {
    if (!title_) {
        pending_.append([this, name] { setName(name); });
        return;
    }
    headerlabels::setContactTitle(title_, viewsupport::lang(name).toUpper(), 44);
    // An observation replaces the subtitle here, and isOnline() writes the same label, so
    // whichever of the two is called last decides what it says.
    if (chatType_.value(QStringLiteral("is_beobachtung")).toInt() == 1) {
        subtitle_->setText(viewsupport::lang(QStringLiteral("Beobachtungsmodus")));
        subtitle_->setColor(viewsupport::themeColor(QStringLiteral("HeaderAvatar.SubtitleLabelOnline")));
    }
}

void HeaderAvatar::isOnline(bool online) {
    if (!subtitle_) {
        pending_.append([this, online] { isOnline(online); });
        return;
    }
    subtitle_->setText(viewsupport::lang(online ? QStringLiteral("Online") : QStringLiteral("Offline")));
    subtitle_->setColor(viewsupport::themeColor(online
                                                    ? QStringLiteral("HeaderAvatar.SubtitleLabelOnline")
                                                    : QStringLiteral("HeaderAvatar.SubtitleLabelOffline")));
}
