/*
 * Shows the active category as a scrolling list of levels and leads a tapped level to the game
 * page. build creates the views once and setupLevels puts the category's entry in; an unlock
 * reported by the model or by the entry's reward looks the category up again and replaces the
 * entry. The browser's type decides which active category is looked up and whether a level's
 * category must be active. show also refreshes the list and schedules a banner on the way to the
 * goal, which hide cancels.
 */
#include "minigameview/Gamecategories.h"
#include "core/hub/EconomyCalls.h"
#include "core/hub/MinigameCalls.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"

#include "core/Config.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/Notification.h"
#include "frame/ViewSupport.h"
#include "minigame/GamecategoriesModel.h"
#include "minigame/GamelevelsModel.h"
#include "minigameview/CategoryText.h"
#include "minigameview/GamecategoryListEntry.h"
#include "minigameview/GamecategoryReward.h"
#include "minigameview/Minigame.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"
#include "platform/ui/ScrollContainer.h"

#include <QPointer>
#include <cmath>

namespace {
const QString MINIGAME = QStringLiteral("minigame");
constexpr double LOGO_TOP = 40;
constexpr double LOGO_HEIGHT = 80;
} // namespace

Gamecategories::Gamecategories(const QString& type) : typeOfGamecategories(type) {
    setName(type == QLatin1String("earnbics") ? QStringLiteral("GamecategoriesEarnbics")
                                              : QStringLiteral("Gamecategories"));
    setVisible(false);
    // May be null when no category is active; build then leaves the empty message up.
    category_ = lookUpCategory();
    buildOnFirstStage([this] { build(); });
    // The model's listener and the banner timer both hold this view in their lambdas, so both end
    // when it leaves the stage.
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        unlockListener_.reset();
        cancelBanner();
    });
}

Gamecategories::~Gamecategories() {
    // The timer's lambdas use this object, so it is stopped here too, for a view deleted without
    // leaving the stage first.
    cancelBanner();
}

DBRow* Gamecategories::lookUpCategory() const {
    GamecategoriesModel& categories = Start::current().gamecategoriesModel();
    return typeOfGamecategories == QLatin1String("earnbics") ? categories.getActiveCategoryEarnDuze()
                                                             : categories.getActiveCategory();
}

void Gamecategories::build() {
    built_ = true;
    const double s = viewsupport::scaleY();
    const double w = viewsupport::stageWidth(), h = viewsupport::stageHeight();
    bg_ = addChild(viewsupport::image(QStringLiteral("trans_white")));
    bg_->readjustSize(w, h);
    bg_->setColor(viewsupport::themeColor(QStringLiteral("Gamecategories.Background")));
    const double bandTop = (LOGO_TOP + LOGO_HEIGHT + 20) * s;
    band_ = addChild(viewsupport::image(QStringLiteral("trans_white")));
    band_->readjustSize(w,
                        std::max(0.0, h - bandTop - 140 * s - Config::getInstance()->getSafeSpace() - y()));
    band_->setColor(viewsupport::themeColor(QStringLiteral("Gamecategories.Foreground")));
    band_->setAlpha(0.3);
    band_->setY(bandTop);
    scroller_ = addChild(new ui::ScrollContainer(w, h));
    scroller_->setHorizontalScrollPolicy(ui::ScrollPolicy::Off);
    categoryContainer_ = scroller_->content();
    // The logo heads the content and scrolls away with it, rather than showing between tiles.
    logo_ = categoryContainer_->addChild(viewsupport::image(QStringLiteral("vidivarav")));
    logo_->readjustSize(320 * s, LOGO_HEIGHT * s);
    logo_->setPosition(std::round((w - logo_->width()) / 2), LOGO_TOP * s);
    // Logo and empty message take turns: the logo stays hidden until setupLevels has a category to
    // show.
    logo_->setVisible(false);

    empty_ = addChild(new display::Sprite());
    emptyLabel_ = empty_->addChild(
        categorytext::label(viewsupport::lang(typeOfGamecategories == QLatin1String("earnbics")
                                                  ? QStringLiteral("Keine Minispiele installiert")
                                                  : QStringLiteral("Keine Hacks installiert")),
                            30, 520, QStringLiteral("Color")));
    emptyLabel_->setX(std::round((w - emptyLabel_->width()) / 2));
    display::Image* picture = empty_->addChild(viewsupport::image(QStringLiteral("minigame_noapps")));
    picture->readjustSize(200 * s, 200 * s);
    picture->setPosition(std::round((w - picture->width()) / 2), emptyLabel_->height() + 30 * s);
    empty_->setY((LOGO_TOP + LOGO_HEIGHT + 80) * s);

    banner_ = addChild(new Notification());
    // Has to come after the logo and the empty message are made, since it switches both.
    setupLevels();
    // Listens even when there is no category yet, so that an unlock can replace the empty message
    // with a list.
    unlockListener_ = Start::current().gamecategoriesModel().listen(
        GamecategoriesModel::CATEGORY_UNLOCKED, [this](const display::Event&) { onCategoryUnlock(); });
}

