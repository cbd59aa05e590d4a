#pragma once
// A tappable button: a background (textures for up, down and disabled, or any display object
// as its face) with an optional label. It shrinks a little while pressed and dispatches
// "triggered" (bubbling) when a touch that began on it ends on it. A disabled button fades.
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextFormat.h"
#include "platform/display/Texture.h"

namespace display {

class Image;
class Sprite;
class TextField;

class Button : public DisplayObjectContainer {
public:
    static inline const QString TRIGGERED = QStringLiteral("triggered");
    enum class State { Up, Down, Disabled };
    // How far (stage pixels) a pressed touch may wander off the button and still count.
    static constexpr double MAX_DRAG_DIST = 50;

    explicit Button(TexturePtr upState, const QString& text = QString(), TexturePtr downState = nullptr,
                    TexturePtr disabledState = nullptr);
    // face: any display object, owned by the button; pressed it only scales.
    explicit Button(DisplayObject* face, const QString& text = QString());

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    State state() const { return state_; }

    QString text() const;
    void setText(const QString& text);
    // The label, made on first use over the whole face (see setTextBounds).
    TextField* textField();
    void setTextFormat(const TextFormat& format);
    // Where the label sits, in the face's space.
    void setTextBounds(const QRectF& bounds);

    void setUpState(TexturePtr texture);
    void setDownState(TexturePtr texture);
    void setDisabledState(TexturePtr texture);
    double scaleWhenDown() const { return scaleWhenDown_; }
    void setScaleWhenDown(double scale);
    double alphaWhenDisabled() const { return alphaWhenDisabled_; }
    void setAlphaWhenDisabled(double alpha);

    void dispose() override;

private:
    void init(const QString& text);
    void setState(State state);
    void onTouch(const Event& event);
    Sprite* contents_ = nullptr;
    Image* body_ = nullptr; // texture face, or null with an object face
    DisplayObject* face_ = nullptr;
    TextField* label_ = nullptr;
    TexturePtr up_, down_, disabled_;
    State state_ = State::Up;
    bool enabled_ = true;
    int cancelledTouch_ = -1; // a touch a scroll took over, ignored until it ends
    double scaleWhenDown_ = 0.9;
    double alphaWhenDisabled_ = 0.5;
    QRectF textBounds_;
    bool textBoundsSet_ = false;
};

} // namespace display
