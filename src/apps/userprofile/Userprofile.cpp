/*
 * Builds the profile page once and keeps its blocks stacked as their heights change. The name, the
 * outline and the avatar sit on a fixed layer, and the other blocks are children of the scroll
 * container. A growing or shrinking avatar grid, a new avatar, a changed status and a finished
 * background load all end in positionItems(), which places the blocks from top to bottom. The
 * child blocks report through events and never move each other, so this class alone knows their
 * order.
 */
#include "apps/userprofile/Userprofile.h"
#include "core/hub/Overlays.h"

#include "apps/userprofile/UserprofileAvatarEdit.h"
#include "apps/userprofile/UserprofileHeader.h"
#include "apps/userprofile/UserprofileMedia.h"
#include "apps/userprofile/UserprofileStatusEdit.h"
#include "contacts/CallSupport.h"
#include "core/Config.h"
#include "core/Hub.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/PageContent.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"
#include "story/TutorialsModel.h"
#include "story/Variable.h"
#include "story/VariablesModel.h"

#include <algorithm>

namespace {
constexpr double AVATAR_OUTLINE = 300, AVATAR = 250, PANEL_TOP = 230;
}

Userprofile::Userprofile() {
    setVisible(false);
    buildOnFirstStage([this] { build(); });
}

void Userprofile::build() {
    // layer_ doubles as the mark that the page is built; positionItems() tests it too.
    if (layer_) return;
    const double sY = viewsupport::scaleY();
    const double W = viewsupport::stageWidth();
    const double H = viewsupport::stageHeight();
    bgloadListener_ = app->sprite().listen(Hub::BGLOAD_FINISHED,
                                           [this](const display::Event&) { schedulePositioning(0.15); });

    content_ = addChild(new PageContent());
    content_->setBg(viewsupport::themeBackground(QStringLiteral("Chat.BgimageDefault")), false, true);
    // Touches stop here instead of reaching the app tiles under the profile.
    auto* shield = addChild(callsupport::image(QStringLiteral("trans_white"), W, H));
    shield->setAlpha(0);
    layer_ = addChild(new display::Sprite());
    layer_->setY(20 * sY);

    // What is left of the screen below the panel's top, less the safe space and 232 at the bottom.
    // With sY = 1, a height of 1920 and no safe space: 1920 - 250 - 232 = 1438. The lower bound of
    // 0 keeps a very short screen from giving a negative size.
    const double areaHeight =
        std::max(0.0, H - (20 + PANEL_TOP) * sY - Config::getInstance()->getSafeSpace() - 232 * sY);
    panel_ = layer_->addChild(
        callsupport::image(QStringLiteral("details_scrollbg"), W, areaHeight + 20 * sY,
                           viewsupport::themeColor(QStringLiteral("Userprofile.Foreground"))));
    panel_->setScale9Grid(QRectF(30, 30, 150, 20));
    panel_->setAlpha(0.6);
    panel_->setY(PANEL_TOP * sY);
    scroll_ = layer_->addChild(new ui::ScrollContainer(W, areaHeight));
    scroll_->setHorizontalScrollPolicy(ui::ScrollPolicy::Off);
    scroll_->setVerticalScrollPolicy(ui::ScrollPolicy::On);
    scroll_->setHasElasticEdges(true);
    scroll_->setY(PANEL_TOP * sY);
    // A drag that ends on a tile must open nothing.
    scroll_->addEventListener(ui::ScrollContainer::SCROLL_START, [this](const display::Event&) {
        media_->setClickable(false);
        avatarEdit_->setClickable(false);
    });
    // Taps come back only here. Both listeners read media_ and avatarEdit_ when a scroll happens,
    // so it does no harm that the two are created further down.
    scroll_->addEventListener(ui::ScrollContainer::SCROLL_COMPLETE, [this](const display::Event&) {
        media_->setClickable(true);
        avatarEdit_->setClickable(true);
    });

    display::Sprite* inner = scroll_->content();
    avatarEdit_ = inner->addChild(new UserprofileAvatarEdit());
    avatarEdit_->addEventListener(UserprofileAvatarEdit::AVATAR_CLICKED,
                                  [this](const display::Event&) { showAvatar(); });
    avatarEdit_->addEventListener(UserprofileAvatarEdit::HEIGHT_CHANGED,
                                  [this](const display::Event&) { positionItems(); });
    statusLine_ = inner->addChild(
        callsupport::label(QString(), QStringLiteral("Lato-Regular"), 34,
                           viewsupport::themeColor(QStringLiteral("Header.TitleLabel")), W - 40 * sY, true));
    statusLine_->setX(20 * sY);
    media_ = inner->addChild(new UserprofileMedia());
    statusEdit_ = inner->addChild(new UserprofileStatusEdit());
    statusEdit_->addEventListener(UserprofileStatusEdit::STATUS_CHANGED,
                                  [this](const display::Event&) { setStatus(); });

    // Added after the scroll container, so the name, the outline and later the avatar are drawn
    // over content that scrolls up beneath them.
    header_ = layer_->addChild(new UserprofileHeader());
    header_->setY(15 * sY);
    outline_ = layer_->addChild(
        callsupport::image(QStringLiteral("avatar_outline_details"), AVATAR_OUTLINE * sY, AVATAR_OUTLINE * sY,
                           viewsupport::themeColor(QStringLiteral("Userprofile.AvatarOutline"))));
    outline_->setX((W - outline_->width()) / 2);
    hint_ = inner->addChild(callsupport::label(
        viewsupport::lang(QStringLiteral("klicke auf avatar")), QStringLiteral("Lato-Regular"), 26,
        viewsupport::themeColor(QStringLiteral("Subheader.ButtonColorActive")), W));
    // An invisible strip as the last block: it lengthens the content by 100, so the row above it
    // can be scrolled clear of the lower edge.
    filler_ = inner->addChild(callsupport::image(QStringLiteral("trans_white"), W, 100 * sY));
    filler_->setAlpha(0);

    // These two come after every block has been made, because they lead to positionItems(), which
    // uses all blocks except the avatar without a null test.
    showAvatar();
    setStatus();
    addEventListener(HIDE_FINISHED, [this](const display::Event&) { setVisible(false); });
    setVisible(false);
    anim::Juggler::main().delayCall([this] { media_->loadPreviews(); }, 0.35, this);
}

