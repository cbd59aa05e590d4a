// A full storage in the middle of play: the game goes on, and the player is told once, in their
// language, that nothing is saved until there is space; a popup already on screen is not replaced.
#include "AppStartupTestSupport.h"

#include "frame/Popup.h"
#include "platform/display/TextField.h"
#include "support/IoFaults.h"

namespace {

using testsupport::IoFaults;

class StorageFullTest : public StartStage {
protected:
    // Writes until one fails at a page written on the full disk; false when none did.
    bool fillTheDisk() {
        const QString assets = storagePath() + QStringLiteral("/assets");
        for (int n = 1; n <= 12; ++n) {
            IoFaults::instance().arm(assets, n, IoFaults::Kind::DiskFull);
            DBConnection::getInstance()->exec(QStringLiteral("UPDATE settings SET currency = currency + 1"),
                                              {}, {});
            DBConnection::getInstance()->waitForIdle();
            const bool full =
                IoFaults::instance().fired() && IoFaults::instance().firedAt().startsWith("write");
            IoFaults::instance().disarm();
            if (full) return true;
        }
        return false;
    }
    QString popupText() const {
        Popup* popup = app->popup();
        return popup && popup->isOnStage() && popup->visible() && popup->label() ? popup->label()->text()
                                                                                 : QString();
    }
};

TEST_F(StorageFullTest, ThePlayerIsToldOnceInTheirLanguageAfterThePopupOnScreen) {
    IoFaults::instance(); // its file layer under the database opened from now on
    returningPlayer();
    sql("UPDATE settings SET language = 'en'");
    startGame();
    ASSERT_TRUE(pump([&] { return started(); }));
    app->showPopup(QStringLiteral("A question of the story"));

    ASSERT_TRUE(fillTheDisk());
    run(3000);
    EXPECT_EQ(popupText(), "A question of the story") << "the popup on screen is not replaced";

    app->hidePopup();
    ASSERT_TRUE(pump([&] { return !popupText().isEmpty(); }, 5000));
    EXPECT_TRUE(popupText().startsWith("Your phone's storage is full.")) << popupText().toStdString();
    EXPECT_EQ(traced(QStringLiteral("log")).count(QStringLiteral("storage full")), 1);

    // Every later write fails as well; the player has heard of it.
    app->hidePopup();
    ASSERT_TRUE(fillTheDisk());
    run(3000);
    EXPECT_TRUE(popupText().isEmpty()) << popupText().toStdString();
    EXPECT_EQ(traced(QStringLiteral("log")).count(QStringLiteral("storage full")), 1);
    EXPECT_TRUE(app->isStarted()) << "the game goes on";
    quitGame();
}

} // namespace
