// Text fields: wrapping, alignment and autoSize give bounds that hold from paint to paint.
#include "platform/display/TextField.h"
#include "platform/display/Fonts.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>
#include <limits>

using namespace display;

namespace {
const QString longText = QStringLiteral("The night shift had barely begun when the first message came in.");

TextFormat format(double size = 20, HAlign h = HAlign::Left, VAlign v = VAlign::Top) {
    TextFormat f;
    f.size = size;
    f.hAlign = h;
    f.vAlign = v;
    return f;
}
} // namespace

TEST(TextFieldTest, LatoIsFoundByFileName) {
    EXPECT_TRUE(Fonts::hasFamily("Lato-Regular"));
    EXPECT_EQ(Fonts::font("Lato-Bold", 20).weight(), QFont::Bold);
    EXPECT_EQ(Fonts::font("Lato-Light", 20).weight(), QFont::Light);
    EXPECT_EQ(Fonts::font("Lato-Regular", 20, true).weight(), QFont::Bold);
    EXPECT_EQ(Fonts::font("Lato-Regular", 20).pixelSize(), 20);
    // An unknown face still gives a usable font.
    EXPECT_FALSE(Fonts::font("NoSuchFace-Regular", 12).family().isEmpty());
}

TEST(TextFieldTest, AFontSizePastAnyScreenOrNoNumberIsKeptInBounds) {
    const struct {
        double asked;
        int made;
    } cases[] = {
        {1e300, Fonts::MAX_PIXEL_SIZE}, // past int: rounding it would be undefined
        {1e6, Fonts::MAX_PIXEL_SIZE},
        {-1e300, 1},
        {0.2, 1},
        {std::numeric_limits<double>::quiet_NaN(), 1},
        {std::numeric_limits<double>::infinity(), 1},
        {29.4, 29},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fonts::font("Lato-Regular", c.asked).pixelSize(), c.made) << c.asked;
}

TEST(TextFieldTest, WrapsWithinItsWidthAndKeepsStableBounds) {
    Stage stage(QSize(300, 300));
    auto* field = stage.addChild(new TextField(150, 200, longText, format()));
    const QRectF bounds = field->textBounds();
    EXPECT_GT(field->numLines(), 2);
    EXPECT_LE(bounds.width(), 150.0);
    EXPECT_GT(bounds.height(), 2 * 20.0);
    stage.renderToImage();
    field->setX(5); // moving does not lay out again
    stage.renderToImage();
    EXPECT_EQ(field->textBounds(), bounds);
    EXPECT_EQ(field->width(), 150.0);
    EXPECT_EQ(field->height(), 200.0);

    TextField twin(150, 200, longText, format());
    EXPECT_EQ(twin.textBounds(), bounds);

    field->setWordWrap(false);
    EXPECT_EQ(field->numLines(), 1);
    field->setText("one\ntwo\nthree");
    EXPECT_EQ(field->numLines(), 3);
}

TEST(TextFieldTest, AutoSizeFollowsTheText) {
    const struct {
        TextAutoSize mode;
        bool widthFollows, heightFollows, oneLine;
    } cases[] = {
        {TextAutoSize::None, false, false, false},
        {TextAutoSize::Horizontal, true, false, true},
        {TextAutoSize::Vertical, false, true, false},
        {TextAutoSize::Both, true, true, true},
    };
    for (const auto& c : cases) {
        TextField field(120, 30, longText, format());
        field.setAutoSize(c.mode);
        const QRectF text = field.textBounds();
        EXPECT_EQ(field.numLines() == 1, c.oneLine) << int(c.mode);
        if (c.widthFollows)
            EXPECT_EQ(field.width(), std::ceil(text.width())) << int(c.mode);
        else
            EXPECT_EQ(field.width(), 120.0) << int(c.mode);
        if (c.heightFollows)
            EXPECT_EQ(field.height(), std::ceil(text.height())) << int(c.mode);
        else
            EXPECT_EQ(field.height(), 30.0) << int(c.mode);
    }

    TextField grows(120, 10, "short", format());
    grows.setAutoSize(TextAutoSize::Vertical);
    const double oneLine = grows.height();
    grows.setText(longText);
    EXPECT_GT(grows.height(), 2 * oneLine);
    grows.setLeading(6);
    EXPECT_NEAR(grows.height(), grows.textBounds().height(), 1.0);
    EXPECT_GT(grows.textBounds().height(), (grows.numLines() - 1) * 6 + grows.numLines() * 20.0 * 0.9);
}

