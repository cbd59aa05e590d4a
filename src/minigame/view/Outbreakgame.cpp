#include "minigame/view/Outbreakgame.h"

#include "board/MinigameCanvas.h"
#include "board/PlayingField.h"
#include "board/PlayingFieldView.h"
#include "core/App.h"
#include "core/Config.h"
#include "data/SettingsModel.h"
#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "minigame/GamecategoriesModel.h"
#include "minigame/GamelevelsModel.h"
#include "minigame/view/LevelGoalsView.h"
#include "minigame/view/Minigame.h"
#include "minigame/view/MinigameDialogs.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/time/Clock.h"

#include <QJsonObject>
#include <QPointer>
#include <algorithm>
#include <cmath>

Outbreakgame::Outbreakgame(Level& level, Minigame* page) : level_(level), page_(page), goals_(level.goals) {
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) {
        if (!built_) build();
    });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        // The board leaves with its controller: its step queue and timers stop.
        if (board_) board_->stop();
        if (restoredListener_ && app && app->gamelevelsModel)
            app->gamelevelsModel->removeEventListener(restoredListener_);
        restoredListener_ = 0;
        if (skipTimer_) timekeeping::Clock::instance().cancel(skipTimer_);
        skipTimer_ = 0;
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
    built_ = true;
    const double s = viewsupport::scaleY();
    const double width = viewsupport::stageWidth();

    goalsView_ = addChild(new LevelGoalsView(goals_));
    goalsView_->setPosition(width / 2, 20 * s);

    display::TextFormat infoFormat;
    infoFormat.size = 22 * s;
    infoFormat.color = QColor(0xB7, 0xDE, 0xE2);
    info_ = addChild(new display::TextField(width - 80 * s, 30 * s, QString(), infoFormat));
    info_->setTouchable(false);
    info_->setPosition(40 * s, 116 * s);

    // The level-skip button: an icon over one line of text, the whole of it one tap.
    skipButton_ = addChild(new display::Sprite);
    skipButton_->setName(QStringLiteral("skipButton"));
    display::Image* icon = skipButton_->addChild(viewsupport::image(QStringLiteral("minigame_info")));
    icon->setWidth(76 * s);
    icon->setHeight(76 * s);
    icon->setTouchable(false);
    display::TextFormat hintFormat;
    hintFormat.font = QStringLiteral("Lato-Light");
    hintFormat.size = 28 * s;
    hintFormat.color = Qt::white;
    auto* hint = skipButton_->addChild(new display::TextField(
        width - 80 * s, 36 * s, viewsupport::lang(QStringLiteral("minigame_videohint")), hintFormat));
    hint->setWordWrap(false);
    hint->setTouchable(false);
    hint->setPosition(0, icon->height() + 4 * s);
    icon->setX((hint->width() - icon->width()) / 2);
    skipButton_->addChild(new HitArea(hint->width(), hint->y() + hint->height()));
    skipButton_->addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) {
        const auto* touch = display::TouchEvent::from(e);
        if (touch && touch->getTouch(skipButton_, display::TouchPhase::Ended) && inputAllowed())
            startLevelSkip();
    });

    // The board lays out and colours its cells at once, so the start dialog opens over it.
    board_ =
        std::make_unique<PlayingField>(level_, *Config::getInstance(), timekeeping::Clock::instance(), this);
    SettingsModel* settings = app ? app->settingsModel : nullptr;
    board_->setMinigamesHarder(settings && settings->getSettingInt(QStringLiteral("minigames_harder")) == 1);
    BoardLook look;
    look.colorblind = [] {
        App* hub = App::existingInstance();
        return hub && hub->settingsModel &&
               hub->settingsModel->getSettingInt(QStringLiteral("colorblind")) == 1;
    };
    look.particle = [](const QString& name, QPointF at, double scale, double seconds) {
        if (App* hub = App::existingInstance())
            hub->playParticleAnimation(name, at.x(), at.y(), scale, seconds);
    };
    boardView_ = addChild(new PlayingFieldView(*board_, look));
    boardView_->inputAllowed = [this] { return inputAllowed(); };
    boardView_->setup();
    layout();

    showStartDialog();
    if (app && app->gamelevelsModel)
        restoredListener_ = app->gamelevelsModel->addEventListener(
            GamelevelsModel::GAME_RESTORED, [this](const display::Event&) { gameover.clear(); }, this);
}

// The board in the middle of the space between the goals and the skip button, made smaller
// when it would not fit.
void Outbreakgame::layout() {
    const double s = viewsupport::scaleY();
    const double width = viewsupport::stageWidth();
    const double top = localToGlobal(QPointF(0, 0)).y();
    const double height = (stage() ? stage()->stageHeight() : viewsupport::stageHeight()) - top;
    skipButton_->setPosition((width - skipButton_->width()) / 2,
                             height - Config::getInstance()->getSafeSpace() - 20 * s - skipButton_->height());
    const double areaTop = info_->y() + info_->height() + 6 * s;
    const double areaBottom = skipButton_->y() - 10 * s;
    const double boardW = boardView_->boardWidth(), boardH = boardView_->boardHeight();
    if (boardW <= 0 || boardH <= 0) return;
    const double scale = std::min({1.0, width / boardW, std::max(0.1, areaBottom - areaTop) / boardH});
    boardView_->setScale(scale);
    // On whole pixels, so that the pictures are drawn sharp.
    boardView_->setPosition(std::round((width - boardW * scale) / 2),
                            std::round(areaTop + (areaBottom - areaTop - boardH * scale) / 2));
}

