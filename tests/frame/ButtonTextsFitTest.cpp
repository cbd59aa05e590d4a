// Every button text of the interface, in German, English and French, laid out by the views
// themselves at the design size: each stands inside its button on whole words, never cut by
// the button's edge or wrapped out of it.
#include "FrameStage.h"

#include "apps/AppTile.h"
#include "frame/ContainerPage.h"
#include "frame/LoadingView.h"
#include "frame/Popup.h"
#include "frame/SubheaderButton.h"
#include "platform/device/Storage.h"
#include "platform/display/Button.h"
#include "platform/display/Fonts.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "storyview/Episodeinfo.h"
#include "storyview/GameOver.h"
#include "storyview/GenderChoice.h"
#include "storyview/PopupSavegame.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QRegularExpression>

namespace {

// Why label does not fit a box of boxWidth x boxHeight at its place (empty when it does).
QString misfit(const display::TextField* label, QSizeF box) {
    const QString text = label->text();
    const display::TextFormat& f = label->format();
    const QFontMetricsF metrics(display::Fonts::font(f.font, f.size, f.bold));
    // A word wider than the box can only be broken inside itself.
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (metrics.horizontalAdvance(word) > box.width() + 0.5)
            return QStringLiteral("the word \"%1\" is wider than its button").arg(word);
    const QRectF shown = label->textBounds();
    const QRectF inside(QPointF(0, 0), box);
    if (!inside.adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown))
        return QStringLiteral("the text (%1 x %2 at %3, %4) leaves its %5 x %6 button")
            .arg(shown.width())
            .arg(shown.height())
            .arg(shown.x())
            .arg(shown.y())
            .arg(box.width())
            .arg(box.height());
    return QString();
}

// Walks the tree and names every button text that does not fit; checked counts them all. Hidden
// parts count too: a button shows its text sooner or later (a pane that slides in, a confirm
// button that appears with the choice).
void collectMisfits(display::DisplayObject* obj, QStringList& out, int& checked) {
    auto note = [&out, &checked](const display::TextField* label, QSizeF box) {
        ++checked;
        const QString why = misfit(label, box);
        if (!why.isEmpty()) out << QStringLiteral("\"%1\": %2").arg(label->text(), why);
    };
    if (auto* button = dynamic_cast<display::Button*>(obj); button && !button->text().isEmpty()) {
        // The label's box is the face (or the bounds the button gives it): the text stays in it.
        display::TextField* label = button->textField();
        note(label, QSizeF(label->width() / label->scaleX(), label->height() / label->scaleY()));
    }
    if (auto* tile = dynamic_cast<AppTile*>(obj); tile && tile->buttonLabel()) {
        // The label lies over the frame: its text must stay inside the frame.
        const QRectF frame = tile->buttonFrame()->getBounds(tile);
        const QRectF box = tile->buttonLabel()->getBounds(tile);
        if (!frame.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box))
            out << QStringLiteral("\"%1\": its box leaves the frame").arg(tile->buttonLabel()->text());
        note(tile->buttonLabel(), frame.size());
    }
    if (auto* tab = dynamic_cast<SubheaderButton*>(obj)) {
        ++checked;
        const QRectF label = tab->label()->getBounds(tab);
        if (label.left() < 0 || label.right() > tab->getRealWidth())
            out << QStringLiteral("\"%1\": wider than its tab").arg(tab->label()->text());
    }
    if (auto* container = dynamic_cast<display::DisplayObjectContainer*>(obj))
        for (display::DisplayObject* child : container->children())
            collectMisfits(child, out, checked);
}

class ButtonTextsFitTest : public FrameStage, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        FrameStage::SetUp();
        previousFolder_ = device::Storage::applicationFolder();
        // The loading view's panel reads its texts from the shipped database beside the game.
        device::Storage::setApplicationFolder(QFileInfo(QStringLiteral(TEST_ASSETS_DIR)).absolutePath());
        run("UPDATE settings SET language = ?", {QString::fromUtf8(GetParam())});
        shippedTexts();
    }
    void TearDown() override {
        device::Storage::setApplicationFolder(previousFolder_);
        FrameStage::TearDown();
    }

    // The view's button texts that do not fit, after it has built itself on the stage; at
    // least atLeast button texts are looked at, so a view that shows none fails too.
    QStringList misfitsOf(display::DisplayObject* view, int atLeast) {
        advance(600); // builds, slides and fades in
        QStringList found;
        int checked = 0;
        collectMisfits(view, found, checked);
        if (checked < atLeast) found << QStringLiteral("only %1 button texts shown").arg(checked);
        return found;
    }

    QString previousFolder_;
};

TEST_P(ButtonTextsFitTest, EveryButtonTextFitsItsButton) {
    start();
    // The home screen: the tabs, and the apps screen's tiles.
    app->addPage(QStringLiteral("ContainerPage"), {}, QStringLiteral("left"), {});
    settle();
    ContainerPage* home = app->activeContainerPage();
    ASSERT_NE(home, nullptr);
    home->showSubPage(QStringLiteral("apps"));
    EXPECT_EQ(misfitsOf(home, 6), QStringList()) << "home screen, apps"; // three tabs, three tiles
    screenshot(QStringLiteral("apps_tiles_") + GetParam());
    home->showSubPage(QStringLiteral("media"));
    EXPECT_EQ(misfitsOf(home, 3), QStringList()) << "home screen, profile";

    // The popup in both of its forms, and the savegame popup inside it.
    app->showPopupKey(QStringLiteral("Benutzername eingeben"));
    EXPECT_EQ(misfitsOf(app->topLayer(), 1), QStringList()) << "info popup";
    app->showPopupKey(QStringLiteral("Benutzername eingeben"), QStringLiteral("choice"));
    EXPECT_EQ(misfitsOf(app->topLayer(), 2), QStringList()) << "yes/no popup";
    app->showPopupSavegame();
    EXPECT_EQ(misfitsOf(app->topLayer(), 3), QStringList()) << "savegame popup";
    app->hidePopup();

    // Full-screen pages of the story with buttons of their own.
    for (auto [page, buttons] : std::initializer_list<std::pair<display::DisplayObject*, int>>{
             {new GenderChoice(), 2}, {new GameOver(), 1}, {new Episodeinfo(), 1}}) {
        app->bottomLayer()->addChild(page);
        EXPECT_EQ(misfitsOf(page, buttons), QStringList()) << page->metaObject()->className();
        page->removeFromParent(true);
    }

    // The loading view's update panel, once its texts have come.
    app->startLoading();
    app->showLoadingError();
    QElapsedTimer waited;
    waited.start();
    while (app->loadingView()->skipButton()->text().isEmpty() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    ASSERT_FALSE(app->loadingView()->skipButton()->text().isEmpty());
    EXPECT_EQ(misfitsOf(app->loadingView(), 1), QStringList()) << "update panel";
}

INSTANTIATE_TEST_SUITE_P(Languages, ButtonTextsFitTest, ::testing::Values("de", "en", "fr"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
