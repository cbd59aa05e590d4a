#pragma once
// The hub's services that the data layer calls: the loading view, the error popup, the reload,
// the flow-test switch, the hand-over of tracking events and the price list. App sets the hooks
// when it is built; until a hook is set its call does nothing (or answers "no"), and tests set
// them to record the calls.
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <functional>

class AppServices {
public:
    struct Hooks {
        std::function<void()> reload;
        std::function<void()> startLoading;
        std::function<void()> stopLoading;
        // The one-button popup with the game's generic error text.
        std::function<void()> showErrorPopup;
        // The one-button popup with a text as it stands (a server's message) or with the text
        // of a key.
        std::function<void(const QString& text)> showInfoPopup;
        std::function<void(const QString& key)> showInfoPopupKey;
        std::function<bool()> ablauftestActive;
        // A recorded event, after its server copy has gone: the hub hands it to the social
        // network and the analytics service it has.
        std::function<void(const QJsonObject& payload)> trackEvent;
        // The lives offers of a settings answer, for the price list.
        std::function<void(const QJsonArray& items)> updateIaps;
    };

    static Hooks& hooks() {
        static Hooks instance;
        return instance;
    }
    // Back to no hooks at all (tests, between cases).
    static void reset() { hooks() = Hooks{}; }

    static void reload() {
        if (hooks().reload) hooks().reload();
    }
    static void startLoading() {
        if (hooks().startLoading) hooks().startLoading();
    }
    static void stopLoading() {
        if (hooks().stopLoading) hooks().stopLoading();
    }
    static void showErrorPopup() {
        if (hooks().showErrorPopup) hooks().showErrorPopup();
    }
    static void showInfoPopup(const QString& text) {
        if (hooks().showInfoPopup) hooks().showInfoPopup(text);
    }
    static void showInfoPopupKey(const QString& key) {
        if (hooks().showInfoPopupKey) hooks().showInfoPopupKey(key);
    }
    static bool ablauftestActive() { return hooks().ablauftestActive && hooks().ablauftestActive(); }
    static void trackEvent(const QJsonObject& payload) {
        if (hooks().trackEvent) hooks().trackEvent(payload);
    }
    static void updateIaps(const QJsonArray& items) {
        if (hooks().updateIaps) hooks().updateIaps(items);
    }
};