void Userprofile::showAvatar() {
    const double size = AVATAR * viewsupport::scaleY();
    // The old picture has to go first, or each new choice would leave another one beneath it.
    if (avatar_) avatar_->removeFromParent(true);
    const QString name = Start::current().settingsModel().getUserAvatar();
    avatar_ = layer_->addChild(callsupport::image(name, size, size));
    callsupport::onTouchEnd(avatar_, [this] {
        // While it opens or closes it is visible: a tap then closes it from where it is.
        if (avatarEdit_->visible())
            avatarEdit_->hide();
        else
            avatarEdit_->show();
    });
    // The new picture still stands at the layer's origin until this pass centres it in the
    // outline.
    positionItems();
}

// A missing variable and an empty value are treated alike: both show the fallback text.
void Userprofile::setStatus() {
    const Variable* status =
        Start::current().variablesModel().getVariableByName(QStringLiteral("user_status"));
    statusLine_->setText(status && !status->value.isEmpty()
                             ? status->value
                             : viewsupport::lang(QStringLiteral("Keine Statusmeldung")));
    // The new text may take more or fewer lines, so the blocks below have to move.
    schedulePositioning(0);
}

void Userprofile::schedulePositioning(double seconds) {
    anim::Juggler::main().delayCall([this] { positionItems(); }, seconds, this);
}

// Works downwards, each block taking its place from the one above, so the order of the lines
// matters. The media and the avatar grid lay themselves out first because their heights are read
// further down.
void Userprofile::positionItems() {
    if (!layer_) return;
    const double sY = viewsupport::scaleY();
    media_->positionItems();
    avatarEdit_->positionItems();
    outline_->setY(header_->y() + header_->height() + 15 * sY);
    if (avatar_)
        avatar_->setPosition(outline_->x() + (outline_->width() - avatar_->width()) / 2,
                             outline_->y() + (outline_->height() - avatar_->height()) / 2);
    // The outline lies on the layer but the hint lies inside the scroll container, so the
    // container's own offset is taken off. With sY = 1 and a header 60 high, the outline starts at
    // 15 + 60 + 15 = 90 and ends at 390, which puts the hint at 390 - 230 = 160.
    hint_->setY(outline_->y() + outline_->height() - scroll_->y());
    avatarEdit_->setY(hint_->y() + hint_->height() + 10 * sY);
    // A closed grid takes no room. While it opens or closes it is visible, and its scaled height
    // carries the blocks below along frame by frame.
    const double editHeight = avatarEdit_->visible() ? avatarEdit_->height() : 0;
    statusLine_->setY(avatarEdit_->y() + editHeight + 40 * sY);
    media_->setY(statusLine_->y() + statusLine_->height() + 40 * sY);
    statusEdit_->setY(media_->y() + media_->height() + 40 * sY);
    filler_->setY(statusEdit_->y() + statusEdit_->height() + 40 * sY);
    scroll_->refreshContent();
}

void Userprofile::show(const QString& animation) {
    anim::Juggler& juggler = anim::Juggler::main();
    pendingPositioning_ = {juggler, juggler.delayCall([this] { positionItems(); }, 0.04)};
    if (scroll_) scroll_->setVerticalScrollPosition(0);
    Page::show(animation);
    juggler.removeTweens(this);
    // Starts just outside the right edge and slides in to 0. A page that has no width yet starts
    // at 0, so the tween has nothing to move.
    setX(width() > 0 ? viewsupport::stageWidth() : 0);
    juggler.tween(this, 0.3, {{"x", 0.0}, {"delay", 0.1}});
}

void Userprofile::hide(const QString& direction) {
    TutorialsModel& tutorials = Start::current().tutorialsModel();
    // Only a tutorial standing at 1 is moved on to 2, so hiding the page again neither saves nor
    // touches the circle a second time.
    if (tutorials.getStatusByKind(QStringLiteral("like")) == 1)
        if (Tutorial* like = tutorials.getTutorialByKind(QStringLiteral("like"))) {
            like->status = 2;
            tutorials.saveTutorial(*like, {{QStringLiteral("status"), 2}});
            Overlays::current().hideTutCircle();
        }
    // A slide still running from show() is stopped and x put back to 0, or the page would keep
    // moving while it hides.
    anim::Juggler::main().removeTweens(this);
    setX(0);
    Page::hide(direction);
}

void Userprofile::dispose() {
    // This listener hangs on the app's sprite rather than on the page, so it is let go before the
    // page is taken down.
    bgloadListener_.reset();
    Page::dispose();
}
