/*
 * Builds the three text rows and the mood row from the story variables and writes submitted texts
 * back. Each row knows only its text; the listener added here ties it to its variable, and store()
 * does the saving. The mood row takes no part in store().
 */
#include "apps/userprofile/UserprofileStatusEdit.h"

#include "apps/userprofile/UserProfileInfo.h"
#include "apps/userprofile/UserProfileMood.h"
#include "contacts/CallSupport.h"
#include "core/Start.h"
#include "frame/ViewSupport.h"
#include "platform/display/TextField.h"
#include "story/Variable.h"
#include "story/VariablesModel.h"

UserprofileStatusEdit::UserprofileStatusEdit() {
    buildOnFirstStage([this] { build(); });
}

void UserprofileStatusEdit::build() {
    // mood_ is made last, so it being set means the whole block is built.
    if (mood_) return;
    const double sY = viewsupport::scaleY();
    auto* title = addChild(
        callsupport::label(viewsupport::lang(QStringLiteral("Erzähl etwas über dich")),
                           QStringLiteral("Lato-Bold"), 30, viewsupport::themeColor(QStringLiteral("Color")),
                           viewsupport::stageWidth() - 80 * sY, false, display::HAlign::Left));
    title->setX(40 * sY);
    struct Row {
        const char *label, *prompt, *variable;
    };
    const Row rows[] = {{"Status", "UserStatus", "user_status"},
                        {"Film", "Lieblingsfilm", "user_film"},
                        {"Musik", "Lieblingsmusik", "user_musik"}};
    // y runs along as the top of the next row; after the loop it is where the mood row goes.
    double y = title->y() + title->height() + 60 * sY;
    for (int i = 0; i < 3; ++i) {
        const QString name = QString::fromLatin1(rows[i].variable);
        const Variable* variable = Start::current().variablesModel().getVariableByName(name);
        // A variable the story lacks gives an empty row.
        rows_[i] = addChild(new UserProfileInfo(QString::fromLatin1(rows[i].label),
                                                QString::fromLatin1(rows[i].prompt),
                                                variable ? variable->value : QString()));
        rows_[i]->setY(y);
        y += UserProfileInfo::HEIGHT * sY;
        // The name is captured by value because the local one ends with each pass of the loop.
        rows_[i]->addEventListener(UserProfileInfo::ONSUBMIT, [this, name](const display::Event& e) {
            store(name, e.data.toMap().value(QStringLiteral("value")).toString());
        });
    }
    mood_ = addChild(new UserProfileMood());
    mood_->setY(y);
}

void UserprofileStatusEdit::store(const QString& variableName, const QString& value) {
    VariablesModel& variables = Start::current().variablesModel();
    Variable* variable = variables.getVariableByName(variableName);
    // Without the variable the text is dropped and no event goes out.
    if (!variable) return;
    variable->value = value;
    variables.saveVariable(*variable);
    // Dispatched after the new value is in place, since the profile reads the variable again on
    // this event.
    if (variableName == QLatin1String("user_status")) dispatchEventWith(STATUS_CHANGED);
}
