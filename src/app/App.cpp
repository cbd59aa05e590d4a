/*
 * Sets the hub up on the stage, replaces one start by the next, and gives other code its events
 * and its current pages. The constructor only waits for the stage; once there, the error handler
 * is set and newStart makes a StartScope, which lives until the next one or the destructor drops
 * it. The dispatch methods send events on the hub, packing any arguments into a map, and
 * willDispatch traces the event's name. The page and overlay getters read QPointers, so they give
 * null once the object is gone.
 */
#include "app/App.h"
#include "app/StartScope.h"
#include "core/Log.h"

#include "core/Config.h"
#include "core/DateUtil.h"
#include "core/MyAssetManager.h"
#include "core/NetworkUtil.h"

#include "apps/Reflinks.h"
#include "chat/Chat.h"
#include "data/Network.h"
#include "economy/AdvertsAds.h"
#include "economy/AttributionSDK.h"
#include "economy/FbUtil.h"
#include "economy/FirebaseUtil.h"
#include "frame/ContainerPage.h"
#include "frame/LanguageChoice.h"
#include "frame/Page.h"
#include "frame/Preloader.h"
#include "frame/Settings.h"
#include "frame/Toast.h"
#include "frame/TutCircle.h"
#include "media/BgloadWrapper.h"
#include "minigameview/Minigame.h"
#include "platform/Guard.h"
#include "platform/Trace.h"
#include "platform/device/MessengerShare.h"
#include "platform/display/Image.h"
#include "platform/media/VideoView.h"

#include <QDebug>
#include <QJsonObject>

App::App() {
    config_ = Config::getInstance();

    assets_ = MyAssetManager::getInstance();
    con_ = Network::getInstance();
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) { onAddedToStage(); });
}

// start_ is dropped by hand because members are destroyed in reverse order of declaration: the
// share and analytics objects and the chat cache, declared after it, would otherwise go before the
// start. The error handler is emptied because the one set on the stage holds a bare this.
App::~App() {
    // Nobody reaches the hub while it goes.
    deactivate();
    // The start first, as a reload drops it (its pages, then its models), while the run objects
    // it may reach still live.
    start_.reset();
    // An error reported later (a database answer still on its way) must not reach a gone hub.
    platform::setErrorHandler({});
}

App* App::getInstance() {
    // A hub made here would belong to nobody and outlive every test that asked.
    if (!Hub::active()) qFatal("App::getInstance: no hub exists");
    return existingInstance();
}

bool App::hasInstance() {
    return Hub::active() != nullptr;
}

// static_cast checks nothing at run time, so a second class registering as Hub would be read as an
// App here. Null stays null.
App* App::existingInstance() {
    // The hub registers itself as the one Hub (core/Hub.cpp); App is its only implementation.
    return static_cast<App*>(Hub::active());
}

void App::onAddedToStage() {
    removeEventListeners(ADDED_TO_STAGE); // the set-up runs once
    platform::setErrorHandler(
        [this](const QString& where, const QString& what) { uncaughtErrorHandler(where, what); });
    // The layers exist from the start, so views can be placed before the database is open;
    // the game's entry point then opens it, and init() builds the start anew.
    newStart();
}

QObject* App::startScope() const {
    return start_.get();
}

void App::newStart() {
    // The old start goes whole before the new one registers (unique_ptr::reset would build the
    // new one first).
    start_.reset();
    // start_ is still null while this constructor runs, so startScope() gives null to anything it
    // calls.
    start_ = std::make_unique<StartScope>(*this);
}

void App::uncaughtErrorHandler(const QString& where, const QString& what) {
    qCWarning(logApp).noquote() << "caught error in" << where << ":" << what;
    platform::trace(QStringLiteral("error"), where, QJsonObject{{"message", what}});
}

// Leaves out the event of every frame and those of the display tree, which would flood the trace.
// Only the type is traced: two LIFES_CHANGED events with different kinds look the same there.
void App::willDispatch(const display::Event& event) {
    if (event.type == ADDED_TO_STAGE || event.type == ADDED || event.type == ENTER_FRAME) return;
    platform::trace(QStringLiteral("event"), event.type);
}

void App::log(const QString& message, bool log) {
    if (!log) return;
    platform::trace(QStringLiteral("log"), message);
}

void App::dropLayers() {
    for (display::Sprite* layer : {_bottomLayer, _middleLayer, _topLayer})
        if (layer) layer->removeFromParent(true);
    // The pointers are bare, so they are cleared by hand: a second call then does nothing, and
    // addOverlay skips its work instead of reaching a disposed layer.
    _bottomLayer = _middleLayer = _topLayer = nullptr;
}

// Dropping first keeps a repeated call from stacking a second set. Later children are drawn over
// earlier ones, so the order of the addChild calls puts middle over bottom and top over both.
void App::buildLayers() {
    dropLayers();
    _bottomLayer = new display::Sprite();
    _middleLayer = new display::Sprite();
    _topLayer = new display::Sprite();
    _bottomLayer->setName(QStringLiteral("bottomLayer"));
    _middleLayer->setName(QStringLiteral("middleLayer"));
    _topLayer->setName(QStringLiteral("topLayer"));
    addChild(_bottomLayer);
    addChild(_middleLayer);
    addChild(_topLayer);
}

void App::addOverlay(display::DisplayObject* overlay) {
    if (overlay && _middleLayer) _middleLayer->addChild(overlay);
}

// Acts only on a direct child of the middle layer. For an overlay that sits elsewhere dispose is
// ignored too, and it is left as it is.
void App::removeOverlay(display::DisplayObject* overlay, bool dispose) {
    if (overlay && _middleLayer && overlay->parent() == _middleLayer)
        _middleLayer->removeChild(overlay, dispose);
}

