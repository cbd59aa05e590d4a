// A page background whose picture comes with the background downloads: read from storage once
// its file is in, downloaded first (with the inline bar at the centre of the stage) while not.
#include "media/DownloadStage.h"

#include "frame/PageBg.h"
#include "media/BgloadInline.h"
#include "platform/display/Image.h"

#include <QBuffer>
#include <QImage>

namespace {

// A background of the design size in one colour, as PNG bytes.
QByteArray picture(QColor color) {
    QImage image(640, 1136, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class PageBgDownloadTest : public DownloadStage {
protected:
    void SetUp() override {
        DownloadStage::SetUp();
        PageBg::bgEnques().clear();
    }
    void TearDown() override {
        PageBg::bgEnques().clear();
        DownloadStage::TearDown();
    }
    void listPicture(bool loaded) {
        run(loaded ? "INSERT INTO backgroundloads (day, sort, filetype, filename, filesize, status, lang, "
                     "loadtries, gender) VALUES (1, 0, 'picture', 'keller_bg.png', '1000', 'loaded', "
                     "'default', 0, 'default')"
                   : "INSERT INTO backgroundloads (day, sort, filetype, filename, filesize, status, lang, "
                     "loadtries, gender) VALUES (1, 0, 'picture', 'keller_bg.png', '1000', 'notloaded', "
                     "'default', 0, 'default')");
    }
    PageBg* addBg() { return app->bottomLayer()->addChild(new PageBg()); }
    // The colour in the middle of the stage as the player sees it.
    QColor shownColor() {
        const QImage shot = stage()->renderToImage();
        return shot.pixelColor(shot.width() / 2, shot.height() / 4);
    }
    const QByteArray red = picture(QColor(200, 30, 40));
};

TEST_F(PageBgDownloadTest, ALoadedPictureIsReadFromStorageWithoutADownload) {
    listPicture(true);
    ASSERT_TRUE(QDir().mkpath(storage.filePath("assets/picture")));
    QFile file(storage.filePath("assets/picture/keller_bg.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(red);
    file.close();
    startDownloads();

    PageBg* bg = addBg();
    bg->loadBg("keller_bg");
    EXPECT_EQ(bg->inlineDownload(), nullptr);
    settle();
    ASSERT_NE(bg->image(), nullptr);
    EXPECT_EQ(shownColor(), QColor(200, 30, 40));
    EXPECT_EQ(server.count("backgroundloads/picture/default/ep1/keller_bg.png"), 0);
}

TEST_F(PageBgDownloadTest, AMissingPictureIsDownloadedInlineAndThenShown) {
    listPicture(false);
    server.serveFile("backgroundloads/picture/default/ep1/keller_bg.png", red);
    startDownloads();

    PageBg* bg = addBg();
    PageBg* second = addBg(); // a second page with the same background: one download, one load
    bg->loadBg("keller_bg");
    MainView* bar = bg->inlineDownload();
    ASSERT_NE(dynamic_cast<BgloadInline*>(bar), nullptr) << "the inline download stands in for the picture";
    EXPECT_EQ(bg->image(), nullptr);
    const QRectF onStage = bar->getBounds(nullptr);
    EXPECT_NEAR(onStage.center().x(), 320, 1);
    EXPECT_NEAR(onStage.center().y(), 568, 4);
    EXPECT_NEAR(onStage.width(), 240, 1);
    second->loadBg("keller_bg");
    screenshot("page_bg_downloading");

    ASSERT_TRUE(waitFor([&] { return bg->image() != nullptr; }));
    // The second found the picture in the store once its own wait ended: it follows a moment later.
    EXPECT_EQ(second->image(), nullptr);
    advance(PageBg::STORED_SETUP_DELAY_MS);
    ASSERT_NE(second->image(), nullptr);
    EXPECT_EQ(bg->inlineDownload(), nullptr);
    EXPECT_EQ(stored("assets/picture/keller_bg.png"), red);
    EXPECT_EQ(server.count("backgroundloads/picture/default/ep1/keller_bg.png"), 1);
    settle();
    EXPECT_EQ(shownColor(), QColor(200, 30, 40));
    EXPECT_TRUE(PageBg::bgEnques().contains("keller_bg"));
    screenshot("page_bg_downloaded");
}

TEST_F(PageBgDownloadTest, WithoutAFileStoreAMissingDownloadEndsWithoutAPicture) {
    listPicture(false);
    startDownloads();
    Config::getInstance()->setUrl(QString()); // played offline
    PageBg* bg = addBg();
    bg->loadBg("keller_bg");
    settle();
    EXPECT_EQ(bg->inlineDownload(), nullptr) << "nothing can arrive: the bar goes at once";
    EXPECT_EQ(bg->image(), nullptr) << "the background keeps what it showed";
    EXPECT_EQ(server.requests().size(), 0);
}

} // namespace
