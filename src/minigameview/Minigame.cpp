#include "minigameview/Minigame.h"
#include "core/hub/DeviceServices.h"
#include "core/hub/EconomyCalls.h"
#include "core/hub/MinigameCalls.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"
#include "core/hub/SoundAndVideo.h"

#include "board/PlayingField.h"
#include "core/Config.h"
#include "core/Hub.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "economy/AdvertsAds.h"
#include "frame/BackButton.h"
#include "frame/CurrencyShow.h"
#include "frame/Header.h"
#include "frame/PageContent.h"
#include "frame/Popup.h"
#include "frame/ViewSupport.h"
#include "media/PopupPicture.h"
#include "minigame/GamecategoriesModel.h"
#include "minigame/GamelevelsModel.h"
#include "minigameview/Outbreakgame.h"
#include "minigameview/PopupMinigameDialogs.h"
#include "minigameview/TurnsLeft.h"
#include "minigameview/TurnsProgress.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/time/Clock.h"
#include "story/ChatTypesModel.h"
#include "story/Node.h"
#include "story/NodesModel.h"
#include "story/TutorialsModel.h"

#include <QJsonObject>
#include <QPointer>
#include <algorithm>

namespace {

const QString MINIGAME = QStringLiteral("minigame");

} // namespace

Minigame::Minigame() : dialogs_(std::make_unique<PopupMinigameDialogs>()) {
    setName(QStringLiteral("Minigame"));
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) {
        if (built_) return;
        // Hidden until the hub shows it; every departure ends invisible.
        setVisible(false);
        if (!hasEventListener(HIDE_FINISHED))
            addEventListener(HIDE_FINISHED, [this](const display::Event&) { setVisible(false); });
        MyAssetManager* assets = MyAssetManager::getInstance();
        if (assets->getTextureAtlas(QStringLiteral("minigame")) &&
            assets->checkStandaloneTextureName(QStringLiteral("minigame_bg")))
            return build();
        assets->enqueue(QStringLiteral("assets/graphics/atlases/minigame.json"));
        assets->enqueue(QStringLiteral("assets/graphics/content/bgs/minigame_bg.png"));
        QPointer<Minigame> self(this);
        built_ = true; // building is under way
        assets->loadQueue([self] {
            if (!self) return;
            self->built_ = false;
            self->build();
        });
    });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        // A reload takes the page away: nothing of its play listens on.
        gameOverListener_.reset();
        adListener_.reset();
    });
}

Minigame::~Minigame() = default;

void Minigame::setDialogs(std::unique_ptr<MinigameDialogs> dialogs) {
    if (dialogs) dialogs_ = std::move(dialogs);
}

int Minigame::setting(const char* key) const {
    return int(Start::current().settingsModel().getSettingInt(QString::fromLatin1(key)));
}

void Minigame::setSetting(const char* key, const QVariant& value) const {
    Start::current().settingsModel().setSetting(QString::fromLatin1(key), value);
}

void Minigame::levelEvent(const QString& kind, QJsonObject fields) const {
    if (!level_) return;
    fields.insert(QStringLiteral("kind"), kind);
    fields.insert(QStringLiteral("level_id"), level_->id);
    Start::current().settingsModel().saveEvent(fields);
}

void Minigame::build() {
    if (built_) return;
    built_ = true;
    const double s = viewsupport::scaleY();
    const double width = viewsupport::stageWidth();
    body_ = addChild(new PageContent());
    body_->setBg(QStringLiteral("minigame_bg"), true, true);

    header_ = addChild(new Header(
        viewsupport::themeColor(QStringLiteral("Header.BackgroundMinigame")).rgb() & 0xFFFFFF, true));
    const double safe = header_->safeSpace();
    backButton_ = header_->addChild(new BackButton());
    backButton_->setPosition(20, safe);
    logo_ = header_->addChild(viewsupport::image(QStringLiteral("minigame_headerlogo")));
    logo_->setWidth(409 * s);
    logo_->setHeight(67 * s);
    logo_->setTouchable(false);
    const double headerHeight = header_->headerHeight();
    logo_->setPosition((width - logo_->width()) / 2, safe + (headerHeight - logo_->height()) / 2);
    turnsLeft_ = header_->addChild(new TurnsLeft());
    turnsLeft_->setPosition(width / 2, logo_->y() - 4 * s);
    // The main page's counter, at its place at the right end: the player sees the currency a skip
    // or more turns are paid with. It keeps to the room right of the logo.
    const double right = width - 15 * viewsupport::scaleX();
    const double room = right - (logo_->x() + logo_->width() + 4 * s);
    currencyShow_ =
        header_->addChild(new CurrencyShow(QStringLiteral("right"), std::min(CurrencyShow::WIDTH, room / s)));
    currencyShow_->setPosition(right - currencyShow_->width(), safe);

    turnsProgress_ = addChild(new TurnsProgress());
    turnsProgress_->setPosition(0, safe + headerHeight);
    content_ = addChild(new display::Sprite());
    content_->setY(safe + headerHeight + TurnsProgress::BAR_HEIGHT * s);

    if (pendingLevel_) {
        Level* level = std::exchange(pendingLevel_, nullptr);
        setLevel(level, pendingType_);
    }
}

