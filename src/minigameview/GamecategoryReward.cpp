/*
 * Offers a category's end reward as a button and pays it out on a tap. checkForOpenReward may be
 * called again and again, on the first stage and by each refresh of the entry, and adds the button
 * at the first call that finds the reward due. The tap then runs through a fixed order: mark the
 * record, announce the fetch, pay, log the event, show the popup, change the page. The view hides
 * itself at the end, while a timer still has to report to the listeners.
 */
#include "minigameview/GamecategoryReward.h"
#include "core/hub/EconomyCalls.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"

#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/Popup.h"
#include "frame/ViewSupport.h"
#include "minigame/GamecategoriesModel.h"
#include "minigame/GamelevelsModel.h"
#include "minigameview/CategoryText.h"
#include "minigameview/PopupReward.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"

#include <QJsonObject>
#include <cmath>

GamecategoryReward::GamecategoryReward(DBRow* rewardCategory) : category_(rewardCategory) {
    buildOnFirstStage([this] { checkForOpenReward(); });
}

void GamecategoryReward::checkForOpenReward() {
    // An existing button is kept, so repeated refreshes do not stack a second one.
    if (button_ || !category_) return;
    if (!Start::current().gamelevelsModel().isCatRewardReady(GamecategoriesModel::intOf(*category_, "id")) ||
        GamecategoriesModel::intOf(*category_, "reward_received") != 0)
        return;
    const double s = viewsupport::scaleY();
    display::Image* face = viewsupport::image(QStringLiteral("gamecategory_reward_btn"));
    face->readjustSize(WIDTH * s, HEIGHT * s);
    face->setColor(viewsupport::themeColor(QStringLiteral("GamecategoryReward.ButtonColor")));
    button_ = addChild(new display::Button(face, categorytext::raw(QStringLiteral("fetch_reward"))));
    button_->setName(QStringLiteral("fetch_reward"));
    display::TextFormat format;
    format.font = QStringLiteral("Lato-Bold");
    format.size = 28 * s;
    format.color = viewsupport::themeColor(QStringLiteral("GamecategoryReward.LabelColor"));
    button_->setTextFormat(format);
    button_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) { onFetchReward(); });
}

void GamecategoryReward::onFetchReward() {
    // Only the paid flag is read again here; that the reward is ready was settled when the button
    // was made.
    if (!category_ || GamecategoriesModel::intOf(*category_, "reward_received") != 0) return;
    GamecategoriesModel& categories = Start::current().gamecategoriesModel();
    const QString type = category_->value(QStringLiteral("reward_end_type")).toString();
    // The value is read as text first; text that is no number becomes 0.
    const double amount = category_->value(QStringLiteral("reward_end_value")).toString().toDouble();
    // Received before anything is paid: a second tap, or a second view of the same record, pays nothing.
    categories.changeCategory(*category_, {{QStringLiteral("reward_received"), 1}});
    // Follows the marking, so a listener that reads the record finds the reward already taken.
    categories.dispatchEventFetchReward();
    pay(type, amount);
    Start::current().settingsModel().saveEvent(
        QJsonObject{{QStringLiteral("kind"), QStringLiteral("gamecategory_reward")},
                    {QStringLiteral("gamecategory_id"), GamecategoriesModel::intOf(*category_, "id")},
                    {QStringLiteral("reward_type"), type},
                    {QStringLiteral("reward_amount"), amount}});
    // The popup keeps its content until it closes; the shared popup is on the top layer, so it
    // stays above the apps tab that opens under it.
    Overlays::current().showPopupSprite(Popup::freedWhenLetGo(new PopupReward(type, amount)),
                                        QStringLiteral("info"), {}, {}, QStringLiteral("minigame"));
    Navigation::current().addPage(QStringLiteral("ContainerPage"), {}, QStringLiteral("left"),
                                  {{QStringLiteral("subpage"), QStringLiteral("apps")}});
    // The method is public, so it can run without a button having been made.
    if (button_) {
        removeChild(button_, true);
        button_ = nullptr;
    }
    timekeeping::Clock::instance().singleShot(
        GET_REWARD_DELAY_MS, [this] { dispatchEventWith(GET_REWARD); }, this);
    setVisible(false);
}

// Adding 0.5 before the floor rounds halves up, so 2.4 gives 2 and 2.5 gives 3. Currency alone
// takes the unrounded amount. A type outside the five matches no branch and pays nothing.
void GamecategoryReward::pay(const QString& type, double amount) {
    const int whole = int(std::floor(amount + 0.5));
    if (type == QLatin1String("currency"))
        EconomyCalls::current().changeCurrency(amount);
    else if (type == QLatin1String("lifes"))
        EconomyCalls::current().changeLifes(whole);
    else if (type == QLatin1String("boost_key"))
        EconomyCalls::current().changeBoostAmount(QStringLiteral("key"), whole);
    else if (type == QLatin1String("boost_bomb"))
        EconomyCalls::current().changeBoostAmount(QStringLiteral("bomb"), whole);
    else if (type == QLatin1String("boost_block"))
        EconomyCalls::current().changeBoostAmount(QStringLiteral("block"), whole);
}
