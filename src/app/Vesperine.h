#pragma once
// The entry point of the game: sets up the portrait stage with App as the root of the display
// tree, keeps the screen metrics of Config current on every resize and hands every uncaught
// error to App. It holds no game logic.
#include <QObject>
#include <memory>

namespace display {
class Stage;
}
class App;
class Config;

class Vesperine : public QObject {
public:
    // withWindow: a real window (desktop play); without, the stage paints offscreen.
    explicit Vesperine(bool withWindow);
    ~Vesperine() override;

    display::Stage* stage() const { return stage_.get(); }
    App* app() const;
    // Before the process ends: the story's writes of the last turn reach the database.
    void shutdown();
    // The run could not play: its storage cannot hold the game (the screen said why).
    bool failed() const;

private:
    void onResize(int width, int height);

    Config* config = nullptr;
    std::unique_ptr<display::Stage> stage_;
};
