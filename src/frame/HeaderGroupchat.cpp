/*
 * Builds a name label over a group line when the block first joins the stage. A name given earlier
 * waits in pending_ and is applied at the end of the build.
 */
#include "frame/HeaderGroupchat.h"

#include "frame/HeaderLabels.h"
#include "frame/ViewSupport.h"
#include "platform/display/TextField.h"

#include <utility>

HeaderGroupchat::HeaderGroupchat(const QVariantMap& type) : chatType_(type) {
    buildOnFirstStage([this] { onAddedToStage(); });
}

QString HeaderGroupchat::groupchatTitle(const QVariantMap& chatType) {
    const QString header = viewsupport::langOrEmpty(QStringLiteral("groupmembers_header"));
    // Without the text there is no line at all rather than a bare id. With a text of "Group " and
    // the id 7 the result is "Group 7".
    if (header.isEmpty()) return QString();
    return header + chatType.value(QStringLiteral("id")).toString();
}

void HeaderGroupchat::onAddedToStage() {
    // The dots hold the title's place until setName() brings the name.
    title_ =
        addChild(headerlabels::title(QStringLiteral("............"), 44,
                                     viewsupport::themeColor(QStringLiteral("HeaderGroupchat.TitleLabel"))));
    subtitle_ = addChild(headerlabels::subtitle(
        groupchatTitle(chatType_), viewsupport::themeColor(QStringLiteral("HeaderGroupchat.SubtitleLabel"))));
    subtitle_->setY(title_->y() + 52 * viewsupport::scaleY());
    // Both labels must exist by now, since setName() queues itself again without a title and
    // writes the subtitle of an observation.
    for (const auto& call : std::exchange(pending_, {}))
        call();
}

void HeaderGroupchat::setName(const QString& name) {
    if (!title_) {
        pending_.append([this, name] { setName(name); });
        return;
    }
    headerlabels::setContactTitle(title_, viewsupport::lang(name).toUpper(), 44);
    if (chatType_.value(QStringLiteral("is_beobachtung")).toInt() == 1) {
        subtitle_->setText(viewsupport::lang(QStringLiteral("Online")));
        subtitle_->setColor(viewsupport::themeColor(QStringLiteral("HeaderGroupchat.SubtitleLabel")));
    }
}
