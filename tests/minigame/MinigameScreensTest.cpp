// The minigame's screens in English and French, as a player reaches them: the category browser
// in the apps tab, a level's start dialog, the win dialog after playing it to its goal, and the
// lose dialog. No text key may show where its text belongs; the screenshots are for looking.
#include "MinigameStage.h"

#include "LevelSolver.h"
#include "economyview/PaymentOverlay.h"
#include "economyview/PaymentOverlayCloseButton.h"
#include "economyview/PopupDuze.h"
#include "frame/ContainerPage.h"
#include "frame/CurrencyShow.h"
#include "frame/ViewSupport.h"
#include "minigameview/Gamecategories.h"
#include "minigameview/GamecategoryListEntry.h"
#include "minigameview/LevelEntry.h"
#include "minigameview/PopupBuyturnsWrapper.h"
#include "minigameview/PopupGoalWrapper.h"
#include "minigameview/PopupLoseWrapper.h"
#include "minigameview/PopupWinWrapper.h"
#include "minigameview/TurnsLeft.h"
#include "support/FindAll.h"

#include <functional>

namespace {

class MinigameScreens : public MinigameStage, public ::testing::WithParamInterface<const char*> {
protected:
    // Our category as shipped, waited for by the story with a goal of three stars.
    void ourCategory() {
        settingsRow(20, 5, "ad_double_rewards = 0");
        run("UPDATE settings SET language = ?", {QString::fromLatin1(GetParam())});
        shippedTurnsOffer();
        shippedLevels();
        run("UPDATE gamecategories SET active = 1, unlocked = 1, goal = 3 WHERE id = 1");
        start();
    }
    // Visible texts that are the key of a text rather than the text. The win dialog's "Ok" is a
    // fixed word, the same in every language, that happens to be a key too.
    QStringList keysShown() {
        QStringList keys;
        std::function<void(display::DisplayObject*)> walk = [&](display::DisplayObject* obj) {
            if (!obj->visible()) return;
            if (auto* field = dynamic_cast<display::TextField*>(obj)) {
                const QString text = field->text();
                const QString translated = app->langModel()->getLang(text, true);
                if (!text.isEmpty() && text != QLatin1String("Ok") && !translated.isEmpty() &&
                    translated != text)
                    keys << text;
            }
            if (auto* c = dynamic_cast<display::DisplayObjectContainer*>(obj))
                for (display::DisplayObject* child : c->children())
                    walk(child);
        };
        walk(app);
        return keys;
    }
    QString name(const char* screen) const {
        return QString::fromLatin1(screen) + QLatin1Char('_') + QString::fromLatin1(GetParam());
    }
    QString text(const char* key) const { return app->langModel()->getLang(QString::fromLatin1(key)); }
};

TEST_P(MinigameScreens, TheBrowserAndALevelsDialogsReadInTheLanguage) {
    ourCategory();
    app->addPage(QStringLiteral("ContainerPage"), {}, QStringLiteral("none"),
                 {{"subpage", QStringLiteral("apps")}, {"activeApp", QStringLiteral("minigames")}});
    advance(1500);
    Gamecategories* browser = testsupport::findFirst<Gamecategories>(app);
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(browser->activeCategoryEntry(), nullptr);
    EXPECT_EQ(keysShown(), QStringList());
    screenshot(name("category_browser"));

    // The first tile: the start dialog of our first level.
    LevelEntry* first = browser->activeCategoryEntry()->levelEntries().at(0);
    stage()->tap(first->getBounds(nullptr).center());
    advance(800);
    ASSERT_EQ(app->activePageName(), "Minigame");
    ASSERT_NE(openFrameOf<PopupGoalWrapper>(), nullptr);
    EXPECT_EQ(keysShown(), QStringList());
    screenshot(name("level_start_dialog"));

    // Played to its goal as a player who looks one move ahead.
    answerPopup(true);
    const int turnsMax = page->play()->levelTurns();
    for (int moves = 0; moves < turnsMax && game()->gameover().isEmpty(); ++moves) {
        const auto move = chooseLevelMove(*level(1), board().snapshot(), game()->goals(),
                                          level(1)->turns_current, turnsMax);
        ASSERT_FALSE(move.empty());
        drawChain(move);
    }
    ASSERT_EQ(game()->gameover(), Outbreakgame::GAME_IS_WON);
    answerPopup(true, 0); // the first win popup
    advance(800);
    ASSERT_NE(openFrameOf<PopupWinWrapper>(), nullptr);
    EXPECT_TRUE(popupText().contains(text("glueckwunsch"))) << popupText().toStdString();
    EXPECT_EQ(keysShown(), QStringList());
    screenshot(name("win_dialog"));
    answerPopup(true);

    // The next play runs out of turns: one turn left, one move, no turns bought.
    page->setLevel(level(1));
    app->addPage(QStringLiteral("Minigame"));
    advance(0);
    answerPopup(true);
    level(1)->turns_current = page->play()->levelTurns() - 1;
    drawChain(anyMove());
    ASSERT_EQ(game()->gameover(), Outbreakgame::NO_TURNS_LEFT);
    answerPopup(false);
    advance(800);
    ASSERT_NE(openFrameOf<PopupLoseWrapper>(), nullptr);
    EXPECT_TRUE(popupText().contains(text("lose_title_popup"))) << popupText().toStdString();
    EXPECT_EQ(keysShown(), QStringList());
    screenshot(name("lose_dialog"));
}

INSTANTIATE_TEST_SUITE_P(Languages, MinigameScreens, ::testing::Values("en", "fr"),
                         [](const auto& info) { return std::string(info.param); });

// What the player meets when a level's turns run out with too little currency, in every language:
// the turns offer our content ships, the shortfall that nothing on offer mends (no "Ja" into an
// empty sheet), the coin counter's sheet saying so, and with a video on offer the question and
// the sheet with the video.
class EconomyScreens : public MinigameScreens {};

TEST_P(EconomyScreens, BuyingTurnsShortOfCurrencyNeverOffersNothing) {
    settingsRow(2, 5);
    run("UPDATE settings SET language = ?", {QString::fromLatin1(GetParam())});
    shippedTurnsOffer();
    addLevel(1, THREE_BY_THREE, MANY_BLUE, 1);
    start();
    const qint64 amount = setting("turns_buy_amount");
    const qint64 price = setting("turns_buy_price");
    ASSERT_GT(amount, 0);
    ASSERT_GT(price, 2) << "more than the player holds here";
    play(1);
    drawChain(anyMove());
    ASSERT_EQ(game()->gameover(), Outbreakgame::NO_TURNS_LEFT);
    advance(800);
    ASSERT_NE(openFrameOf<PopupBuyturnsWrapper>(), nullptr);
    EXPECT_EQ(popupText(), viewsupport::replaceFirstPair(text("nomoreturns"), QString::number(amount),
                                                         QString::number(price)));
    EXPECT_EQ(keysShown(), QStringList());
    screenshot(name("buy_turns_dialog"));

    // "Ja" with too little currency; offline the currency sheet would be empty, so the popup
    // only tells the shortfall, and its "Ok" loses the level.
    answerPopup(true);
    auto* question = dynamic_cast<PopupDuze*>(app->popupDuze());
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(question->canGetMore());
    EXPECT_EQ(question->duzeNeeded(), price - 2);
    advance(800);
    EXPECT_TRUE(popup()->infoBar()->visible());
    EXPECT_FALSE(popup()->confirmButton()->parent()->visible());
    EXPECT_EQ(keysShown(), QStringList());
    screenshot(name("missing_currency_nooffer"));
    answerPopup(true);
    advance(800);
    ASSERT_NE(openFrameOf<PopupLoseWrapper>(), nullptr);
    EXPECT_EQ(setting("lifes"), 4);
    EXPECT_EQ(setting("currency"), 2);
    answerPopup(true);
    advance(1000);

    // The coin counter of the apps screen: its sheet says that nothing is on offer now.
    ContainerPage* home = app->activeContainerPage();
    ASSERT_TRUE(home && home->currencyShow());
    tap(home->currencyShow());
    advance(0);
    settle();
    advance(1000);
    auto* sheet = dynamic_cast<PaymentOverlay*>(app->paymentOverlay());
    ASSERT_TRUE(sheet && sheet->visible());
    ASSERT_NE(sheet->emptyLine(), nullptr);
    EXPECT_EQ(sheet->videoTile(), nullptr);
    EXPECT_EQ(keysShown(), QStringList());
    screenshot(name("currency_overlay_empty"));
    tap(sheet->closeButton());
    advance(1000);

    // With a video on offer the shortfall asks, and "Ja" opens the sheet with the video.
    offerCurrencyVideo();
    EXPECT_FALSE(app->changeCurrency(-double(price)));
    advance(800);
    EXPECT_TRUE(popup()->confirmButton()->parent()->visible());
    EXPECT_EQ(keysShown(), QStringList());
    screenshot(name("missing_currency"));
    answerPopup(true);
    advance(0);
    settle();
    advance(1000);
    sheet = dynamic_cast<PaymentOverlay*>(app->paymentOverlay());
    ASSERT_TRUE(sheet && sheet->visible());
    EXPECT_NE(sheet->videoTile(), nullptr);
    EXPECT_EQ(sheet->emptyLine(), nullptr);
    screenshot(name("currency_overlay"));
}

INSTANTIATE_TEST_SUITE_P(Languages, EconomyScreens, ::testing::Values("de", "en", "fr"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
