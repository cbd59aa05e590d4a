#include "minigame/view/PlainMinigameDialogs.h"

#include "core/App.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "minigame/Level.h"

namespace {

const QString MINIGAME = QStringLiteral("minigame");

App* hub() {
    return App::existingInstance();
}

int setting(const char* key) {
    App* app = hub();
    return app && app->settingsModel ? int(app->settingsModel->getSettingInt(QString::fromLatin1(key))) : 0;
}

} // namespace

void PlainMinigameDialogs::showStart(Level& level, std::function<void(const QString&)> answer) {
    Q_UNUSED(level);
    App* app = hub();
    if (!app) return answer(QStringLiteral("cancel"));
    app->showPopupKey(
        QStringLiteral("level_start_popup"), QStringLiteral("choice"),
        [answer](bool start) { answer(start ? QStringLiteral("start") : QStringLiteral("cancel")); }, {},
        MINIGAME);
}

void PlainMinigameDialogs::showTutorial(Level& level) {
    if (App* app = hub())
        app->showPopup(viewsupport::lang(level.popup_content), QStringLiteral("info"), {}, {}, MINIGAME);
}

void PlainMinigameDialogs::showWinInfo(Level& level, bool skipped, std::function<void()> closed) {
    Q_UNUSED(level);
    App* app = hub();
    if (!app) return closed();
    const QString text = viewsupport::lang(QStringLiteral("win_title1_popup")) + u'\n' +
                         viewsupport::lang(QStringLiteral("win_title2_popup"));
    app->showPopup(
        text, QStringLiteral("info"), [closed](bool) { closed(); },
        {{"text_key", QStringLiteral("win_title1_popup")},
         {"btn_ok", viewsupport::lang(skipped ? QStringLiteral("ok") : QStringLiteral("button_get_reward"))},
         {"sound", QStringLiteral("spiel-gewonnen")},
         {"streifenAnimation", true}},
        MINIGAME);
}

void PlainMinigameDialogs::showWin(Level& level, std::function<void(bool)> answer) {
    Q_UNUSED(level);
    // Without an advert to offer, the reward dialog has nothing to ask.
    answer(false);
}

void PlainMinigameDialogs::showAdReward(Level& level, std::function<void()> closed) {
    Q_UNUSED(level);
    App* app = hub();
    if (!app) return closed();
    app->showPopupKey(
        QStringLiteral("reward_bonus_popup"), QStringLiteral("info"), [closed](bool) { closed(); }, {},
        MINIGAME);
}

void PlainMinigameDialogs::showLose(Level& level, std::function<void(bool)> answer) {
    Q_UNUSED(level);
    App* app = hub();
    if (!app) return answer(false);
    const QString text = viewsupport::lang(QStringLiteral("lose_title_popup")) + u'\n' +
                         viewsupport::lang(QStringLiteral("lose_heart_popup"));
    app->showPopup(
        text, QStringLiteral("info"), [answer](bool) { answer(false); },
        {{"text_key", QStringLiteral("lose_title_popup")}, {"sound", QStringLiteral("spiel-verloren")}},
        MINIGAME);
}

void PlainMinigameDialogs::showBuyTurns(Level& level, int turnsByAds,
                                        std::function<void(const QString&)> answer) {
    Q_UNUSED(level);
    Q_UNUSED(turnsByAds);
    App* app = hub();
    if (!app) return answer(QStringLiteral("cancelled"));
    const QString text = viewsupport::replaceFirstPair(viewsupport::lang(QStringLiteral("nomoreturns")),
                                                       QString::number(setting("turns_buy_amount")),
                                                       QString::number(setting("turns_buy_price")));
    app->showPopup(
        text, QStringLiteral("choice"),
        [answer](bool buy) { answer(buy ? QStringLiteral("purchase") : QStringLiteral("cancelled")); },
        {{"text_key", QStringLiteral("nomoreturns")}}, MINIGAME);
}
