/*
 * Lays out the closing page and runs its card carousel. The first time on stage, build places the
 * fixed parts and takes the card rows; if there are any, it creates the carousel and calls
 * loadCards, which loads missing pictures and then hands over to buildCards. The position of a row
 * in reflinks_ is also its carousel page and the index its tap reports, so the list must not
 * change after the build. setArrows derives both arrows from the current page and the number of
 * cards built.
 */
#include "apps/Reflinks.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"

#include "apps/AppsText.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/HitArea.h"
#include "frame/PageContent.h"
#include "frame/ViewSupport.h"
#include "media/ReflinksModel.h"
#include "platform/device/Storage.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/time/Clock.h"
#include "platform/ui/ScrollContainer.h"
#include "story/TutorialsModel.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

using namespace viewsupport;

namespace {

// Width and height are expected in stage pixels, already multiplied by scaleY. The texture name
// doubles as the button's name.
display::Button* textureButton(const QString& texture, double width, double height) {
    auto* b = new display::Button(MyAssetManager::getInstance()->getTexture(texture));
    b->setName(texture);
    b->setWidth(width);
    b->setHeight(height);
    return b;
}

// The texture a card's picture becomes: its file name up to the first ".".
QString cardTexture(const DBRow& card) {
    // "card.v2.png" gives "card", since the section ends at the first dot, not the last.
    return card.value(QStringLiteral("filename")).toString().section(QLatin1Char('.'), 0, 0);
}

} // namespace

Reflinks::Reflinks() {
    setName(QStringLiteral("Reflinks"));
    setVisible(false);
    buildOnFirstStage([this] { build(); });
    // The page stays visible until the hide animation has finished; switching it off earlier would
    // cut the animation short.
    addEventListener(HIDE_FINISHED, [this](const display::Event&) { setVisible(false); });
}

void Reflinks::show(const QString& animation) {
    TutorialsModel& tutorials = Start::current().tutorialsModel();
    // The status is changed in the model's row as well as saved, so memory and table agree. Any
    // status other than 1 is left alone.
    if (Tutorial* t = tutorials.getTutorialByKind(QStringLiteral("first_chatcode")); t && t->status == 1) {
        t->status = 0;
        tutorials.saveTutorial(*t, {{QStringLiteral("status"), 0}});
        Overlays::current().hideTutCircle();
    }
    Page::show(animation);
}

