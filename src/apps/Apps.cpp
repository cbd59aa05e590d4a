/*
 * Runs the apps screen: a column of tiles, and over it the page of the app that is open. A tile's
 * click arrives as its kind and goes to openApp, which hides the current page, makes the wanted
 * one on first use and shows it; pages are kept and used again. currentApp_ is the open page, or
 * null while the tiles are in front. Showing the screen closes that page, adds tiles that have
 * become available and lays the column out anew.
 */
#include "apps/Apps.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"

#include "apps/AppTile.h"
#include "apps/EarnbicsGameApp.h"
#include "apps/MinigameApp.h"
#include "apps/NoteApp.h"
#include "apps/diarynotelist/DiaryNotelist.h"
#include "apps/theme/ThemeChoiceList.h"
#include "apps/usermedia/Usermedia.h"
#include "apps/userprofile/Userprofile.h"
#include "core/Log.h"
#include "core/Start.h"
#include "frame/ContainerPage.h"
#include "frame/ViewSupport.h"
#include "minigame/GamecategoriesModel.h"
#include "minigameview/Gamecategories.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "story/TutorialsModel.h"

#include <cmath>

Apps::Apps() {
    setVisible(false);
    buildOnFirstStage([this] { onAddedToStage(); });
}

void Apps::onAddedToStage() {
    built_ = true;
    TutorialsModel& tutorials = Start::current().tutorialsModel();
    // Only status 1 moves on to 2, is saved and has its circle hidden; a tutorial in another state
    // is left alone and nothing is written.
    if (Tutorial* t = tutorials.getTutorialByKind(QStringLiteral("first_diarynote")); t && t->status == 1) {
        t->status = 2;
        tutorials.saveTutorial(*t, {{QStringLiteral("status"), 2}});
        Overlays::current().hideTutCircle();
    }
    const double sY = viewsupport::scaleY();
    contentLayer_ = addChild(new display::Sprite());
    contentLayer_->setVisible(false);
    background_ = addChild(viewsupport::image(QStringLiteral("bg_clear")));
    background_->readjustSize(viewsupport::stageWidth(), viewsupport::stageHeight());
    background_->setColor(viewsupport::themeColor(QStringLiteral("Apps.Background")));
    tileArea_ = addChild(new display::Sprite());
    tileArea_->setY(10 * sY);
    // Added last, so that an opened page lies over the tiles.
    appArea_ = addChild(new display::Sprite());

    // The minigame and earn-currency tiles join once their categories can be unlocked.
    tiles_ = {
        new NoteApp(),
        new AppTile(QStringLiteral("userprofile"), QStringLiteral("profil_applogo"),
                    QStringLiteral("userprofile_listtitle"), QStringLiteral("userprofile_listdesc")),
        new AppTile(QStringLiteral("themes"), QStringLiteral("themes_applogo"),
                    QStringLiteral("themeapp_title"), QStringLiteral("themeapp_desc")),
    };
    for (AppTile* tile : tiles_) {
        tileArea_->addChild(tile);
        tile->addEventListener(AppTile::TILE_CLICKED,
                               [this](const display::Event& e) { onTileClicked(e.data.toString()); });
    }
}

void Apps::addTile(AppTile* tile, bool first) {
    if (first)
        tiles_.prepend(tile);
    else
        tiles_.append(tile);
    // The order in the column comes from tiles_, not from the child order; setAppsButtons gives
    // the new tile its position right after.
    tileArea_->addChild(tile);
    tile->addEventListener(AppTile::TILE_CLICKED,
                           [this](const display::Event& e) { onTileClicked(e.data.toString()); });
}

void Apps::addMinigameTiles() {
    // The minigame tile stands first once any category is unlocked; the earn-currency tile last
    // once an earn-currency category is. Neither goes again.
    GamecategoriesModel* categories = &Start::current().gamecategoriesModel();
    // The null check keeps this to one tile. A tile made in this call skips setState, while one
    // from an earlier call gets it on each later call.
    if (!minigameApp_ && !categories->getUnlockedCategories().isEmpty()) {
        minigameApp_ = new MinigameApp();
        addTile(minigameApp_, true);
    } else if (minigameApp_) {
        minigameApp_->setState();
    }
    if (!earnbicsGameApp_ && categories->getUnlockedCategoryEarnDuze()) {
        earnbicsGameApp_ = new EarnbicsGameApp();
        addTile(earnbicsGameApp_, false);
    }
}

