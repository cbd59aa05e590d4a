#pragma once
// The hub's operations as every room sees them: pages, popups and overlays, sound and video,
// the economy's everyday calls, the flow test, the chat's and the story's hand-overs. The hub
// (app/App.h) implements them; a view or model includes this header, not the hub's, so a change
// inside the hub rebuilds the hub alone. Only forward declarations here.
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace display {
class DisplayObject;
class EventDispatcher;
class Sprite;
} // namespace display

class AdvertsAds;
class ApplicationUtil;
class Backgroundloader;
class BackgroundDownloads;
class BgMusic;
class ChatRelay;
class ContainerPage;
class Economy;
class FbUtil;
class LanguageChoice;
class Minigame;
class NetworkUtil;
class Page;
class Popup;
class PopupPicture;
class Toast;
class ZipUtil;
struct Level;
struct Node;
struct PendingPurchase;

class Hub {
public:
    // The events the hub dispatches on its own display object (sprite()).
    static inline const QString CURRENCY_CHANGED = QStringLiteral("currencyHasChanged");
    static inline const QString LIFES_CHANGED = QStringLiteral("lifeHasChanged");
    static inline const QString AD_READY = QStringLiteral("adIsReady");
    static inline const QString AD_FINISHED = QStringLiteral("adHasBeenFinished");
    static inline const QString NETWORK_CHANGED = QStringLiteral("networkHasChanged");
    static inline const QString SHARE_FINISHED = QStringLiteral("fbShareFinished");
    static inline const QString ABLAUFTEST_UPDATE = QStringLiteral("ablauftestUpdate");
    static inline const QString CONTACTCALL_UPDATE = QStringLiteral("contactCallUpdate");
    static inline const QString BGLOAD_NEEDED = QStringLiteral("bgloadIsNeeded");
    static inline const QString BGLOAD_FINISHED = QStringLiteral("galleryBgloadFinished");
    static inline const QString WRITING_FINISHED = QStringLiteral("writingIsFinished");
    static inline const QString AVATAR_CLICKED = QStringLiteral("avatarClicked");
    static inline const QString _AVATAR_CHANGED = QStringLiteral("avatarChanged");
    static inline const QString ADVIEW_SHOW = QStringLiteral("adviewShow");
    static inline const QString ADVIEW_HIDE = QStringLiteral("adviewHide");
    static inline const QString THEME_CHANGED = QStringLiteral("themeHasChanged");
    static inline const QString CHANGE_PAGE = QStringLiteral("pageChange");
    static inline const QString _BACKGROUNDS_LOADED_PREFIX = QStringLiteral("onBackgroundloaded_");
    static inline const QString _CHANGE_USERNAME = QStringLiteral("changeUsername");
    static inline const QString LOG_MESSAGE_RECEIVED = QStringLiteral("logMessageReceived");
    // The app is back in the foreground (after the hub's own steps of the return).
    static inline const QString APP_ACTIVATED = QStringLiteral("activate");

    // How long the story's end waits for its first card picture before it opens the end page.
    static constexpr qint64 END_PAGE_WAIT_MS = 4000;

    // The hub. Asking when there is none (a view tested alone, after quit) is a bug: the process
    // stops with a message, in every build.
    static Hub& current();
    // The hub, or null when there is none: for code that also runs without one.
    static Hub* active();

    // The hub's own display object: its events (listen, dispatchEventWith) and its stage.
    virtual display::Sprite& sprite() = 0;
    // The owner of what lives exactly as long as the start in progress (listeners, requests).
    virtual QObject* startScope() const = 0;

    // Where the device's network changes are dispatched (NETWORK_CHANGED): its network watcher,
    // or the hub's own object where there is none.
    virtual display::EventDispatcher& networkEvents() = 0;

    virtual void log(const QString& message, bool log = true) = 0;
    virtual void uncaughtErrorHandler(const QString& where, const QString& what) = 0;

    // --- Pages and navigation
    virtual void addPage(const QString& name, const QVariantMap& chatType = {},
                         const QString& hideCurrent = QStringLiteral("left"),
                         const QVariantMap& options = {}) = 0;
    virtual QString activePageName() const = 0;
    virtual Page* activePage() const = 0;
    virtual ContainerPage* activeContainerPage() const = 0;
    virtual void gotoCurrentChat() = 0;
    virtual void pushContactDetails(const QVariantMap& chatType, const QVariantMap& chapterChatType = {}) = 0;
    virtual void popContactDetails(bool popupAll = false) = 0;
    virtual void gotoContactForm() = 0;
    virtual void gotoStore(const QString& force = QString()) = 0;
    virtual bool openLink(const QString& url) = 0;
    // Whether a link may be opened or played: https with a host and no user part, or plain http
    // to this machine.
    static bool isSafeLink(const QString& url);
    virtual void reload() = 0;
    virtual void reloadFiles(std::function<void()> cb = {}) = 0;
    virtual void loadFirstPage(bool skipBgload = false) = 0;
    virtual void checkLanguageFinished() = 0;

