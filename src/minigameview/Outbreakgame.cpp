#include "minigameview/Outbreakgame.h"
#include "core/hub/DeviceServices.h"
#include "core/hub/EconomyCalls.h"
#include "core/hub/Overlays.h"
#include "core/hub/SoundAndVideo.h"

#include "board/BoardBoost.h"
#include "board/PlayingField.h"
#include "boardview/MinigameCanvas.h"
#include "boardview/PlayingFieldView.h"
#include "core/Config.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "economy/AdvertsAds.h"
#include "frame/ViewSupport.h"
#include "minigame/GamecategoriesModel.h"
#include "minigame/GamelevelsModel.h"
#include "minigameview/Boost.h"
#include "minigameview/GameBoosts.h"
#include "minigameview/GameGoals.h"
#include "minigameview/Minigame.h"
#include "minigameview/MinigameDialogs.h"
#include "minigameview/MinigameVideoHint.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/time/Clock.h"

#include <QJsonObject>
#include <QPointer>
#include <algorithm>
#include <cmath>

Outbreakgame::Outbreakgame(std::shared_ptr<LevelPlay> play, Minigame* page)
    : play_(std::move(play)), level_(play_->level()), page_(page) {
    buildOnFirstStage([this] { build(); });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        // The board leaves with its controller: its step queue and timers stop.
        if (board_) board_->stop();
        skipTimer_.stop();
    });
}

Outbreakgame::~Outbreakgame() {
    if (board_) board_->stop();
}

double Outbreakgame::getLineSize() {
    return MinigameCanvas::lineSize();
}

bool Outbreakgame::inputAllowed() const {
    return !page_ || !page_->isModalShown();
}

void Outbreakgame::build() {
    const double s = viewsupport::scaleY();
    const double width = viewsupport::stageWidth();

    goalsView_ = addChild(new GameGoals(play_->goals().goals(), QStringLiteral("game")));
    goalsView_->setPosition(width / 2 - GameGoals::BG_WIDTH * viewsupport::scaleX() / 2, 20 * s);

    display::TextFormat infoFormat;
    infoFormat.size = 22 * s;
    infoFormat.color = QColor(0xB7, 0xDE, 0xE2);
    infoFormat.hAlign = display::HAlign::Center;
    info_ = addChild(new display::TextField(width - 80 * s, 30 * s, QString(), infoFormat));
    info_->setTouchable(false);
    info_->setWordWrap(true);
    info_->setAutoSize(display::TextAutoSize::Vertical);
    info_->setPosition(40 * s, goalsView_->y() + GameGoals::BG_HEIGHT * s + 4 * s);

    skipButton_ = addChild(new MinigameVideoHint());
    skipButton_->addEventListener(MinigameVideoHint::BUTTON_CLICKED, [this](const display::Event&) {
        if (inputAllowed()) startLevelSkip();
    });

    // The boost bar stands where the skip button stands, hidden: nothing shows it.
    boosts_ = addChild(new GameBoosts(&level_));
    boosts_->setVisible(false);
    boosts_->addEventListener(GameBoosts::BOOST_TOUCHED, [this](const display::Event& e) {
        onBoostTouched(e.data.toMap().value(QStringLiteral("boost")).toString());
    });
    display::TextFormat cancelFormat;
    cancelFormat.font = QStringLiteral("Lato-Bold");
    cancelFormat.size = 44 * s;
    cancelFormat.color = Qt::white;
    cancelFormat.hAlign = display::HAlign::Center;
    cancelFormat.vAlign = display::VAlign::Center;
    cancelBoost_ = addChild(new display::TextField(70 * s, 70 * s, QStringLiteral("X"), cancelFormat));
    cancelBoost_->setName(QStringLiteral("cancelBoost"));
    cancelBoost_->setVisible(false);
    cancelBoost_->addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) {
        const auto* touch = display::TouchEvent::from(e);
        if (touch && touch->getTouch(cancelBoost_, display::TouchPhase::Ended)) onCancelBoost();
    });

    // The board lays out and colours its cells at once, so the start dialog opens over it.
    board_ =
        std::make_unique<PlayingField>(level_, *Config::getInstance(), timekeeping::Clock::instance(), this);
    board_->setMinigamesHarder(
        Start::current().settingsModel().getSettingInt(QStringLiteral("minigames_harder")) == 1);
    BoardLook look;
    look.colorblind = [] {
        return Start::current().settingsModel().getSettingInt(QStringLiteral("colorblind")) == 1;
    };
    // The board's view is ours: it draws while this play stands.
    look.particle = [](const QString& name, QPointF at, double scale, double seconds) {
        SoundAndVideo::current().playParticleAnimation(name, at.x(), at.y(), scale, seconds);
    };
    boardView_ = addChild(new PlayingFieldView(*board_, look));
    boardView_->setInputAllowed([this] { return inputAllowed(); });
    // The water of the layout is reported while the board sets up, before the start dialog.
    settingUp_ = true;
    boardView_->setup();
    settingUp_ = false;
    layout();

    showStartDialog();
}

