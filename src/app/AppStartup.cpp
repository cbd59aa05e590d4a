// The start-up chain of App: from the open database to the first page, and the reload that runs
// it again. Each step starts something asynchronous and the next step runs in its completion.
#include "app/App.h"
#include "core/Log.h"

#include "app/HomeTabs.h"
#include "app/StartScope.h"
#include "apps/DiarynotesModel.h"
#include "apps/LogsModel.h"
#include "contacts/LinksModel.h"
#include "contacts/MediaModel.h"
#include "contacts/NotesModel.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "data/AppServices.h"
#include "data/Appupdate.h"
#include "data/DBConnection.h"
#include "data/DBPatcher.h"
#include "data/LanguageModel.h"
#include "data/Network.h"
#include "data/SettingsModel.h"
#include "data/ZipUtil.h"
#include "economy/AdunitsModel.h"
#include "economy/Economy.h"
#include "economy/FbUtil.h"
#include "economy/FirebaseUtil.h"
#include "economy/IapsLifesModel.h"
#include "frame/ContainerPage.h"
#include "frame/LanguageChoice.h"
#include "frame/LoadingView.h"
#include "frame/Preloader.h"
#include "frame/Settings.h"
#include "frame/ThemesModel.h"
#include "media/BackgroundloadsModel.h"
#include "media/GalleriesModel.h"
#include "media/ReflinksModel.h"
#include "minigame/GameboostsModel.h"
#include "minigame/GamecategoriesModel.h"
#include "minigame/GamelevelsModel.h"
#include "minigameview/Minigame.h"
#include "platform/Guard.h"
#include "platform/Trace.h"
#include "platform/anim/Juggler.h"
#include "platform/anim/Tween.h"
#include "platform/device/Storage.h"
#include "platform/display/Image.h"
#include "platform/time/Clock.h"
#include "story/ChapterGroupDynamicModel.h"
#include "story/ChapterGroupsModel.h"
#include "story/ChaptersModel.h"
#include "story/ChatKindsModel.h"
#include "story/ChatTypesModel.h"
#include "story/EpisodesettingsModel.h"
#include "story/NodesModel.h"
#include "story/PhonecallsModel.h"
#include "story/TutorialsModel.h"
#include "story/UsernamesoundsModel.h"
#include "story/VariablesModel.h"
#include "storyview/SavegamesModel.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <algorithm>

namespace {
constexpr int MODEL_COUNT = 28; // the settings model and the 27 built together

// Runs fn on the next turn of the clock, unless owner is gone by then.
void nextTurn(const QObject* owner, std::function<void()> fn) {
    timekeeping::Clock::instance().singleShot(0, std::move(fn), owner);
}
} // namespace

void App::step(const QString& name) {
    startupStep_ = name;
    platform::trace(QStringLiteral("step"), name);
}

void App::openDatabase() {
    db_ = DBConnection::getInstance();
    buildDeviceServices();
    if (!appupdate) appupdate = new Appupdate(this);
    const QString working =
        QDir(device::Storage::applicationStorage()).filePath(QStringLiteral("assets/db/") + Config::DB_NAME);
    const QString shipped =
        QDir(device::Storage::applicationFolder()).filePath(QStringLiteral("assets/db/") + Config::DB_NAME);
    wireServices();
    // A storage that cannot be written would fail at the first save, long after the player began.
    const QString problem = device::Storage::writeProblem(QFileInfo(working).absolutePath());
    if (!problem.isEmpty()) {
        showStorageError(LoadingErrorKind::StorageUnwritable, device::Storage::applicationStorage(), problem);
        return;
    }
    QPointer<App> self(this);
    db_->open(working, shipped, [this, self, working, shipped](bool ok, const QString& error) {
        if (!self) return;
        if (ok) {
            init();
            return;
        }
        switch (db_->openFailure()) {
        case DBConnection::OpenFailure::Damaged: {
            // Kept for support, out of the way: the next start begins a new game.
            QString why;
            const QString kept = DBConnection::setAside(working, &why);
            if (kept.isEmpty())
                showStorageError(LoadingErrorKind::StorageUnwritable, working,
                                 error + QStringLiteral("; ") + why);
            else
                showStorageError(LoadingErrorKind::SaveDamaged, kept, error);
            break;
        }
        case DBConnection::OpenFailure::Missing:
            showStorageError(LoadingErrorKind::GameFilesMissing, shipped, error);
            break;
        default:
            showStorageError(LoadingErrorKind::StorageUnwritable, working, error);
            break;
        }
    });
}

