/*
 * Builds a modal message box once, in its constructor, and reuses that object for each showing.
 * show and showSprite both run prepare, which clears the previous showing, then fill their own
 * scroll area and hand its content height to layout. layout sizes the panel, picks the button bar,
 * connects its buttons and starts the opening tweens. A button press runs hide, which starts the
 * closing tweens, lets go of the caller's view and only then calls the stored callback. The order
 * matters because that callback may open the popup again at once.
 */
#include "frame/Popup.h"

#include "core/MyAssetManager.h"
#include "frame/AnimationStreifen.h"
#include "frame/ViewSupport.h"
#include "platform/Trace.h"
#include "platform/anim/Juggler.h"
#include "platform/anim/Tween.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"

#include <algorithm>

using namespace viewsupport;

namespace {

constexpr double kLabelWidth = 380; // the panel less 30 on each side
constexpr double kLabelTop = 20;
// Each bar height is its image height plus kButtonOffset: 70 + 10 here and 60 + 10 for the choice
// bar. The shifted buttons therefore end exactly at the panel's bottom edge.
constexpr double kInfoBarHeight = 80;
constexpr double kChoiceBarHeight = 70;
constexpr double kButtonOffset = 10; // the buttons lie this far below the top of their bar image

// The height of 100 is only a start value; layout gives the area its real size on every show.
ui::ScrollContainer* makeArea() {
    // Vertical only; the thumb is the shipped bar image.
    auto* area = new ui::ScrollContainer(Popup::PANEL_WIDTH, 100);
    area->setHorizontalScrollPolicy(ui::ScrollPolicy::Off);
    area->setVerticalScrollPolicy(ui::ScrollPolicy::Auto);
    area->setVerticalScrollBarThumb(MyAssetManager::getInstance()->getTexture(QStringLiteral("scrollbar")),
                                    7 * viewsupport::scaleX(), 169);
    return area;
}

// The name matters beyond lookup: hide compares it with "confirm" to decide what the callback
// receives.
display::Button* makeButton(double width, double height, const QString& name, const QColor& labelColor) {
    // The bar image behind is the face; the button itself is a clear hit area with its label.
    auto* button = new display::Button(new display::Quad(width, height, QColor(0, 0, 0, 0)));
    button->setName(name);
    display::TextFormat format;
    format.font = QStringLiteral("Lato-Regular");
    format.size = 32;
    format.color = labelColor;
    format.hAlign = display::HAlign::Center;
    format.vAlign = display::VAlign::Center;
    // Centred on the bar image, which starts kButtonOffset above the button.
    button->setTextBounds(QRectF(0, -kButtonOffset, width, height));
    button->setTextFormat(format);
    button->textField()->setWordWrap(false);
    return button;
}

} // namespace

// Everything is created here, without waiting for the stage, so show can be called as soon as the
// object exists.
Popup::Popup() {
    build();
    setVisible(false);
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { onRemovedFromStage(); });
}