void Outbreakgame::showStartDialog() {
    // The interstitial timer of the advert layer pauses here; the desktop has none.
    if (!page_) return;
    QPointer<Outbreakgame> self(this);
    page_->dialogs().showStart(level_, [self](const QString& answer) {
        if (self) self->onStartAnswer(answer);
    });
}

void Outbreakgame::onStartAnswer(const QString& answer) {
    GamelevelsModel* levels = app ? app->gamelevelsModel : nullptr;
    if (answer == QLatin1String("start")) {
        if (app && app->settingsModel) app->settingsModel->setSetting(QStringLiteral("game_playing"), 1);
        started_ = true;
        gameover.clear();
        if (levels) {
            levels->currentLevel = &level_;
            levels->buyturns = 0;
            levels->buyturnsByAds = 0;
            levels->dispatchGameRestored();
            levels->dispatchGameStarted();
        }
        if (level_.popup_shown != 1 && !BoardLevel::isUnset(level_.popup_content) && page_) {
            page_->dialogs().showTutorial(level_);
            level_.popup_shown = 1;
            if (levels) levels->saveLevel(level_, {{"popup_shown", 1}});
        }
        return;
    }
    // Declined: the coloured board is kept, and the next play of the level starts from it.
    if (board_) level_.playingfield_current = board_->optionsCurrentJson();
    if (levels) {
        levels->saveLevel(level_, {{"playingfield_current", level_.playingfield_current}});
        levels->dispatchGameover(GameOverRecord::ended(GameOverRecord::CANCEL));
    }
}

void Outbreakgame::processBlockResolve(const std::vector<ResolveEntry>& resolves, bool decrTurn) {
    if (!gameover.isEmpty()) return;
    for (const ResolveEntry& entry : resolves)
        goals_.incrGoal(entry);
    if (goalsView_) goalsView_->update();
    if (!resolves.empty() && goals_.checkGoalState()) {
        // The move that fills the last goal wins, even on the last turn, and uses no turn.
        gameover = GAME_IS_WON;
        if (app && app->gamelevelsModel) app->gamelevelsModel->dispatchGameover(GameOverRecord::won(false));
        return;
    }
    if (decrTurn && page_) page_->decrTurn();
}

void Outbreakgame::noTurnsLeft() {
    // Marked first: the page may have turns bought (and the play restored) before this returns.
    gameover = NO_TURNS_LEFT;
    if (app && app->gamelevelsModel)
        app->gamelevelsModel->dispatchGameover(GameOverRecord::ended(GameOverRecord::NO_TURNS_LEFT));
}

void Outbreakgame::showInfo(const QString& text) {
    if (info_) info_->setText(text);
}

void Outbreakgame::onCancelBoost() {
    if (board_) board_->deactivateBoost();
    showInfo(QString());
}

void Outbreakgame::boardEvent(const BoardEvent& event) {
    if (event.type == BoardEvent::Type::Sound) {
        if (app) app->playSound(QString::fromLatin1(boardSoundName(event.sound)));
        return;
    }
    if (boardView_) boardView_->boardEvent(event);
}

void Outbreakgame::startLevelSkip() {
    if (!gameover.isEmpty() || !started_ || !app) return;
    QPointer<Outbreakgame> self(this);
    const QString text = viewsupport::replaceFirst(viewsupport::lang(QStringLiteral("skip_hack_popup")),
                                                   QString::number(GamelevelsModel::LEVEL_SKIP_COST));
    app->showPopup(
        text, QStringLiteral("choice"),
        [self](bool yes) {
            if (self && yes) self->runSkip();
        },
        {{"text_key", QStringLiteral("skip_hack_popup")}}, QStringLiteral("minigame"));
}

void Outbreakgame::runSkip() {
    // A play that ended meanwhile is not skipped any more.
    if (!gameover.isEmpty() || !app || !app->gamecategoriesModel || !app->gamelevelsModel) return;
    const DBRow* category = app->gamecategoriesModel->getCategoryById(level_.category_id);
    if (!category) return;
    GamelevelsModel* levels = app->gamelevelsModel;
    constexpr int cost = GamelevelsModel::LEVEL_SKIP_COST;
    if (!app->changeCurrency(-cost)) {
        // The currency has said what is missing; when currency comes while this play runs, the
        // skip is paid then, without a second question.
        QPointer<Outbreakgame> self(this);
        levels->addPlayPurchase(QStringLiteral("skip_level"), 1, cost, [self](bool paid) {
            if (self && paid) self->runSkip();
        });
        return;
    }
    if (app->settingsModel)
        app->settingsModel->saveEvent({{"kind", "game_level_skipped"},
                                       {"gamecategory_id", level_.category_id},
                                       {"level_id", level_.id},
                                       {"cost", cost},
                                       {"cost_default", cost},
                                       {"difficulty", level_.stars_earned + 1}});
    level_.skipped = 1;
    // Paid is won: no move counts from here on, and the win itself follows a moment later.
    gameover = GAME_IS_WON;
    QPointer<Outbreakgame> self(this);
    skipTimer_ = timekeeping::Clock::instance().singleShot(
        SKIP_WIN_DELAY_MS,
        [self] {
            if (!self) return;
            self->skipTimer_ = 0;
            if (self->app && self->app->gamelevelsModel)
                self->app->gamelevelsModel->dispatchGameover(GameOverRecord::won(true));
        },
        this);
}
