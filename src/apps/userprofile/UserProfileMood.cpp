/*
 * Shows the current mood in a profile row and lets the user pick another from a panel of smileys.
 * The row and the hidden picker are built together on the first stage entry. A tap on the row puts
 * the picker on the overlay layer; a tap on a smiley stores its name in a story variable, closes
 * the picker and redraws the row from that variable.
 */
#include "apps/userprofile/UserProfileMood.h"
#include "core/hub/Overlays.h"

#include "apps/userprofile/UserProfileInfo.h"
#include "contacts/CallSupport.h"
#include "core/Start.h"
#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "story/Variable.h"
#include "story/VariablesModel.h"

// The order is that of the picker, row by row: in both sets the sixth name, `smiley31`, opens the
// second row. The names serve as image names and as the stored mood.
const QStringList UserProfileMood::FEMALE_SET = {
    "smiley5",  "smiley17",  "smiley18",  "smiley23",  "smiley71", "smiley31", "smiley33", "smiley41",
    "smiley98", "smiley124", "smiley125", "smiley117", "smiley92", "smiley79", "smiley80"};
const QStringList UserProfileMood::MALE_SET = {"smiley5",   "smiley60",  "smiley18", "smiley23", "smiley25",
                                               "smiley31",  "smiley33",  "smiley44", "smiley32", "smiley124",
                                               "smiley125", "smiley122", "smiley92", "smiley79", "smiley80"};

namespace {
Variable* variable(const char* name) {
    return Start::current().variablesModel().getVariableByName(QString::fromLatin1(name));
}
} // namespace

UserProfileMood::UserProfileMood() {
    buildOnFirstStage([this] { build(); });
    // The open picker is no child of this row, so it would stay on the overlay layer when the row
    // leaves the stage.
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { closePicker(); });
}

UserProfileMood::~UserProfileMood() {
    // The picker lives on the overlay layer while open: it goes with the row.
    if (!picker_) return;
    // A picker with a parent has to be detached from it as it is deleted; without one, nothing
    // else would delete it.
    if (picker_->parent())
        picker_->removeFromParent(true);
    else
        delete picker_.data();
}

// A missing variable or a value other than `female` gives the male set.
QStringList UserProfileMood::smileySet() {
    const Variable* gender = variable("geschlecht");
    return gender && gender->value == QLatin1String("female") ? FEMALE_SET : MALE_SET;
}

void UserProfileMood::build() {
    if (label_) return;
    const double sY = viewsupport::scaleY();
    const double W = viewsupport::stageWidth();
    const double H = HEIGHT * sY;
    UserProfileInfo::addGround(this, H);
    label_ = addChild(callsupport::label(viewsupport::lang(QStringLiteral("Deine Stimmung")),
                                         QStringLiteral("Lato-Regular"), 26,
                                         viewsupport::themeColor(QStringLiteral("UserProfile.LabelColor")),
                                         200 * sY, false, display::HAlign::Left));
    label_->setPosition(40 * sY, 30 * sY);
    auto* button = addChild(new HitArea(W, H));
    callsupport::onTouchEnd(button, [this] { openPicker(); });

    // The picker: fifteen smileys, five to a row, on a panel with a margin of 10.
    picker_ = new display::Sprite();
    const QStringList set = smileySet();
    const double size = 64 * sY, step = (64 + 5) * sY, margin = 10 * sY;
    // Rounds up, so a part-filled row counts: 15 smileys give 3 rows, 16 would give 4.
    const int rows = int((set.size() + 4) / 5);
    picker_->addChild(
        new display::Quad(2 * margin + 4 * step + size, 2 * margin + (rows - 1) * step + size,
                          viewsupport::themeColor(QStringLiteral("UserProfile.ForegroundColor"))));
    for (int i = 0; i < set.size(); ++i) {
        auto* smiley = picker_->addChild(callsupport::image(set[i], size, size));
        smiley->setName(set[i]);
        // At scale 1 the step is 69, so index 7 (column 2, row 1) stands at x 148, y 79.
        smiley->setPosition(margin + (i % 5) * step, margin + (i / 5) * step);
        callsupport::onTouchEnd(smiley, [this, name = set[i]] { chooseMood(name); });
    }
    picker_->setVisible(false);
    showCurrentMood();
}

void UserProfileMood::openPicker() {
    if (!picker_) return;
    Overlays::current().addOverlay(picker_);
    picker_->setPosition((viewsupport::stageWidth() - picker_->width()) / 2,
                         (viewsupport::stageHeight() - picker_->height()) / 2);
    picker_->setVisible(true);
}

void UserProfileMood::closePicker() {
    if (!picker_) return;
    if (picker_->parent()) Overlays::current().removeOverlay(picker_);
    picker_->setVisible(false);
}

// The variable is changed before the redraw, which reads it again. If it does not exist nothing is
// saved, but the picker still closes.
void UserProfileMood::chooseMood(const QString& smiley) {
    if (Variable* mood = variable("user_stimmung")) {
        mood->value = smiley;
        Start::current().variablesModel().saveVariable(*mood);
    }
    closePicker();
    showCurrentMood();
}

void UserProfileMood::showCurrentMood() {
    if (current_) current_->removeFromParent(true);
    // Cleared before the early return below, so that no pointer to the deleted image remains when
    // there is no mood to show.
    current_ = nullptr;
    const Variable* mood = variable("user_stimmung");
    if (!mood || mood->value.isEmpty()) return;
    const double size = 74 * viewsupport::scaleY();
    current_ = addChild(callsupport::image(mood->value, size, size));
    current_->setPosition((viewsupport::stageWidth() - size) / 2, 10 * viewsupport::scaleY());
    // The image lies above the row's hit area; untouchable, it lets a tap on the smiley open the
    // picker too.
    current_->setTouchable(false);
}
