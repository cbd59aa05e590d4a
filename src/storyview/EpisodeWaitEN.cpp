/*
 * Builds the waiting page once, when it first joins the stage, as four blocks below each other:
 * title, game tiles, store rating and social links. The blocks sit in one scaled sprite and are
 * measured in design units, while the close button hangs on the page itself and is scaled by hand.
 * setEpisode() then fills the texts, rebuilds the social buttons and runs layout(), in that order,
 * because the positions depend on the measured heights and widths. After a hide the page stays
 * built and is only made invisible, so it can be shown again.
 */
#include "storyview/EpisodeWaitEN.h"
#include "core/hub/Navigation.h"

#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "frame/PageContent.h"
#include "frame/ViewSupport.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "story/EpisodesettingsModel.h"

using namespace viewsupport;

namespace {
// Our other two games, as the tiles show them.
struct OtherGame {
    // Texture name of the tile's icon, which iconButton() also gives the button as its name.
    const char* logo;
    const char* title;
    const char* subtitle;
    const char* line;
    const char* applePath; // after the store's address
    // The id in the Google store's address.
    const char* package;
};
const OtherGame kOtherGames[2] = {
    {"endscreen_logo_kelvaro", "Kelvaro", "The Blinds", "Experience our serial killer thriller now",
     "/app/id1498130622", "com.zembrook.kelvaro"},
    {"endscreen_logo_kelvaro2", "Kelvaro II", "Corvundel", "Experience the sequel \u201cCorvundel\u201d now",
     "/app/id1561740398?action=write-review", "com.zembrook.corvundel"},
};

// Makes a centred text field that grows in height with its text, starting from 10. It takes no
// touches, so it does not get in the way of what lies below it.
display::TextField* line(double width, const QString& text, const QString& font, double size, bool wrap) {
    display::TextFormat f;
    f.font = font;
    f.size = size;
    f.color = themeColor(QStringLiteral("Color"));
    f.hAlign = display::HAlign::Center;
    f.vAlign = display::VAlign::Top;
    auto* field = new display::TextField(width, 10, text, f);
    field->setWordWrap(wrap);
    field->setAutoSize(display::TextAutoSize::Vertical);
    field->setTouchable(false);
    return field;
}

display::Button* iconButton(const QString& texture, double size) {
    auto* button = new display::Button(MyAssetManager::getInstance()->getTexture(texture));
    button->setName(texture);
    button->setWidth(size);
    button->setHeight(size);
    return button;
}

// Stacks the children of a block from top, each gap below the one before, centred in width.
double stack(const QList<display::DisplayObject*>& items, double top, double gap, double width) {
    double y = top;
    for (display::DisplayObject* item : items) {
        item->setPosition((width - item->width()) / 2, y);
        y += item->height() + gap;
    }
    // Takes back the gap added after the last item, so the result is the lower edge of the stack.
    // Heights 10 and 20 from top 5 with gap 3 put the items at 5 and 18 and return 38.
    return y - gap;
}
} // namespace

QString EpisodeWaitEN::otherGameStoreLink(int tile, const QString& os) {
    // Tile 1 is the second game; any other number falls back to the first, so the index stays
    // inside the array. Below, any system but "ios" gets the Google address.
    const OtherGame& game = kOtherGames[tile == 1 ? 1 : 0];
    if (os == QLatin1String("ios")) return Config::STORE_APPLE + QLatin1String(game.applePath);
    return Config::STORE_GOOGLE + QStringLiteral("/store/apps/details?id=") + QLatin1String(game.package);
}

EpisodeWaitEN::EpisodeWaitEN() {
    setName(QStringLiteral("Episodewait"));
    buildOnFirstStage([this] { build(); });
    addEventListener(HIDE_FINISHED, [this](const display::Event&) { setVisible(false); });
}

