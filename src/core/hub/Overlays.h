#pragma once
// The hub's service of the layers, popups and overlays over every page: questions, loading, pictures,
// tutorial circles, the savegame popups. The hub (app/App.h) implements it; a room reaches it as
// Overlays::current() and includes this header alone, so it can ask the hub nothing else and a change
// of another service rebuilds nothing of it. Only forward declarations here.
#include <QString>
#include <QVariantMap>
#include <QtGlobal>
#include <functional>

namespace display {
class DisplayObject;
class Sprite;
} // namespace display

class Popup;
class PopupPicture;
class Toast;
struct Node;

class Overlays {
public:
    // The hub as this service; asking when there is none stops the process, as Hub::current().
    static Overlays& current();
    // The hub as this service, or null when there is none.
    static Overlays* active();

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

    Overlays(const Overlays&) = delete;
    Overlays& operator=(const Overlays&) = delete;

protected:
    Overlays() = default;
    virtual ~Overlays() = default;
};