void Minigame::show(const QString& animation) {
    if (backButton_ && !backListener_.active())
        backListener_ =
            backButton_->listen(BackButton::BACK_CLICKED, [this](const display::Event&) { onBackClicked(); });
    Page::show(animation);
}

void Minigame::hide(const QString& direction) {
    backListener_.reset();
    Page::hide(direction);
}

bool Minigame::isModalShown() const {
    // What is drawn counts: an overlay that stays on its layer faded out or hidden covers nothing.
    if (Popup* popup = Overlays::current().popup(); popup && popup->hasVisibleArea()) return true;
    if (PopupPicture* picture = Overlays::current().popupPicture(); picture && picture->hasVisibleArea())
        return true;
    if (display::Sprite* overlays = Overlays::current().middleLayer())
        for (display::DisplayObject* overlay : overlays->children())
            if (overlay->hasVisibleArea()) return true;
    return false;
}

// ---- a play ----

bool Minigame::setLevel(Level* level, const QString& type) {
    if (!level) return false;
    // A level that could never be won or left but by "back", which costs a life, is refused before
    // anything of a play begins; the browser stays where it is.
    auto startFault = [](const BoardLevel& board) {
        return PlayingField::startFault(board, *Config::getInstance(), timekeeping::Clock::instance());
    };
    QString fault = level->goals.isEmpty() ? QStringLiteral("it has no goals") : startFault(*level);
    if (!fault.isEmpty() && !level->goals.isEmpty() && !BoardLevel::isUnset(level->playingfield_current)) {
        // A saved board that cannot be played (kept from before the level changed) must not shut
        // the level for good: it goes, and the play starts from the level's own layout.
        BoardLevel fresh = *level;
        fresh.playingfield_current.clear();
        if (startFault(fresh).isEmpty()) {
            app->uncaughtErrorHandler(
                QStringLiteral("Minigame.setLevel"),
                QStringLiteral("level %1: saved board dropped: %2").arg(level->id).arg(fault));
            level->playingfield_current.clear();
            Start::current().gamelevelsModel().saveLevel(*level, {{"playingfield_current", QVariant()}});
            fault.clear();
        }
    }
    if (!fault.isEmpty()) {
        app->uncaughtErrorHandler(QStringLiteral("Minigame.setLevel"),
                                  QStringLiteral("level %1 cannot be played: %2").arg(level->id).arg(fault));
        return false;
    }
    if (!built_ || !content_) {
        pendingLevel_ = level;
        pendingType_ = type;
        return true;
    }
    // A double-reward advert still running for the level before pays nothing any more.
    adListener_.reset();
    GamelevelsModel& levels = Start::current().gamelevelsModel();
    if (outbreakgame_) {
        outbreakgame_->removeFromParent(true);
        outbreakgame_ = nullptr;
    }
    gameOverListener_.reset();
    // What the play before bought and did not settle yet goes with it.
    levels.beginPlay();
    level_ = level;
    level_->type = type;
    play_ = std::make_shared<LevelPlay>(*level_, levels.getTurnsMax(*level_));
    turnsLeft_->setPlay(play_);
    turnsProgress_->setPlay(play_);
    QPointer<Minigame> self(this);
    levels.setBuyTurnsDialog([self](int turnsByAds, GamelevelsModel::BuyTurnsAnswer answer) {
        if (self && self->level_)
            self->dialogs_->showBuyTurns(*self->level_, turnsByAds, std::move(answer));
        else
            answer(QStringLiteral("cancelled"));
    });
    playOpen_ = true;
    outbreakgame_ = content_->addChild(new Outbreakgame(play_, this));
    gameOverListener_ = levels.listen(GamelevelsModel::GAME_OVER, [this](const display::Event& event) {
        onGameOver(GameOverRecord::fromMap(event.data.toMap()));
    });
    return true;
}