    // --- Layers, popups and overlays
    virtual display::Sprite* topLayer() const = 0;
    virtual display::Sprite* middleLayer() const = 0;
    virtual void addOverlay(display::DisplayObject* overlay) = 0;
    virtual void removeOverlay(display::DisplayObject* overlay, bool dispose = false) = 0;
    virtual void showPopup(const QString& text = QString(), const QString& mode = QStringLiteral("info"),
                           std::function<void(bool)> cb = {}, const QVariantMap& settings = {},
                           const QString& colorMode = QStringLiteral("default")) = 0;
    virtual void showPopupKey(const QString& key, const QString& mode = QStringLiteral("info"),
                              std::function<void(bool)> cb = {}, const QVariantMap& settings = {},
                              const QString& colorMode = QStringLiteral("default")) = 0;
    virtual void showPopupSprite(display::DisplayObject* sprite, const QString& mode = QStringLiteral("info"),
                                 std::function<void(bool)> cb = {}, const QVariantMap& settings = {},
                                 const QString& colorMode = QStringLiteral("default")) = 0;
    virtual void hidePopup() = 0;
    virtual Popup* popup() const = 0;
    virtual void showPopupPicture(const QString& filename, std::function<void(const QString&)> cb = {}) = 0;
    virtual void hidePopupPicture() = 0;
    virtual PopupPicture* popupPicture() const = 0;
    virtual Toast* toast() = 0;
    virtual void showTutCircle(const QString& kind) = 0;
    virtual void hideTutCircle() = 0;
    virtual void startLoading(const QVariantMap& options = {}) = 0;
    virtual void stopLoading() = 0;
    virtual void skipLoadingError() = 0;
    virtual void showFullscreenPicture(const QVariantMap& pictureData, double contentWidth,
                                       double contentHeight, std::function<void()> cbClose = {}) = 0;
    virtual void showChatverlaufPicture(const QVariantMap& pictureData, double contentWidth,
                                        double contentHeight, std::function<void()> cbClose = {}) = 0;
    virtual void showFlimmerPicture(const Node& node, std::function<void(const Node&)> cb = {}) = 0;
    virtual void loadPicture(const QString& filename, std::function<void(const QVariant&)> cb = {},
                             const QVariant& cbOptions = {}) = 0;
    virtual void showBgloadWrapper() = 0;
    virtual void showPopupSavegame() = 0;
    virtual void enterSavegameCode() = 0;
    virtual void enterSavegameCodeStart(const QString& code) = 0;
    virtual void startGenerateSavegame() = 0;
    virtual void showTrackingPrePrompt(std::function<void()> pressed) = 0;

    // --- Sound, music, video and effects
    virtual void playSound(const QString& name) = 0;
    virtual bool isMusicActive() const = 0;
    virtual BgMusic* bgMusic() = 0;
    virtual void musicLower() = 0;
    virtual void musicHigher() = 0;
    virtual void setMusicSwitch(bool on) = 0;
    virtual void playVideo(const QString& path, std::function<void()> cbFinish = {}, bool fadeout = false,
                           bool isStream = false, bool showControls = false,
                           const QString& filepath = QString()) = 0;
    // The file of a named video in a language (the language's own cut first); the shipped copy wins
    // over the one in storage; "" when there is none.
    static QString resolveVideoFile(const QString& name, const QString& language,
                                    const QString& filepath = QString());
    virtual void playFiltereffect(const Node& node, std::function<void(const Node&)> cb = {}) = 0;
    virtual void playParticleAnimation(const QString& name, double x = 0, double y = 0, double scale = 1,
                                       double duration = -1) = 0;
    virtual void startPhoneCall(const Node& node, std::function<void(const Node&)> cb = {}) = 0;
    virtual display::DisplayObject* activePhoneCall() const = 0;
    // A call overlay going away: the hub forgets it if it is the one it shows.
    virtual void forgetPhoneCall(const display::DisplayObject* call) = 0;
    virtual void startAudioplayer(const Node& node) = 0;

