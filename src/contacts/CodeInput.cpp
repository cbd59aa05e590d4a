/*
 * Puts a story node's question on screen, with a picture if the node names one, and collects one
 * answer. Pad keys and the off-screen field both feed shown_, which the input box displays and
 * confirm() hands to the callback together with the node. build() waits for the first stage, then
 * the picture is looked up, after an inline download if need be, and setReady() follows once that
 * is settled. confirmed_ closes the input after the first accepted answer; syncing_ marks text
 * that the code itself writes into the field.
 */
#include "contacts/CodeInput.h"
#include "core/Start.h"
#include "core/hub/FlowTestHooks.h"

#include "contacts/CallSupport.h"
#include "contacts/MyNumberpad.h"
#include "core/AssetFiles.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "frame/PageContent.h"
#include "frame/ViewSupport.h"
#include "media/BackgroundloadsModel.h"
#include "media/BgloadInline.h"
#include "media/PictureShow.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"
#include "platform/ui/TextInput.h"
#include "story/PayloadValues.h"

#include <QFileInfo>
#include <QPointer>

CodeInput::CodeInput(const Node& node, std::function<void(const Node&, const QString&)> cb)
    : node_(node), cb_(std::move(cb)) {
    keyboard_ = story::payloadTextIfSet(node, "inputtype") == QLatin1String("keyboard");
    image_ = story::payloadTextIfSet(node, "image");
    // A whole number above 0 limits the answer; anything else sets no limit.
    const std::optional<double> limit = story::numberOf(node.nodePayload.value(QStringLiteral("maxlength")));
    // Clamped as a double before the cast, so a huge number cannot overflow the int: 500 gives
    // 200, while 0 or a negative number gives 0.
    maxlength_ = limit && *limit >= 1 ? int(qMin(*limit, double(TEXTFIELD_MAXCHARS))) : 0;
    // Until build() has run, the child pointers are null and their accessors return null.
    buildOnFirstStage([this] { build(); });
}

void CodeInput::build() {
    Config* config = Config::getInstance();
    const double sY = config->stageScaleY();
    const double W = config->stageWidth();
    const double H = config->stageHeight();
    language_ = Start::current().settingsModel().getLangugeString();

    body_ = addChild(new PageContent());
    body_->setBg(QStringLiteral("trans"), false, true);
    body_->setBgTouchable(true);
    if (body_->pageBg()) body_->pageBg()->setColor(0x000000); // the plain ground is white until tinted

    // The picture layer is added before the input group, so the box is drawn over the picture. The
    // pad goes into the picture layer too, which is why showPicture() has to mind their order.
    pictureLayer_ = addChild(new display::Sprite());
    inputGroup_ = addChild(new display::Sprite());
    const QString promptKey = story::payloadTextIfSet(node_, "text_id");
    const callsupport::InputBox box = callsupport::inputBox(
        promptKey.isEmpty() ? QString() : Start::current().langModel().getLang(promptKey), 32,
        viewsupport::themeColor(QStringLiteral("CodeInput.InputPrompt"), 0xCACACA), 40,
        viewsupport::themeColor(QStringLiteral("CodeInput.InputText"), 0xFFFFFF),
        viewsupport::themeColor(QStringLiteral("ContactAdd.InputBackground"), 0x000000));
    inputBox_ = inputGroup_->addChild(box.box);
    prompt_ = box.prompt;
    text_ = box.text;

    if (keyboard_) {
        confirm_ =
            inputGroup_->addChild(callsupport::image(QStringLiteral("numpad_confirm"), 86 * sY, 86 * sY));
        // 5 to the right of the 500 wide box; -3 centres the 86 high button on the box's 80, as
        // (80 - 86) / 2 = -3.
        confirm_->setPosition(500 * sY + 5 * sY, -3 * sY);
        callsupport::onTouchEnd(confirm_, [this] {
            if (confirm_->visible()) confirm();
        });
        display::TextFormat format;
        format.font = QStringLiteral("Arial");
        format.size = 28 * sY;
        format.color = viewsupport::themeColor(QStringLiteral("UserProfileInfo.InputColor"), 0x8FE3FD);
        format.hAlign = display::HAlign::Left;
        format.vAlign = display::VAlign::Center;
        field_ = addChild(new ui::TextInput(500 * sY, 80 * sY, format));
        // Without a limit from the node the field still stops at 200 characters.
        field_->setMaxChars(maxlength_ > 0 ? maxlength_ : TEXTFIELD_MAXCHARS);
        field_->setPadding(10 * sY, 0, 10 * sY, 0);
        field_->setPromptColor(
            viewsupport::themeColor(QStringLiteral("UserProfileInfo.InputPrompt"), 0x969FB2));
        field_->setPrompt(QString());
        // Off screen: the player sees the input box, which mirrors the field.
        field_->setPosition(0, 2 * H);
        field_->addEventListener(ui::TextInput::CHANGE, [this](const display::Event&) { onFieldChanged(); });
        // The focus goes before confirm() runs, so Enter drops it even when an empty answer is
        // refused.
        field_->addEventListener(ui::TextInput::ENTER, [this](const display::Event&) {
            field_->clearFocus();
            confirm();
        });
    }

    // The pad is made in keyboard mode as well, merely hidden: showPicture() reads its bounds and
    // confirm() starts its loading state, neither with a null check.
    pad_ = pictureLayer_->addChild(
        new MyNumberpad([this](const QString& type, const QString& value) { onNumpadClicked(type, value); }));
    pad_->setPosition((W - pad_->width()) / 2, H - 30 * sY - config->getSafeSpace() - pad_->height());
    if (keyboard_)
        pad_->setVisible(false);
    else
        inputBox_->setY(0);
    // Must follow the pad's placing, since the box's height on the stage is derived from the pad's
    // y.
    placeWithoutPicture();

    if (image_.isEmpty()) {
        setReady();
        return;
    }
    BackgroundloadsModel& loads = Start::current().backgroundloadsModel();
    // A picture that is still to come from the background load is waited for with the box hidden;
    // one already loaded goes straight to loadPicture().
    if (loads.isFileInBackgroundload(image_, language_) && !loads.isFileLoaded(image_, language_)) {
        inputGroup_->setVisible(false);
        QPointer<CodeInput> self(this);
        bgload_ = addChild(new BgloadInline({image_}, 240 * sY, language_, [self](bool) {
            // Whatever the download's result, the picture is looked for as usual.
            if (!self) return;
            if (self->bgload_) self->bgload_->setVisible(false);
            self->inputGroup_->setVisible(true);
            self->loadPicture();
        }));
        bgload_->setPosition((W - bgload_->width()) / 2, H / 2);
        bgload_->startBgload();
        return;
    }
    loadPicture();
}