void App::showStorageError(LoadingErrorKind kind, const QString& path, const QString& reason) {
    storageFailed_ = true;
    qCWarning(logApp).noquote() << "vesperine: the game's storage cannot be used:" << path << "-" << reason;
    platform::trace(QStringLiteral("error"), QStringLiteral("storage"),
                    QJsonObject{{QStringLiteral("path"), path}, {QStringLiteral("message"), reason}});
    newStart();
    // The database never opened, so the start never loaded the loading screen's art (its ground,
    // logo and spinner). The store takes the files in at once; only its report waits a turn.
    enqueuePreloaderAssets();
    assets_->loadQueue([] {});
    startLoading();
    if (_loading) _loading->showLoadingError(kind, path);
}

void App::wireServices() {
    // What the data layer and the server client ask of the hub.
    AppServices::Hooks& hooks = AppServices::hooks();
    hooks.reload = [this] { reload(); };
    hooks.startLoading = [this] { startLoading(); };
    hooks.stopLoading = [this] { stopLoading(); };
    hooks.showErrorPopup = [this] { showPopupKey(QStringLiteral("con_error_1571")); };
    hooks.showInfoPopup = [this](const QString& text) { showPopup(text); };
    hooks.showInfoPopupKey = [this](const QString& key) { showPopupKey(key); };
    hooks.updateIaps = [this](const QJsonArray& items) {
        if (iapsLifesModel_) iapsLifesModel_->updateIaps(items);
    };
    // The data layer's skip-delay mode follows the tester's panel (asked directly: the hub's
    // own answer falls back to this hook when there is no panel). A switch set before the
    // first start (tests) stays.
    // It asks whichever hub is current, so it never outlives the hub that installed it.
    if (!hooks.ablauftestActive)
        hooks.ablauftestActive = [] {
            const App* hub = App::existingInstance();
            return hub && hub->panelRunning();
        };
    wireTrackingServices();
    con_->setUserdataProvider([this]() {
        QJsonObject userdata;
        auto value = [this](const char* key) {
            const QVariant v = settingsModel_ ? settingsModel_->getSetting(QLatin1String(key)) : QVariant();
            return v.isValid() && !v.isNull() ? QJsonValue::fromVariant(v) : QJsonValue(QJsonValue::Null);
        };
        userdata.insert(QStringLiteral("lang"),
                        settingsModel_ ? settingsModel_->getLangugeString() : QString());
        userdata.insert(QStringLiteral("app_id"), value("app_id"));
        userdata.insert(QStringLiteral("abtest_id"), value("abtest_id"));
        userdata.insert(QStringLiteral("appupdate_id"), value("appupdate_id"));
        return userdata;
    });
    con_->setLoaderHooks([this] { startLoading(); }, [this] { stopLoading(); });
    con_->setErrorPopupHook([this](int code) {
        const QString text = langModel_ ? langModel_->getLang(QStringLiteral("con_error_1571")) : QString();
        showPopup(text + QStringLiteral(" (") + QString::number(code) + QStringLiteral(")"));
    });
    con_->setMessagePopupHook([this](const QString& key) { showPopupKey(key); });
    wireLoadingServices();
    wireStoryRelays();
}

void App::init() {
    step(QStringLiteral("init"));
    // The economy of the start before goes with its queue of pending purchases.
    delete economy_.data();
    newStart();
    _initCounter = 0;
    started_ = false;
    waitsForPlayer_ = false;
    timekeeping::Clock::instance().singleShot(
        STARTUP_TIMEOUT_MS, [this] { startupTimedOut(); }, startScope());
    start_->buildSettingsModel([this] { initSettingsModel(); });
}

bool App::stopsOnUnreadableSettings() {
    if (!settingsModel_ || !settingsModel_->rowUnreadable()) return false;
    // A start without its settings would ask for a language it cannot store, and play on with
    // prices and lives of nothing: the storage is failing, and the player is told so.
    showStorageError(LoadingErrorKind::StorageUnwritable, DBConnection::getInstance()->path(),
                     QStringLiteral("the settings row could not be read"));
    return true;
}

