#pragma once
// The tester's panel of the automatic flow test: while its status is "running" the views answer
// their own prompts and cut their waits short, so the story plays through by itself; they report
// what they meet here. It lies on the top layer and survives reloads (the hub keeps it).
#include "apps/AblauftestPanel.h"
#include "core/MainView.h"
#include "platform/display/ListenerHandle.h"

#include <QList>
#include <QString>

namespace display {
class Button;
class TextField;
class Sprite;
} // namespace display
class DebugTextLayer;

class TestOverlay : public MainView, public AblauftestPanel {
public:
    static inline const QString STOPPED = QStringLiteral("stopped");
    static inline const QString RUNNING = QStringLiteral("running");
    static inline const QString RESTARTING = QStringLiteral("restarting..");

    TestOverlay();
    // Points App::ablauftestFactory at this panel (once, at program start).
    static void registerFactory();

    QString status() const override { return status_; }

    // The buttons, also for tests and the command line's driver.
    void start();
    void stop();
    void reset();
    void toggle();
    void showLog();
    void hideLog();

    QString statusText() const;
    const QList<int>& branches() const { return branches_; }
    int messageCount() const { return messageCount_; }
    QString logText() const { return log_; }
    QString currentNodeId() const { return nodeId_; }
    QString currentChapter() const { return chapter_; }

private:
    void build();
    // The status and the buttons that go with it.
    void setStatus(const QString& status);
    void onUpdate(const QVariantMap& data);
    void refresh();
    void openNewChapter(const QVariantMap& chatType);

    QString status_ = STOPPED;
    QString nodeId_ = QStringLiteral("-");
    QString chapter_ = QStringLiteral("-");
    QList<int> branches_;
    int messageCount_ = 0;
    QString log_;
    display::ListenerHandle listener_;

    display::Sprite* panel_ = nullptr;
    display::TextField* statusLabel_ = nullptr;
    display::Button* startButton_ = nullptr;
    display::Button* stopButton_ = nullptr;
    display::Button* resetButton_ = nullptr;
    display::Button* logButton_ = nullptr;
    DebugTextLayer* logView_ = nullptr;
    bool isShown_ = true;
};
