#pragma once
// The one modal message box: a dimmed screen, an optional turning ray burst and a panel with a
// text or a caller's view above one button ("info") or the two buttons "Nein" and "Ja" (every
// other mode). The answer goes to the stored callback: true for the button named "confirm".
// A new show replaces everything of the one before; the replaced callback is never called.
#include "core/MainView.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/ListenerHandle.h"

#include <QVariantMap>
#include <functional>

namespace display {
class Button;
class Image;
class TextField;
} // namespace display
namespace ui {
class ScrollContainer;
}
class AnimationStreifen;

class Popup : public MainView {
public:
    static constexpr double MAX_CONTENT_HEIGHT = 700;
    static constexpr double PANEL_WIDTH = 440;
    using Callback = std::function<void(bool)>;

    Popup();

    // "minigame" or anything else ("default").
    void setColorMode(const QString& mode);
    void show(const QString& text = QString(), const QString& mode = QStringLiteral("info"),
              Callback cb_close = {}, const QVariantMap& settings = {});
    // The caller keeps ownership of sprite; it is taken out of the popup again when it closes.
    void showSprite(display::DisplayObject* sprite, const QString& mode = QStringLiteral("info"),
                    Callback cb_close = {}, const QVariantMap& settings = {});
    // Gives a view made for one showing its owner: the popup lets a view go when it closes, shows
    // another or goes itself, and a replaced show's callback never comes, so the view is freed
    // once it is let go. Returns view.
    static display::DisplayObject* freedWhenLetGo(display::DisplayObject* view);
    // The buttons' press handler.
    void hide(const display::Event& event);
    // Invisible at once: no animation, no sound, no callback.
    void hideFinished();
    void dispose() override;

    // What tests and the flow test look at.
    display::Sprite* panel() const { return panel_; }
    display::TextField* label() const { return label_; }
    display::Button* infoButton() const { return infoButton_; }
    display::Button* closeButton() const { return closeButton_; }
    display::Button* confirmButton() const { return confirmButton_; }
    display::Sprite* infoBar() const { return infoBar_; }
    display::Sprite* choiceBar() const { return choiceBar_; }
    ui::ScrollContainer* textArea() const { return textArea_; }
    ui::ScrollContainer* viewArea() const { return viewArea_; }
    AnimationStreifen* streifen() const { return streifen_; }
    display::Image* dim() const { return dim_; }
    double panelHeight() const { return panelHeight_; }
    bool hasCallback() const { return static_cast<bool>(cb_); }

private:
    void build();
    void prepare(const QString& mode, Callback cb, const QVariantMap& settings, const QString& traceName);
    void layout(double contentHeight, const QString& mode, const QVariantMap& settings, bool textMode);
    void connectButtons(bool info);
    void removeView();
    void startShowAnimation();
    void stopAnimations();
    void onRemovedFromStage();

    display::Image* dim_ = nullptr;
    display::Sprite* burstHolder_ = nullptr;
    AnimationStreifen* streifen_ = nullptr;
    display::Sprite* panel_ = nullptr;
    display::Image* bg_ = nullptr;
    ui::ScrollContainer* textArea_ = nullptr;
    ui::ScrollContainer* viewArea_ = nullptr;
    display::TextField* label_ = nullptr;
    display::Sprite* infoBar_ = nullptr;
    display::Sprite* choiceBar_ = nullptr;
    display::Button* infoButton_ = nullptr;
    display::Button* closeButton_ = nullptr;
    display::Button* confirmButton_ = nullptr;
    display::DisplayObject* view_ = nullptr;
    Callback cb_;
    display::ListenerGroup buttonListeners_;
    double panelHeight_ = 0;
};
