/*
 * Reads the answer style from the settings, picks the matching theme colour and keeps a display
 * object told of changes while it is on the stage. follow reports later changes only, so a caller
 * that needs the starting value asks current for it.
 */
#include "chat/AnswerStyle.h"
#include "core/Start.h"

#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/ListenerHandle.h"

#include <memory>

namespace answerstyle {

QString current() {
    return Start::current().settingsModel().getSettingString(QStringLiteral("answerstyle"));
}

QColor background(const QString& style) {
    // Anything but "light", the empty string included, gets the dark ground.
    return viewsupport::themeColor(style == QLatin1String("light")
                                       ? QStringLiteral("DecisionContainer.BackgroundLight")
                                       : QStringLiteral("DecisionContainer.BackgroundDark"));
}

void follow(display::DisplayObject* view, std::function<void(const QString&)> apply) {
    // Subscribed only while on the stage, and always taken off the settings it was put on.
    auto subscription = std::make_shared<display::ListenerHandle>();
    view->addEventListener(
        display::DisplayObject::ADDED_TO_STAGE, [subscription, apply](const display::Event&) {
            // Added again without a removal in between, the view keeps its one subscription, so
            // apply runs once per change.
            if (subscription->active()) return;
            *subscription = Start::current().settingsModel().listen(
                SettingsModel::ANSWERSTYLE_CHANGED,
                [apply](const display::Event& e) { apply(e.data.toMap().value("value").toString()); });
        });
    view->addEventListener(display::DisplayObject::REMOVED_FROM_STAGE,
                           [subscription](const display::Event&) { subscription->reset(); });
}

} // namespace answerstyle