void EpisodeWaitEN::build() {
    // A second run would add every block again.
    if (body_) return;
    const double w = stageWidth();
    const double sy = scaleY();
    body_ = addChild(new PageContent());
    body_->setBg(QStringLiteral("bg_chat"), false, true);
    content_ = addChild(new display::Sprite());
    content_->setScale(sy);
    // content_ is scaled by sy, so widths inside it are stage widths divided by sy: a stage 1080
    // wide at scale 1.5 gives 720 units, and lines of 640.
    const double dw = w / sy; // the content's width in design units

    // The title block.
    titleBlock_ = content_->addChild(new display::Sprite());
    // Added before the texts so that it lies behind them; layout() gives it its size once their
    // heights are known.
    titlePlate_ = titleBlock_->addChild(image(QStringLiteral("endscreen_title_bg")));
    end_ = titleBlock_->addChild(line(dw - 80, QStringLiteral("You\u2019ve reached the end of Episode 1"),
                                      Config::DEFAULT_FONT_BOLD, 36, true));
    release_ = titleBlock_->addChild(line(dw - 80, QStringLiteral("Episode 2 will soon be released:"),
                                          Config::DEFAULT_FONT_REG, 30, true));
    date_ = titleBlock_->addChild(
        line(dw - 80, QStringLiteral("May 15, 2021"), Config::DEFAULT_FONT_BOLD, 32, false));
    waiting_ = titleBlock_->addChild(
        line(dw - 80, QStringLiteral("While you\u2019re waiting, feel free to check out our other apps:"),
             Config::DEFAULT_FONT_REG, 30, true));

    // The other games.
    tiles_ = content_->addChild(new display::Sprite());
    for (int i = 0; i < 2; ++i) {
        const OtherGame& g = kOtherGames[i];
        display::Sprite* t = tile(i, QLatin1String(g.logo), QLatin1String(g.title), QLatin1String(g.subtitle),
                                  QString::fromUtf8(g.line));
        // The tile is already stacked and its plate sized here, so its width counts. At the
        // plate's 270 the second tile starts at 280.
        t->setX(i * (t->width() + 10));
    }

    // The rating block.
    ratingBlock_ = content_->addChild(new display::Sprite());
    auto* ratingPlate = ratingBlock_->addChild(image(QStringLiteral("endscreen_title_bg")));
    ratingPlate->setWidth(dw - 40);
    // layout() uses the same 246 to place the follow block, so the two numbers must change
    // together.
    ratingPlate->setHeight(246);
    rating_ = ratingBlock_->addChild(
        line(dw - 80, QStringLiteral("Did you enjoy Episode 1?"), Config::DEFAULT_FONT_BOLD, 26, false));
    auto* ask = ratingBlock_->addChild(
        line(dw - 80, QStringLiteral("Then leave us a positive rating!\nWe appreciate your support!"),
             Config::DEFAULT_FONT_BOLD, 25, true));
    stack({rating_, ask}, 16, 6, dw - 40);
    const double iconsY = ask->y() + ask->height() + 12;
    const QList<QPair<QString, QString>> stores = {{"endscreen_store_google", "Google Play"},
                                                   {"endscreen_store_apple", "App Store"}};
    for (int i = 0; i < stores.size(); ++i) {
        display::Button* b = ratingBlock_->addChild(iconButton(stores[i].first, 96));
        // Places the 96 wide icons evenly about the middle: the left one runs from -126 to -30,
        // the right one starts at 30.
        const double x = (dw - 40) / 2 + (i == 0 ? -126 : 30);
        b->setPosition(x, iconsY);
        auto* label =
            ratingBlock_->addChild(line(140, stores[i].second, Config::DEFAULT_FONT_REG, 20, false));
        // Centres the 140 wide label under its icon: 48 is half the icon, 70 half the label.
        label->setPosition(x + 48 - 70, iconsY + 98);
        // The button decides the store here, not the device the game runs on.
        const QString force = i == 0 ? QStringLiteral("android") : QStringLiteral("ios");
        b->addEventListener(display::Button::TRIGGERED, [this, force](const display::Event&) {
            if (app) Navigation::current().gotoStore(force);
        });
    }

    // The follow block.
    followBlock_ = content_->addChild(new display::Sprite());
    followTitle_ =
        followBlock_->addChild(line(dw, QStringLiteral("FOLLOW US:"), Config::DEFAULT_FONT_BOLD, 26, false));
    followRow_ = followBlock_->addChild(new display::Sprite());
    followRow_->setY(followTitle_->height() + 12);

    // A child of the page, not of content_, so its size and margins need the factor sy themselves.
    // Added last, it lies above the content.
    close_ = addChild(iconButton(QStringLiteral("endscreen_closebtn"), 84 * sy));
    close_->setPosition(w - close_->width() - 16 * sy, 16 * sy + Config::getInstance()->getSafeSpace());

    // body_ is set by now, so this call passes the guard in setEpisode() and gives the blocks
    // their first positions.
    setEpisode(1);
    setVisible(false);
}

display::Sprite* EpisodeWaitEN::tile(int which, const QString& logo, const QString& title,
                                     const QString& subtitle, const QString& text) {
    auto* t = tiles_->addChild(new display::Sprite());
    t->setName(QStringLiteral("tile%1").arg(which));
    auto* plate = t->addChild(image(QStringLiteral("endscreen_bg")));
    const double inner = 240;
    display::Button* logoButton = t->addChild(iconButton(logo, 128));
    auto* name = t->addChild(line(inner, title, Config::DEFAULT_FONT_BOLD, 30, false));
    auto* sub = t->addChild(line(inner, subtitle, Config::DEFAULT_FONT_REG, 24, false));
    auto* desc = t->addChild(line(inner, text, Config::DEFAULT_FONT_REG, 22, true));
    // The plate had to be added first to lie behind the others, but its height is known only now
    // that the texts are stacked.
    const double bottom = stack({logoButton, name, sub, desc}, 10, 6, inner + 30);
    plate->setWidth(inner + 30);
    plate->setHeight(bottom + 20);
    // A touch that starts anywhere on the tile opens the game's store page where it ends.
    t->addEventListener(display::TouchEvent::TOUCH, [this, t, which](const display::Event& e) {
        const auto* touch = display::TouchEvent::from(e);
        // Yields nothing unless a touch on this tile has just ended, so the begin and move phases
        // open no link.
        if (!touch || !touch->getTouch(t, display::TouchPhase::Ended) || !app) return;
        Navigation::current().openLink(otherGameStoreLink(which, Config::getInstance()->os()));
    });
    return t;
}