    // --- Currency, lives, boosts and adverts
    virtual Economy& economy() = 0;
    virtual bool changeCurrency(double amount, bool silent = false) = 0;
    virtual bool changeLifes(double amount) = 0;
    virtual void lifeUsed() = 0;
    virtual bool changeBoostAmount(const QString& type, double amount) = 0;
    virtual void addPendingPurchase(const QString& kind, double amount, double price,
                                    std::function<void(bool)> cb = {}) = 0;
    virtual void resolvePendingPurchases(bool success = true) = 0;
    virtual void dispatchCurrencyChange() = 0;
    virtual void dispatchLifesChange(const QString& kind) = 0;
    virtual void showPaymentOverlay() = 0;
    virtual void showLifesOverlay() = 0;
    virtual void showBoostKeyOverlay() = 0;
    virtual void showBoostBombOverlay() = 0;
    virtual void showBoostBlockOverlay() = 0;
    virtual bool adsActive() const = 0;
    virtual bool isAdReady(const QString& type) = 0;
    virtual bool playAd(const QString& type, bool checkCd = false) = 0;
    virtual void adIsReady(const QString& type) = 0;
    virtual void fbShareFinished(bool success) = 0;
    // Starts the advert layer delay ms later, once per run and never on a desktop system.
    virtual void initAdverts(int delay = 600) = 0;

    // --- The minigame
    virtual Minigame* activeMinigame() const = 0;
    virtual int rewardLevelWin(const QVariantMap& level, double duzeModifier) = 0;
    virtual int rewardLevelWin(const Level& level, double duzeModifier) = 0;
    virtual void resolveMoerderChoiceGameover() = 0;

    // --- The chat and the story
    virtual ChatRelay* cachedChat(int chatTypeId) const = 0;
    // The chat page the hub keeps for a chat type, null when it keeps none.
    virtual Page* cachedChatPage(int chatTypeId) const = 0;
    virtual void refreshNodeEntry(const Node& changedNode, const Node& node,
                                  std::function<void(const Node&)> cb = {}) = 0;
    virtual void replaceNode(const Node& removedNode, display::DisplayObject* newRemovedEntry,
                             const Node& node, std::function<void(const Node&)> cb = {}) = 0;
    virtual void replaceNode(const Node& removedNode) = 0;
    virtual void forceNextMessage(const Node& node) = 0;
    virtual void updateChatlist(const QVariantMap& chatType) = 0;
    virtual void uploadOnlineStatus(const QVariantMap& chatType) = 0;
    virtual void dispatchWritingFinished(const QVariantMap& node, int chatTypeId,
                                         const QString& status = QStringLiteral("finished")) = 0;
    virtual void dispatchAvatarClicked(const QVariantMap& chatType, const QVariantMap& chatTypeChapter) = 0;
    virtual void addDiaryNote(const Node& node) = 0;
    virtual bool continueStoryFrom(int nodeId) = 0;
    virtual void startTutorialOnce(const QString& kind) = 0;
    virtual void sendLogs(std::function<void(bool sent)> done = {}) = 0;

    // --- Downloads in the background
    virtual Backgroundloader* activeBackgroundLoader() const = 0;
    virtual BackgroundDownloads* backgroundDownloads() const = 0;
    virtual void dispatchBgLoadFinished() = 0;

    // --- The run: the device's services (null where the device has none) and what a start notes
    virtual NetworkUtil* networkUtility() const = 0;
    virtual ZipUtil* zipUtility() const = 0;
    virtual ApplicationUtil* applicationUtility() const = 0;
    virtual FbUtil* socialUtility() const = 0;
    virtual AdvertsAds* advertsService() const = 0;
    // Whether the app is in the foreground.
    virtual bool isAppActive() const = 0;
    // Whether a content import runs: the server fetches of cards and themes wait meanwhile.
    virtual bool isGameStopped() const = 0;
    // Whether this start is the installation's first, until a settings answer has been applied.
    virtual bool isFirstStart() const = 0;
    virtual void setFirstStart(bool first) = 0;
    // When the latest settings fetch started (ms since the epoch).
    virtual void setLatestAppStart(qint64 at) = 0;
    // The chapter sort a skip code jumped to (the next start opens there).
    virtual void setLastSkipChapter(int sort) = 0;

    // --- The flow test
    virtual bool ablauftestActive() const = 0;
    virtual void dispatchAblauftestUpdate(const QVariantMap& data) = 0;
    virtual void showAblauftest(bool force = false) = 0;
    virtual void toggleAblauftest(bool force = false) = 0;
    // The flow-test panel shown, null when none.
    virtual display::DisplayObject* ablauftestPanel() const = 0;
    // The first start's language page while it shows, else null.
    virtual LanguageChoice* activeLanguageChoice() const = 0;
    // Makes the flow-test panel (set once, at program start, by the panel's own room).
    static std::function<display::DisplayObject*()>& ablauftestFactory();

    Hub(const Hub&) = delete;
    Hub& operator=(const Hub&) = delete;

protected:
    // Becomes the hub.
    Hub();
    virtual ~Hub();
    // From here on there is no hub (the first step of the hub's own teardown).
    void deactivate();
};

// A hub held by a delayed call: null once that hub is gone.
class HubPointer {
public:
    explicit HubPointer(Hub* hub);
    Hub* get() const { return alive_ ? hub_ : nullptr; }
    Hub* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    Hub* hub_;
    QPointer<QObject> alive_;
};
