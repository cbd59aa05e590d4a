/*
 * Shows a full-width banner whose text is chosen from a category record copied in the constructor.
 * Joining the stage builds the children the first time and sets the text each time; a listener on
 * the levels model sets it again while the banner is displayed. A press moves the first_minigame
 * tutorial on if its status is 1, then opens the apps subpage.
 */
#include "frame/NotificationWait.h"

#include "core/Start.h"
#include "frame/ViewSupport.h"
#include "minigame/GamecategoriesModel.h"
#include "minigame/GamelevelsModel.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "story/TutorialsModel.h"

using namespace viewsupport;

NotificationWait::NotificationWait() {
    // Copied, so the banner holds no pointer into the model. With no active category the record
    // stays empty, and textFor() takes its percentage branch with an empty goal.
    if (const DBRow* active = Start::current().gamecategoriesModel().getActiveCategory()) category_ = *active;
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) {
        if (!label_) build();
        updateText();
        // Listened to only while on the display: every finished game may change what is left.
        if (!gameListener_.active())
            gameListener_ = Start::current().gamelevelsModel().listen(
                GamelevelsModel::GAME_FINISHED, [this](const display::Event&) { updateText(); });
    });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { gameListener_.reset(); });
}

// Computed from the constant and not from the children, so it also works before the banner is
// built: a scale of 0.5 gives 113.
double NotificationWait::getRealHeight() const {
    return HEIGHT * viewsupport::scaleY();
}

void NotificationWait::build() {
    const double s = viewsupport::scaleY();
    const double w = stageWidth();
    bg_ = addChild(image(themeBackground(QStringLiteral("NotificationWait.Background"))));
    bg_->setWidth(w);
    bg_->setHeight(HEIGHT * s);

    label_ = addChild(new display::TextField(w, 10));
    display::TextFormat format;
    format.font = QStringLiteral("Lato-Regular");
    format.size = 36 * s;
    format.color = themeColor(QStringLiteral("NotificationWait.DescLabel"));
    format.hAlign = display::HAlign::Center;
    format.vAlign = display::VAlign::Top;
    format.leading = -4;
    label_->setFormat(format);
    label_->setWordWrap(false);
    label_->setAutoSize(display::TextAutoSize::Vertical);
    label_->setTouchable(false);
    label_->setY(112 * s);

    // Fully transparent and added last, so it lies over the strip and the label and takes presses
    // across the whole banner.
    button_ = addChild(new display::Button(new display::Quad(w, HEIGHT * s, QColor(0, 0, 0, 0))));
    button_->setName(QStringLiteral("togame"));
    button_->setScaleWhenDown(1); // the whole banner is the button: it should not jump
    button_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) { onPress(); });
}

QString NotificationWait::textFor(const QVariantMap& category) {
    const QString type = category.value(QStringLiteral("type")).toString();
    const QString goal = category.value(QStringLiteral("goal")).toString();
    if (type == QLatin1String("stars")) {
        // A goal of 1 has a text of its own, used as it stands; a goal of 5 puts "5" into the
        // plural text.
        if (category.value(QStringLiteral("goal")).toInt() == 1)
            return lang(QStringLiteral("star_collecttocontinue"));
        return replaceFirst(lang(QStringLiteral("stars_collecttocontinue")), goal);
    }
    return replaceFirst(lang(QStringLiteral("pct_collecttocontinue")), goal);
}

void NotificationWait::updateText() {
    if (label_) label_->setText(textFor(category_));
}

void NotificationWait::onPress() {
    TutorialsModel& tutorials = Start::current().tutorialsModel();
    // Status 1 becomes 2 both in the record in memory and in the saved one, so later presses skip
    // this block and only open the page.
    if (tutorials.getStatusByKind(QStringLiteral("first_minigame")) == 1) {
        if (Tutorial* tutorial = tutorials.getTutorialByKind(QStringLiteral("first_minigame"))) {
            tutorial->status = 2;
            tutorials.saveTutorial(*tutorial, {{QStringLiteral("status"), 2}});
        }
        viewsupport::hideTutCircle();
    }
    viewsupport::addPage(QStringLiteral("ContainerPage"), QVariantMap(), QStringLiteral("left"),
                         {{QStringLiteral("subpage"), QStringLiteral("apps")}});
}
