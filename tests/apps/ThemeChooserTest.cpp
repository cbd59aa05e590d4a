// The theme chooser: its pages and bullets, buying a theme, applying one (the whole game reloads
// in it), and its previews queued ahead of the other downloads without stopping them.
#include "AppsStage.h"

#include "apps/AppTile.h"
#include "apps/Apps.h"
#include "apps/theme/ThemeChoiceList.h"
#include "apps/theme/ThemechoiceEntry.h"
#include "data/TextKeys.h"
#include "frame/BackButton.h"
#include "frame/HitArea.h"
#include "frame/Subheader.h"
#include "media/Backgroundloader.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"

namespace {

ThemeChoiceList* openChooser(App* app, const std::function<void(const display::DisplayObject*)>& tap,
                             const std::function<void()>& wait) {
    app->addPage("ContainerPage", {}, "left", {{"subpage", "apps"}});
    wait();
    Apps* apps = app->activeContainerPage() ? app->activeContainerPage()->apps() : nullptr;
    if (!apps) return nullptr;
    for (AppTile* tile : apps->tiles())
        if (tile->kind() == "themes") tap(tile);
    return apps->themeChoice();
}

class ThemeChooserTest : public AppsStage {};

TEST_F(ThemeChooserTest, ItsPreviewsGoAheadOfTheOtherDownloadsAndStopNothing) {
    run("UPDATE themes SET filename = 'theme_nachtblau', sort = 1");
    run("INSERT INTO themes (name, description, code, sort, is_active, is_default, filename, available, "
        "showinlist) "
        "VALUES ('Blutrot', '{}', 'rot', 2, 0, 0, 'theme_neu', 0, 1)");
    run("INSERT INTO backgroundloads (id, day, sort, filetype, filename, status, lang, loadtries) VALUES "
        "(1, 2, 1, 'video', 'story_cellar.mp4', 'notloaded', 'default', 0), "
        "(2, 1, 2, 'picture', 'theme_neu.png', 'notloaded', 'default', 0)");
    useLanguage("de");
    start();
    app->prepareDownloads(); // the run's media downloader, as the start-up makes it
    // The story's day 2 waits in the queue (no server here, so nothing starts).
    app->activeBackgroundLoader()->addFilesToLoad(
        {app->backgroundloadsModel()->getFileByFilename("story_cellar.mp4", "de")});
    ASSERT_EQ(app->activeBackgroundLoader()->queued().size(), 1);
    int stopped = 0;
    app->activeBackgroundLoader()->addEventListener(Backgroundloader::BGLOAD_PROGRESS,
                                                    [&](const display::Event& e) {
                                                        if (e.data.toMap().value("kind") == "stopped")
                                                            ++stopped;
                                                    });
    ThemeChoiceList* chooser = openChooser(
        app, [&](const display::DisplayObject* o) { tap(o); }, [] { advance(800); });
    advance(100);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(stopped, 0);
    QStringList queued;
    for (const QVariantMap& f : app->activeBackgroundLoader()->queued())
        queued << f.value("filename").toString();
    EXPECT_EQ(queued, QStringList({"theme_neu.png", "story_cellar.mp4"}))
        << "the preview first, the day kept";
    EXPECT_FALSE(chooser->loadingFinished());
    // The preview is given up (here: its tries used up): the batch ends and the pages are built.
    QVariantMap object = app->activeBackgroundLoader()->queued().first();
    object.insert("loadtries", Backgroundloader::MAX_LOADTRIES);
    chooser->onFileReport({{"object", object}, {"success", false}, {"outcome", "failed"}});
    advance(50);
    EXPECT_TRUE(chooser->loadingFinished());
    ASSERT_EQ(chooser->entries().size(), 2);
    // The shipped preview shows; the one given up leaves a faint panel of the same size.
    const display::Image* shipped = chooser->entries()[0]->preview();
    const display::Image* missing = chooser->entries()[1]->preview();
    ASSERT_NE(shipped->texture(), nullptr);
    EXPECT_EQ(shipped->texture()->name(), "theme_nachtblau");
    EXPECT_DOUBLE_EQ(shipped->alpha(), 1);
    EXPECT_DOUBLE_EQ(missing->alpha(), ThemechoiceEntry::MISSING_PREVIEW_ALPHA);
    EXPECT_DOUBLE_EQ(missing->height(), shipped->height());
}

// The drawn back arrow answers: the page area below the header must not take its touches.
TEST_F(ThemeChooserTest, ATouchOnTheBackArrowClosesTheChooser) {
    useLanguage("de");
    start();
    ThemeChoiceList* chooser = openChooser(
        app, [&](const display::DisplayObject* o) { tap(o); }, [] { advance(800); });
    advance(100);
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(chooser->visible());
    ASSERT_NE(chooser->backButton()->arrow(), nullptr);
    const QRectF arrow = chooser->backButton()->arrow()->getBounds(nullptr);
    ASSERT_GT(arrow.bottom(), chooser->area()->getBounds(nullptr).top()) << "the fixture shows the overlap";
    tap(arrow.center());
    advance(500);
    EXPECT_FALSE(chooser->visible());
    EXPECT_EQ(app->activeContainerPage()->apps()->currentApp(), nullptr);
}

} // namespace