void Reflinks::build() {
    const double W = stageWidth(), H = stageHeight(), sY = scaleY();
    const double safe = Config::getInstance()->getSafeSpace();
    const QColor color = themeColor(QStringLiteral("Color"));
    reflinks_ = Start::current().reflinksModel().getReflinks();

    // Added first, so everything added later lies in front of it.
    auto* body = addChild(new PageContent());
    body->setBg(QStringLiteral("bg_chat"), false, true);

    close_ = addChild(textureButton(QStringLiteral("endscreen_closebtn"), 64 * sY, 64 * sY));
    close_->setPosition(W - 20 * sY - close_->width(), safe + 30 * sY);
    close_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) {
        playSound(QStringLiteral("click"));
        // Opening the other page may delete this one, so the guard is checked before hide touches
        // any member.
        QPointer<Reflinks> self(this);
        addPage(QStringLiteral("ContainerPage"));
        if (self) hide(QStringLiteral("left"));
    });

    // The thank-you box: title and description on the stretched plate.
    const double boxW = W - 40 * sY;
    // The plate has to be added before its texts to lie behind them, but it gets its size last:
    // its height follows from where the wrapped description ends, plus 24 design pixels.
    auto* box = addChild(image(QStringLiteral("endscreen_title_bg")));
    box->setTouchable(false);
    auto* title = addChild(appstext::line(lang(QStringLiteral("vielen dank")), Config::DEFAULT_FONT_BOLD,
                                          44 * sY, color, boxW - 60 * sY));
    // Without a card the box promises none.
    const QString descKey = reflinks_.isEmpty() ? QStringLiteral("reflink_maintitle_nocards")
                                                : QStringLiteral("reflink_maintitle");
    auto* desc =
        addChild(appstext::wrapped(lang(descKey), Config::DEFAULT_FONT_REG, 26 * sY, color, boxW - 60 * sY));
    const double boxY = close_->y() + close_->height() + 10 * sY;
    title->setPosition(20 * sY + (boxW - title->width()) / 2, boxY + 24 * sY);
    desc->setPosition(20 * sY + 30 * sY, title->y() + title->height() + 12 * sY);
    box->setPosition(20 * sY, boxY);
    box->readjustSize(boxW, desc->y() + desc->height() + 24 * sY - boxY);

    // The follow-us row on its dark band at the bottom.
    const bool german = Start::current().settingsModel().getLangugeString() == QLatin1String("de");
    const double iconSize = 94 * sY;
    // 94 + 40 = 134 design pixels, which leaves 20 above and 20 below the icons.
    const double bandH = iconSize + 40 * sY;
    const double bandY = H - safe - bandH;
    auto* band = addChild(image(QStringLiteral("bg_clear")));
    band->setTouchable(false);
    band->readjustSize(W, bandH);
    band->setPosition(0, bandY);
    band->setColor(QColor(0, 0, 0));
    band->setAlpha(0.55);
    const QString followText = lang(QStringLiteral("folge uns"));
    // A text longer than 18 characters gets the wider column. The row is centred with this column
    // width, not with the width of the text itself.
    const double followW = (followText.size() > 18 ? 250 : 200) * sY;
    followTitle_ =
        addChild(appstext::wrapped(followText, Config::DEFAULT_FONT_BOLD, 30 * sY, color, followW, false));
    struct Icon {
        const char* texture;
        const char* urlKey;
    };
    QList<Icon> iconList;
    if (german) iconList << Icon{"endscreen_tiktok", "tiktok_url"} << Icon{"endscreen_fb", "fb_url"};
    iconList << Icon{"endscreen_insta", "insta_url"};
    // In design pixels with the 200 column, three icons take 200 + 20 + 282 + 32 = 534 and a
    // single one 200 + 20 + 94 + 0 = 314.
    const double rowW = followW + 20 * sY + iconList.size() * iconSize + (iconList.size() - 1) * 16 * sY;
    double x = (W - rowW) / 2;
    followTitle_->setPosition(x, bandY + (bandH - followTitle_->height()) / 2);
    x += followW + 20 * sY;
    for (const Icon& icon : iconList) {
        auto* b = addChild(textureButton(QLatin1String(icon.texture), iconSize, iconSize));
        b->setPosition(x, bandY + 20 * sY);
        x += iconSize + 16 * sY;
        const QString key = QLatin1String(icon.urlKey);
        // The key is captured by value because iconList ends with build. The link is looked up at
        // the tap, and an empty one opens nothing.
        b->addEventListener(display::Button::TRIGGERED, [key](const display::Event&) {
            const QString link = langOrEmpty(key);
            if (!link.isEmpty()) Navigation::current().openLink(link);
        });
        icons_ << b;
    }

    // The card area and its carousel, only when there is a card to show.
    if (reflinks_.isEmpty()) return;
    const double areaW = CARD_WIDTH * sY, areaH = CARD_HEIGHT * sY;
    const double top = box->y() + box->height() + 24 * sY;
    // Centres the cards between the box and the band, keeping 24 design pixels clear of each. With
    // scale 1, top 300 and bandY 1100 the spare height is 176, so areaY is 388. With bandY 800 it
    // is -124, and max holds the area at 300 rather than letting it slide up over the box.
    const double areaY = std::max(top, top + (bandY - 24 * sY - top - areaH) / 2);
    cardArea_ = addChild(new display::Sprite());
    cardArea_->setPosition((W - areaW) / 2, areaY);
    auto* plate = cardArea_->addChild(image(QStringLiteral("endscreen_bg")));
    plate->setTouchable(false);
    plate->readjustSize(areaW, areaH);
    carousel_ = cardArea_->addChild(new ui::ScrollContainer(areaW, areaH));
    carousel_->setVerticalScrollPolicy(ui::ScrollPolicy::Off);
    carousel_->setSnapToPages(true);
    // The page width must equal the step between cards in buildCards, or snapping would stop
    // between two of them.
    carousel_->setPageWidth(areaW);
    carousel_->setHasElasticEdges(true);
    carousel_->addEventListener(ui::ScrollContainer::SCROLL_COMPLETE,
                                [this](const display::Event&) { setArrows(); });

    const double arrowW = 40 * sY, arrowH = 70 * sY;
    const double arrowY = areaY + (areaH - arrowH) / 2;
    right_ = addChild(textureButton(QStringLiteral("pfeil-next"), arrowW, arrowH));
    right_->setPosition(W - 10 * sY - arrowW, arrowY);
    left_ = addChild(textureButton(QStringLiteral("pfeil-next"), arrowW, arrowH));
    left_->setScaleX(-left_->scaleX()); // the same arrow, mirrored
    // A negative scale draws the arrow leftwards from its x, so x is its right edge: 10 + 40 puts
    // it from 10 to 50 design pixels, matching the margin on the right.
    left_->setPosition(10 * sY + arrowW, arrowY);
    // Both stay hidden until the cards are built and setArrows knows how many there are.
    for (display::Button* arrow : {left_, right_})
        arrow->setVisible(false);
    left_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) {
        const int page = carousel_->horizontalPageIndex();
        if (page > 0) carousel_->scrollToPageIndex(page - 1, 0, 0.3);
        setArrows();
    });
    right_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) {
        const int page = carousel_->horizontalPageIndex();
        if (page + 1 < int(cardButtons_.size())) carousel_->scrollToPageIndex(page + 1, 0, 0.3);
        setArrows();
    });
    loadCards();
}