void App::dispatchCurrencyChange() {
    dispatchEventWith(CURRENCY_CHANGED);
}

// Listeners find the values by key strings. A QVariantMap answers an unknown key with an invalid
// value, so renaming a key here or in the events below breaks them without a compile error.
void App::dispatchLifesChange(const QString& kind) {
    dispatchEventWith(LIFES_CHANGED, false, QVariantMap{{"kind", kind}});
}

void App::adIsReady(const QString& type) {
    dispatchEventWith(AD_READY, false, QVariantMap{{"type", type}});
}

void App::dispatchWritingFinished(const QVariantMap& node, int chatTypeId, const QString& status) {
    dispatchEventWith(WRITING_FINISHED, false,
                      QVariantMap{{"node", node}, {"chat_type_id", chatTypeId}, {"status", status}});
}

void App::dispatchAvatarClicked(const QVariantMap& chatType, const QVariantMap& chatTypeChapter) {
    dispatchEventWith(AVATAR_CLICKED, false,
                      QVariantMap{{"chatType", chatType}, {"chatTypeChapter", chatTypeChapter}});
}

void App::dispatchBgLoadFinished() {
    dispatchEventWith(BGLOAD_FINISHED);
}

void App::fbShareFinished(bool success) {
    dispatchEventWith(SHARE_FINISHED, false, QVariantMap{{"success", success}});
}

Page* App::activePage() const {
    return currentPage.data();
}

ContainerPage* App::activeContainerPage() const {
    return containerPage.data();
}

Minigame* App::activeMinigame() const {
    return minigame.data();
}

// The hub stands in until the network utility exists. The answer is the dispatcher of that moment:
// a listener put on the hub does not move over when networkUtil is set later.
display::EventDispatcher& App::networkEvents() {
    if (networkUtil) return *networkUtil;
    return *this;
}

AdvertsAds* App::advertsService() const {
    return advertsAds.data();
}

LanguageChoice* App::activeLanguageChoice() const {
    return languageChoice.data();
}

// The hub's state as its callers read it, and the doors through which a test stands its own in.
void App::setActivePage(Page* page, const QString& name) {
    // The page is watched, not owned. When it is destroyed currentPage turns null by itself, while
    // currentPageName keeps the old name.
    currentPage = page;
    currentPageName = name;
}

Settings* App::settingsPage() const {
    return settings.data();
}

void App::setSettingsPage(Settings* page) {
    settings = page;
}

void App::setMinigamePage(Minigame* page) {
    minigame = page;
}

Toast* App::toastIfBuilt() const {
    return _toast.data();
}

TutCircle* App::tutCircle() const {
    return tutCircle_.data();
}

media::VideoView* App::videoContainer() const {
    return videoContainer_.data();
}

display::DisplayObject* App::paymentOverlay() const {
    return paymentOverlay_.data();
}

display::DisplayObject* App::lifesOverlay() const {
    return lifesOverlay_.data();
}

display::DisplayObject* App::boostKeyOverlay() const {
    return boostKeyOverlay_.data();
}

display::DisplayObject* App::boostBombOverlay() const {
    return boostBombOverlay_.data();
}

display::DisplayObject* App::boostBlockOverlay() const {
    return boostBlockOverlay_.data();
}

display::DisplayObject* App::popupDuze() const {
    return popupDuze_.data();
}

void App::setAdvertsService(AdvertsAds* layer) {
    advertsAds = layer;
}

void App::setAdvertDevice(AdvertDevice device) {
    advertDevice = std::move(device);
}

void App::setMessengerShare(std::unique_ptr<device::MessengerShare> share) {
    messengerShare = std::move(share);
}

// Takes ownership and destroys the object held before, so a pointer taken earlier from
// socialUtility() must not be used afterwards. setFirebaseUtil does the same to firebaseUtil().
void App::setSocialUtility(std::unique_ptr<FbUtil> social) {
    fbUtil = std::move(social);
}

void App::setFirebaseUtil(std::unique_ptr<FirebaseUtil> analytics) {
    firebaseUtil_ = std::move(analytics);
}

Reflinks* App::reflinksPage() const {
    return reflinksPage_.data();
}

Chat* App::chatkind() const {
    return chatkind_.data();
}

void App::addPendingChat(int chatTypeId, std::function<void(int)> cb) {
    // operator[] makes the list at the first request, and later ones append: two requests for id 7
    // leave one key with two callbacks in order. An empty cb is stored as well.
    chatsPending_[chatTypeId].append(std::move(cb));
}

display::DisplayObject* App::currentFullscreenPicture() const {
    return currentFullscreenPicture_.data();
}

BgloadWrapper* App::bgloadWrapper() const {
    return bgloadWrapper_.data();
}

display::DisplayObject* App::flimmerPicture() const {
    return flimmerPicture_.data();
}

bool App::settingsFetchPending() const {
    return settingsFetchTimer.active();
}

void App::cancelSettingsFetch() {
    settingsFetchTimer.stop();
}

Preloader* App::preloader() const {
    return preloader_.data();
}

void App::setLanguageChoice(LanguageChoice* page) {
    languageChoice = page;
}

// The pointers are cleared before the layers go, so code that asks the hub during the disposal
// finds no half-gone page. audioPlayer_ and phoneCall are bare and would not turn null by
// themselves. Callbacks in chatsPending_ are dropped uncalled, and currentPageName keeps its
// value.
void App::dropStartPages(StartKey) {
    containerPage = nullptr;
    settings = nullptr;
    currentPage = nullptr;
    chats_.clear();
    chatsPending_.clear();
    audioPlayer_ = nullptr;
    phoneCall = nullptr;
    contactDetailStack_.clear();
    contactGroupStack_.clear();
    dropLayers();
}
