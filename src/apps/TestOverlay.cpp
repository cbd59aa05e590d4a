/*
 * Shows the flow test's state and collects what the views report. Each time the panel is added to
 * the stage it rebuilds its controls, listens to the hub's update event and falls back to stopped;
 * leaving the stage ends the listening. Button taps go through setStatus, which keeps the status
 * and the visible buttons together, while onUpdate sorts the reports by kind into node, chapter,
 * branches and log. refresh then writes the status text from these members.
 */
#include "apps/TestOverlay.h"
#include "chat/ChatRelay.h"
#include "core/Hub.h"
#include "core/hub/FlowTestHooks.h"
#include "core/hub/Navigation.h"

#include "apps/DebugTextLayer.h"

#include "core/Config.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/Page.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"
#include "story/ChatTypesModel.h"

#include <QPointer>

using namespace viewsupport;

namespace {
constexpr double BOX = 220; // design px, the status box's side
} // namespace

void TestOverlay::registerFactory() {
    FlowTestHooks::ablauftestFactory() = [] { return new TestOverlay(); };
}

TestOverlay::TestOverlay() {
    setName(QStringLiteral("testOverlay"));
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) {
        // Placed again after every reload: the controls are built anew, the branches kept.
        build();
        // The check prevents a second subscription, which would count every log message twice.
        if (!listener_.active())
            listener_ = app->sprite().listen(Hub::ABLAUFTEST_UPDATE, [this](const display::Event& event) {
                onUpdate(event.data.toMap());
            });
        // Has to follow build, since it sets the new buttons' visibility. It also ends the
        // "restarting.." status once the panel is placed again after a reset.
        stop();
    });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { listener_.reset(); });
}

void TestOverlay::build() {
    // The old controls are disposed of here, so every control pointer must be assigned again
    // below. Log and count start over with them; node and chapter stay.
    removeChildren(0, -1, true);
    messageCount_ = 0;
    log_.clear();
    const double s = scaleY();
    const double box = BOX * s;
    const double right = stageWidth();

    panel_ = addChild(new display::Sprite());
    panel_->setY(250 * s);
    auto* toggleButton = panel_->addChild(DebugTextLayer::textButton(
        QStringLiteral("toggle"), QStringLiteral("-"), 40 * s, 40 * s, QColor(0, 0, 0, 180)));
    // The toggle stands left of the box. When the panel is shifted by the box's width, the button
    // ends up 44 design pixels from the screen's right edge and can still be tapped.
    toggleButton->setX(right - box - 44 * s);
    toggleButton->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) { toggle(); });

    auto* ground = panel_->addChild(image(QStringLiteral("trans2")));
    ground->setWidth(box);
    ground->setHeight(box);
    ground->setX(right - box);
    ground->setTouchable(false);

    statusLabel_ = panel_->addChild(new display::TextField(box - 16 * s, box * 0.62));
    statusLabel_->setFormat(DebugTextLayer::labelFormat(17 * s));
    statusLabel_->setTouchable(false);
    statusLabel_->setPosition(right - box + 8 * s, 8 * s);

    // In design pixels: (220 - 24) / 2 = 98 per button, with gaps of 8 at the left, between and at
    // the right.
    const double bw = (box - 24 * s) / 2;
    const double bh = 44 * s;
    const double by = box - bh - 10 * s;
    startButton_ = panel_->addChild(DebugTextLayer::textButton(
        QStringLiteral("start"), QStringLiteral("Start"), bw, bh, QColor(0x2e, 0x7d, 0x4f)));
    stopButton_ = panel_->addChild(DebugTextLayer::textButton(QStringLiteral("stop"), QStringLiteral("Stop"),
                                                              bw, bh, QColor(0x9c, 0x2f, 0x2f)));
    resetButton_ = panel_->addChild(DebugTextLayer::textButton(
        QStringLiteral("reset"), QStringLiteral("Reset"), bw, bh, QColor(0x3a, 0x4a, 0x6e)));
    startButton_->setPosition(right - box + 8 * s, by);
    // Start and stop share one place; setStatus never shows both.
    stopButton_->setPosition(right - box + 8 * s, by);
    resetButton_->setPosition(right - box + 16 * s + bw, by);
    startButton_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) { start(); });
    stopButton_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) { stop(); });
    resetButton_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) { reset(); });

    logButton_ = panel_->addChild(DebugTextLayer::textButton(QStringLiteral("log"), QStringLiteral("0"), box,
                                                             40 * s, QColor(0, 0, 0, 200)));
    logButton_->setPosition(right - box, box + 6 * s);
    logButton_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) { showLog(); });

    // The log: a veil over the whole screen with the messages scrolling under a close button.
    logView_ = addChild(new DebugTextLayer());
    logView_->setName(QStringLiteral("logView"));
    logView_->setOnClose([this] { hideLog(); });
    logView_->setVisible(false);
    // A panel folded away before the reload comes back folded, without a tween.
    if (!isShown_) panel_->setX(box);
}