void Popup::build() {
    const double sw = stageWidth(), sh = stageHeight();

    dim_ = addChild(image(QStringLiteral("trans")));
    dim_->setColor(Qt::black);
    dim_->setWidth(sw);
    dim_->setHeight(sh);
    dim_->setAlpha(0);

    // The holder stands at the middle of the stage so that scaling it from 0 grows the burst
    // outwards from there. Being added between dim and panel, it is drawn over the one and under
    // the other.
    burstHolder_ = addChild(new display::Sprite());
    burstHolder_->setTouchable(false);
    burstHolder_->setPosition(sw / 2, sh / 2);
    streifen_ = burstHolder_->addChild(new AnimationStreifen());
    burstHolder_->setVisible(false);

    panel_ = addChild(new display::Sprite());
    bg_ = panel_->addChild(image(QStringLiteral("popup_bg")));
    bg_->setColor(themeColor(QStringLiteral("Popup.Background")));

    textArea_ = panel_->addChild(makeArea());
    // The height of 10 is provisional: vertical auto-size lets the field follow its text, and show
    // reads the resulting height.
    label_ = textArea_->content()->addChild(new display::TextField(kLabelWidth, 10));
    display::TextFormat format;
    format.font = QStringLiteral("Lato-Regular");
    format.size = 28;
    format.hAlign = display::HAlign::Center;
    format.vAlign = display::VAlign::Top;
    format.leading = 7;
    label_->setFormat(format);
    label_->setWordWrap(true);
    label_->setAutoSize(display::TextAutoSize::Vertical);
    label_->setTouchable(false);
    label_->setPosition((PANEL_WIDTH - kLabelWidth) / 2, kLabelTop);
    viewArea_ = panel_->addChild(makeArea());
    viewArea_->setVisible(false);

    const QColor optionsColor = themeColor(QStringLiteral("Popup.OptionsBackground"));
    const QColor okColor = themeColor(QStringLiteral("Popup.BtnOkLabel"));
    const QColor closeColor = themeColor(QStringLiteral("Popup.BtnCloseLabel"));

    infoBar_ = panel_->addChild(new display::Sprite());
    display::Image* infoBg = infoBar_->addChild(image(QStringLiteral("popup_bottom_info")));
    infoBg->setWidth(420);
    infoBg->setHeight(70);
    infoBg->setColor(optionsColor);
    // Named "confirm" like the "Ja" button, so the single button of an info popup also reports
    // true.
    infoButton_ = infoBar_->addChild(makeButton(420, 70, QStringLiteral("confirm"), okColor));
    infoButton_->setY(kButtonOffset);
    infoBar_->setX((PANEL_WIDTH - 420) / 2);
    infoBar_->setVisible(false);

    choiceBar_ = panel_->addChild(new display::Sprite());
    display::Image* choiceBg = choiceBar_->addChild(image(QStringLiteral("popup_bottom")));
    choiceBg->setWidth(432);
    choiceBg->setHeight(60);
    choiceBg->setColor(optionsColor);
    // A hairline between the two answers, in the label colour so it suits every theme.
    QColor line = okColor;
    line.setAlphaF(0.25);
    auto* divider = choiceBar_->addChild(new display::Quad(2, 36, line));
    // 2 wide at x 215, it covers 215 to 217 and so straddles 216, where the two buttons meet. 36
    // high at y 12, it leaves 12 free above and below within the 60 of the bar image.
    divider->setPosition(215, 12);
    divider->setTouchable(false);
    closeButton_ = choiceBar_->addChild(makeButton(216, 60, QStringLiteral("close"), closeColor));
    closeButton_->setY(kButtonOffset);
    confirmButton_ = choiceBar_->addChild(makeButton(216, 60, QStringLiteral("confirm"), okColor));
    confirmButton_->setPosition(216, kButtonOffset);
    // Set once: a language change reaches it through the reload, which builds a new popup.
    confirmButton_->setText(lang(QStringLiteral("Ja")));
    choiceBar_->setX((PANEL_WIDTH - 432) / 2);
    choiceBar_->setVisible(false);

    setColorMode(QStringLiteral("default"));
}

// Independent of show: the colour stays for later showings until this is called again.
void Popup::setColorMode(const QString& mode) {
    label_->setColor(themeColor(mode == QLatin1String("minigame")
                                    ? QStringLiteral("Popup.ContentLabelMinigame")
                                    : QStringLiteral("Popup.ContentLabel")));
}

// Must run before the new content goes in, because it empties the view area and hides both bars;
// layout then turns on just the one that the mode needs.
void Popup::prepare(const QString& mode, Callback cb, const QVariantMap& settings, const QString& traceName) {
    // The callback of a replaced show is dropped, never called.
    cb_ = std::move(cb);
    infoBar_->setVisible(false);
    choiceBar_->setVisible(false);
    removeView();
    // A show may replace one that is still open. Without this, connectButtons would add a second
    // listener to a button that already has one.
    buttonListeners_.clear();
    // By its text key when the caller named one (showPopupKey does), else by what it shows.
    const QString key = settings.value(QStringLiteral("text_key")).toString();
    platform::trace(QStringLiteral("popup"), key.isEmpty() ? traceName : key, QJsonObject{{"mode", mode}});
}