// Gives the box a place before the picture is there; showPicture() sets it anew. In these sums 500
// is the box's width and 80 its height.
void CodeInput::placeWithoutPicture() {
    Config* config = Config::getInstance();
    const double sY = config->stageScaleY();
    const double W = config->stageWidth();
    const double H = config->stageHeight();
    const double boxWidth = 500 * sY;
    inputGroup_->setX((W - boxWidth) / 2);
    if (!keyboard_) {
        // On the pad's side: the box 30 above it, picture or not.
        inputGroup_->setY(pad_->y() - 30 * sY - 80 * sY);
    } else if (config->os() == QLatin1String("ios")) {
        // The box's lower edge meets the bottom of the stage.
        inputGroup_->setY(H - 80 * sY);
    } else {
        // The box's lower edge lies at mid-height, which leaves the lower half free.
        inputGroup_->setY(H / 2 - 80 * sY);
    }
}

// Looks for a texture already loaded under the language's name, then for a file, then for a
// texture under that file's name, and queues the file if both lookups fail. German names carry no
// suffix: "map.png" is sought as "map" for "de" and as "map_en" for "en".
void CodeInput::loadPicture() {
    MyAssetManager* assets = MyAssetManager::getInstance();
    const qsizetype dot = image_.indexOf(QLatin1Char('.'));
    const QString base = assetFiles::baseName(image_);
    const QString ext = dot < 0 ? QString() : image_.mid(dot + 1);
    const QString textureName = language_ == QLatin1String("de") ? base : base + QLatin1Char('_') + language_;
    if (assets->checkStandaloneTextureName(textureName)) return showPicture(textureName);

    const QString file = callsupport::storyPictureFile(base, ext, language_);
    if (file.isEmpty()) return showPicture(QString()); // the input works without its picture
    // The texture goes by the name of the file found, which may differ from textureName.
    const QString fileTexture = QFileInfo(file).completeBaseName();
    if (assets->checkStandaloneTextureName(fileTexture)) return showPicture(fileTexture);
    assets->enqueue(file);
    QPointer<CodeInput> self(this);
    assets->loadQueue([self, fileTexture] {
        if (self) self->showPicture(fileTexture);
    });
}

