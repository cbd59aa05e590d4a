#pragma once
// The command line's flow test: plays the whole game with no hand on it. It creates the tester's
// panel as soon as the hub has its top layer and presses Start, presses Start again whenever the
// first page stops the run, and does what a tester's hand would: taps the preselected language
// on the first start's language page, answers the game's own info popups, and opens the chat in
// which the story waits. It ends the process with 0 once the story has reported its end and the
// end page is on screen, and with 1 (traced as an error, the reason on standard error) when the
// end page does not come.
#include <QObject>
#include <functional>

class FlowTestDriver : public QObject {
public:
    explicit FlowTestDriver(std::function<void(int exitCode)> finish);
    bool gameOver() const { return gameOver_; }

private:
    void poll();

    std::function<void(int)> finish_;
    bool gameOver_ = false;
    bool finished_ = false;
    qint64 gameOverAt_ = 0;
    bool listening_ = false;
    qint64 languageTapAt_ = 0;
    qint64 popupSeenAt_ = 0;
    qint64 lastChatOpen_ = 0;
};