void Minigame::updateTurnsDisplay() {
    if (turnsLeft_) turnsLeft_->setTurns();
    if (turnsProgress_) turnsProgress_->updateProgress();
}

void Minigame::resetPlayingfieldCurrent() {
    if (!level_) return;
    level_->playingfield_current.clear();
    Start::current().gamelevelsModel().saveLevel(*level_, {{"playingfield_current", QVariant()}});
}

// The play's end: what it bought and has not paid goes, and later records are not taken.
void Minigame::endPlay() {
    playOpen_ = false;
    Start::current().gamelevelsModel().endPlay();
}

void Minigame::onGameOver(const GameOverRecord& record) {
    if (!playOpen_ || !level_) return;
    if (record.result) {
        // The play has decided it already, unless the win was announced from elsewhere.
        play_->win(record.skipped);
        setSetting("game_playing", 0);
        // Booked now: a game closed while the dialogs show keeps its star and its reward.
        bookWin();
        QPointer<Minigame> self(this);
        timekeeping::Clock::instance().singleShot(
            WIN_DIALOG_DELAY_MS,
            [self] {
                if (self) self->showWinDialogs();
            },
            this);
        return;
    }
    if (record.result_desc == GameOverRecord::NO_TURNS_LEFT) {
        QPointer<Minigame> self(this);
        Level* played = level_;
        Start::current().gamelevelsModel().buyTurns(play_, [self, played](bool turnsAdded) {
            if (!self || !self->playOpen_ || self->level_ != played) return;
            if (turnsAdded)
                self->updateTurnsDisplay();
            else
                self->lose();
        });
        return;
    }
    // Declined at the start: nothing is lost.
    play_->decline();
    endPlay();
    Start::current().gamelevelsModel().dispatchGameFinished();
    leaveToApps();
}

void Minigame::bookWin() {
    GamelevelsModel& levels = Start::current().gamelevelsModel();
    const bool newScheme = setting("win_doublerewards_new") == 1;
    levels.saveEarnedStar(level_->id);
    // A skip pays nothing; the new scheme pays only through the advert.
    const int paid =
        !play_->wonBySkip() && !newScheme ? MinigameCalls::current().rewardLevelWin(*level_, 1) : 0;
    levelEvent(QStringLiteral("level_won"), {{"gamecategory_id", level_->category_id},
                                             {"difficulty", level_->stars_earned},
                                             {"cost", paid},
                                             {"turns_adview", levels.buyturnsByAds()},
                                             {"turns_bought", levels.buyturns()},
                                             {"bonusturns", level_->bonusturns},
                                             {"unlock_tries", level_->unlock_tries},
                                             {"remaining_turns", QString::number(play_->turnsLeft())}});
    resetPlayingfieldCurrent();
    endPlay();
}

void Minigame::showWinDialogs() {
    if (!level_) return;
    setSetting("minigame_latestresult", QStringLiteral("win"));
    QPointer<Minigame> self(this);
    Level* won = level_;
    const bool skipped = won->skipped == 1;
    dialogs_->showWinInfo(*won, skipped, [self, won, skipped] {
        if (!self) return;
        Start::current().gamelevelsModel().dispatchGameFinished();
        // The story's category waits for its goal: every win tests it, whichever category was
        // played. Tested as the popup closes, so that the next chapter does not open under it; a
        // game closed before that has its gate tested at the next start.
        if (Start::current().gamecategoriesModel().resolveActiveCategory(false))
            self->leaveToStory();
        else
            self->leaveToApps();
        // The next dialogs open over the apps screen, or over the story's chat.
        if (skipped) return self->rateCheck();
        self->dialogs_->showWin(*won, [self](bool watch) {
            if (!self) return;
            if (watch)
                self->playRewardAd();
            else
                self->rateCheck();
        });
    });
}

void Minigame::playRewardAd() {
    Level* won = level_;
    QPointer<Minigame> self(this);
    playAdvert(QStringLiteral("reward"), [self, won] {
        self->levelEvent(QStringLiteral("level_reward_ad"),
                         {{"difficulty", won->stars_earned},
                          {"cost", Start::current().gamelevelsModel().getLevelWins(won)}});
        MinigameCalls::current().rewardLevelWin(*won, 1);
        timekeeping::Clock::instance().singleShot(
            AD_REWARD_POPUP_MS,
            [self, won] {
                if (self)
                    self->dialogs_->showAdReward(*won, [self] {
                        if (self) self->rateCheck();
                    });
            },
            self.data());
    });
}