// Must run after every change of text or social buttons, since each block is placed from the
// height of the one above it.
void EpisodeWaitEN::layout() {
    const double dw = stageWidth() / scaleY();
    // The safe space is in stage pixels; inside the scaled content it has to be divided by the
    // scale.
    const double safe = Config::getInstance()->getSafeSpace() / scaleY();
    const double bottom = stack({end_, release_, date_, waiting_}, 20, 8, dw - 40);
    titlePlate_->setWidth(dw - 40);
    titlePlate_->setHeight(bottom + 20);
    // The close button ends 16 + 84 = 100 units below the safe space, so a start at 110 leaves 10
    // units between them.
    titleBlock_->setPosition(20, 110 + safe);
    tiles_->setPosition((dw - tiles_->width()) / 2, titleBlock_->y() + titlePlate_->height() + 20);
    ratingBlock_->setPosition(20, tiles_->y() + tiles_->height() + 20);
    followBlock_->setPosition(0, ratingBlock_->y() + 246 + 20);
    followRow_->setX((dw - followRow_->width()) / 2);
}

// Takes the number of the coming episode, not the finished one: 3 shows the end of Episode 2, the
// release of Episode 3 and the question about Episode 2. A number given before build() is not
// kept, so the call has to come once the page is on the stage.
void EpisodeWaitEN::setEpisode(int episode) {
    if (!body_) return; // built when it joins the display; then episode 1 is shown
    EpisodesettingsModel& episodes = Start::current().episodesettingsModel();
    // Without settings the texts stay as they are, but the row and the layout below are still
    // brought up to date.
    if (episodes.getSettings()) {
        end_->setText(QStringLiteral("You\u2019ve reached the end of Episode %1").arg(episode - 1));
        release_->setText(QStringLiteral("Episode %1 will soon be released:").arg(episode));
        date_->setText(episodes.getStartFormatted(episode));
        rating_->setText(QStringLiteral("Did you enjoy Episode %1?").arg(episode - 1));
    }
    // Goes before layout(), which centres the row by its new width.
    rebuildFollowRow();
    layout();
}

void EpisodeWaitEN::rebuildFollowRow() {
    followRow_->removeChildren(0, -1, true);
    // The old buttons have just been disposed with the row's children, so followButtons() must not
    // hand them out any more.
    follow_.clear();
    const DBRow* settings = Start::current().episodesettingsModel().getSettings();
    const QList<QPair<QString, QString>> links = {{"link_fb", "endscreen_fb"},
                                                  {"link_insta", "endscreen_insta"},
                                                  {"link_tiktok", "endscreen_tiktok"},
                                                  {"link_forum", "endscreen_icon_forum"}};
    if (settings)
        for (const auto& [column, texture] : links) {
            const QString address = settings->value(column).toString();
            // The text "null" counts as no address, just like an empty one.
            if (address.isEmpty() || address == QLatin1String("null")) continue;
            display::Button* b = followRow_->addChild(iconButton(texture, 94));
            // Counts the buttons made so far, not the columns, so a missing link leaves no hole:
            // 0, 124, 248.
            b->setX(follow_.size() * (94 + 30));
            follow_ << b;
            // column refers into the local list, which is gone by the time the button is pressed;
            // the listener needs its own copy.
            const QString key = column;
            b->addEventListener(display::Button::TRIGGERED, [key](const display::Event&) {
                // The address as the settings hold it now; gone since, the button does nothing.
                const DBRow* now = Start::current().episodesettingsModel().getSettings();
                const QString link = now ? now->value(key).toString() : QString();
                if (!link.isEmpty() && link != QLatin1String("null")) Navigation::current().openLink(link);
            });
        }
    // One lone button looks like a mistake: the row shows from two on.
    const bool shown = follow_.size() >= 2;
    followRow_->setVisible(shown);
    // The title goes with the row, so it does not stand above an empty place.
    followTitle_->setVisible(shown);
}

void EpisodeWaitEN::show(const QString& animation) {
    // The close button acts once per showing.
    if (close_ && !closeListener_.active())
        closeListener_ = close_->listen(display::Button::TRIGGERED, [this](const display::Event&) {
            // Dropped first, so a second press while the page is still hiding does not add the
            // next page again. The next show() finds the handle inactive and listens anew.
            closeListener_.reset();
            playSound(QStringLiteral("click"));
            if (app) Navigation::current().addPage(QStringLiteral("ContainerPage"));
            hide(QStringLiteral("left"));
        });
    // build() and the end of each hide leave the page invisible, so it has to be turned on before
    // the base class shows it.
    setVisible(true);
    Page::show(animation);
}