// The text has to be set before layout is called, since the auto-sized label's height decides the
// panel height.
void Popup::show(const QString& text, const QString& mode, Callback cb_close, const QVariantMap& settings) {
    prepare(mode, std::move(cb_close), settings, text);
    // Plain text: whatever the server or the player wrote is shown as written.
    label_->setText(text);
    textArea_->setVisible(true);
    viewArea_->setVisible(false);
    layout(label_->height(), mode, settings, true);
}

// A null sprite is accepted: the content height is then 0, which gives a panel of 110 with an
// empty area of 30 above the bar.
void Popup::showSprite(display::DisplayObject* sprite, const QString& mode, Callback cb_close,
                       const QVariantMap& settings) {
    prepare(mode, std::move(cb_close), settings,
            sprite && !sprite->name().isEmpty() ? sprite->name() : QStringLiteral("sprite"));
    view_ = sprite;
    double viewHeight = 0;
    if (view_) {
        viewArea_->content()->addChild(view_);
        viewHeight = view_->height();
    }
    textArea_->setVisible(false);
    viewArea_->setVisible(true);
    layout(viewHeight, mode, settings, false);
}

// Only a REMOVED event whose target is the view itself frees it; one that comes from an object
// inside the view leaves it alive.
display::DisplayObject* Popup::freedWhenLetGo(display::DisplayObject* view) {
    // Later, not now: the view is let go from inside its parent's removal of it.
    view->addEventListener(REMOVED, [view](const display::Event& e) {
        if (e.target == view) view->deleteLater();
    });
    return view;
}

// The panel is the content plus 110, capped at MAX_CONTENT_HEIGHT. A label 100 high gives a panel
// of 210 and an area of 130: 20 above the text, 100 of text and 10 below. From a content height of
// 590 the panel stays at 700 and the area at 620, and taller content has to scroll.
void Popup::layout(double contentHeight, const QString& mode, const QVariantMap& settings, bool textMode) {
    panelHeight_ = std::min(MAX_CONTENT_HEIGHT, contentHeight + 110);
    const double areaHeight = panelHeight_ - kInfoBarHeight;
    bg_->setWidth(PANEL_WIDTH);
    bg_->setHeight(panelHeight_);
    ui::ScrollContainer* area = textMode ? textArea_ : viewArea_;
    area->setSize(PANEL_WIDTH, areaHeight);
    // The areas are reused, so a long text scrolled down earlier would otherwise leave the next
    // one starting in the middle.
    area->setVerticalScrollPosition(0);
    // A view 400 wide lands at x 20. One wider than the panel is held at 0, so that its left edge
    // is not pushed out of the area.
    if (!textMode && view_) view_->setPosition(std::max(0.0, (PANEL_WIDTH - view_->width()) / 2), kLabelTop);
    infoBar_->setY(panelHeight_ - kInfoBarHeight);
    choiceBar_->setY(panelHeight_ - kChoiceBarHeight);

    // Any mode but "info" gets the two-button bar, and "btn_ok" is read for "info" alone.
    const bool info = mode == QLatin1String("info");
    if (info) {
        infoButton_->setText(settings.contains(QStringLiteral("btn_ok"))
                                 ? settings.value(QStringLiteral("btn_ok")).toString()
                                 : lang(QStringLiteral("Ok")));
        infoBar_->setVisible(true);
    } else {
        closeButton_->setText(lang(QStringLiteral("Nein")));
        choiceBar_->setVisible(true);
    }
    connectButtons(info);

    // The panel's height changes from show to show, so the pivot is set anew each time; with it in
    // the centre the panel grows and shrinks around the middle of the stage.
    panel_->setPivotX(PANEL_WIDTH / 2);
    panel_->setPivotY(panelHeight_ / 2);
    panel_->setPosition(stageWidth() / 2, stageHeight() / 2);

    playSound(settings.contains(QStringLiteral("sound")) ? settings.value(QStringLiteral("sound")).toString()
                                                         : QStringLiteral("popup"));
    // The presence of the key decides, not its value: an entry holding false shows the burst too.
    burstHolder_->setVisible(settings.contains(QStringLiteral("streifenAnimation")));
    startShowAnimation();
}

