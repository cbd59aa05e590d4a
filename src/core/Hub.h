#pragma once
// The hub's events and its base as every room sees them: its display object, the owner of a
// start, its log. What the rooms ask of the hub stands in narrow services beside this header
// (core/hub/: navigation, overlays, sound and video, the economy's calls, the minigame, the
// story's hand-overs, downloads, the device's services, the flow test), each included alone; the
// hub (app/App.h) implements them all, so a change inside the hub rebuilds the hub alone.
#include <QPointer>
#include <QString>
#include <QtGlobal>

namespace display {
class Sprite;
} // namespace display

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

    virtual void log(const QString& message, bool log = true) = 0;
    virtual void uncaughtErrorHandler(const QString& where, const QString& what) = 0;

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
