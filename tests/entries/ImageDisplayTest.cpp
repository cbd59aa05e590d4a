/*
 * Checks the small floating picture preview: where it sits, how it fades in, which data it hands
 * on for the full view, and what happens when its file is absent. The fixture starts the hub
 * before each test, so a test first stores a preview file and then adds a view built from a JSON
 * payload. The file loads on a clock step, so preview() is read after an advance, except where a
 * repeated load is the point.
 */
#include "entries/ImageDisplay.h"

#include "EntriesStageA.h"
#include "platform/display/Image.h"

class ImageDisplayTest : public EntriesStageA {
protected:
    // The base has to set up the stage and the storage first, because begin() starts the hub on
    // them.
    void SetUp() override {
        EntriesStageA::SetUp();
        begin();
    }
    // A preview picture in application storage, where downloads put them.
    void storePreview(const QString& name) {
        // QImage::save does not create folders, so the path is made first.
        QDir().mkpath(storagePath() + "/assets/picture");
        QImage img(256, 256, QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor(0x3f, 0x5f, 0x8a));
        // A failed ASSERT leaves only this helper; the calling test still runs on.
        ASSERT_TRUE(img.save(storagePath() + "/assets/picture/" + name + ".png"));
    }
    ImageDisplay* display(const char* payload) {
        auto* view = new ImageDisplay(node("imagedisplay", payload));
        app->addChild(view);
        return view;
    }
};

TEST_F(ImageDisplayTest, ThePreviewFadesInAtTheBottomRightAndATapKeepsItThere) {
    storePreview("map_small");
    ImageDisplay* view = display(
        R"({"active":1,"filename":"map","filename_preview":"map_small","showmarker":1,"marker_x":120,"marker_y":80,)"
        R"("marker_filename":"pin","marker_rotation":15,"showmarker2":0,"scale_type":"vertical"})");
    EXPECT_DOUBLE_EQ(view->alpha(), 0);
    advance(0); // the picture file loads
    ASSERT_NE(view->preview(), nullptr);
    EXPECT_DOUBLE_EQ(view->preview()->width(), 128);
    EXPECT_DOUBLE_EQ(view->preview()->height(), 128);
    // With a size of 128 by 128, a right edge at 616 and a bottom edge at 836, the preview covers
    // x 488 to 616 and y 708 to 836.
    const QRectF bounds = view->getBounds(nullptr);
    EXPECT_NEAR(bounds.right(), 640 - 24, 0.01);
    EXPECT_NEAR(bounds.bottom(), 1136 - 300, 0.01);
    advance(200);
    // The wide tolerance accepts 0.2 to 0.8, so the check shows a fade under way without fixing
    // its curve.
    EXPECT_NEAR(view->alpha(), 0.5, 0.3);
    advance(200);
    EXPECT_DOUBLE_EQ(view->alpha(), 1);
    EXPECT_TRUE(view->touchable());

    const QVariantMap data = view->pictureData();
    EXPECT_EQ(data.value("filename").toString(), "map");
    EXPECT_EQ(data.value("showmarker").toInt(), 1);
    EXPECT_EQ(data.value("showmarker2").toInt(), 0);
    EXPECT_EQ(data.value("marker_filename").toString(), "pin");
    EXPECT_DOUBLE_EQ(data.value("marker_x").toDouble(), 120);
    EXPECT_EQ(data.value("scale_type").toString(), "vertical");
    EXPECT_FALSE(data.contains("filename_preview"));
    stage()->tap(bounds.center());
    EXPECT_EQ(view->getBounds(nullptr), bounds) << "the view stays in place";
}

TEST_F(ImageDisplayTest, APreviewLoadedBeforeIsPlacedAtOnce) {
    storePreview("map_small");
    display(R"({"filename":"map","filename_preview":"map_small"})");
    advance(0);
    // No clock step lies between this line and the check, so the picture can only come from the
    // load made for the first view.
    ImageDisplay* second = display(R"({"filename":"map","filename_preview":"map_small"})");
    EXPECT_NE(second->preview(), nullptr) << "no second load";
}

TEST_F(ImageDisplayTest, AMissingPreviewLeavesTheViewEmptyAndIsLoggedOnce) {
    AppServices::hooks().ablauftestActive = [] { return true; };
    // The listener has to be in place before the first view, or its report would be lost.
    listenToFlowTest();
    for (const char* payload : {R"({"filename":"gone","filename_preview":"gone_small"})",
                                R"({"filename":"gone","filename_preview":"gone_small"})",
                                R"({"filename":"x","filename_preview":"../../secret"})"}) {
        ImageDisplay* view = display(payload);
        advance(500);
        EXPECT_EQ(view->preview(), nullptr);
        EXPECT_DOUBLE_EQ(view->alpha(), 0);
        EXPECT_FALSE(view->touchable());
    }
    // Three views give two reports: the two that share gone_small count once, and the name that
    // leads out of the picture folder adds the second.
    ASSERT_EQ(flowLog.size(), 2) << flowLog.join("\n").toStdString();
    EXPECT_TRUE(flowLog[0].contains("gone_small"));
}