void Gamecategories::setupLevels() {
    if (!category_) return;
    addCategory(category_);
    empty_->setVisible(false);
    logo_->setVisible(true);
}

void Gamecategories::addCategory(DBRow* shown) {
    // The browser holds one entry at a time. The pointer is cleared along with the removal, so it
    // does not keep pointing at the old entry.
    if (activeCategoryEntry_) {
        categoryContainer_->removeChild(activeCategoryEntry_, true);
        activeCategoryEntry_ = nullptr;
    }
    activeCategoryEntry_ = categoryContainer_->addChild(
        new GamecategoryListEntry(shown, typeOfGamecategories == QLatin1String("earnbics")));
    activeCategoryEntry_->addEventListener(
        GamecategoryListEntry::LEVEL_CLICKED, [this](const display::Event& e) {
            // The event carries the level's id, not the level; an id without a level gives null,
            // which onChooseLevel ignores.
            onChooseLevel(Start::current().gamelevelsModel().getLevelById(e.data.toInt()));
        });
    if (GamecategoryReward* reward = activeCategoryEntry_->categoryReward())
        reward->addEventListener(GamecategoryReward::GET_REWARD,
                                 [this](const display::Event&) { onCategoryUnlock(); });
}

void Gamecategories::onCategoryUnlock() {
    DBRow* found = lookUpCategory();
    // With no active category found, the one already shown stays.
    if (!found) return;
    category_ = found;
    // Before build there are no views to fill; the new category is just kept, and build picks it
    // up.
    if (built_) setupLevels();
}

void Gamecategories::show(const QString&) {
    setHidden(false);
    // The entry outlives a hide, so its levels are brought up to date on each show.
    if (activeCategoryEntry_) activeCategoryEntry_->updateLevels();
    // The scroll area reaches from the browser's place to the bottom of the stage.
    if (scroller_) {
        // The height set in build was the full stage. A browser that starts 100 down a stage 1280
        // high gets 1180 here, so the end of the list can be scrolled into view.
        const double top = localToGlobal(QPointF(0, 0)).y();
        scroller_->setSize(viewsupport::stageWidth(), std::max(1.0, viewsupport::stageHeight() - top));
        scroller_->refreshContent();
    }
    setVisible(true);

    // A repeated show starts the wait afresh instead of leaving an earlier banner run going.
    cancelBanner();
    const QString text = bannerText();
    if (text.isEmpty() || !banner_) return;
    // The text is copied into the lambda, so the banner tells the progress as it was at show time.
    bannerTimer_.start(BANNER_DELAY_MS, [this, text] {
        if (!banner_) return;
        banner_->setText(
            text, 24, viewsupport::themeColor(QStringLiteral("Gamecategories.NotificationColor")).rgb(),
            viewsupport::themeColor(QStringLiteral("Gamecategories.NotificationBackground")).rgb());
        banner_->show();
        // The same timer now measures how long the banner stays open. One stop in cancelBanner
        // therefore ends whichever phase is running.
        bannerTimer_.start(BANNER_OPEN_MS, [this] {
            if (banner_) banner_->hide();
        });
    });
}

