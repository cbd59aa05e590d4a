/*
 * Lays out the closing page from both ends of the stage: picture, title and description are
 * chained downward, while the link icons hang from the bottom edge and the confirm button is
 * placed above them. The constructor only registers callbacks, so the pointers behind the
 * accessors stay null until build has run. Taps on the buttons go out through the current
 * Navigation, and only while app is set.
 */
#include "storyview/GameOver.h"
#include "core/hub/Navigation.h"

#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "frame/PageContent.h"
#include "frame/ViewSupport.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

using namespace viewsupport;

GameOver::GameOver() {
    setName(QStringLiteral("GameOver"));
    buildOnFirstStage([this] { build(); });
    addEventListener(HIDE_FINISHED, [this](const display::Event&) { setVisible(false); });
}

void GameOver::build() {
    // The body doubles as the built flag, so a second call adds no second set of children.
    if (body_) return;
    const double w = stageWidth(), h = stageHeight(), sy = scaleY();
    body_ = addChild(new PageContent());
    body_->setBg(QStringLiteral("bg_chat"), false, true);
    auto* picture = addChild(image(QStringLiteral("episodeinfo4_bg")));
    picture->setWidth(w);
    // Keeps the picture at 640 to 720 for whatever stage width: 320 wide gives 360 high.
    picture->setHeight(w * 720 / 640);
    picture->setY(Config::getInstance()->getSafeSpace());
    picture->setTouchable(false);

    display::TextFormat tf;
    tf.font = Config::DEFAULT_FONT_BOLD;
    tf.size = 54 * sy;
    tf.color = themeColor(QStringLiteral("Color"));
    tf.vAlign = display::VAlign::Top;
    auto* title = addChild(new display::TextField(w, 70 * sy, lang(QStringLiteral("Ende Episode 1")), tf));
    title->setWordWrap(false);
    title->setTouchable(false);
    title->setY(picture->y() + picture->height() - 40 * sy);

    display::TextFormat df = tf;
    df.font = Config::DEFAULT_FONT_REG;
    df.size = 36 * sy;
    df.hAlign = display::HAlign::Left;
    df.leading = 6 * sy;
    // The height of 10 is only a starting value, as vertical auto size fits the field to its text.
    desc_ = addChild(new display::TextField(w * 0.8, 10, lang(QStringLiteral("episodeend_desc")), df));
    desc_->setAutoSize(display::TextAutoSize::Vertical);
    desc_->setTouchable(false);
    desc_->setPosition(w * 0.1, title->y() + title->height() + 16 * sy);

    auto icon = [&](const QString& name, const QString& urlKey) {
        auto* b = addChild(new display::Button(MyAssetManager::getInstance()->getTexture(name)));
        b->setName(name);
        b->setWidth(128 * sy);
        b->setHeight(128 * sy);
        // The key is captured by value because the listener outlives this helper's arguments; the
        // address is looked up at the tap.
        b->addEventListener(display::Button::TRIGGERED, [this, urlKey](const display::Event&) {
            if (app) Navigation::current().openLink(lang(urlKey));
        });
        return b;
    };
    fb_ = icon(QStringLiteral("btn_fb"), QStringLiteral("fb_url"));
    insta_ = icon(QStringLiteral("btn_insta"), QStringLiteral("insta_url"));
    // With w = 640 and sy = 1 the row is 286 wide, so the icons stand at x 177 and 335 and leave
    // 177 free on the right. The 158 below is one icon plus the gap.
    const double rowW = 2 * 128 * sy + 30 * sy;
    fb_->setPosition((w - rowW) / 2, h - 60 * sy - 128 * sy);
    insta_->setPosition(fb_->x() + 158 * sy, fb_->y());

    ok_ = addChild(new display::Button(
        MyAssetManager::getInstance()->getTexture(QStringLiteral("button_genderconfirm_bg")),
        lang(QStringLiteral("Ok"))));
    ok_->setName(QStringLiteral("ok"));
    ok_->setWidth(300 * sy);
    ok_->setHeight(97 * sy);
    display::TextFormat bf;
    bf.font = Config::DEFAULT_FONT_REG;
    bf.size = 32; // in the face's space, which the button's size scales
    bf.color = Qt::white;
    ok_->setTextFormat(bf);
    // Needs fb_ in place and ok_ sized, since it reads both.
    ok_->setPosition((w - ok_->width()) / 2, fb_->y() - 30 * sy - ok_->height());
    ok_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) {
        if (app) Navigation::current().addPage(QStringLiteral("ContainerPage"));
    });
    setVisible(false);
}
