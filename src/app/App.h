#pragma once
// The hub: root of the display tree, the one event channel between subsystems, and the door to
// the start in progress, which its StartScope owns (the three layers, the pages and overlays, the
// models and services of the start). Later subsystems add their operations here as they land;
// their state is private (at the end of the class), read through accessors and changed through
// the operations or a setter that does the whole change.
#include "core/Hub.h"
#include "core/LoadingErrorKind.h"
#include "core/hub/DeviceServices.h"
#include "core/hub/Downloads.h"
#include "core/hub/EconomyCalls.h"
#include "core/hub/FlowTestHooks.h"
#include "core/hub/MinigameCalls.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"
#include "core/hub/SoundAndVideo.h"
#include "core/hub/StoryHandovers.h"
#include "platform/anim/AnimHandle.h"
#include "platform/display/Sprite.h"
#include "platform/time/Clock.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class Config;
class MyAssetManager;
class DBConnection;
class Network;
class AttributionSDK;
class FirebaseUtil;
class VolumeUtil;
class WritingQueue;

class SettingsModel;
class LanguageModel;
class NodesModel;
class VariablesModel;
class ChatTypesModel;
class ChaptersModel;
class ChatKindsModel;
class TutorialsModel;
class EpisodesettingsModel;
class SavegamesModel;
class BackgroundloadsModel;
class BackgroundDownloads;
class IapsLifesModel;
class AdunitsModel;
class GamecategoriesModel;
class GamelevelsModel;
class GameboostsModel;
class ReflinksModel;
class LogsModel;
class DiarynotesModel;
namespace media {
class VideoView;
} // namespace media
namespace device {
class AdvertService;
class MessengerShare;
class TrackingPermission;
} // namespace device

// The models the hub keeps a slot of its own for (type, getter, setter), because its own code
// reads them; the start fills and clears them. Every other room reads the start's.
#define VESPERINE_HUB_SLOTS(X)                                                                               \
    X(SettingsModel, settingsModel, setSettingsModel)                                                        \
    X(LanguageModel, langModel, setLangModel)                                                                \
    X(NodesModel, nodesModel, setNodesModel)                                                                 \
    X(VariablesModel, variablesModel, setVariablesModel)                                                     \
    X(ChatTypesModel, chatTypesModel, setChatTypesModel)                                                     \
    X(LogsModel, logsModel, setLogsModel)                                                                    \
    X(DiarynotesModel, diarynotesModel, setDiarynotesModel)                                                  \
    X(ChaptersModel, chaptersModel, setChaptersModel)                                                        \
    X(ChatKindsModel, chatKindsModel, setChatKindsModel)                                                     \
    X(GamecategoriesModel, gamecategoriesModel, setGamecategoriesModel)                                      \
    X(GamelevelsModel, gamelevelsModel, setGamelevelsModel)                                                  \
    X(IapsLifesModel, iapsLifesModel, setIapsLifesModel)                                                     \
    X(GameboostsModel, gameboostsModel, setGameboostsModel)                                                  \
    X(TutorialsModel, tutorialsModel, setTutorialsModel)                                                     \
    X(BackgroundloadsModel, backgroundloadsModel, setBackgroundloadsModel)                                   \
    X(AdunitsModel, adunitsModel, setAdunitsModel)                                                           \
    X(ReflinksModel, reflinksModel, setReflinksModel)                                                        \
    X(SavegamesModel, savegamesModel, setSavegamesModel)                                                     \
    X(EpisodesettingsModel, episodesettingsModel, setEpisodesettingsModel)

