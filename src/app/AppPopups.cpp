// The hub's popups, toast and tutorial circle: one of each per start, built on first use.
#include "app/App.h"

#include "core/Config.h"
#include "data/LanguageModel.h"
#include "frame/ContainerPage.h"
#include "frame/Popup.h"
#include "frame/Subheader.h"
#include "frame/SubheaderButton.h"
#include "frame/Toast.h"
#include "frame/TutCircle.h"
#include "media/PopupPicture.h"
#include "platform/Trace.h"
#include "platform/anim/Juggler.h"
#include "platform/anim/Tween.h"

namespace {

// The centre of the container page's apps tab: its x plus half its width; before the tab bar
// is built, the middle of the stage, where its middle third lies.
double appsTabCentreX(const App* app) {
    // The page, its subheader and the button can each still be missing, so the chain is checked
    // from the outside in before anything is read.
    if (app->activeContainerPage() && app->activeContainerPage()->subheader() &&
        app->activeContainerPage()->subheader()->btnApps()) {
        const SubheaderButton* tab = app->activeContainerPage()->subheader()->btnApps();
        // A tab at x 200 with a width of 100 gives 250. The x is used just as the tab reports it,
        // without conversion from its parent's coordinates.
        return tab->x() + tab->width() / 2;
    }
    return Config::getInstance()->stageWidth() / 2;
}

} // namespace

// ---- popup ----

static Popup* ensurePopup(App* app, QPointer<Popup>& slot) {
    // The slot is a QPointer and empties itself when its popup is destroyed, so the next request
    // builds a new one instead of touching a dead object.
    if (!slot) {
        slot = new Popup();
        if (app->topLayer()) app->topLayer()->addChild(slot.data());
    }
    return slot.data();
}

// Text and sprite popups share the one in _popup, so a new request reuses the object that an
// earlier one may still be showing. The colour mode is set before the content is shown.
void App::showPopup(const QString& text, const QString& mode, std::function<void(bool)> cb,
                    const QVariantMap& settings, const QString& colorMode) {
    Popup* p = ensurePopup(this, _popup);
    p->setColorMode(colorMode);
    p->show(text, mode, std::move(cb), settings);
}

void App::showPopupKey(const QString& key, const QString& mode, std::function<void(bool)> cb,
                       const QVariantMap& settings, const QString& colorMode) {
    QVariantMap named = settings;
    // Goes into a copy of the settings and replaces a "text_key" the caller may have set, so the
    // popup gets the key along with the translated text.
    named.insert(QStringLiteral("text_key"), key);
    // Without a language model the key itself becomes the text.
    showPopup(langModel_ ? langModel_->getLang(key) : key, mode, std::move(cb), named, colorMode);
}

void App::showPopupSprite(display::DisplayObject* sprite, const QString& mode, std::function<void(bool)> cb,
                          const QVariantMap& settings, const QString& colorMode) {
    Popup* p = ensurePopup(this, _popup);
    p->setColorMode(colorMode);
    p->showSprite(sprite, mode, std::move(cb), settings);
}

void App::hidePopup() {
    if (_popup) _popup->hideFinished();
}

Popup* App::popup() const {
    return _popup.data();
}

// ---- picture popup ----

void App::showPopupPicture(const QString& filename, std::function<void(const QString&)> cb) {
    // The one on screen goes without its callback.
    if (_popupPicture) _popupPicture->removeFromParent(true);
    // Checked after the old picture has been removed: without a top layer that one is gone all the
    // same, no new one is built and the callback is dropped.
    if (!topLayer()) return;
    _popupPicture = topLayer()->addChild(new PopupPicture(filename, std::move(cb)));
    platform::trace(QStringLiteral("popup"), QStringLiteral("picture:") + filename);
}

void App::hidePopupPicture() {
    if (_popupPicture) _popupPicture->hideFinished();
}

PopupPicture* App::popupPicture() const {
    return _popupPicture.data();
}

// ---- toast ----

Toast* App::toast() {
    // Built on demand, so a caller gets a toast even if none has been shown before. hidePopup and
    // hidePopupPicture, by contrast, create nothing.
    if (!_toast) {
        _toast = new Toast();
        if (topLayer()) topLayer()->addChild(_toast.data());
    }
    return _toast.data();
}

// ---- tutorial circle ----