// Puts the picture in place, moves the box to suit and leads on to setReady(). An empty name means
// there is no picture: a transparent image fills the stage instead, and readiness comes at once
// rather than after the fade.
void CodeInput::showPicture(const QString& textureName) {
    Config* config = Config::getInstance();
    const double sY = config->stageScaleY();
    const double W = config->stageWidth();
    const double H = config->stageHeight();
    MyAssetManager* assets = MyAssetManager::getInstance();
    display::Image* img = textureName.isEmpty() ? nullptr : assets->getTextureAsImage(textureName);
    if (!img) img = callsupport::image(QStringLiteral("trans"), W, H);
    // Index 0 puts the picture beneath the pad in their shared layer.
    picture_ = pictureLayer_->addChildAt(img, 0);
    const double tw = img->texture() ? img->texture()->width() : W;
    const double th = img->texture() ? img->texture()->height() : H;
    double w = W, h = H, turn = 0;
    if (tw > 0 && th > 0)
        PictureShow::fitSize(tw, th, W, H, true, &w, &h, &turn); // within the stage, upright
    img->setWidth(w);
    img->setHeight(h);
    img->setPosition((W - w) / 2, 0);
    if (textureName.isEmpty()) img->setAlpha(0); // a missing picture leaves the veil as it is

    inputGroup_->setX((W - 500 * sY) / 2);
    if (!keyboard_) {
        pictureLayer_->setChildIndex(pad_, pictureLayer_->numChildren() - 1);
        inputGroup_->setY(pad_->y() - 30 * sY - 80 * sY);
    } else {
        // Below the picture, kept on screen however tall the picture is.
        const double layerBottom = std::max(img->y() + h, pad_->y() + pad_->height());
        // The hidden pad counts in layerBottom: it ends 30 plus the safe space above the stage's
        // bottom, so 20 more already meets the cap of 10 plus the safe space.
        const double bottom = std::min(layerBottom + 20 * sY, H - config->getSafeSpace() - 10 * sY);
        inputGroup_->setY(bottom - 80 * sY);
    }
    if (textureName.isEmpty()) return setReady();
    img->setAlpha(0);
    QPointer<CodeInput> self(this);
    anim::Juggler::main().tween(img, 0.3, {{"alpha", 1.0}}, [self] {
        if (self) self->setReady();
    });
}

// Runs its body once, so the box gets a single touch handler and the flow test a single timer.
// ready_ does not gate the pad: onNumpadClicked() and confirm() look at confirmed_ instead.
void CodeInput::setReady() {
    if (ready_) return;
    ready_ = true;
    if (keyboard_) {
        callsupport::onTouchEnd(inputBox_, [this] {
            if (!field_ || confirmed_) return;
            // A tap on the box brings the focus back and refills the field from shown_; syncing_
            // keeps that write from being taken for typing.
            field_->setFocus();
            syncing_ = true;
            field_->setText(shown_);
            syncing_ = false;
        });
        timekeeping::Clock::instance().singleShot(
            1,
            [this] {
                // Checked again because the answer may have been confirmed before the timer fires.
                if (field_ && !confirmed_) field_->setFocus();
            },
            this);
    }
    if (FlowTestHooks::current().ablauftestActive()) {
        timekeeping::Clock::instance().singleShot(
            FLOWTEST_ANSWER_MS,
            [this] {
                if (confirmed_) return;
                setShown(FLOWTEST_ANSWER);
                if (field_) {
                    syncing_ = true;
                    field_->setText(FLOWTEST_ANSWER);
                    syncing_ = false;
                }
                confirm();
            },
            this);
    }
}

// The one place that changes shown_, so the box and the answer cannot drift apart.
void CodeInput::setShown(const QString& text) {
    shown_ = text;
    callsupport::showTyped(text_, prompt_, shown_);
}

void CodeInput::onNumpadClicked(const QString& type, const QString& value) {
    if (confirmed_) return;
    if (type == QLatin1String("confirm"))
        confirm();
    else
        setShown(callsupport::typedAfterKey(shown_, type, value, maxlength_));
}

// Carries the field's text into the box. With a limit of 4, a pasted "123456" is written back as
// "1234"; syncing_ stops that write from entering this method again.
void CodeInput::onFieldChanged() {
    if (syncing_ || !field_) return;
    QString text = field_->text();
    // A paste longer than the room left is cut to the limit, never taken past it.
    if (maxlength_ > 0 && text.size() > maxlength_) {
        text.truncate(maxlength_);
        syncing_ = true;
        field_->setText(text);
        syncing_ = false;
    }
    setShown(text);
}

// Accepts one answer. An empty, too long or, on the pad, non-digit text is refused without a
// message, and the input stays open.
void CodeInput::confirm() {
    if (confirmed_ || shown_.isEmpty()) return;
    // What reaches the story: at most the limit, and on the pad nothing but digits.
    if (maxlength_ > 0 && shown_.size() > maxlength_) return;
    if (!keyboard_ && !callsupport::isDigits(shown_)) return;
    // Set before the focus is cleared and the callback runs, so a further confirm during either
    // returns at once.
    confirmed_ = true;
    if (confirm_) confirm_->setVisible(false);
    if (field_) field_->clearFocus();
    pad_->startLoading();
    // Comes last, when the input is already locked and the pad shows its loading state.
    if (cb_) cb_(node_, shown_);
}

void CodeInput::show() {
    setVisible(true);
    setAlpha(0);
    // An older fade is removed first, or two tweens would drive the same alpha.
    anim::Juggler::main().removeTweens(this);
    anim::Juggler::main().tween(this, 0.3, {{"alpha", 1.0}});
}

// Disappears at once, without a fade. The typed text stays, and so does confirmed_.
void CodeInput::hide() {
    anim::Juggler::main().removeTweens(this);
    if (field_) field_->clearFocus();
    setVisible(false);
}

void CodeInput::dispose() {
    anim::Juggler::main().removeTweens(this);
    MainView::dispose();
}