TEST(TextFieldTest, AlignmentPlacesTheTextInTheBox) {
    const struct {
        HAlign h;
        VAlign v;
        double leftFactor, topFactor;
    } cases[] = {
        {HAlign::Left, VAlign::Top, 0, 0},
        {HAlign::Center, VAlign::Center, 0.5, 0.5},
        {HAlign::Right, VAlign::Bottom, 1, 1},
    };
    for (const auto& c : cases) {
        TextField field(200, 100, "Hi", format(20, c.h, c.v));
        const QRectF t = field.textBounds();
        EXPECT_NEAR(t.left(), (200 - t.width()) * c.leftFactor, 1.0);
        EXPECT_NEAR(t.top(), (100 - t.height()) * c.topFactor, 1.0);
    }
}

TEST(TextFieldTest, OverflowingTextIsCutAtTheBox) {
    Stage stage(QSize(100, 100));
    stage.setColor(Qt::white);
    auto* field = stage.addChild(new TextField(100, 20, longText + " " + longText, format(18)));
    field->setPosition(0, 10);
    const QImage frame = stage.renderToImage();
    int inked = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool ink = frame.pixelColor(x, y).lightness() < 200;
            (y >= 10 && y < 30 ? inked : outside) += ink;
        }
    EXPECT_GT(inked, 20);
    EXPECT_EQ(outside, 0);
}

// A field resized after it was measured keeps its lines when they cannot change (no layout
// again); whatever it keeps or lays out anew, it reads as a field made at the new size would.
TEST(TextFieldTest, AResizedFieldReadsAsOneMadeAtItsNewSize) {
    const QString twoParagraphs = QStringLiteral("Ja.\nWas ist los?");
    const struct {
        const char* name;
        QString text;
        bool wrap;
        TextAutoSize autoSize;
        HAlign align;
        double from, to;
    } cases[] = {
        {"one line narrowed to its text", "Ok.", true, TextAutoSize::Vertical, HAlign::Left, 400, 40},
        {"one line widened", "Ok.", true, TextAutoSize::Vertical, HAlign::Left, 40, 400},
        {"one line narrowed below its text", "Ja. Was ist los?", true, TextAutoSize::Vertical, HAlign::Left,
         400, 60},
        {"wrapped lines narrowed", longText, true, TextAutoSize::Vertical, HAlign::Left, 300, 250},
        {"wrapped lines widened", longText, true, TextAutoSize::Vertical, HAlign::Left, 250, 900},
        {"paragraphs widened", twoParagraphs, true, TextAutoSize::Vertical, HAlign::Left, 200, 600},
        {"no wrap narrowed", longText, false, TextAutoSize::None, HAlign::Left, 900, 100},
        {"fitted width", longText, false, TextAutoSize::Both, HAlign::Left, 900, 100},
        {"centred", "Ok.", true, TextAutoSize::Vertical, HAlign::Center, 400, 100},
        {"empty", QString(), true, TextAutoSize::Vertical, HAlign::Left, 400, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextField resized(c.from, 40, c.text, format(20, c.align));
        resized.setWordWrap(c.wrap);
        resized.setAutoSize(c.autoSize);
        resized.numLines(); // measured at the first size
        resized.setWidth(c.to);
        TextField fresh(c.to, 40, c.text, format(20, c.align));
        fresh.setWordWrap(c.wrap);
        fresh.setAutoSize(c.autoSize);
        EXPECT_EQ(resized.numLines(), fresh.numLines());
        EXPECT_EQ(resized.textBounds(), fresh.textBounds());
        EXPECT_EQ(resized.localBounds(), fresh.localBounds());
        ASSERT_EQ(resized.glyphRuns().size(), fresh.glyphRuns().size());
        for (qsizetype i = 0; i < fresh.glyphRuns().size(); ++i)
            EXPECT_EQ(resized.glyphRuns()[i].positions(), fresh.glyphRuns()[i].positions());
    }
}

TEST(TextFieldTest, AnEmptyFieldMeasuresAsOneEmptyLineOfItsFont) {
    for (const TextAutoSize autoSize : {TextAutoSize::Vertical, TextAutoSize::Both}) {
        TextField empty(100, 10, QString(), format(26));
        empty.setAutoSize(autoSize);
        TextField blank(100, 10, QStringLiteral(" "), format(26));
        blank.setAutoSize(autoSize);
        EXPECT_EQ(empty.numLines(), 0);
        EXPECT_EQ(empty.height(), blank.height()) << "a space lays out to one line of the font";
        EXPECT_TRUE(empty.glyphRuns().isEmpty());
    }
}