std::optional<QPointF> App::tutCircleSpot(const QString& kind, const QString& pageName) const {
    const Config* c = Config::getInstance();
    const double sX = c->stageScaleX(), sY = c->stageScaleY();
    // The safe space is added unscaled: with sY 1.2 and a safe space of 40, top is 70 * 1.2 + 40 =
    // 124.
    const double top = 70 * sY + c->getSafeSpace();
    const QPointF headerLeft(65 * sX, top);
    const bool chatLike = pageName == QLatin1String("Chat") || pageName == QLatin1String("ContactAdd");
    const bool container = pageName == QLatin1String("ContainerPage");
    // Contact details are pushed over the current page without taking its name, so their rows
    // only match once they count as a page of their own.
    const bool details = pageName == QLatin1String("ContactDetails");

    // The kind is matched first and then the page. A pair that no branch answers falls through to
    // nullopt, which showTutCircle takes as a request to hide the circle.
    if (kind == QLatin1String("first_minigame") || kind == QLatin1String("first_diarynote")) {
        if (chatLike || details) return headerLeft;
        if (container) return QPointF(appsTabCentreX(this), 190 * sY + c->getSafeSpace());
    } else if (kind == QLatin1String("first_chatcode")) {
        // Narrower than chatLike: "ContactAdd" gets no spot for this kind.
        if (pageName == QLatin1String("Chat") || container || details) return headerLeft;
    } else if (kind == QLatin1String("first_call")) {
        if (pageName == QLatin1String("Chat") || details) return headerLeft;
        // The dial-pad button of the header scales with the height, and so does its spot.
        if (container) return QPointF(130 * sY, top);
    } else if (kind == QLatin1String("chatdetails")) {
        if (pageName == QLatin1String("Chat")) return QPointF(c->stageWidth() * 0.5, top);
    } else if (kind == QLatin1String("first_chapterend")) {
        // The x follows the height scale here, unlike headerLeft: with sX 1 and sY 1.2 it is 78
        // instead of 65.
        if (pageName == QLatin1String("Chat") || details) return QPointF(65 * sY, top);
    } else if (kind == QLatin1String("like")) {
        // Measured from the right edge: a stage 750 wide with sY 1 gives x 630.
        if (details) return QPointF(c->stageWidth() - 120 * sY, 250 * sY + c->getSafeSpace());
    }
    return std::nullopt;
}

// Starts the circle afresh at the given spot: old tweens go first, then it fades in over 0.8 s
// while a second tween pulses its scale. Only the alpha tween is kept in the caller's handle; the
// pulse ends through removeTweens.
static void startTutCircle(TutCircle* circle, QPointF at, anim::AnimHandle& alphaTween) {
    anim::Juggler& juggler = anim::Juggler::main();
    // Without this the pulse of the previous spot would go on changing the scale next to the new
    // one.
    juggler.removeTweens(circle);
    circle->setVisible(true);
    circle->setAlpha(0);
    circle->setPosition(at.x(), at.y());
    alphaTween = anim::AnimHandle(juggler, juggler.tween(circle, 0.8, {{"alpha", 1.0}}));
    // The pulse starts from the current scale, so this sets its small end; it grows from 0.2 to
    // 1.5.
    circle->setScale(0.2);
    auto* pulse = new anim::Tween(circle, 0.8);
    pulse->scaleTo(1.5);
    pulse->setReverse(true);
    pulse->setRepeatCount(0);
    juggler.add(pulse);
}

void App::showTutCircle(const QString& kind) {
    if (!tutCircle_) {
        tutCircle_ = new TutCircle();
        addOverlay(tutCircle_.data());
    }
    // The spot is worked out once, from the page current at the time of the request. A page change
    // during the fade below does not move it.
    const std::optional<QPointF> spot = tutCircleSpot(kind, currentPageName);
    if (!spot) {
        hideTutCircle();
        return;
    }
    anim::Juggler& juggler = anim::Juggler::main();
    // The latest request wins: a fade of an earlier one that has not ended is dropped.
    _tutCircleFade.reset();
    TutCircle* circle = tutCircle_.data();
    if (!circle->visible()) {
        startTutCircle(circle, *spot, _tutCircleFade);
        return;
    }
    const QPointF at = *spot;
    // A visible circle does not jump: it fades out where it is in 0.3 s, and only then does
    // startTutCircle place it at the new spot.
    _tutCircleFade = anim::AnimHandle(juggler, juggler.tween(circle, 0.3, {{"alpha", 0.0}}, [this, at] {
        if (tutCircle_) startTutCircle(tutCircle_.data(), at, _tutCircleFade);
    }));
}

void App::hideTutCircle() {
    // The circle stays visible until its fade has ended, so a show during that time takes the
    // fading path and not the direct start.
    if (!tutCircle_ || !tutCircle_->visible()) return;
    anim::Juggler& juggler = anim::Juggler::main();
    // Hiding and moving share this handle, so a hide takes the place of a move that is still
    // waiting for its fade.
    _tutCircleFade =
        anim::AnimHandle(juggler, juggler.tween(tutCircle_.data(), 0.3, {{"alpha", 0.0}}, [this] {
            if (!tutCircle_) return;
            // The pulse is not held by the handle and has to be removed here, or it would keep
            // running on the invisible circle.
            anim::Juggler::main().removeTweens(tutCircle_.data());
            tutCircle_->setVisible(false);
            _tutCircleFade.reset();
        }));
}
