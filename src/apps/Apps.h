#pragma once
// The "apps" tab of the container page: a column of app tiles; a tap opens the tile's app in
// the same area, over the tiles. The container page shows and hides it as its tab page.
#include "frame/Page.h"

#include <QList>

namespace display {
class Image;
class Sprite;
} // namespace display
class AppTile;
class EarnbicsGameApp;
class Gamecategories;
class MinigameApp;
class DiaryNotelist;
class NoteApp;
class Usermedia;
class Userprofile;

class Apps : public Page {
public:
    static inline const QString CLOSE_APP = QStringLiteral("closeCurrentApp");

    Apps();

    void setMaxHeight(double height) { maxHeight_ = height; }
    // Closes the open app, lays the tiles out again and shows the tab (no animation of its own).
    void show(const QString& animation = QStringLiteral("none")) override;
    // Invisible at once; an open app stays open until the next show.
    void hide(const QString& direction = QStringLiteral("none")) override;
    void hideBg();
    // Opens "minigames", "earnbics" or "userprofile" without a tap; any other kind does nothing.
    void showApp(const QString& kind);
    void hideCurrentApp();

    const QList<AppTile*>& tiles() const { return tiles_; }
    class ThemeChoiceList* themeChoice() const {
        return themeChoice_;
    }
    // The app open over the tiles; null while the tiles show.
    IPage* currentApp() const { return currentApp_; }
    // The minigame's tile and category browser, each made once when first needed.
    MinigameApp* minigameApp() const { return minigameApp_; }
    Gamecategories* gamecategories() const { return gamecategories_; }
    // The apps, each made on its first opening and kept with its state (null before).
    DiaryNotelist* notelist() const { return notelist_; }
    Userprofile* userprofile() const { return userprofile_; }
    Usermedia* usermedia() const { return usermedia_; }

private:
    void onAddedToStage();
    void setAppsButtons();
    void onTileClicked(const QString& kind);
    void addTile(AppTile* tile, bool first);
    void addMinigameTiles();
    // Opens the app of a tile kind ("minigames", "earnbics", "userprofile", "notes", "themes").
    void openApp(const QString& kind);
    // Places a new app in the app area and closes the open app when it asks.
    template <class T> T* place(T* page);
    void open(IPage* page);

    display::Sprite* contentLayer_ = nullptr;
    display::Image* background_ = nullptr;
    display::Sprite* tileArea_ = nullptr;
    display::Sprite* appArea_ = nullptr;
    QList<AppTile*> tiles_;
    class ThemeChoiceList* themeChoice_ = nullptr;
    bool built_ = false;
    double maxHeight_ = 0;
    IPage* currentApp_ = nullptr;
    // The minigame's tiles and category browsers, each made once when first needed.
    MinigameApp* minigameApp_ = nullptr;
    EarnbicsGameApp* earnbicsGameApp_ = nullptr;
    Gamecategories* gamecategories_ = nullptr;
    Gamecategories* earnbics_ = nullptr;
    // The apps, each made on its first opening and kept with its state (null before).
    DiaryNotelist* notelist_ = nullptr;
    Userprofile* userprofile_ = nullptr;
    Usermedia* usermedia_ = nullptr;
};