// A rewarded advert of that type: none to show says so; one that cannot start says so; one that
// ends with "success" calls paid (with the page still there), any other end nothing.
void Minigame::playAdvert(const QString& type, std::function<void()> paid) {
    if (!EconomyCalls::current().adsActive() || !EconomyCalls::current().isAdReady(type))
        return Overlays::current().showPopupKey(QStringLiteral("ads_error_novideo"), QStringLiteral("info"),
                                                {}, {}, MINIGAME);
    QPointer<Minigame> self(this);
    timekeeping::Clock::instance().singleShot(
        AD_START_DELAY_MS,
        [self, type, paid] {
            if (!self) return;
            Hub* hub = self->app;
            self->adListener_ = hub->sprite().listen(Hub::AD_FINISHED, [self,
                                                                        paid](const display::Event& event) {
                if (!self) return;
                self->adListener_.reset();
                if (event.data.toMap().value(QStringLiteral("result")).toString() == QLatin1String("success"))
                    paid();
            });
            if (!EconomyCalls::current().playAd(type)) {
                self->adListener_.reset();
                Overlays::current().showPopupKey(QStringLiteral("ads_error_notloaded"),
                                                 QStringLiteral("info"), {}, {}, MINIGAME);
            }
        },
        this);
}

void Minigame::lose() {
    if (!level_ || !playOpen_) return;
    // A win frame of an earlier win is not kept past a loss.
    dialogs_->dropWinFrame();
    setSetting("game_playing", 0);
    GamelevelsModel& levels = Start::current().gamelevelsModel();
    if (!play_->isWon()) {
        play_->lose();
        EconomyCalls::current().lifeUsed();
        levels.addUnlockTries(*level_);
        showPopupLose(0);
        levelEvent(QStringLiteral("level_lost"), {{"gamecategory_id", level_->category_id},
                                                  {"difficulty", level_->stars_earned},
                                                  {"reason", GameOverRecord::NO_TURNS_LEFT},
                                                  {"turns_adview", levels.buyturnsByAds()},
                                                  {"turns_bought", levels.buyturns()},
                                                  {"bonusturns", level_->bonusturns},
                                                  {"unlock_tries", level_->unlock_tries},
                                                  {"remaining_turns", 0}});
        resetPlayingfieldCurrent();
        endPlay();
        levels.dispatchGameFinished();
        leaveToApps();
    }
    // The interstitials paused at the level's start run again after a loss; a win, a cancel and
    // a quit leave them paused. The desktop has no advert layer.
    if (AdvertsAds* ads = DeviceServices::current().advertsService()) ads->startInterstitialTimeout();
}

void Minigame::showPopupLose(qint64 delayMs) {
    if (!level_) return;
    setSetting("minigame_latestresult", QStringLiteral("lose"));
    QPointer<Minigame> self(this);
    Level* lost = level_;
    timekeeping::Clock::instance().singleShot(
        delayMs,
        [self, lost] {
            if (!self) return;
            self->dialogs_->showLose(*lost, [self](bool watch) {
                if (self && watch) self->playBonusturnsAd();
            });
        },
        this);
}

void Minigame::playBonusturnsAd() {
    if (!level_) return;
    Level* lost = level_;
    QPointer<Minigame> self(this);
    playAdvert(QStringLiteral("bonusturns"), [self, lost] {
        GamelevelsModel& levels = Start::current().gamelevelsModel();
        self->levelEvent(
            QStringLiteral("level_bonusturns_ad"),
            {{"difficulty", lost->stars_earned}, {"bonusturns", levels.getNextBonusturn(*lost)}});
        levels.setBonusturns(*lost);
    });
}

void Minigame::onBackClicked() {
    // A play that is over (lost, declined) is not quit again, and without one there is nothing to
    // ask: the page leaves. A won play leads out through its win dialogs.
    if (!playOpen_) {
        if (!play_ || !play_->isWon()) leaveToApps();
        return;
    }
    backListener_.reset();
    SoundAndVideo::current().playSound(QStringLiteral("click"));
    QPointer<Minigame> self(this);
    Level* played = level_;
    Overlays::current().showPopupKey(
        QStringLiteral("game_end_warning"), QStringLiteral("choice"),
        [self, played](bool quit) {
            if (!self) return;
            if (quit && self->playOpen_ && self->level_ == played) return self->quit();
            // The play goes on (or ended meanwhile): the back button answers again while shown.
            if (self->backButton_ && !self->backListener_.active() && !self->isHidden())
                self->backListener_ = self->backButton_->listen(
                    BackButton::BACK_CLICKED,
                    [raw = self.data()](const display::Event&) { raw->onBackClicked(); });
        },
        {}, MINIGAME);
}