// Queues only pictures that are not yet loaded and whose file exists in the application storage.
// buildCards follows in either case, at once or from the queue's callback.
void Reflinks::loadCards() {
    MyAssetManager* assets = MyAssetManager::getInstance();
    const QDir storage(device::Storage::applicationStorage());
    bool queued = false;
    for (const DBRow& card : reflinks_) {
        if (assets->checkStandaloneTextureName(cardTexture(card))) continue;
        const QString file =
            storage.filePath(QStringLiteral("assets/") + card.value(QStringLiteral("filepath")).toString() +
                             card.value(QStringLiteral("filename")).toString());
        if (!QFileInfo::exists(file)) continue;
        assets->enqueue(file);
        queued = true;
    }
    // With nothing to load there is no need to wait for the queue.
    if (!queued) {
        buildCards();
        return;
    }
    // The page may be gone by the time the queue has finished.
    QPointer<Reflinks> self(this);
    assets->loadQueue([self] {
        if (self) self->buildCards();
    });
}

void Reflinks::buildCards() {
    const double sY = scaleY(), areaW = CARD_WIDTH * sY;
    const QColor color = themeColor(QStringLiteral("Color"));
    display::Sprite* content = carousel_->content();
    int index = 0;
    for (const DBRow& card : reflinks_) {
        auto* page = content->addChild(new display::Sprite());
        // Pages stand side by side: at scale 1 the third card starts at 1000.
        page->setX(index * areaW);
        auto* picture = page->addChild(image(cardTexture(card)));
        picture->setTouchable(false);
        picture->readjustSize(240 * sY, 240 * sY);
        picture->setPosition((areaW - 240 * sY) / 2, 40 * sY);
        auto* title =
            page->addChild(appstext::line(lang(card.value(QStringLiteral("title_token")).toString()),
                                          Config::DEFAULT_FONT_BOLD, 34 * sY, color, areaW - 60 * sY));
        title->setPosition((areaW - title->width()) / 2, picture->y() + picture->height() + 30 * sY);
        auto* desc =
            page->addChild(appstext::wrapped(lang(card.value(QStringLiteral("text_token")).toString()),
                                             Config::DEFAULT_FONT_REG, 26 * sY, color, areaW - 60 * sY));
        desc->setPosition(30 * sY, title->y() + title->height() + 16 * sY);
        // Added last, the hit area covers the whole card, and the tap counts wherever the finger
        // lands on it. The index is captured by value, so each card keeps its own.
        auto* hit = page->addChild(new HitArea(areaW, CARD_HEIGHT * sY));
        hit->setName(QStringLiteral("card_") + card.value(QStringLiteral("id")).toString());
        hit->addEventListener(display::TouchEvent::TOUCH, [this, hit, index](const display::Event& e) {
            const auto* touch = display::TouchEvent::from(e);
            if (touch && touch->getTouch(hit, display::TouchPhase::Ended)) onCardTapped(index);
        });
        cardButtons_ << hit;
        ++index;
    }
    // Three cards make the content 1500 design pixels wide, exactly three pages.
    carousel_->setContentSize(index * areaW, CARD_HEIGHT * sY);
    carousel_->refreshContent();
    // The arrows are set after a short delay instead of directly behind the content change.
    timekeeping::Clock::instance().singleShot(
        ARROWS_DELAY_MS, [this] { setArrows(); }, this);
}

// Of three cards the first shows only the right arrow, the second both, the last only the left; a
// single card shows neither. The pointers are null while no carousel has been built.
void Reflinks::setArrows() {
    if (!carousel_ || !left_ || !right_) return;
    const int page = carousel_->horizontalPageIndex();
    left_->setVisible(page > 0);
    right_->setVisible(page + 1 < int(cardButtons_.size()));
}

void Reflinks::onCardTapped(int index) {
    // Lifting the finger at the end of a swipe also ends a touch on the card, so nothing counts as
    // a tap while the carousel scrolls.
    if (!carousel_ || carousel_->isScrolling() || index < 0 || index >= reflinks_.size()) return;
    const DBRow& card = reflinks_[index];
    // Counted before the link is looked at, so a tap on a card without one counts too.
    Start::current().reflinksModel().countclick(card.value(QStringLiteral("id")).toInt());
    const QString url = card.value(QStringLiteral("url")).toString();
    // The text "null" is treated like an empty link.
    if (!url.isEmpty() && url != QLatin1String("null")) Navigation::current().openLink(url);
}