// The board in the middle of the space between the goals and the skip button, made smaller
// when it would not fit.
void Outbreakgame::layout() {
    const double s = viewsupport::scaleY();
    const double width = viewsupport::stageWidth();
    const double top = localToGlobal(QPointF(0, 0)).y();
    const double height = (stage() ? stage()->stageHeight() : viewsupport::stageHeight()) - top;
    const double foot = height - Config::getInstance()->getSafeSpace() - 20 * s;
    skipButton_->setPosition((width - skipButton_->width()) / 2, foot - skipButton_->height());
    boosts_->setPosition((width - GameBoosts::BG_WIDTH * s) / 2, foot - GameBoosts::BG_HEIGHT * s);
    cancelBoost_->setPosition(width - cancelBoost_->width() - 10 * s, foot - cancelBoost_->height());
    const double areaTop = info_->y() + 30 * s + 6 * s;
    // Between the goals and the higher of the skip button and the (hidden) boost bar.
    const double areaBottom = std::min(skipButton_->y(), boosts_->y()) - 10 * s;
    const double boardW = boardView_->boardWidth(), boardH = boardView_->boardHeight();
    if (boardW <= 0 || boardH <= 0) return;
    const double scale = std::min({1.0, width / boardW, std::max(0.1, areaBottom - areaTop) / boardH});
    boardView_->setScale(scale);
    // On whole pixels, so that the pictures are drawn sharp.
    boardView_->setPosition(std::round((width - boardW * scale) / 2),
                            std::round(areaTop + (areaBottom - areaTop - boardH * scale) / 2));
}

void Outbreakgame::showStartDialog() {
    // No interstitial interrupts a level: its timer pauses until a level is lost for want of
    // turns (the desktop has no advert layer).
    if (app)
        if (AdvertsAds* ads = DeviceServices::current().advertsService()) ads->stopInterstitialTimeout();
    if (!page_) return;
    QPointer<Outbreakgame> self(this);
    page_->dialogs().showStart(level_, [self](const QString& answer) {
        if (self) self->onStartAnswer(answer);
    });
}

void Outbreakgame::onStartAnswer(const QString& answer) {
    GamelevelsModel& levels = Start::current().gamelevelsModel();
    if (answer == QLatin1String("start")) {
        Start::current().settingsModel().setSetting(QStringLiteral("game_playing"), 1);
        play_->start();
        levels.startLevel(level_);
        levels.dispatchGameRestored();
        levels.dispatchGameStarted();
        if (level_.popup_shown != 1 && !BoardLevel::isUnset(level_.popup_content) && page_) {
            page_->dialogs().showTutorial(level_);
            level_.popup_shown = 1;
            levels.saveLevel(level_, {{"popup_shown", 1}});
        }
        return;
    }
    // Declined: the coloured board is kept, and the next play of the level starts from it.
    play_->decline();
    if (board_) level_.playingfield_current = board_->optionsCurrentJson();
    levels.saveLevel(level_, {{"playingfield_current", level_.playingfield_current}});
    levels.dispatchGameover(GameOverRecord::ended(GameOverRecord::CANCEL));
}

QString Outbreakgame::gameover() const {
    switch (play_->outcome()) {
    case LevelPlay::Outcome::Won:
        return GAME_IS_WON;
    case LevelPlay::Outcome::OutOfTurns:
    case LevelPlay::Outcome::Lost:
        return NO_TURNS_LEFT;
    default:
        return QString();
    }
}

void Outbreakgame::processBlockResolve(const std::vector<ResolveEntry>& resolves, bool decrTurn) {
    // What the board holds from its set-up on (the water of the layout) counts at once, without a
    // turn; the level is decided only by a move, which counts only while the play runs.
    if (settingUp_) return showCounted(play_->countSetup(resolves));
    const LevelPlay::Move move = play_->move(resolves, decrTurn);
    showCounted(move.counted);
    if (move.turnUsed && page_) page_->updateTurnsDisplay();
    // Announced once, by the move that decided it (a later report of the same turn is not
    // taken), and decided before it is announced: the page may have turns bought (and the play
    // going on) before this returns.
    if (!move.decided) return;
    GamelevelsModel& levels = Start::current().gamelevelsModel();
    if (move.outcome == LevelPlay::Outcome::Won)
        levels.dispatchGameover(GameOverRecord::won(false));
    else
        levels.dispatchGameover(GameOverRecord::ended(GameOverRecord::NO_TURNS_LEFT));
}

