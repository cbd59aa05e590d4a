#include "app/App.h"
#include "app/StartScope.h"
#include "core/Log.h"

#include "core/Config.h"
#include "core/DateUtil.h"
#include "core/MyAssetManager.h"
#include "core/NetworkUtil.h"

#include "data/Network.h"
#include "economy/AdvertsAds.h"
#include "economy/AttributionSDK.h"
#include "economy/FbUtil.h"
#include "economy/FirebaseUtil.h"
#include "frame/ContainerPage.h"
#include "frame/LanguageChoice.h"
#include "frame/Page.h"
#include "minigameview/Minigame.h"
#include "platform/Guard.h"
#include "platform/Trace.h"
#include "platform/device/MessengerShare.h"
#include "platform/display/Image.h"

#include <QDebug>
#include <QJsonObject>

App::App() {
    config = Config::getInstance();

    assets = MyAssetManager::getInstance();
    con = Network::getInstance();
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) { onAddedToStage(); });
}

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
    start_ = std::make_unique<StartScope>(*this);
}

void App::uncaughtErrorHandler(const QString& where, const QString& what) {
    qCWarning(logApp).noquote() << "caught error in" << where << ":" << what;
    platform::trace(QStringLiteral("error"), where, QJsonObject{{"message", what}});
}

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
    _bottomLayer = _middleLayer = _topLayer = nullptr;
}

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

void App::removeOverlay(display::DisplayObject* overlay, bool dispose) {
    if (overlay && _middleLayer && overlay->parent() == _middleLayer)
        _middleLayer->removeChild(overlay, dispose);
}

void App::dispatchCurrencyChange() {
    dispatchEventWith(CURRENCY_CHANGED);
}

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
