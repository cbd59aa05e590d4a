/*
 * Turns a tap on a picture into a stored choice and runs the opening and closing of the grid.
 * Closed means a vertical scale of 0 and invisible; the profile reads visibility and height to
 * stack its blocks. The tiles are made at the first opening, not in build(). Both directions go
 * through tweenBoth(), which drops whatever still runs, so a closing can take over from a
 * half-finished opening.
 */
#include "apps/userprofile/UserprofileAvatarEdit.h"
#include "core/hub/Downloads.h"

#include "contacts/CallSupport.h"
#include "core/Start.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/anim/Tween.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "story/Variable.h"
#include "story/VariablesModel.h"

const QStringList UserprofileAvatarEdit::avatars = [] {
    QStringList names;
    // Numbers are padded to two digits: 1 gives "avatar_user01" and 20 gives "avatar_user20".
    for (int i = 1; i <= 20; ++i)
        names << QStringLiteral("avatar_user%1").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}();

UserprofileAvatarEdit::UserprofileAvatarEdit() {
    // Closed: no height in the profile's stacking.
    setScaleY(0);
    setVisible(false);
    buildOnFirstStage([this] { build(); });
}

void UserprofileAvatarEdit::build() {
    if (title_) return;
    const double sY = viewsupport::scaleY();
    title_ = addChild(callsupport::label(viewsupport::lang(QStringLiteral("Avatar wählen")),
                                         QStringLiteral("Lato-Bold"), 30,
                                         viewsupport::themeColor(QStringLiteral("Color")),
                                         viewsupport::stageWidth() - 60 * sY, false, display::HAlign::Left));
    title_->setX(30 * viewsupport::scaleX());
    tiles_ = addChild(new display::Sprite());
    separator_ =
        addChild(callsupport::image(QStringLiteral("line2"), viewsupport::stageWidth() - 40 * sY, 2 * sY));
    separator_->setX(20 * viewsupport::scaleX());
    separator_->setTouchable(false);
    positionItems();
}

void UserprofileAvatarEdit::positionItems() {
    if (!title_) return;
    const double sY = viewsupport::scaleY();
    tiles_->setPosition(30 * viewsupport::scaleX(), title_->y() + title_->height() + 20 * sY);
    // Without tiles the container counts as 0 high, and the line sits right under the title's gap.
    separator_->setY(tiles_->y() + (tiles_->numChildren() ? tiles_->height() : 0) + 30 * sY);
}

void UserprofileAvatarEdit::setAvatars() {
    // Does nothing before build() has made the container, nor once the tiles exist.
    if (!tiles_ || tiles_->numChildren() > 0) return;
    const double sX = viewsupport::scaleX();
    const double size = 130 * viewsupport::scaleY();
    for (int i = 0; i < avatars.size(); ++i) {
        auto* tile = tiles_->addChild(callsupport::image(avatars[i], size, size));
        tile->setName(avatars[i]);
        // Column is the remainder and row the quotient by four. With both scales at 1, tile 6 is
        // in column 2 of row 1, at x = 2 * 150 = 300 and y = 170.
        tile->setPosition((i % 4) * (size + 20 * sX), (i / 4) * (size + 40 * sX));
        callsupport::onTouchEnd(tile, [this, name = avatars[i]] { choose(name); });
    }
    positionItems();
    Downloads::current().dispatchBgLoadFinished();
}

void UserprofileAvatarEdit::choose(const QString& name) {
    // The profile clears this flag while its panel scrolls, so a drag ending on a tile chooses
    // nothing.
    if (!is_clickable_) return;
    currentAvatarChoice_ = name;
    VariablesModel& variables = Start::current().variablesModel();
    if (Variable* avatar = variables.getVariableByName(QStringLiteral("user_avatar"))) {
        avatar->value = name;
        variables.saveVariable(*avatar);
    }
    // Sent after the value is saved, so a listener that reads the choice again finds the new one.
    dispatchEventWith(AVATAR_CLICKED, false, QVariantMap{{QStringLiteral("avatarName"), name}});
    hide();
}

void UserprofileAvatarEdit::tweenBoth(const QString& first, double firstTo, double firstSeconds,
                                      const QString& second, double secondTo, double secondSeconds,
                                      std::function<void()> done) {
    anim::Juggler& juggler = anim::Juggler::main();
    // Only one tween of the pair is in the juggler at a time, the second being made when the first
    // ends. Removing it therefore cancels the rest of the old sequence, its done included.
    juggler.removeTweens(this);
    auto* a = new anim::Tween(this, firstSeconds);
    a->animate(first, firstTo);
    a->onUpdate = [this] { dispatchEventWith(HEIGHT_CHANGED); };
    a->onComplete = [this, second, secondTo, secondSeconds, done] {
        auto* b = new anim::Tween(this, secondSeconds);
        b->animate(second, secondTo);
        b->onUpdate = [this] { dispatchEventWith(HEIGHT_CHANGED); };
        b->onComplete = done;
        anim::Juggler::main().add(b);
    };
    juggler.add(a);
}

void UserprofileAvatarEdit::show() {
    // Still true during a closing, so show() cannot interrupt one; hide() has no such test.
    if (visible()) return;
    setAvatars();
    setAlpha(0);
    setVisible(true);
    tweenBoth(QStringLiteral("scaleY"), 1, 0.4, QStringLiteral("alpha"), 1, 0.2, {});
}

void UserprofileAvatarEdit::hide() {
    // Hidden only when the height has reached 0; sooner, the profile would drop the grid's height
    // in one jump.
    tweenBoth(QStringLiteral("alpha"), 0, 0.2, QStringLiteral("scaleY"), 0, 0.4,
              [this] { setVisible(false); });
}