void Minigame::quit() {
    GamelevelsModel& levels = Start::current().gamelevelsModel();
    play_->quit();
    EconomyCalls::current().lifeUsed();
    levels.addUnlockTries(*level_);
    resetPlayingfieldCurrent();
    setSetting("game_playing", 0);
    levelEvent(QStringLiteral("level_lost"), {{"gamecategory_id", level_->category_id},
                                              {"difficulty", level_->stars_earned},
                                              {"reason", QStringLiteral("cancel")},
                                              {"turns_adview", 0},
                                              {"turns_bought", 0},
                                              {"bonusturns", level_->bonusturns},
                                              {"unlock_tries", level_->unlock_tries},
                                              {"remaining_turns", 0}});
    showPopupLose(0);
    endPlay();
    levels.dispatchGameFinished();
    leaveToApps();
    if (outbreakgame_) {
        outbreakgame_->removeFromParent(true);
        outbreakgame_ = nullptr;
    }
}

void Minigame::leaveToApps() {
    const bool earn = level_ && level_->type == QLatin1String("earnbics");
    Navigation::current().addPage(
        QStringLiteral("ContainerPage"), {}, QStringLiteral("left"),
        {{"subpage", QStringLiteral("apps")},
         {"activeApp", earn ? QStringLiteral("earnbics") : QStringLiteral("minigames")}});
    // The page goes out to the right whatever way the navigation sent it.
    anim::Juggler::main().removeTweens(this);
    hide(QStringLiteral("right"));
}

void Minigame::leaveToStory() {
    // A chapter whose chat shows at once has been asked for already; any other goes to the chat
    // the story plays in now. The minigame browser is no place to land: its category is done.
    if (Navigation::current().activePageName() == QLatin1String("Minigame")) {
        NodesModel& story = Start::current().nodesModel();
        const Node* newest = nullptr;
        for (const Node* node : story.getCurrentNodes())
            if (!newest || node->sort > newest->sort) newest = node;
        const ChatType* chatType =
            newest ? Start::current().chatTypesModel().getTypeById(newest->chat_type_id) : nullptr;
        if (chatType)
            Navigation::current().addPage(QStringLiteral("Chat"), chatType->toMap(), QStringLiteral("fade"));
        else
            Navigation::current().addPage(QStringLiteral("ContainerPage"), {}, QStringLiteral("left"),
                                          {{"subpage", QStringLiteral("chats")}});
    }
    anim::Juggler::main().removeTweens(this);
    hide(QStringLiteral("right"));
}

void Minigame::rateCheck() {
    if (!level_) return;
    Tutorial* rate = Start::current().tutorialsModel().getTutorialByKind(QStringLiteral("rate_game"));
    const int category = level_->category_id;
    if (!rate || rate->status != 0 || category != RATE_CATEGORY_ID ||
        Start::current().gamelevelsModel().countEarnedStarsByCatId(category) < 1)
        return;
    QPointer<Minigame> self(this);
    timekeeping::Clock::instance().singleShot(
        RATE_POPUP_MS,
        [self] {
            if (!self) return;
            const int max = self->setting("lifes_max");
            const QString text =
                viewsupport::replaceFirstPair(viewsupport::lang(QStringLiteral("rateus_popup_content")),
                                              QString::number(max), QString::number(max + 1));
            Overlays::current().showPopup(
                text, QStringLiteral("choice"),
                [self](bool rate) {
                    if (!self) return;
                    TutorialsModel& tutorials = Start::current().tutorialsModel();
                    if (Tutorial* tutorial = tutorials.getTutorialByKind(QStringLiteral("rate_game"))) {
                        tutorial->status = 2;
                        tutorials.saveTutorial(*tutorial, {{"status", 2}});
                    }
                    if (!rate) return;
                    Navigation::current().gotoStore();
                    const int lifesMax = self->setting("lifes_max") + 1;
                    self->setSetting("lifes_max", lifesMax);
                    if (self->setting("lifes") == lifesMax - 1) self->setSetting("lifes", lifesMax);
                    EconomyCalls::current().dispatchLifesChange(QStringLiteral("sub"));
                },
                {{"text_key", QStringLiteral("rateus_popup_content")}}, MINIGAME);
        },
        this);
}