void Apps::setAppsButtons() {
    addMinigameTiles();
    const double sY = viewsupport::scaleY();
    // At scale 1, three tiles 106 px high stand at 40, 186 and 332, each step being the height
    // plus a gap of 40. The tiles must have been built by now, since their sizes come from their
    // parts.
    double y = 40 * sY;
    for (AppTile* tile : tiles_) {
        tile->setPosition(std::round((viewsupport::stageWidth() - tile->width()) / 2), y);
        y += tile->height() + 40 * sY;
    }
}

void Apps::show(const QString&) {
    setHidden(false);
    // hide leaves an open app as it is, so it is closed here and the screen comes back with its
    // tiles in front.
    hideCurrentApp();
    if (built_) {
        setAppsButtons();
        contentLayer_->setVisible(true);
    }
    setVisible(true);
}

void Apps::hide(const QString&) {
    setHidden(true);
    setVisible(false);
}

void Apps::hideBg() {
    if (contentLayer_) contentLayer_->setVisible(false);
}

void Apps::hideCurrentApp() {
    if (!currentApp_) return;
    currentApp_->hide();
    currentApp_ = nullptr;
}

// For pages that ask to be closed by dispatching CLOSE_APP on themselves. The listener only hides
// the page, which stays a child of appArea_ for its next opening.
template <class T> T* Apps::place(T* page) {
    appArea_->addChild(page);
    page->addEventListener(CLOSE_APP, [this](const display::Event&) { hideCurrentApp(); });
    return page;
}

// Callers run hideCurrentApp first; otherwise the earlier page would stay shown with currentApp_
// no longer pointing at it.
void Apps::open(IPage* page) {
    currentApp_ = page;
    page->show();
}

// Lets only these three kinds through. Notes and themes are dropped here without a log line and
// open through onTileClicked.
void Apps::showApp(const QString& kind) {
    if (kind == QLatin1String("minigames") || kind == QLatin1String("earnbics") ||
        kind == QLatin1String("userprofile"))
        openApp(kind);
}

void Apps::openApp(const QString& kind) {
    // Before the build there is no appArea_ to hold a page, so the request is dropped and not kept
    // for later.
    if (!built_) return;
    if (kind == QLatin1String("minigames") || kind == QLatin1String("earnbics")) {
        hideCurrentApp();
        const bool earn = kind == QLatin1String("earnbics");
        // "earnbics" goes to its browser in either case; "minigames" does so only while a category
        // is active and otherwise opens usermedia_. The choice is made anew at each opening, so
        // the same tile can lead to either page.
        if (earn || Start::current().gamecategoriesModel().getActiveCategory()) {
            // The story's category browser while a category waits (else the file app), and the
            // earn-currency one; each made once.
            Gamecategories*& browser = earn ? earnbics_ : gamecategories_;
            // browser refers to the member itself, so a new page is stored in earnbics_ or
            // gamecategories_ and found again next time.
            if (!browser)
                browser = appArea_->addChild(new Gamecategories(earn ? kind : QStringLiteral("default")));
            open(browser);
        } else {
            if (!usermedia_) {
                usermedia_ = new Usermedia();
                usermedia_->setMaxHeight(maxHeight_);
                place(usermedia_);
            }
            open(usermedia_);
        }
        // Reached by both kinds of this branch, whichever page was opened; without an active
        // container page the step is skipped.
        if (Navigation::current().activeContainerPage())
            Navigation::current().activeContainerPage()->showLife();
    } else if (kind == QLatin1String("userprofile")) {
        hideCurrentApp();
        if (!userprofile_) userprofile_ = place(new Userprofile());
        open(userprofile_);
    } else if (kind == QLatin1String("notes")) {
        hideCurrentApp();
        if (!notelist_) {
            notelist_ = place(new DiaryNotelist());
            notelist_->setMaxHeight(maxHeight_);
        }
        open(notelist_);
    } else if (kind == QLatin1String("themes")) {
        hideCurrentApp();
        // The chooser is made on its first opening and kept, with its page, until the reload.
        if (!themeChoice_) {
            themeChoice_ = appArea_->addChild(new ThemeChoiceList());
            themeChoice_->setMaxHeight(maxHeight_);
        }
        open(themeChoice_);
    } else {
        // hideCurrentApp is not called on this path, so an unknown kind leaves the open app in
        // place.
        qCInfo(logApps).noquote() << "app" << kind << "is not built yet";
    }
}

// Passes every kind on, unlike showApp, because it comes from a tile of this screen.
void Apps::onTileClicked(const QString& kind) {
    openApp(kind);
}
