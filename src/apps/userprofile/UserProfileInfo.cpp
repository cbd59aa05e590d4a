/*
 * Builds a labelled text input and reports its content. The constructor only keeps the identifiers
 * and the first value; the parts are made on the first stage entry, so input() and label() are
 * null until then. Enter and loss of focus both lead to submit().
 */
#include "apps/userprofile/UserProfileInfo.h"

#include "contacts/CallSupport.h"
#include "frame/ViewSupport.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/ui/TextInput.h"

UserProfileInfo::UserProfileInfo(const QString& title, const QString& prompt, const QString& initial)
    : titleIdentifier_(title), promptIdentifier_(prompt), initialValue_(initial) {
    buildOnFirstStage([this] { build(); });
}

// Expects a height that is already scaled. Call it before adding the row's content, so that the
// band and its lines stay behind it.
void UserProfileInfo::addGround(MainView* row, double height) {
    const double W = viewsupport::stageWidth();
    row->addChild(
        new display::Quad(W, height, viewsupport::themeColor(QStringLiteral("UserProfileInfo.Background"))));
    const QColor line = viewsupport::themeColor(QStringLiteral("UserProfile.LineColor"));
    row->addChild(new display::Quad(W, 1, line));
    // The lower line lies inside the band: at a height of 90 it stands at 89.
    row->addChild(new display::Quad(W, 1, line))->setY(height - 1);
}

void UserProfileInfo::build() {
    if (label_) return;
    const double sY = viewsupport::scaleY();
    const double W = viewsupport::stageWidth();
    const double H = HEIGHT * sY;
    addGround(this, H);
    // Light type: the regular face, set a little smaller than the input.
    label_ = addChild(callsupport::label(viewsupport::lang(titleIdentifier_), QStringLiteral("Lato-Regular"),
                                         26, viewsupport::themeColor(QStringLiteral("UserProfileInfo.Label")),
                                         W - 490 * sY, false, display::HAlign::Left));
    label_->setPosition(40 * sY, 30 * sY);

    display::TextFormat format = ui::TextInput::defaultFormat();
    format.font = QStringLiteral("Arial");
    format.size = 26 * sY;
    format.color = viewsupport::themeColor(QStringLiteral("UserProfileInfo.InputColor"));
    format.hAlign = display::HAlign::Left;
    format.vAlign = display::VAlign::Center;
    input_ = addChild(new ui::TextInput(440 * sY, H, format));
    // The input starts where the label's room ends: at scale 1 on a stage 640 wide the label has
    // 40 to 190, the input 190 to 630.
    input_->setPosition(W - 10 * sY - 440 * sY, 0);
    input_->setPadding(10 * sY, 0, 10 * sY, 0);
    input_->setMaxChars(MAX_CHARS);
    input_->setPrompt(viewsupport::lang(promptIdentifier_));
    input_->setPromptColor(viewsupport::themeColor(QStringLiteral("UserProfileInfo.InputPrompt")));
    input_->setText(initialValue_);
    input_->addEventListener(ui::TextInput::ENTER, [this](const display::Event&) { submit(); });
    input_->addEventListener(ui::TextInput::FOCUS_OUT, [this](const display::Event&) { submit(); });
}

// The text is sent whether or not it has changed, so a listener may receive the same value more
// than once.
void UserProfileInfo::submit() {
    dispatchEventWith(ONSUBMIT, false, QVariantMap{{QStringLiteral("value"), input_->text()}});
    if (input_->hasFocus()) input_->clearFocus();
}