QString Gamecategories::bannerText() const {
    // The banner needs three things: the latest result was a win, a category is active, and some
    // progress has been made. An empty text tells show to leave the banner out.
    if (Start::current().settingsModel().getSettingString(QStringLiteral("minigame_latestresult")) !=
        QLatin1String("win"))
        return QString();
    const DBRow* current = lookUpCategory();
    if (!current) return QString();
    const int progress = Start::current().gamecategoriesModel().getProgress(*current);
    if (progress <= 0) return QString();
    // What is still to go: a goal of 30 with progress 12 gives 18. The category's type decides
    // below whether that counts stars or percent.
    const QString left = QString::number(GamecategoriesModel::intOf(*current, "goal") - progress);
    const bool stars = current->value(QStringLiteral("type")).toString() == QLatin1String("stars");
    return viewsupport::replaceFirst(
        viewsupport::lang(stars ? QStringLiteral("Erreiche das Ziel. (Noch %s Sterne)")
                                : QStringLiteral("Erreiche das Ziel. (Noch %s Prozent)")),
        left);
}

void Gamecategories::hide(const QString&) {
    setHidden(true);
    cancelBanner();
    if (banner_) banner_->hide();
    setVisible(false);
}

void Gamecategories::cancelBanner() {
    bannerTimer_.stop();
}

void Gamecategories::refuse(const QString& key, bool thenLifes) {
    std::function<void(bool)> cb;
    // The callback ignores the popup's answer, so the lives overlay follows whichever way it was
    // answered. Without thenLifes an empty function is passed.
    if (thenLifes) cb = [](bool) { EconomyCalls::current().showLifesOverlay(); };
    Overlays::current().showPopupKey(key, QStringLiteral("info"), cb, {}, MINIGAME);
}

// The checks run from the most final refusal to the most passing one, and the first that fails
// picks the message. A level with nothing left to earn is refused as such even when the player has
// no lives either.
void Gamecategories::onChooseLevel(Level* level) {
    if (!level) return;
    const DBRow* levelCategory = Start::current().gamecategoriesModel().getCategoryById(level->category_id);
    // A missing category is refused in both browser types; an inactive one is accepted in the
    // "earnbics" browser.
    if (!levelCategory || (typeOfGamecategories != QLatin1String("earnbics") &&
                           GamecategoriesModel::intOf(*levelCategory, "active") != 1))
        return refuse(QStringLiteral("level_error_allstarsreached"));
    if (level->stars_max <= level->stars_earned) return refuse(QStringLiteral("level_error_allstarsreached"));
    if (Start::current().settingsModel().getSettingInt(QStringLiteral("lifes")) <= 0)
        return refuse(QStringLiteral("level_error_nolives"), true);
    // Only stars earned in the level's own category count. A level that needs 5 is refused at 4
    // and open at 5.
    if (level->stars_needed >
        Start::current().gamelevelsModel().countEarnedStarsByCatId(level->category_id)) {
        if (level->stars_needed == 1) return refuse(QStringLiteral("level_error_notenoughstars_singular"));
        // The number is filled into the text before the popup gets it, so the text's key is handed
        // over separately.
        Overlays::current().showPopup(
            viewsupport::replaceFirst(viewsupport::lang(QStringLiteral("level_error_notenoughstars_plural")),
                                      QString::number(level->stars_needed)),
            QStringLiteral("info"), {}, {{"text_key", QStringLiteral("level_error_notenoughstars_plural")}},
            MINIGAME);
        return;
    }
    if (!MinigameCalls::current().activeMinigame()) return;
    // A level the page cannot play (it says why in the log) leaves the browser as it is.
    if (!MinigameCalls::current().activeMinigame()->setLevel(level, typeOfGamecategories)) return;
    // Comes after setLevel has accepted the level, so this path does not open the page without
    // one.
    Navigation::current().addPage(QStringLiteral("Minigame"));
}