void App::initSettingsModel() {
    step(QStringLiteral("initSettingsModel"));
    settingsModel_->removeEventListeners(MainModel::INIT);
    if (stopsOnUnreadableSettings()) return;
    // The analytics of the run, as soon as the row (and with it the app_id) is in.
    if (!firebaseUtil_)
        platform::guarded("analytics", [this] { firebaseUtil_ = std::make_unique<FirebaseUtil>(); });
    // A first start lasts until the server's first settings answer has been applied, also over
    // later starts of an installation that was offline on its first.
    firstStart =
        SettingsModel::isFirstStartAppId(settingsModel_->getSettingString(QStringLiteral("app_id"))) ||
        settingsModel_->isRegistrationPending();
    _initCounter = 1;
    dispatchEventWith(MainModel::INIT, false, QVariantMap{{"model", QStringLiteral("SettingsModel")}});
    loadPreloader();
}

void App::enqueuePreloaderAssets() {
    for (const char* path :
         {"assets/fonts/bitmap/", "assets/graphics/atlases/", "assets/graphics/content/bgs/",
          "assets/graphics/content/logo/", "assets/animations/loading/", "assets/animations/preloading/"}) {
        if (QDir(QDir(device::Storage::applicationFolder()).filePath(QLatin1String(path))).exists())
            assets_->enqueue(QLatin1String(path));
    }
}

void App::loadPreloader() {
    step(QStringLiteral("loadPreloader"));
    enqueuePreloaderAssets();
    QPointer<QObject> scope(startScope());
    assets_->loadQueue([this, scope] {
        if (scope) initPreloader();
    });
}

void App::initPreloader() {
    step(QStringLiteral("initPreloader"));
    if (!isReloading) {
        // The patches run on a cold start only; their continuation builds the models.
        delete dbPatcher;
        // A failed patch shows the update-error panel; skipping it goes on unpatched.
        setLoadingSkip([this] { initModelStart(); });
        DBPatcher::Options options;
        // The patcher reads and advances the store's row, and the store reads its row again
        // after the last patch: a stale row in memory would be written back over the patches
        // by the next settings answer (the old version, so the patches ran again on every start).
        QPointer<SettingsModel> store(settingsModel_);
        options.getSetting = [store](const QString& key) {
            return store ? store->getSetting(key) : QVariant();
        };
        options.setSetting = [store](const QString& key, const QVariant& value) {
            if (store) store->setSetting(key, value, false);
        };
        options.reloadSettings = [store] {
            if (store) store->reloadSettings();
        };
        options.startLoading = [this] { startLoading(); };
        options.showLoadingError = [this] { showLoadingError([this] { initModelStart(); }); };
        dbPatcher = new DBPatcher([this] { initModelStart(); }, options, this);
        return;
    }
    initModelStart();
}

void App::showPreloader() {
    if (preloader_) preloader_->removeFromParent(true);
    preloader_ = new Preloader();
    addOverlay(preloader_);
}

void App::initModelStart() {
    step(QStringLiteral("initModelStart"));
    modelinitIsDone = false;
    preloadIsDone = false;
    showPreloader();
    start_->buildModels([this](const QString& name) { initModel(name); });
    wireStartModels();
}

void App::initModel(const QString& modelName) {
    start_->modelReported(modelName);
    dispatchEventWith(MainModel::INIT, false, QVariantMap{{"model", modelName}});
    if (++_initCounter == MODEL_COUNT) afterModelInit();
}

void App::afterModelInit() {
    step(QStringLiteral("afterModelInit"));
    // The patches' last step reads the row again, before the models.
    if (stopsOnUnreadableSettings()) return;
    start_->stopListeningForLoads();
    listenToChatTypes();
    start_->prepareServices();
    if (!zipUtil) zipUtil = new ZipUtil(this);
    firstSettingsLoad();
}

void App::firstSettingsLoad() {
    step(QStringLiteral("firstSettingsLoad"));
    startLoading();
    // The answer reaches only the store that asked: a reload meanwhile drops it.
    QPointer<SettingsModel> store(settingsModel_);
    settingsAskedAt_ = timekeeping::Clock::instance().elapsed();
    onFetchSettings([this, store](std::optional<QJsonObject> answer) {
        // An answer after the start gave up on it would run the chain a second time.
        if (store && store == settingsModel_ && startupStep_ == QLatin1String("firstSettingsLoad"))
            firstSettingsLoadFinished(answer);
    });
}

