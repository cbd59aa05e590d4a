#pragma once
// What a player would call broken on the shown screen, checked at fixed points of a game played
// by touch: a texture asked for and missing, a text key shown raw, a text cut, a page opened over
// the one the player chose, a padlock on a picture the story gave. Each check returns its
// findings, one line each; an empty list is a clean screen.
#include "platform/display/ListenerHandle.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class App;
namespace display {
class DisplayObject;
class Stage;
} // namespace display

namespace screenchecks {

// Catches the asset manager's "no texture named" warnings while it lives (one at a time).
class MissingTextures {
public:
    MissingTextures();
    ~MissingTextures();
    MissingTextures(const MissingTextures&) = delete;
    MissingTextures& operator=(const MissingTextures&) = delete;
    // The names asked for in vain since the last call.
    QStringList take();
};

// The keys of the texts table of the game's database at that path whose text in that language is
// not the key itself (many keys are the German words they stand for).
QSet<QString> textKeys(const QString& databasePath, const QString& language);

// Visible text fields on the stage whose text is one of those keys, or looks like a key
// (lower_snake_case with an underscore and no space).
QStringList rawTextKeys(display::Stage* stage, const QSet<QString>& keys);
// Visible text fields whose laid-out text does not fit their box.
QStringList cutTexts(display::Stage* stage);
// Tiles of media rows (the files app, the profile's media) shown on the stage with the locked
// placeholder.
QStringList padlockedMedia(display::Stage* stage);

// Whether the object and every parent up to the stage is visible with some alpha and size.
bool shown(const display::DisplayObject* object);

// The hub's page changes, each marked as touched (a player's touch came shortly before it and after
// the change before) or asked (by the story, through allow()). The rest are pages that opened over
// another on their own.
class PageWatch {
public:
    // How long after a touch the page it opens may take to come (a slide, a short wait).
    static constexpr qint64 TOUCH_WINDOW_MS = 600;

    explicit PageWatch(App* app);
    // A player's touch: the next page change within the window is the player's.
    void touched();
    // The story may open that page on its own (its next change to it).
    void allow(const QString& page) { allowed_.insert(page); }
    // The story may always go from that page (empty: any) to that one on its own.
    void allowAlways(const QString& from, const QString& to) { always_.insert(from + " -> " + to); }
    // Whether the story asked for the change just made (the new page is current when asked).
    std::function<bool(const QString& from, const QString& to)> storyAsked;
    // The changes nobody asked for since the last call, as "from -> to".
    QStringList take();

private:
    App* app_;
    qint64 touchedAt_ = -1; // game time of the touch not yet answered by a page change
    QString last_;
    QSet<QString> allowed_, always_;
    QStringList unasked_;
    display::ListenerHandle listener_;
    QObject guard_; // the checks still waiting for their turn go with the watch
};

} // namespace screenchecks
