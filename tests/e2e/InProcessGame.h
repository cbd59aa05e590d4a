#pragma once
// The whole game in the test's process, as the entry point starts it: the hub as root of an
// offscreen stage, the manual clock, a trace of its own. Tests play it by touch, as a player does.
#include "app/App.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace display {
class DisplayObject;
class Stage;
} // namespace display

// The names of one kind of line of a trace file; error lines whole, as JSON.
QStringList traced(const QString& file, const QString& kind);

class InProcessGame {
public:
    // On that storage folder (a game process's, or a fresh one); offline without serverUrl.
    InProcessGame(const QString& storage, const QString& serverUrl = QString());
    // Quits as the entry point does: the last turn's writes reach the database first.
    ~InProcessGame();
    InProcessGame(const InProcessGame&) = delete;
    InProcessGame& operator=(const InProcessGame&) = delete;

    // Turns (events, the database queue, then 16 ms of game time) until done() holds. While a
    // server request is out the game's clock stands still, so the server answers "at once".
    bool pump(const std::function<bool()>& done, qint64 clockMs = 30000, int realMs = 15000);
    void run(qint64 ms);

    // A finger on the middle of what is shown.
    void tap(display::DisplayObject* object);
    // A first start as a player walks it: the language page (the tile of language, or the one
    // preselected when empty), the intro, the episode's page, up to the contact list. A failure
    // is the test's (check with ASSERT_NO_FATAL_FAILURE).
    void walkToContactList(const QString& language = QString());
    // A new installation's unknown caller, declined, and the popup that follows answered.
    void declineFirstCall();

    // The view of that class inside the popup frame, once the frame has shown it.
    template <class View> View* popupView(const char* name) {
        View* view = nullptr;
        pump([&] {
            view = popupChild<View>(name);
            return view != nullptr;
        });
        run(800); // the frame's opening animation
        return view;
    }

    QStringList traced(const QString& kind) const { return ::traced(trace_, kind); }
    QString traceFile() const { return trace_; }
    display::Stage* stage() const { return stage_.get(); }

    App* app = nullptr;
    // Told of every tap() before it lands (a watch of what the player's touches open).
    std::function<void()> onTap;

private:
    template <class View> View* popupChild(const char* name) const {
        display::DisplayObject* child = shownPopupChild(name);
        return child ? dynamic_cast<View*>(child) : nullptr;
    }
    display::DisplayObject* shownPopupChild(const char* name) const;

    QString storage_, trace_;
    QString previousFolder_, previousStorage_;
    std::unique_ptr<display::Stage> stage_;
};