class App : public display::Sprite,
            public Hub,
            public Navigation,
            public Overlays,
            public SoundAndVideo,
            public EconomyCalls,
            public MinigameCalls,
            public StoryHandovers,
            public Downloads,
            public DeviceServices,
            public FlowTestHooks {

public:
    // Event names, dispatched on App unless said otherwise.

    App();
    ~App() override;

    // The single instance. The entry point and the test and benchmark fixtures create the hub
    // themselves; asking when there is none stops the process, in every build.
    static App* getInstance();
    static bool hasInstance();
    // The instance when there is one, else null (never builds one): for code that also runs
    // without a hub, such as a model or a view tested alone.
    static App* existingInstance();

    // Every error that escapes a handler, a timer or a callback ends here: logged, traced as
    // "error", and the game goes on with whatever state the failed handler left.
    void uncaughtErrorHandler(const QString& where, const QString& what) override;
    // The logging entry point of the whole system: a "log" line in the trace.
    void log(const QString& message, bool log = true) override;

    // Layers.
    display::Sprite* bottomLayer() const { return _bottomLayer; }
    display::Sprite* topLayer() const override { return _topLayer; }
    display::Sprite* middleLayer() const override { return _middleLayer; }
    void addOverlay(display::DisplayObject* overlay) override;
    void removeOverlay(display::DisplayObject* overlay, bool dispose = false) override;

    // Event helpers.
    void dispatchCurrencyChange() override;
    void dispatchLifesChange(const QString& kind) override;
    void adIsReady(const QString& type) override;
    void dispatchWritingFinished(const QVariantMap& node, int chatTypeId,
                                 const QString& status = QStringLiteral("finished")) override;
    void dispatchAvatarClicked(const QVariantMap& chatType, const QVariantMap& chatTypeChapter) override;
    void dispatchBgLoadFinished() override;
    void fbShareFinished(bool success) override;

    QString AVATAR_CHANGED() const { return _AVATAR_CHANGED; }
    QString CHANGE_USERNAME() const { return _CHANGE_USERNAME; }
    QString BACKGROUNDS_LOADED_PREFIX() const { return _BACKGROUNDS_LOADED_PREFIX; }

    // The database of the run.
    DBConnection* db() const { return db_; }

    // Model slots of the current start that the hub's own code reads: its StartScope sets each
    // as it builds the model and clears it as the model goes (a test may stand a model of its own
    // in); every other room reads the models through the start.
    SettingsModel* settingsModel() const { return settingsModel_; }
    void setSettingsModel(SettingsModel* model) { settingsModel_ = model; }
    LanguageModel* langModel() const { return langModel_; }
    void setLangModel(LanguageModel* model) { langModel_ = model; }
    NodesModel* nodesModel() const { return nodesModel_; }
    void setNodesModel(NodesModel* model) { nodesModel_ = model; }
    VariablesModel* variablesModel() const { return variablesModel_; }
    void setVariablesModel(VariablesModel* model) { variablesModel_ = model; }
    ChatTypesModel* chatTypesModel() const { return chatTypesModel_; }
    void setChatTypesModel(ChatTypesModel* model) { chatTypesModel_ = model; }
    LogsModel* logsModel() const { return logsModel_; }
    void setLogsModel(LogsModel* model) { logsModel_ = model; }
    DiarynotesModel* diarynotesModel() const { return diarynotesModel_; }
    void setDiarynotesModel(DiarynotesModel* model) { diarynotesModel_ = model; }
    ChaptersModel* chaptersModel() const { return chaptersModel_; }
    void setChaptersModel(ChaptersModel* model) { chaptersModel_ = model; }
    ChatKindsModel* chatKindsModel() const { return chatKindsModel_; }
    void setChatKindsModel(ChatKindsModel* model) { chatKindsModel_ = model; }
    GamecategoriesModel* gamecategoriesModel() const { return gamecategoriesModel_; }
    void setGamecategoriesModel(GamecategoriesModel* model) { gamecategoriesModel_ = model; }
    GamelevelsModel* gamelevelsModel() const { return gamelevelsModel_; }
    void setGamelevelsModel(GamelevelsModel* model) { gamelevelsModel_ = model; }
    IapsLifesModel* iapsLifesModel() const { return iapsLifesModel_; }
    void setIapsLifesModel(IapsLifesModel* model) { iapsLifesModel_ = model; }
    GameboostsModel* gameboostsModel() const { return gameboostsModel_; }
    void setGameboostsModel(GameboostsModel* model) { gameboostsModel_ = model; }
    TutorialsModel* tutorialsModel() const { return tutorialsModel_; }
    void setTutorialsModel(TutorialsModel* model) { tutorialsModel_ = model; }
    BackgroundloadsModel* backgroundloadsModel() const { return backgroundloadsModel_; }
    void setBackgroundloadsModel(BackgroundloadsModel* model) { backgroundloadsModel_ = model; }
    AdunitsModel* adunitsModel() const { return adunitsModel_; }
    void setAdunitsModel(AdunitsModel* model) { adunitsModel_ = model; }
    ReflinksModel* reflinksModel() const { return reflinksModel_; }
    void setReflinksModel(ReflinksModel* model) { reflinksModel_ = model; }
    SavegamesModel* savegamesModel() const { return savegamesModel_; }
    void setSavegamesModel(SavegamesModel* model) { savegamesModel_ = model; }
    EpisodesettingsModel* episodesettingsModel() const { return episodesettingsModel_; }
    void setEpisodesettingsModel(EpisodesettingsModel* model) { episodesettingsModel_ = model; }
    // The same model as page backgrounds see it; null while there is none.
    BackgroundDownloads* backgroundDownloads() const override;

    // Start state. The models counted in so far by the start-up (28 once all are in).
    int initCounter() const { return _initCounter; }
    // The start-of-day download failed, and the start went on without it.
    bool bgloadFailed() const { return bgloadFailed_; }
    // Records name as the page on show, and page as that page, without showing or hiding
    // anything (a test stands a page in; addPage is the one switch of pages).
    void setActivePageName(const QString& name) { currentPageName = name; }
    void setActivePage(class Page* page, const QString& name);

    // Run state. The activation handlers set it; a test sets it to close the sound gates.
    void setAppActive(bool active) { appActive = active; }
    // True only while a content import runs; every reload clears it.
    void setGameStopped(bool stopped) { gameStopped = stopped; }
    // A banner is due but waits for the chat page.
    bool isBanneradReady() const { return banneradReady; }
    void setBanneradReady(bool ready) { banneradReady = ready; }
    // A rewarded advert plays (from playAd until its result): the sound gate is closed.
    bool isAdPlaying() const { return adIsPlaying; }
    void setAdPlaying(bool playing) { adIsPlaying = playing; }
    // The sort of the chapter the player last skipped to; 0 for none.
    int lastSkipChapterSort() const { return lastSkipChapter; }

    // The object that owns everything of the current start (models, pages, their timers and
    // listeners); the reload deletes it, and with it everything the old start left pending.
    // Null after quit (and while a reload drops one start for the next).
    QObject* startScope() const override;

    // The hub's state as the rooms below read it (see core/Hub.h).
    display::Sprite& sprite() override { return *this; }
    display::EventDispatcher& networkEvents() override;
    QString activePageName() const override { return currentPageName; }
    Page* activePage() const override;
    ContainerPage* activeContainerPage() const override;
    Minigame* activeMinigame() const override;
    display::DisplayObject* activePhoneCall() const override { return phoneCall; }
    void forgetPhoneCall(const display::DisplayObject* call) override {
        if (phoneCall == call) phoneCall = nullptr;
    }
    Backgroundloader* activeBackgroundLoader() const override { return backgroundLoader; }
    NetworkUtil* networkUtility() const override { return networkUtil; }
    ZipUtil* zipUtility() const override { return zipUtil; }
    ApplicationUtil* applicationUtility() const override { return applicationUtil; }
    FbUtil* socialUtility() const override { return fbUtil.get(); }
    AdvertsAds* advertsService() const override;
    display::DisplayObject* ablauftestPanel() const override { return testOverlay; }
    LanguageChoice* activeLanguageChoice() const override;
    bool isAppActive() const override { return appActive; }
    bool isGameStopped() const override { return gameStopped; }
    bool isFirstStart() const override { return firstStart; }
    void setFirstStart(bool first) override { firstStart = first; }
    void setLatestAppStart(qint64 at) override { latestAppStart = at; }
    void setLastSkipChapter(int sort) override { lastSkipChapter = sort; }

    // Opens the database (copying the shipped one into storage on a first start) and starts
    // the game when it is open; the entry point calls it once the stage shows the hub. A
    // storage that cannot be written, a damaged working copy (set aside first) or a missing
    // shipped file ends here instead: the loading view's error panel says which, the log names
    // the path and the reason, and storageFailed() turns true.
    void openDatabase();
    bool storageFailed() const { return storageFailed_; }

    // Operations of the other subsystems are declared in the sections below, each implemented
    // in a source file of its own topic (App<Topic>.cpp beside App.cpp).
    // --- navigation and pages ---
    // The one switch of pages: sends the current page away (hideCurrent "left", "right" or
    // "fade"; empty leaves it where it is), brings the named page to its place on the page layer
    // and shows it, records the name, announces "pageChange" and points the tutorial circle at
    // the new page. options for "ContainerPage": `subpage` (a tab), `activeApp` (an app of the
    // apps screen, opened on the next turn). A name without a page in this build is logged and
    // changes nothing.
    void addPage(const QString& name, const QVariantMap& chatType = {},
                 const QString& hideCurrent = QStringLiteral("left"),
                 const QVariantMap& options = {}) override;
    // Whether addPage has a page of that name to show in this build.
    bool isPageAvailable(const QString& name) const;
    // Pages kept on the page layer for the whole start (built by the start-up, or by the first
    // addPage that asks for them); activeContainerPage() is the other. A test may stand its own in.
    class Settings* settingsPage() const;
    void setSettingsPage(class Settings* page);
    // The minigame page (activeMinigame()): built once by startApp on the page layer, hidden
    // until "Minigame".
    void setMinigamePage(class Minigame* page);
    // --- popups, toast, loading view, overlays ---
    // The one popup of the top layer, built on first use: text, one button ("info") or "Nein"
    // and "Ja" (every other mode); cb(true) for the confirming button. A new show replaces the
    // one on screen and drops its callback uncalled.
    void showPopup(const QString& text = QString(), const QString& mode = QStringLiteral("info"),
                   std::function<void(bool)> cb = {}, const QVariantMap& settings = {},
                   const QString& colorMode = QStringLiteral("default")) override;
    // The same with the text of a text key, which the trace then names the popup by.
    void showPopupKey(const QString& key, const QString& mode = QStringLiteral("info"),
                      std::function<void(bool)> cb = {}, const QVariantMap& settings = {},
                      const QString& colorMode = QStringLiteral("default")) override;
    // A view built by the caller, framed by the panel and its buttons; the caller keeps it.
    void showPopupSprite(display::DisplayObject* sprite, const QString& mode = QStringLiteral("info"),
                         std::function<void(bool)> cb = {}, const QVariantMap& settings = {},
                         const QString& colorMode = QStringLiteral("default")) override;
    // Gone at once: no animation, no sound, no callback.
    void hidePopup() override;
    class Popup* popup() const override;
    // A picture over the dimmed screen until tapped (cb("cancel")); replaces the one shown.
    void showPopupPicture(const QString& filename, std::function<void(const QString&)> cb = {}) override;
    void hidePopupPicture() override;
    class PopupPicture* popupPicture() const override;
    // The toast banner, built on first use and added on top of the top layer.
    class Toast* toast() override;
    // Points the tutorial circle at the spot of kind on the current page, or hides it.
    void showTutCircle(const QString& kind) override;
    void hideTutCircle() override;
    // The spot of kind on the page of that name, in stage pixels; none for a pair without one.
    std::optional<QPointF> tutCircleSpot(const QString& kind, const QString& pageName) const;
    // The toast banner when one has been built, else null (never builds one).
    class Toast* toastIfBuilt() const;
    class TutCircle* tutCircle() const;
    // The modal loading view on App above the layers, built on the first startLoading and always
    // shown in the "black" mode (options change nothing). Not counted: one stopLoading hides it,
    // and with it the update-error panel. The other calls do nothing before it exists.
    void startLoading(const QVariantMap& options = {}) override;
    void stopLoading() override;
    void setLoadingProgress(const QString& text = QString(), double pct = -1);
    // Shows the update-error panel. onSkip is what the interrupted step goes on with when the
    // player skips; without one the continuation set by setLoadingSkip is used, and without
    // either skip hides the loading view, so the panel always has a way on.
    void showLoadingError(std::function<void()> onSkip = {});
    // The start-up names, before each step that can fail on the panel, how skipping goes on.
    void setLoadingSkip(std::function<void()> onSkip);
    // The panel's skip button: hides the panel, then runs the continuation once.
    void skipLoadingError() override;
    // The storage cannot hold the game: the loading view with the panel of kind and the path.
    void showStorageError(LoadingErrorKind kind, const QString& path, const QString& reason);
    class LoadingView* loadingView() const;
    // Saves the game quietly, records "contact_clicked" and opens the support contact form.
    void gotoContactForm() override;
    // The contact-form address: the page of the language, "?data=" and the Base64 of the
    // query of installation and story position (each value percent-encoded), percent-encoded.
    QString contactFormUrl() const;
    // Opens an outside link in the browser (device::LinkOpener: absolute https:// addresses
    // with a host only; any other is refused and logged). True when it was handed over.
    bool openLink(const QString& url) override;
    // An address the game itself may fetch or stream: https://, or http:// to a loopback host.
    // Points the connection's transaction progress and update error at the loading view; the
    // hub calls it once before the database opens.
    void wireLoadingServices();
    // --- sound and video ---
    // The gates every sound and music source asks first: the switches "sound" / "music" of the
    // settings at 1, the app active, the frame loop running, the device not muted; a playing
    // rewarded advert closes the sound gate only.
    bool isSoundActive() const;
    bool isMusicActive() const override;
    // Plays "assets/sound/<name>.mp3" once on the pool of 7 players (built on the first sound,
    // kept for the run), when the sound gate is open; a missing file plays nothing.
    void playSound(const QString& name) override;
    const QList<class MyAudioPlayer*>& audioPlayers() const { return audioPlayers_; } // in pool order
    // A full-screen video on top of the overlay layer, replacing the one shown (whose cbFinish is
    // then never called); cbFinish once when it has ended, failed, timed out or been closed.
    // path: a file name looked up in filepath ("assets/video/" by default, with the language
    // variant first) or a web address, which plays as a stream with controls (a tap closes it).
    // fadeout: at the end the last picture fades away over the screen cbFinish shows next.
    void playVideo(const QString& path, std::function<void()> cbFinish = {}, bool fadeout = false,
                   bool isStream = false, bool showControls = false,
                   const QString& filepath = QString()) override;
    // The local file a video name resolves to for a language (empty when none exists).
    media::VideoView* videoContainer() const; // the VideoContainer shown, null when none
    // The one background music of the run (made on first use): startMusic fades the track of
    // "bgsound" in over 30 s (nothing while the music gate is closed, no track is named or it
    // plays at 0.7 already; a changed "bgsound" starts the new track); stopMusic ends it at once.
    class BgMusic* bgMusic() override;
    void startMusic();
    void stopMusic();
    // Silences and restores the music at once (video playback, calls).
    void musicLower() override;
    void musicHigher() override;
    // The player's switch: store "music" (1 or 0); the music starts or stops with it.
    void setMusicSwitch(bool on) override;
    // --- story and minigame hooks ---
    // Display effects (AppEffects.cpp). The payload's `effect` ("blur", "sine", "pixelate",
    // "line", "newspaper") distorts everything on the hub for `effect_duration` + 1 passes, there
    // and back; cb(node) once the last pass has ended. Any other effect calls cb at once. A new
    // effect cuts the running one short and drops its callback; a reload drops the callback too
    // (it belongs to the start that asked), while the picture runs on to its end. The filters are
    // post-processing of the hub's painted layer (no GPU filters here).
    void playFiltereffect(const struct Node& node, std::function<void(const struct Node&)> cb = {}) override;
    void stopFilterEffect();
    bool hasFilterEffect() const;
    // The running effect's name (empty while none runs) and a parameter (NaN for one it lacks).
    QString filterEffectName() const;
    double filterEffectParam(const QString& name) const;
    // The running effect's tween; inactive for none.
    const anim::AnimHandle& activeFilterEffect() const { return activeFilterEffect_; }
    void render(QPainter& painter) override;
    // Under a running effect the hub paints its filtered layer, not its children.
    bool coversOpaquely(const QTransform& toDevice, const QRectF& area) const override;
    // A particle burst of the texture `name` centred at x, y (stage pixels), on top of the hub,
    // for duration seconds (for ever when not above 0). Particles outlive a reload.
    void playParticleAnimation(const QString& name, double x = 0, double y = 0, double scale = 1,
                               double duration = -1) override;
    // The cached chat page of that chat type on the page layer; null when none.
    class ChatRelay* cachedChat(int chatTypeId) const override; // chat/ChatRelay.h
    Page* cachedChatPage(int chatTypeId) const override;
    // The chat page of changedNode's chat type redraws its entry; cb(node) 0.1 s later either way.
    void refreshNodeEntry(const struct Node& changedNode, const struct Node& node,
                          std::function<void(const struct Node&)> cb = {}) override;
    // The chat page of removedNode's chat type replaces its entry by newRemovedEntry (or drops
    // it); without such a page nothing happens and cb is not called. The entry is the page's then.
    void replaceNode(const struct Node& removedNode, display::DisplayObject* newRemovedEntry,
                     const struct Node& node, std::function<void(const struct Node&)> cb = {}) override;
    void replaceNode(const struct Node& removedNode) override;
    void removeAllNodes(int chat_type_id);

    // The economy (AppPurchases.cpp): every part spends and earns through these operations,
    // which hand over to the Economy of the current start (made on first use; a reload drops it
    // with its queue of pending purchases).
    class Economy& economy() override;
    // See Economy: currency, lives, one life lost in the minigame, boost stocks.
    bool changeCurrency(double amount, bool silent = false) override;
    bool changeLifes(double amount) override;
    void lifeUsed() override;
    bool changeBoostAmount(const QString& type, double amount) override;
    // Queues a purchase the currency did not cover ({kind, amount, price, cb}); no check.
    void addPendingPurchase(const QString& kind, double amount, double price,
                            std::function<void(bool)> cb = {}) override;
    // The first queued purchase of kind; null when none.
    const struct PendingPurchase* getPendingPurchase(const QString& kind) const;
    void resolvePendingPurchases(bool success = true) override;
    // The currency overlay and the lives overlay, each built anew on every call (the one still on
    // the overlay layer goes), after their pictures are loaded.
    void showPaymentOverlay() override;
    void showLifesOverlay() override;
    display::DisplayObject* paymentOverlay() const;
    display::DisplayObject* lifesOverlay() const;
    // The boost offer sheets (key, bomb, block packs), each built anew on every call: the open
    // one of the same kind goes.
    void showBoostKeyOverlay() override;
    void showBoostBombOverlay() override;
    void showBoostBlockOverlay() override;
    display::DisplayObject* boostKeyOverlay() const;
    display::DisplayObject* boostBombOverlay() const;
    display::DisplayObject* boostBlockOverlay() const;
    // The missing-currency question for the amount missing; "Ja" opens the currency overlay,
    // "Nein" settles the pending purchases with false.
    void showPopupDuze(double missing);
    display::DisplayObject* popupDuze() const;

    // Adverts and tracking (AppAdverts.cpp).
    // After delay ms, not on desktop systems: builds the advert layer and the attribution wrapper,
    // each once per run; both outlive reloads.
    void initAdverts(int delay = 600) override;
    // Adverts switched on by the server (`ads_ironsource_active` 1) and an advert layer there.
    bool adsActive() const override;
    // adsActive and a video of type loaded (asking for one otherwise).
    bool isAdReady(const QString& type) override;
    // Starts a rewarded video of type; true when it started, and then exactly one
    // "adHasBeenFinished" {result: "success" or "closed"} follows. False after a popup that says
    // why not: adverts off, no video ready, or (checkCd) the cool-down still running.
    bool playAd(const QString& type, bool checkCd = false) override;
    // An advert's result is heard this long before "adHasBeenFinished" follows.
    static constexpr qint64 AD_FINISHED_DELAY_MS = 300;
    // The banner advert: counts story nodes and loads a banner on the chat page every
    // `bannerads_node_interval` nodes; no banner view exists in this game, so none is shown.
    void loadBannerad();
    void checkBannerads(int node_id = 0);
    // Hands every recorded event on to the tracking services (the start-up calls it once).
    void wireTrackingServices();
    // The tracking pre-prompt on the overlay layer; once its button is pressed it goes at once and
    // pressed runs.
    void showTrackingPrePrompt(std::function<void()> pressed) override;
    // A test puts an advert layer of its own in (the hub's advertsService() from then on); the
    // one it replaces stays where it is.
    void setAdvertsService(class AdvertsAds* layer);
    AttributionSDK* attributionSDK() const { return attributionSDK_.get(); }
    // What initAdverts builds the advert layer on: the system and its advertising and tracking
    // services. Unset members take the device's own (Config's os, the device layer's services);
    // a test gives a phone's system and scripted services here.
    struct AdvertDevice {
        QString os;
        std::function<std::unique_ptr<device::AdvertService>()> service;
        std::function<std::unique_ptr<device::TrackingPermission>()> tracking;
    };
    void setAdvertDevice(AdvertDevice device);

    // The share-for-lives rewards (AppShare.cpp); nothing on screen offers them now. A completed
    // share on the social network pays `share_heart_reward` lives, once per installation; a share
    // through the messenger pays `share_heart_whatsapp_reward` lives, once, 2500 ms after its
    // send screen opened, since the messenger never says whether the text went out. A share that
    // could not be opened at all pays nothing.
    void shareForLifes();
    void shareWhatsappForLifes();
    static constexpr qint64 WHATSAPP_REWARD_DELAY_MS = 2500;
    // The messenger's send screen, made on first use (a test puts a scripted one here first).
    void setMessengerShare(std::unique_ptr<device::MessengerShare> share);
    // The social network (phones only, made by startApp; socialUtility()) and the analytics (made
    // as soon as the settings row is in); each once per run. A test puts scripted ones in.
    void setSocialUtility(std::unique_ptr<class FbUtil> social);
    FirebaseUtil* firebaseUtil() const { return firebaseUtil_.get(); }
    void setFirebaseUtil(std::unique_ptr<class FirebaseUtil> analytics);

    // Story and minigame hooks (AppHooks.cpp).
    // Pays wins of the level × duzeModifier (rounded, halves up) into the currency; an empty
    // level has no wins and pays 0, the currency change is announced all the same.
    int rewardLevelWin(const QVariantMap& level, double duzeModifier) override;
    int rewardLevelWin(const struct Level& level, double duzeModifier) override;
    // The story's end: every chat becomes unavailable and the end page ("Reflinks") opens: 50 ms
    // later when no card picture is missing; else the missing pictures are fetched first and the
    // page opens as soon as one is in, or after END_PAGE_WAIT_MS whatever has come (without any
    // card it shows without its carousel).
    void resolveMoerderChoiceGameover() override;
    static constexpr qint64 END_PAGE_DELAY_MS = 50;
    // How often a waiting end page looks whether the player is back on the home screen.
    static constexpr qint64 END_PAGE_HOME_CHECK_MS = 500;
    class Reflinks* reflinksPage() const; // the end page of this start, made by its first opening
    bool isNextNodeNewType(const struct Node& node);
    void updateChatlist(const QVariantMap& chatType) override;
    void uploadOnlineStatus(const QVariantMap& chatType) override;
    void dispatchAblauftestUpdate(const QVariantMap& data) override;
    // Points the story engine's relays (isNextNodeNewType, the removal of entries, the chapter
    // progression) at the hub of the run; they outlive reloads and ask the hub that exists then.
    static void wireStoryRelays();
    // Hands the settings and language models of this start the story's variables and points the
    // settings' relays at the story and the economy models of the hub (asked when they run).
    void wireStartModels();
    // The contact details of chatType above the pages; chapterChatType: the group it was opened
    // from. Popping shows the chat page of the popped group, else of the page's own chat type.
    void pushContactDetails(const QVariantMap& chatType, const QVariantMap& chapterChatType = {}) override;
    void popContactDetails(bool popupAll = false) override;
    // The tutorial whose circle the contact details ask for (status 1), by precedence
    // "first_chapterend", "first_diarynote", "first_call", "chatdetails", "first_minigame",
    // "first_chatcode"; empty for none.
    QString contactDetailsTutorialKind() const;
    // The contact details open, the latest last, and the group each was opened from.
    const QList<QPointer<class ContactDetails>>& contactDetailStack() const { return contactDetailStack_; }
    const QList<QVariantMap>& contactGroupStack() const { return contactGroupStack_; }
    // The flow-test panel, a run object made by ablauftestFactory (set by the subsystem that has
    // the panel; until then showAblauftest(true) builds nothing). It implements AblauftestPanel
    // (apps/AblauftestPanel.h).
    void showAblauftest(bool force = false) override;
    void toggleAblauftest(bool force = false) override;
    // Takes the panel off the top layer and keeps it, so that dropping the layers spares it.
    void keepAblauftest();
    void gotoCurrentChat() override;
    // True while the panel's status is "running". Without a panel: what the data layer's
    // flow-test hook says (tests and the command line set it; it must not ask back here).
    bool ablauftestActive() const override;
    // --- phone apps (AppApps.cpp) ---
    // A story node of type "diarynote": its `headline` and `text` keys become a diary note. The
    // chat moves on without waiting for it.
    void addDiaryNote(const struct Node& node) override;
    // The developers' tools. The variables panel: made on the top layer when a start has
    // finished, only under the switch VARIABLES_VIEW (or force); one that exists comes back on
    // every new top layer. keepVariablesOverlay takes it off before the layers go.
    void showVariablesOverlay(bool force = false);
    void keepVariablesOverlay();
    display::DisplayObject* variablesOverlay() const { return variablesOverlay_; }
    // The on-screen log panel; nothing makes one in the game (a test puts one in).
    void setLogOverlay(display::DisplayObject* panel) { logOverlay = panel; }
    // "logMessageReceived" with data plus `message` and `kind`.
    void dispatchLogMessage(const QString& message, const QString& kind = QStringLiteral("log"),
                            QVariantMap data = {});
    // The testers' log upload (the settings page's development menu); done hears whether the
    // server took it. Without the logs model of a start nothing is sent.
    void sendLogs(std::function<void(bool sent)> done = {}) override;
    // --- screen and story services ---
    // Each group is implemented in the source file named beside it, owned by the subsystem
    // whose views it opens.
    // Chat screen (AppChat.cpp): the chat pages of the chat cache, the chat kinds, the writing
    // queue and the forced continuation of a chat.
    void prepareChat(int chatTypeId, std::function<void(int)> cb = {});
    void forceNextMessage(const struct Node& node) override;
    void forceTriggerNextMessage();
    void showChatkind(int chatkind_id);
    void hideChatkind();
    WritingQueue* writingQueue() const { return writingQueue_; } // made by the start-up's preparation step
    // The start-up's preparation step: a new writing queue (the old one goes with its start).
    void prepareChatServices();
    // 1.5 s after the first page: a story with no current node is set going again; true when
    // it asked the story engine to move on.
    bool checkStuckState();
    class Chat* chatkind() const; // the chat-kind page on show; null when none
    // Chat pages being built (by chat-type id), with the callbacks that wait for them.
    const QMap<int, QList<std::function<void(int)>>>& chatsPending() const { return chatsPending_; }
    // A build of the chat page of that chat type, with cb waiting for it.
    void addPendingChat(int chatTypeId, std::function<void(int)> cb);
    // The names of the chat screen's area for addPage ("Chat", "chat_alternative").
    static const QStringList& chatAreaPageNames();
    // Contacts and calls (AppCalls.cpp): the call overlay, made on first use and reused.
    void startPhoneCall(const struct Node& node, std::function<void(const struct Node&)> cb = {}) override;
    // The names of the contacts area for addPage ("ContactAdd", "ContactCall").
    static const QStringList& contactsAreaPageNames();
    // Media viewers (AppViewers.cpp): the audio message overlay and the picture viewers.
    void startAudioplayer(const struct Node& node) override;
    display::DisplayObject* audioPlayer() const { return audioPlayer_; }
    // The overlay has been taken off by hand: the next message builds a new one.
    void forgetAudioPlayer() { audioPlayer_ = nullptr; }
    void showFullscreenPicture(const QVariantMap& pictureData, double contentWidth, double contentHeight,
                               std::function<void()> cbClose = {}) override;
    void showChatverlaufPicture(const QVariantMap& pictureData, double contentWidth, double contentHeight,
                                std::function<void()> cbClose = {}) override;
    display::DisplayObject* currentFullscreenPicture() const;
    // Downloads (AppDownloads.cpp): the background loader of the day's media
    // (activeBackgroundLoader()); a test puts one of its own in, or none.
    void setBackgroundLoader(class Backgroundloader* loader) { backgroundLoader = loader; }
    // The start-up's preparation step: the downloader, once per run.
    void prepareDownloads();
    // The start-of-day download screen of the current day, on top of everything; asks first on
    // iOS while day 1 misses files. When it reports back the app starts (startApp).
    void showBgloadWrapper() override;
    class BgloadWrapper* bgloadWrapper() const;
    // End pages and savegames (AppSavegames.cpp): the names "Episodewait", "GameOver".
    static const QStringList& endAreaPageNames();
    void showPopupSavegame() override;
    void enterSavegameCode() override;
    void enterSavegameCodeStart(const QString& code) override;
    void startGenerateSavegame() override;
    // The store page of the game: Apple's review form for force "ios" (or an iOS device unless
    // force is "android"), else Google's page; gotoStore opens it in the browser.
    static QString storeLinkFor(const QString& force, const QString& os, const QString& language);
    void gotoStore(const QString& force = QString()) override;
    // Story services (AppScreens.cpp): story pictures in the player's language, the flicker
    // picture, and the answer to a chat type that has become active.
    void loadPicture(const QString& filename, std::function<void(const QVariant&)> cb = {},
                     const QVariant& cbOptions = {}) override;
    void showFlimmerPicture(const struct Node& node,
                            std::function<void(const struct Node&)> cb = {}) override;
    void onChatTypeActivate(const QVariantMap& chatType);
    // Starts listening to the chat types' "chatTypeNowActive" (the start-up calls it once the
    // models are in).
    void listenToChatTypes();
    display::DisplayObject* flimmerPicture() const;
    // Minigame and its story gate (AppMinigame.cpp).
    // The story goes on from the node of that id, or from the story's latest node when there is
    // none: a node already "finished" or "chosen" runs the chapter change it held back, any other
    // steps on from itself. False when no node can be found at all.
    bool continueStoryFrom(int nodeId) override;
    // A tutorial of kind at status 0 becomes 1 (saved) and its circle shows; without its record,
    // or at another status, nothing happens.
    void startTutorialOnce(const QString& kind) override;
    // --- life cycle and settings fetch ---
    // Fetches the server settings now (cb, when given, hears the answer or none, exactly once) and
    // schedules the next fetch after settingsFetchPeriodMs of the stored `timeout_settings`,
    // replacing a pending one; the timer outlives reloads and runs in the background.
    void onFetchSettings(std::function<void(std::optional<QJsonObject>)> cb = {});
    // max(60 s, t s), with t capped at one day so that a wild server value cannot stop the fetch.
    static qint64 settingsFetchPeriodMs(qint64 timeoutSettings);
    // Background and foreground (the phone-only steps are skipped on a desktop system).
    void onAppDeactivate();
    void onAppActivate();
    // Connects the two handlers to the application's state, once per run (the start-up's
    // preparation step calls it).
    void registerLifecycleHandlers();
    // Builds the device services, once per run; they outlive reloads.
    void buildDeviceServices();
    // The device services besides applicationUtility() and networkUtility() (children of App); a
    // test puts its own in (and deletes the one it replaces, if it wants).
    VolumeUtil* volumeUtility() const { return volumeUtil; }
    void setVolumeUtility(class VolumeUtil* volume) { volumeUtil = volume; }
    void setNetworkUtility(class NetworkUtil* network) { networkUtil = network; }
    // When the latest settings fetch started (ms since the epoch); 0: none.
    qint64 latestAppStartAt() const { return latestAppStart; }
    // A next settings fetch is scheduled; cancelSettingsFetch drops it.
    bool settingsFetchPending() const;
    void cancelSettingsFetch();
    QObject* applicationState() const { return applicationState_; } // once registered

    // --- start-up and reload ---
    // The start-up chain (initModelStart, startApp and the steps below), one asynchronous step
    // after another (each traced as a "step" line); reload() drops everything of the current
    // start and runs it again from init().
    void reloadFiles(std::function<void()> cb = {}) override;
    void checkLanguageFinished() override;
    void reload() override;
    void loadFirstPage(bool skipBgload = false) override;
    // The start-of-day gate: true when it opened the download view (the caller then waits).
    bool checkBackgroundload();
    // A start-up that has neither reached its first page nor handed over to a page that waits
    // for the player (the language page, the download screen) after this long shows the error
    // panel.
    static constexpr qint64 STARTUP_TIMEOUT_MS = 60000;
    // The first settings request is waited for this long at most (above the client's idle
    // time-out, so only a server that trickles its answer gets here); then the start goes on
    // without it, as after a failed request.
    static constexpr qint64 SETTINGS_GIVE_UP_MS = 180000;
    bool isStarted() const { return started_; }
    class Preloader* preloader() const;
    // The language page (activeLanguageChoice()); a test places its own as the start-up would.
    void setLanguageChoice(class LanguageChoice* page);
    const QMap<int, QPointer<class Chat>>& chats() const { return chats_; } // the chat cache, by chat-type id

    // The door through which a start puts its layers and its writing queue on the hub and takes
    // them off again; only a StartScope can make the key (the model slots have their setters).
    class StartKey {
        friend class StartScope;
        StartKey() = default;
    };
    void putOnLayers(StartKey) { buildLayers(); }
    // The start's pages go with its layers: the slots that hold them must not point into the
    // dropped tree, and the chat pages it was building are its own too.
    void dropStartPages(StartKey);
    void setWritingQueue(class WritingQueue* queue, StartKey) { writingQueue_ = queue; }
    // Only when the hub still holds that one (a later start may have put its own in).
    void forgetWritingQueue(const class WritingQueue* queue, StartKey) {
        if (writingQueue_ == queue) writingQueue_ = nullptr;
    }

protected:
    void onAddedToStage();
    // Every event dispatched on the hub goes into the trace by its name.
    void willDispatch(const display::Event& event) override;

private:
    // The layers of a start: put on by its scope, taken off with everything on them when it goes.
    void buildLayers();
    void dropLayers();
    // Drops the start in progress, if any, and begins a new one with fresh layers.
    void newStart();
    void step(const QString& name);
    void initSettingsModel();
    void loadPreloader();
    // The art of the loading screen, into the asset queue.
    void enqueuePreloaderAssets();
    void initPreloader();
    void showPreloader();
    void initModel(const QString& modelName);
    void afterModelInit();
    void firstSettingsLoad();
    void firstSettingsLoadFinished(const std::optional<QJsonObject>& answer);
    void appupdateFinished(bool success);
    void startPreloader();
    void checkIfAppReady();
    void prepareApp();
    void checkLanguage();
    void startupTimedOut();
    void wireServices();
    // The tester's panel is up and its status is "running".
    bool panelRunning() const;
    // Start-up and loading.
    // Begins a start: the three layers, then the settings model (the start-up's first step).
    void init();
    // After a load of the settings row that could not read it: the storage's error, and true.
    bool stopsOnUnreadableSettings();
    // The start-up chain, one asynchronous step after another (each traced as a "step" line);
    // reload() drops everything of the current start and runs it again from init().
    void initModelStart();
    void startApp(bool loadFirstPage = true, bool skipBgload = false);
    QString startupStep() const { return startupStep_; }
    // Tells the player, in their language, that nothing is saved until the storage has space;
    // after a popup already on screen, which it must not replace.
    void tellStorageFull();
    static QString storageFullText(const QString& language);
    // Pages.
    // The tutorial kind whose circle the page of that name asks for; empty for none.
    QString tutorialKindForPage(const QString& name) const;
    // The first pages of the first-page walk that the story pages provide: "GenderChoice" (a new
    // page each time) and "Episodeinfo" (one per start, set to options `episode`, `node`,
    // `skipBgload`); null for any other name. addPage places and shows what it returns.
    class Page* storyPage(const QString& name, const QVariantMap& options);
    // Pages of the chat screen's area for addPage ("Chat", "chat_alternative"); null for others.
    class Page* chatAreaPage(const QString& name, const QVariantMap& chatType, const QVariantMap& options);
    // Pages of the contacts area ("ContactAdd", "ContactCall"); null for others.
    class Page* contactsAreaPage(const QString& name, const QVariantMap& chatType,
                                 const QVariantMap& options);
    // End pages and savegames (AppSavegames.cpp): "Episodewait", "GameOver"; null for others.
    class Page* endAreaPage(const QString& name, const QVariantMap& chatType, const QVariantMap& options);
    // The end page never slides over a page the player has gone on to: it opens over the page
    // where the story ended, or over the home screen (no app open); else once the player is
    // back on the home screen.
    bool endPageMayOpenNow() const;
    void openEndPageIn(qint64 ms);
    // Takes the flow-test panel off the top layer and deletes it.
    void removeAblauftest();
    // Sound, adverts, purchases, the store.
    // The player's sound switch: store "sound" (1 or 0).
    void setSoundSwitch(bool on);
    // The video's result: sounds back at once, "adHasBeenFinished" 300 ms later.
    void playAdFinished(const QString& result, const QString& network = QString(),
                        const QString& type = QString());
    // `latest_ad` less now, in ms: above 0 while the cool-down runs.
    qint64 getAdCountdown() const;
    // The store page of the game on this device (see storeLinkFor).
    QString getStoreLink(const QString& force = QString()) const;
    void flimmerPictureFinish();
    QString startupStep_;
    bool started_ = false;
    bool waitsForPlayer_ = false; // handed over to a page or screen that waits for the player
    bool storageFailed_ = false;
    qint64 settingsAskedAt_ = 0; // clock time of the first settings request

    display::Sprite* _bottomLayer = nullptr;
    display::Sprite* _middleLayer = nullptr;
    display::Sprite* _topLayer = nullptr;
    std::unique_ptr<class StartScope> start_;
    QPointer<class Economy> economy_;

    // Run objects.
    Config* config_ = nullptr;
    MyAssetManager* assets_ = nullptr;
    DBConnection* db_ = nullptr;
    Network* con_ = nullptr;
    // The model slots (VESPERINE_HUB_SLOTS).
    SettingsModel* settingsModel_ = nullptr;
    LanguageModel* langModel_ = nullptr;
    NodesModel* nodesModel_ = nullptr;
    VariablesModel* variablesModel_ = nullptr;
    ChatTypesModel* chatTypesModel_ = nullptr;
    LogsModel* logsModel_ = nullptr;
    DiarynotesModel* diarynotesModel_ = nullptr;
    ChaptersModel* chaptersModel_ = nullptr;
    ChatKindsModel* chatKindsModel_ = nullptr;
    GamecategoriesModel* gamecategoriesModel_ = nullptr;
    GamelevelsModel* gamelevelsModel_ = nullptr;
    IapsLifesModel* iapsLifesModel_ = nullptr;
    GameboostsModel* gameboostsModel_ = nullptr;
    TutorialsModel* tutorialsModel_ = nullptr;
    BackgroundloadsModel* backgroundloadsModel_ = nullptr;
    AdunitsModel* adunitsModel_ = nullptr;
    ReflinksModel* reflinksModel_ = nullptr;
    SavegamesModel* savegamesModel_ = nullptr;
    EpisodesettingsModel* episodesettingsModel_ = nullptr;

    // Start state.
    QString currentPageName;
    int _initCounter = 0;
    bool firstStart = false;
    bool isReloading = false;
    bool preloadIsDone = false;
    bool modelinitIsDone = false;
    bool bgloadFailed_ = false;

    // Run state.
    bool appActive = true;
    bool gameStopped = false;
    bool banneradReady = false;
    bool adIsPlaying = false;
    int lastSkipChapter = 0;

    // Navigation and pages.
    QPointer<class Page> currentPage;
    QPointer<class ContainerPage> containerPage;
    QPointer<class Settings> settings;
    QPointer<class Minigame> minigame;
    // Popups, toast, tutorial circle, loading view.
    QPointer<class Popup> _popup;
    QPointer<class PopupPicture> _popupPicture;
    QPointer<class Toast> _toast;
    QPointer<class TutCircle> tutCircle_;
    anim::AnimHandle _tutCircleFade; // the circle's running fade, replaced by every request
    QPointer<class LoadingView> _loading;
    std::function<void()> loadingSkip_;
    // Sound and video.
    QList<class MyAudioPlayer*> audioPlayers_; // children of App, in pool order
    QPointer<media::VideoView> videoContainer_;
    class BgMusic* _bgMusic = nullptr; // a child of App
    // Display effects.
    anim::AnimHandle activeFilterEffect_;
    QObject* displayFilter = nullptr; // the running effect's filter, a child of the hub
    // The economy's overlays.
    QPointer<display::DisplayObject> paymentOverlay_;
    QPointer<display::DisplayObject> lifesOverlay_;
    QPointer<display::DisplayObject> boostKeyOverlay_;
    QPointer<display::DisplayObject> boostBombOverlay_;
    QPointer<display::DisplayObject> boostBlockOverlay_;
    QPointer<display::DisplayObject> popupDuze_;
    // Adverts, tracking, shares.
    QPointer<class AdvertsAds> advertsAds;
    std::unique_ptr<class AttributionSDK> attributionSDK_;
    AdvertDevice advertDevice;
    std::unique_ptr<device::MessengerShare> messengerShare;
    display::ListenerHandle shareListener;
    std::unique_ptr<class FbUtil> fbUtil;
    std::unique_ptr<class FirebaseUtil> firebaseUtil_;
    // Story hooks and story pages.
    QPointer<class Reflinks> reflinksPage_;
    quint64 endPageSerial_ = 0; // the story end whose first card picture may open it
    QList<QPointer<class ContactDetails>> contactDetailStack_;
    QList<QVariantMap> contactGroupStack_;
    display::DisplayObject* testOverlay = nullptr;
    QPointer<class GenderChoice> _genderChoice;
    QPointer<class Episodeinfo> _episodeinfo;
    // Phone apps.
    display::DisplayObject* variablesOverlay_ = nullptr;
    display::DisplayObject* logOverlay = nullptr;
    // Chat screen, calls, viewers.
    WritingQueue* writingQueue_ = nullptr;
    QPointer<class Chat> chatkind_;
    QMap<int, QList<std::function<void(int)>>> chatsPending_;
    display::DisplayObject* phoneCall = nullptr;
    display::DisplayObject* audioPlayer_ = nullptr;
    QPointer<display::DisplayObject> currentFullscreenPicture_;
    // Downloads.
    class Backgroundloader* backgroundLoader = nullptr;
    QPointer<class BgloadWrapper> bgloadWrapper_;
    // Story services.
    QPointer<display::DisplayObject> flimmerPicture_;
    std::shared_ptr<struct Node> flimmerpictureNode;
    std::function<void(const struct Node&)> flimmerpictureCb;
    quint64 flimmerSerial_ = 0; // the latest flicker; an older one whose picture loads late stays off
    // Life cycle and device services.
    class ApplicationUtil* applicationUtil = nullptr; // children of App
    VolumeUtil* volumeUtil = nullptr;
    class NetworkUtil* networkUtil = nullptr;
    // Content updates: made once, reused by every update.
    class Appupdate* appupdate = nullptr;
    class ZipUtil* zipUtil = nullptr;
    qint64 latestAppStart = 0;
    timekeeping::Timer settingsFetchTimer;
    timekeeping::Timer activationTimer1; // the 750 ms and the 5000 ms step of the latest activation
    timekeeping::Timer activationTimer2;
    QObject* applicationState_ = nullptr; // the source of activation changes, once registered
    // Start-up and reload.
    QPointer<class Preloader> preloader_;
    QPointer<class LanguageChoice> languageChoice;
    class DBPatcher* dbPatcher = nullptr;
    QMap<int, QPointer<class Chat>> chats_;
};