// Only the buttons of the visible bar are connected, all to the same handler, which tells them
// apart by name.
void Popup::connectButtons(bool info) {
    auto handler = [this](const display::Event& e) { hide(e); };
    if (info) {
        buttonListeners_.add(infoButton_->listen(display::Button::TRIGGERED, handler));
    } else {
        buttonListeners_.add(closeButton_->listen(display::Button::TRIGGERED, handler));
        buttonListeners_.add(confirmButton_->listen(display::Button::TRIGGERED, handler));
    }
}

// The parent is checked first because the caller, who owns the view, may have moved it elsewhere
// meanwhile. The pointer is forgotten in either case.
void Popup::removeView() {
    if (view_ && view_->parent() == viewArea_->content()) viewArea_->content()->removeChild(view_);
    view_ = nullptr;
}

// Both directions call this before adding tweens, so that an opening and a closing never drive the
// same property together. It also takes out the closing panel tween, and with it the pending
// hideFinished that would hide a popup just shown again.
void Popup::stopAnimations() {
    anim::Juggler& juggler = anim::Juggler::main();
    juggler.removeTweens(dim_);
    juggler.removeTweens(burstHolder_);
    juggler.removeTweens(panel_);
}

void Popup::startShowAnimation() {
    stopAnimations();
    setVisible(true);
    anim::Juggler& juggler = anim::Juggler::main();
    dim_->setAlpha(0);
    juggler.tween(dim_, 0.4, {{"alpha", 0.6}});
    burstHolder_->setAlpha(0);
    burstHolder_->setScale(0);
    juggler.tween(burstHolder_, 0.4, {{"alpha", 1.0}, {"scaleX", 1.0}, {"scaleY", 1.0}});
    panel_->setScale(0);
    panel_->setAlpha(0);
    // The panel is laid out in unscaled units, so its final scale is the stage's vertical scale on
    // both axes, not 1.
    const double s = viewsupport::scaleY();
    juggler.tween(panel_, 0.7, {{"alpha", 1.0}, {"scaleX", s}, {"scaleY", s}, {"easing", "easeInOutBack"}});
}

void Popup::hide(const display::Event& event) {
    playSound(QStringLiteral("click"));
    stopAnimations();
    anim::Juggler& juggler = anim::Juggler::main();
    juggler.tween(dim_, 1.0, {{"alpha", 0.0}});
    juggler.tween(burstHolder_, 1.0, {{"alpha", 0.0}, {"scaleX", 0.0}, {"scaleY", 0.0}});
    // This tween ends after 0.7 s and hideFinished then hides the whole popup, while the slower
    // fades of dim and burst are still under way.
    juggler.tween(panel_, 0.7,
                  {{"alpha", 0.0}, {"scaleX", 0.0}, {"scaleY", 0.0}, {"easing", "easeInOutBack"}},
                  [this] { hideFinished(); });
    // From here a second tap during the fade finds no listener, so one showing gives one answer.
    buttonListeners_.clear();
    // Done before the callback, so that a view the callback shows next is not taken out again
    // here.
    removeView();
    // currentTarget is the button the listener sits on. Anything that is not a display object
    // counts as not confirmed.
    const auto* pressed = dynamic_cast<const display::DisplayObject*>(event.currentTarget);
    const bool confirmed = pressed && pressed->name() == QLatin1String("confirm");
    // A copy: the callback may show the popup again, which replaces the stored one.
    const Callback cb = cb_;
    if (cb) cb(confirmed);
}

// Touches visibility alone: the callback, view and button listeners stay until the next show
// replaces them.
void Popup::hideFinished() {
    setVisible(false);
}

// Taking the popup off the stage drops the answer unreported. A callback that removes the popup
// itself is not cut short, because hide runs its own copy.
void Popup::onRemovedFromStage() {
    cb_ = nullptr;
    streifen_->stopAnimation();
    stopAnimations();
}

void Popup::dispose() {
    removeView(); // the caller's view is not ours to dispose
    MainView::dispose();
}