void Outbreakgame::showCounted(const std::vector<int>& counted) {
    if (!goalsView_) return;
    for (int goal : counted)
        if (goal >= 0) goalsView_->countInto(goal);
}

void Outbreakgame::showInfo(const QString& text) {
    if (info_) info_->setText(text);
}

void Outbreakgame::onCancelBoost() {
    if (board_) board_->deactivateBoost();
    showInfo(QString());
    if (cancelBoost_) cancelBoost_->setVisible(false);
    if (boardView_) boardView_->stopBlockHighlightAnimation();
    if (boosts_) boosts_->removeActiveHighlight();
}

void Outbreakgame::onBoostTouched(const QString& type) {
    Boost* button = boosts_ ? boosts_->boost(type) : nullptr;
    if (!button || !board_) return;
    if (!button->isActivated())
        return Overlays::current().showPopupKey(QStringLiteral("hackerstufe_zugering"),
                                                QStringLiteral("info"), {}, {}, QStringLiteral("minigame"));
    if (board_->activeBoost() == boardBoostFromName(type)) return onCancelBoost();
    if (Boost::stockOf(type) <= 0) {
        const QString stock = Boost::stockType(type);
        if (stock == QLatin1String("key"))
            EconomyCalls::current().showBoostKeyOverlay();
        else if (stock == QLatin1String("bomb"))
            EconomyCalls::current().showBoostBombOverlay();
        else
            EconomyCalls::current().showBoostBlockOverlay();
        return;
    }
    board_->activateBoost(boardBoostFromName(type));
    boosts_->highlightActiveBoost(type);
    boardView_->startBlockHighlightAnimation();
    showInfo(button->infoText());
    cancelBoost_->setVisible(true);
}

void Outbreakgame::boardEvent(const BoardEvent& event) {
    if (event.type == BoardEvent::Type::Sound) {
        if (app) SoundAndVideo::current().playSound(QString::fromLatin1(boardSoundName(event.sound)));
        return;
    }
    if (boardView_) boardView_->boardEvent(event);
}

void Outbreakgame::viewsMoved(std::span<const BoardEvent::Moved> moved, BoardEvent::Motion motion) {
    if (boardView_) boardView_->viewsMoved(moved, motion);
}

void Outbreakgame::startLevelSkip() {
    if (!play_->isPlaying()) return;
    QPointer<Outbreakgame> self(this);
    const QString text = viewsupport::replaceFirst(viewsupport::lang(QStringLiteral("skip_hack_popup")),
                                                   QString::number(GamelevelsModel::LEVEL_SKIP_COST));
    Overlays::current().showPopup(
        text, QStringLiteral("choice"),
        [self](bool yes) {
            if (self && yes) self->runSkip();
        },
        {{"text_key", QStringLiteral("skip_hack_popup")}}, QStringLiteral("minigame"));
}

void Outbreakgame::runSkip() {
    // A play that ended meanwhile is not skipped any more.
    if (!play_->isPlaying()) return;
    const DBRow* category = Start::current().gamecategoriesModel().getCategoryById(level_.category_id);
    if (!category) return;
    GamelevelsModel& levels = Start::current().gamelevelsModel();
    constexpr int cost = GamelevelsModel::LEVEL_SKIP_COST;
    if (!EconomyCalls::current().changeCurrency(-cost)) {
        // The currency has said what is missing; when currency comes while this play runs, the
        // skip is paid then, without a second question.
        QPointer<Outbreakgame> self(this);
        levels.addPlayPurchase(QStringLiteral("skip_level"), 1, cost, [self](bool paid) {
            if (self && paid) self->runSkip();
        });
        return;
    }
    Start::current().settingsModel().saveEvent({{"kind", "game_level_skipped"},
                                                {"gamecategory_id", level_.category_id},
                                                {"level_id", level_.id},
                                                {"cost", cost},
                                                {"cost_default", cost},
                                                {"difficulty", level_.stars_earned + 1}});
    // Paid is won (the level is marked skipped): no move counts from here on, and the win itself
    // follows a moment later.
    play_->win(true);
    skipTimer_.start(SKIP_WIN_DELAY_MS,
                     [] { Start::current().gamelevelsModel().dispatchGameover(GameOverRecord::won(true)); });
}