void App::firstSettingsLoadFinished(const std::optional<QJsonObject>& answer) {
    step(QStringLiteral("firstSettingsLoadFinished"));
    if (!answer || !answer->contains(QStringLiteral("appupdate"))) {
        modelinitIsDone = true;
        nextTurn(startScope(), [this] { startPreloader(); });
        return;
    }
    QPointer<QObject> scope(startScope());
    appupdate->startUpdate(answer->value(QStringLiteral("appupdate")).toObject(),
                           [this, scope](bool success) {
                               if (scope) appupdateFinished(success);
                           });
}

void App::appupdateFinished(bool success) {
    step(QStringLiteral("appupdateFinished"));
    if (success) {
        reload();
        return;
    }
    modelinitIsDone = true;
    nextTurn(startScope(), [this] { startPreloader(); });
}

void App::startPreloader() {
    step(QStringLiteral("startPreloader"));
    preloadIsDone = false;
    const QString lang = settingsModel_->getLangugeString();
    if (isReloading) {
        for (const QString& l : {QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fr")}) {
            assets_->removeTextureAtlas(QStringLiteral("avatars_") + l + QStringLiteral("_0"));
            assets_->removeTexturesByPattern(QStringLiteral("stickers_") + l);
        }
    }
    for (const QString& path : {QStringLiteral("assets/graphics/content/main/main/"),
                                QStringLiteral("assets/graphics/content/main/smileys/"),
                                QStringLiteral("assets/graphics/content/avatars_user"),
                                QStringLiteral("assets/graphics/content/avatars/default"),
                                QStringLiteral("assets/graphics/content/avatars/") + lang,
                                QStringLiteral("assets/animations/stift_loeschen/"),
                                QStringLiteral("assets/animations/stift_schreiben/")}) {
        if (QDir(QDir(device::Storage::applicationFolder()).filePath(path)).exists()) assets_->enqueue(path);
    }
    QPointer<QObject> scope(startScope());
    assets_->loadQueue([this, scope] {
        if (!scope) return;
        preloadIsDone = true;
        checkIfAppReady();
    });
}

void App::checkIfAppReady() {
    step(QStringLiteral("checkIfAppReady"));
    if (preloadIsDone && modelinitIsDone) prepareApp();
}

void App::prepareApp() {
    step(QStringLiteral("prepareApp"));
    showAblauftest(); // the flow-test panel of the run comes back on the new top layer
    showVariablesOverlay();
    if (preloader_) preloader_->removeFromParent(true);
    if (!isReloading) registerLifecycleHandlers();
    isReloading = false;
    // The media downloader once per run, a new writing queue for every start.
    prepareDownloads();
    prepareChatServices();
    checkLanguage();
}

void App::checkLanguage() {
    step(QStringLiteral("checkLanguage"));
    const QString language = settingsModel_->getSettingString(QStringLiteral("language"));
    const QString appId = settingsModel_->getSettingString(QStringLiteral("app_id"));
    // A column without a value reads as "null": that is no choice either.
    const bool chosen =
        !language.isEmpty() && language != QStringLiteral("null") && !SettingsModel::isFirstStartAppId(appId);
    if (chosen) {
        // The gate waits for a player who has made the gender choice: on a first install the
        // intro and the first pages come first, and the walk runs the gate after them.
        const Variable* gender =
            variablesModel_ ? variablesModel_->getVariableByName(QStringLiteral("geschlecht")) : nullptr;
        if (gender && !gender->value.isEmpty() && checkBackgroundload()) return;
        startApp();
        return;
    }
    const QVector<LangEntry> offered = settingsModel_->getSupportedLanguages();
    if (offered.size() == 1) {
        const QString only = offered.first().lang;
        settingsModel_->saveEvent(QJsonObject{{"kind", "language_choice_init"}, {"language", only}});
        settingsModel_->setLanguage(only);
        timekeeping::Clock::instance().singleShot(
            700,
            [this] {
                reloadFiles([this] {
                    if (langModel_) langModel_->reloadEntries([this] { startApp(); });
                });
            },
            startScope());
        return;
    }
    // The language page waits for the player, who may take as long as they like over it.
    waitsForPlayer_ = true;
    startApp(false);
    timekeeping::Clock::instance().singleShot(
        25,
        [this] {
            if (languageChoice) languageChoice->removeFromParent(true);
            languageChoice = new LanguageChoice(config_->device_lang());
            _bottomLayer->addChild(languageChoice.data());
        },
        startScope());
}

void App::checkLanguageFinished() {
    if (languageChoice) languageChoice->removeFromParent(true);
    checkLanguage();
}

void App::reloadFiles(std::function<void()> cb) {
    const QString lang = Start::current().settingsModel().getLangugeString();
    for (const QString& atlas : {QStringLiteral("avatars_0"), QStringLiteral("avatars_de_0"),
                                 QStringLiteral("avatars_en_0"), QStringLiteral("avatars_fr_0")})
        assets_->removeTextureAtlas(atlas);
    assets_->removeTexturesByPattern(QStringLiteral("stickers"));
    for (const QString& path : {QStringLiteral("assets/graphics/content/avatars/default"),
                                QStringLiteral("assets/graphics/content/avatars/") + lang}) {
        if (QDir(QDir(device::Storage::applicationFolder()).filePath(path)).exists()) assets_->enqueue(path);
    }
    QPointer<QObject> scope(startScope());
    assets_->loadQueue([scope, cb] {
        if (scope && cb) cb();
    });
}

void App::startApp(bool loadFirstPageToo, bool skipBgload) {
    step(QStringLiteral("startApp"));
    stopLoading();
    startMusic();
    if (settingsModel_->getSettingInt(QStringLiteral("game_playing")) == 1) {
        // A minigame was open when the app last stopped: that level costs its life.
        changeLifes(-1);
        settingsModel_->setSetting(QStringLiteral("game_playing"), 0);
    }
    // The social network of the run; desktop systems have none.
    if (!fbUtil && config_->os() != QLatin1String("win"))
        platform::guarded("social network", [this] { fbUtil = std::make_unique<FbUtil>(); });
    if (!loadFirstPageToo) return;
    if (!containerPage) {
        containerPage = new ContainerPage(std::make_unique<HomeTabs>());
        _bottomLayer->addChild(containerPage.data());
    }
    // The minigame page, once per start: it builds itself hidden and waits for its level.
    if (!minigame) {
        minigame = new Minigame();
        _bottomLayer->addChildAt(minigame.data(), 0);
    }
    chats_.clear();
    loadFirstPage(skipBgload);
}

void App::loadFirstPage(bool skipBgload) {
    step(QStringLiteral("loadFirstPage"));
    // The start-up is over once the walk runs: each gate shows something, and the player may take
    // as long as they like over it.
    started_ = true;
    // 1. The intro video, once per installation.
    if (tutorialsModel_) {
        if (Tutorial* video = tutorialsModel_->getTutorialByKind(QStringLiteral("video_firststart"));
            video && video->status != 2) {
            video->status = 2;
            tutorialsModel_->saveTutorial(*video, QVariantMap{{"status", 2}});
            // The story clock starts at the first chapter's time of day.
            if (const auto* chapter = chaptersModel_ ? chaptersModel_->getStartingChapter() : nullptr) {
                const QString timeStart = chapter->value(QStringLiteral("time_start")).toString();
                if (!timeStart.isEmpty() && timeStart != QLatin1String("null"))
                    settingsModel_->setSetting(QStringLiteral("node_time"), timeStart);
            }
            playVideo(
                QStringLiteral("intromitsound.mp4"), [this, skipBgload] { loadFirstPage(skipBgload); }, true);
            return;
        }
    }
    // 2. The gender choice after a chapter skip, once its page exists.
    if (lastSkipChapter != 0 && lastSkipChapter != Config::FIRST_CHAPTER &&
        settingsModel_->getSettingInt(QStringLiteral("genderchoice")) == 0 &&
        isPageAvailable(QStringLiteral("GenderChoice"))) {
        lastSkipChapter = 0;
        addPage(QStringLiteral("GenderChoice"));
        return;
    }
    // 3. The start-of-day download gate.
    if (!skipBgload && checkBackgroundload()) return;
    // 4. The episode introduction, once its page exists.
    if (tutorialsModel_ && isPageAvailable(QStringLiteral("Episodeinfo"))) {
        if (Tutorial* info = tutorialsModel_->getTutorialByKind(QStringLiteral("episodeinfo"));
            info && info->status == 0) {
            addPage(QStringLiteral("Episodeinfo"), {}, QStringLiteral("left"),
                    QVariantMap{{"episode", 1}, {"skipBgload", skipBgload}});
            return;
        }
    }
    // 5. The main page, or the alternative chat of the chat kind the story is in.
    if (const int chatkindId = int(settingsModel_->getSettingInt(QStringLiteral("current_chatkind")));
        chatkindId > 0) {
        showChatkind(chatkindId);
    } else {
        addPage(QStringLiteral("ContainerPage"));
        _bottomLayer->setAlpha(0);
        anim::Juggler::main().tween(_bottomLayer, 0.6, QVariantMap{{"alpha", 1.0}});
    }
    // A win's star is booked at once, the story's gate tested only when its popup closes: a run
    // that ended between the two left the goal reached and the gate shut. It opens now, over the
    // page just shown; once open its category is no longer active, so no later start opens it.
    if (gamecategoriesModel_) gamecategoriesModel_->resolveActiveCategory(false);
    // 6. The flow test hears that the app is ready.
    if (ablauftestActive()) dispatchAblauftestUpdate(QVariantMap{{"kind", QStringLiteral("app_ready")}});
    // 7. A story left with no current node (stopped between two steps) is set going again.
    timekeeping::Clock::instance().singleShot(
        1500, [this] { checkStuckState(); }, startScope());
    // 8. The server's cross-promotion cards and advert units, each a while after the first page.
    if (reflinksModel_) reflinksModel_->startFetchReflinks();
    if (adunitsModel_) adunitsModel_->startFetchAdunits();
}

void App::startupTimedOut() {
    // The bound is on what the start-up itself waits for, not on the player's pace.
    if (started_ || waitsForPlayer_) return;
    if (startupStep_ == QLatin1String("firstSettingsLoad")) {
        // A slow server is no hang: the client's idle time-out ends a silent request. Only one
        // that keeps trickling is given up on, and the start goes on without its settings.
        timekeeping::Clock& clock = timekeeping::Clock::instance();
        const qint64 waited = clock.elapsed() - settingsAskedAt_;
        if (waited < SETTINGS_GIVE_UP_MS) {
            clock.singleShot(
                std::min(STARTUP_TIMEOUT_MS, SETTINGS_GIVE_UP_MS - waited), [this] { startupTimedOut(); },
                startScope());
            return;
        }
        platform::reportError(
            QStringLiteral("start-up"),
            QStringLiteral("the settings request has not ended after %1 s; going on without it")
                .arg(waited / 1000));
        clock.singleShot(
            STARTUP_TIMEOUT_MS, [this] { startupTimedOut(); }, startScope());
        firstSettingsLoadFinished(std::nullopt);
        return;
    }
    // No silent hang: the player gets the error panel with the support contact.
    QStringList missing = start_ ? start_->pendingModels() : QStringList();
    const QString what = QStringLiteral("start-up stopped at %1%2")
                             .arg(startupStep_, missing.isEmpty() ? QString()
                                                                  : QStringLiteral(" waiting for ") +
                                                                        missing.join(QStringLiteral(", ")));
    platform::reportError(QStringLiteral("start-up"), what);
    startLoading();
    showLoadingError([this] { startApp(); });
}

void App::reload() {
    isReloading = true;
    bgloadFailed_ = false;
    gameStopped = false;
    if (adunitsModel_) adunitsModel_->cleanup();
    // Pages, popups and overlays go with their layers; models, their timers, listeners and
    // pending answers go with the start's scope, so nothing of the old start acts on the new one.
    keepAblauftest(); // a run object: it must not go down with the top layer
    keepVariablesOverlay();
    if (_loading) _loading->removeFromParent(true);
        // Also the slots a caller filled by hand.
#define VESPERINE_FORGET_MODEL(Type, name, setName) name##_ = nullptr;
    VESPERINE_HUB_SLOTS(VESPERINE_FORGET_MODEL)
#undef VESPERINE_FORGET_MODEL
    init();
    adIsPlaying = false;
}