void TestOverlay::setStatus(const QString& status) {
    status_ = status;
    // The status is kept even before the first build, when there are no buttons to switch.
    if (!startButton_) return;
    // Stopped: start and reset; running: stop only; restarting: reset only.
    startButton_->setVisible(status == STOPPED);
    stopButton_->setVisible(status == RUNNING);
    resetButton_->setVisible(status != RUNNING);
}

void TestOverlay::start() {
    // Set before the chat opens, so that its views already find the test running.
    setStatus(RUNNING);
    Navigation::current().gotoCurrentChat();
    refresh();
}

void TestOverlay::stop() {
    setStatus(STOPPED);
    refresh();
}

// Unlike stop, this also forgets the branches. The restart comes last, after the panel has shown
// its cleared state.
void TestOverlay::reset() {
    setStatus(RESTARTING);
    log_.clear();
    messageCount_ = 0;
    branches_.clear();
    if (logView_) logView_->setText(QString());
    if (logButton_) logButton_->setText(QStringLiteral("0"));
    refresh();
    Start::current().settingsModel().restartGame();
}

void TestOverlay::toggle() {
    if (!panel_) return;
    isShown_ = !isShown_;
    // A tap during the slide drops the running tween, so two of them never pull the panel in
    // opposite directions.
    anim::Juggler::main().removeTweens(panel_);
    anim::Juggler::main().tween(panel_, 0.4, QVariantMap{{"x", isShown_ ? 0.0 : BOX * scaleY()}});
}

void TestOverlay::showLog() {
    if (!logView_) return;
    logView_->setVisible(true);
    logButton_->setVisible(false);
}

void TestOverlay::hideLog() {
    if (!logView_) return;
    logView_->setVisible(false);
    logButton_->setVisible(true);
}

QString TestOverlay::statusText() const {
    // The panel outlives starts, but it is refreshed only while it stands on a start's top layer.
    const QString abtest =
        Start::current().settingsModel().getSetting(QStringLiteral("abtest_id")).toString();
    // arg fills the lowest markers left: first %1 and %2, then %3, then %4 and %5. The order of
    // the calls therefore decides which value lands where.
    return QStringLiteral("Ablauftest: %1\nAB-Test: %2\nAbzweigungen: %3\nNode-Id: %4\nKapitel: %5")
        .arg(status_, abtest)
        .arg(branches_.size())
        .arg(nodeId_, chapter_);
}

void TestOverlay::refresh() {
    if (statusLabel_) statusLabel_->setText(statusText());
}

void TestOverlay::onUpdate(const QVariantMap& data) {
    if (data.isEmpty()) return;
    const QString kind = data.value(QStringLiteral("kind")).toString();
    if (kind == QLatin1String("app_ready")) {
        // stop refreshes the text itself, so the function can return.
        stop();
        return;
    }
    if (kind == QLatin1String("current_message")) {
        const QVariantMap node = data.value(QStringLiteral("node")).toMap();
        nodeId_ = node.value(QStringLiteral("id")).toString();
        chapter_ = node.value(QStringLiteral("chapter_id")).toString();
    } else if (kind == QLatin1String("abzweigung")) {
        const int id = data.value(QStringLiteral("node_id")).toInt();
        // Each branch counts once: reports for 4, 7 and 4 leave two entries.
        if (!branches_.contains(id)) branches_ << id;
    } else if (kind == QLatin1String("new_chapter")) {
        const QVariantMap chatType = data.value(QStringLiteral("chatType")).toMap();
        const int id = chatType.value(QStringLiteral("id")).toInt();
        // The chat on screen already is that chat: nothing to open, nothing to show.
        if (Navigation::current().activePage())
            if (auto* chat = dynamic_cast<ChatRelay*>(Navigation::current().activePage());
                chat && chat->relayChatTypeId() == id)
                return;
        openNewChapter(chatType);
    } else if (kind == QLatin1String("log")) {
        // The whole text is kept and handed over again, so the log view is current even while
        // hidden.
        log_ += data.value(QStringLiteral("message")).toString() + QLatin1Char('\n');
        ++messageCount_;
        if (logView_) logView_->setText(log_);
        if (logButton_) logButton_->setText(QString::number(messageCount_));
    }
    refresh();
}

// Opens the chat one second after the report. Hub and start are checked when the wait ends,
// because either may have gone in the meantime.
void TestOverlay::openNewChapter(const QVariantMap& chatType) {
    HubPointer hub(app);
    timekeeping::Clock::instance().singleShot(
        1000,
        [hub, chatType] {
            // The panel is a run object: its wait may come due after quit, when no start is left.
            Start* start = Start::active();
            if (!hub || !start) return;
            // Read only now, so the setting's value after the wait decides the page. The
            // alternative chat gets no chat type passed along.
            if (start->settingsModel().getSettingInt(QStringLiteral("current_chatkind")) > 0)
                Navigation::current().addPage(QStringLiteral("chat_alternative"), {}, QStringLiteral("left"));
            else
                Navigation::current().addPage(QStringLiteral("Chat"), chatType, QStringLiteral("left"));
        },
        this);
}
