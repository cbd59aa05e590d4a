#pragma once
// The category browser, an app of the apps tab, in one of two kinds fixed at creation: "default"
// shows the category the story waits for, "earnbics" the first unpaid earn-currency category.
// It shows that category as one entry (goal, level tiles, end reward) and decides what a tap on
// a level tile does: it refuses with a message (category not the one in play, every star won, no
// life left, too few stars) or hands the level to the minigame page and opens it. After a won
// level a banner repeats, 5 s after the browser is shown, how far the goal still is.
#include "frame/Page.h"
#include "platform/display/ListenerHandle.h"
#include "platform/time/Clock.h"

class DBRow;
class GamecategoryListEntry;
class Notification;
struct Level;
namespace display {
class Image;
class Sprite;
class TextField;
} // namespace display
namespace ui {
class ScrollContainer;
} // namespace ui

class Gamecategories : public Page {
public:
    static constexpr qint64 BANNER_DELAY_MS = 5000;
    static constexpr qint64 BANNER_OPEN_MS = 10000;

    explicit Gamecategories(const QString& type = QStringLiteral("default"));
    ~Gamecategories() override;

    void show(const QString& animation = QStringLiteral("none")) override;
    void hide(const QString& direction = QStringLiteral("none")) override;

    // The level tap: refused with its message, or started on the minigame page.
    void onChooseLevel(Level* level);
    // The category is looked up again; one found replaces the shown entry.
    void onCategoryUnlock();
    // The banner's text for the category as it stands after a win; empty when none is due.
    QString bannerText() const;

    const QString typeOfGamecategories;
    // The category shown and its entry; null until one is found.
    DBRow* category() const { return category_; }
    GamecategoryListEntry* activeCategoryEntry() const { return activeCategoryEntry_; }
    ui::ScrollContainer* scroller() const { return scroller_; }
    display::Sprite* emptyState() const { return empty_; }
    display::TextField* emptyLabel() const { return emptyLabel_; }
    display::Image* logo() const { return logo_; }
    Notification* banner() const { return banner_; }

private:
    void build();
    void setupLevels();
    void addCategory(DBRow* category);
    DBRow* lookUpCategory() const;
    void refuse(const QString& text, bool thenLifes = false);
    void cancelBanner();

    bool built_ = false;
    DBRow* category_ = nullptr;
    GamecategoryListEntry* activeCategoryEntry_ = nullptr;
    display::Sprite* categoryContainer_ = nullptr;
    display::Image* bg_ = nullptr;
    display::Image* band_ = nullptr;
    display::Image* logo_ = nullptr;
    ui::ScrollContainer* scroller_ = nullptr;
    display::Sprite* empty_ = nullptr;
    display::TextField* emptyLabel_ = nullptr;
    Notification* banner_ = nullptr;
    display::ListenerHandle unlockListener_;
    timekeeping::Timer bannerTimer_;
};
