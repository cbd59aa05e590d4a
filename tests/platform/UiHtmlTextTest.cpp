// The game's small markup: the tags and entities it knows, everything else shown as written,
// plain text that is never read as markup, and the laid-out text on screen.
#include "platform/display/Stage.h"
#include "platform/ui/HtmlMarkup.h"
#include "platform/ui/HtmlText.h"

#include <gtest/gtest.h>

using namespace display;
using ui::HtmlText;
using ui::TextRun;

namespace {
// A compact picture of the runs: [text|biu|#rrggbb|size], flags and colour only when set.
QString describe(const std::vector<TextRun>& runs) {
    // A size of 20 is left out because the cases are parsed with 20 as the base size. No runs at
    // all give an empty string, which is what the empty input expects.
    QStringList out;
    for (const TextRun& r : runs) {
        QString flags = QString(r.bold ? "b" : "") + (r.italic ? "i" : "") + (r.underline ? "u" : "");
        QString s = "[" + r.text;
        if (!flags.isEmpty()) s += "|" + flags;
        if (r.color.isValid()) s += "|" + r.color.name();
        if (r.size != 20) s += "|" + QString::number(r.size);
        out << s + "]";
    }
    return out.join("");
}

// QRect's bottom and right are the last row and column inside it, so the loops include them. The
// area has to lie within the image.
int countPixels(const QImage& image, QRect area, const std::function<bool(QColor)>& test) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(x, y))) ++n;
    return n;
}
} // namespace

TEST(UiHtmlTextTest, TheSubsetIsReadAndEverythingElseIsText) {
    // Sizes with a sign are relative: +4 on 20 gives 24, and -30 would give -10 but stops at 1. An
    // inner font tag that sets only the size keeps the outer colour. Of the refused numbers,
    // 0xD800 is half of a surrogate pair and 1114112 is one past the last code point, 0x10FFFF.
    const struct {
        const char* html;
        const char* runs;
    } cases[] = {
        {"a <b>bold</b> c", "[a ][bold|b][ c]"},
        {"<B>X</B><i>y</i><u>z</u>", "[X|b][y|i][z|u]"},
        {"<b><i>x</b>y</i>z", "[x|bi][y|i][z]"}, // crossed tags close by kind
        {"1<br>2<br/>3<BR />4\n5", "[1\n2\n3\n4\n5]"},
        {"<font color=\"#ff0000\" size=\"30\">r</font>n", "[r|#ff0000|30][n]"},
        {"<font color='#0f0'>g<font size=+4>big</font></font>", "[g|#00ff00][big|#00ff00|24]"},
        {"<font color=0x112233 size=\"-30\">s</font>", "[s|#112233|1]"},
        {"<font face=\"Arial\" color=\"red\">x</font>", "[x]"}, // other attributes and colours ignored
        {"&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&#x1F600;", "[&<>\"'AB\U0001F600]"},
        {"&nbsp;", "[\u00A0]"},
        // Not markup: shown as written.
        {"<script>alert(1)</script>", "[<script>alert(1)</script>]"},
        {"<p>para</p><img src=x>", "[<p>para</p><img src=x>]"},
        {"<b onclick=\"x\">hi</b>", "[<b onclick=\"x\">hi</b>]"},
        {"</b>stray</font>", "[</b>stray</font>]"},
        {"<b/>", "[<b/>]"},
        {"a < b > c <b", "[a < b > c <b]"},
        {"<font color=\"#ff0000\"", "[<font color=\"#ff0000\"]"},
        {"&foo; &#0; &#xD800; &#1114112; &#x; & alone &amp",
         "[&foo; &#0; &#xD800; &#1114112; &#x; & alone &amp]"},
        {"&lt;b&gt;not bold&lt;/b&gt;", "[<b>not bold</b>]"},
        {"<b>open to the end", "[open to the end|b]"},
        {"", ""},
    };
    // Both sides go through UTF-8, as some expected texts hold characters outside ASCII.
    for (const auto& c : cases)
        EXPECT_EQ(describe(ui::parseHtml(QString::fromUtf8(c.html), 20)), QString::fromUtf8(c.runs))
            << c.html;
}

TEST(UiHtmlTextTest, PlainTextShowsMarkupLiterally) {
    const QString typed = "<b>Max</b> &amp; <font color=\"#ff0000\">friends</font>";
    HtmlText* plain = HtmlText::plain(400, typed);
    EXPECT_FALSE(plain->isHtml());
    EXPECT_EQ(plain->text(), typed);
    // Text that is not markup stays in a single run without style, tags and entities included.
    ASSERT_EQ(plain->runs().size(), 1u);
    EXPECT_FALSE(plain->runs()[0].bold);
    EXPECT_FALSE(plain->runs()[0].color.isValid());

    // The same characters escaped into markup show the same text.
    HtmlText marked(400, "<b>Hi</b> " + ui::escapeHtml(typed));
    EXPECT_EQ(marked.text(), "Hi " + typed);
    // The bold "Hi" is one run. The space and all of the escaped text share its neighbour, so
    // decoding an entity does not split a run.
    EXPECT_EQ(marked.runs().size(), 2u);
    // The ampersands that escaping puts in must not be escaped again, so "<" gives "&lt;" and not
    // "&amp;lt;".
    EXPECT_EQ(ui::escapeHtml("a<'&'>\""), "a&lt;&apos;&amp;&apos;&gt;&quot;");

    // Switching modes re-reads the same source.
    plain->setHtml(typed);
    EXPECT_EQ(plain->text(), "Max & friends");
    delete plain;
}

TEST(UiHtmlTextTest, TextWrapsInItsWidthAndShowsItsColours) {
    Stage stage(QSize(400, 300));
    // On a white ground, any red or dark pixel counted below can only come from the text.
    stage.setColor(Qt::white);
    auto* text = stage.addChild(new HtmlText(300, "short"));
    EXPECT_EQ(text->numLines(), 1);
    // The height of one line at the default size, kept as the measure for the checks further down.
    const double oneLine = text->height();
    EXPECT_GT(oneLine, 20);
    EXPECT_DOUBLE_EQ(text->width(), 300);

    text->setHtml(QString("word ").repeated(30));
    EXPECT_GT(text->numLines(), 3);
    EXPECT_LE(text->textWidth(), 300);
    // No height was set, so it follows the laid-out text and changes with the width and the
    // content.
    EXPECT_NEAR(text->height(), text->textHeight(), 1e-9);
    text->setWidth(150);
    EXPECT_GT(text->numLines(), 6);
    text->setHtml("one<br>two");
    EXPECT_EQ(text->numLines(), 2);
    text->setLeading(10);
    // The leading goes between lines, so two lines get it once. Adding it to each line would give
    // 20 more instead of 10 and fall outside the tolerance.
    EXPECT_NEAR(text->height(), 2 * oneLine + 10, 1.5);

    // A bigger font makes a taller line.
    text->setHtml("<font size=\"56\">big</font>");
    EXPECT_GT(text->height(), oneLine * 1.5);

    // Red where the markup says red, and the default colour elsewhere.
    text->setWidth(400);
    text->setHtml("<font color=\"#ff0000\">REDREDRED</font> <b>black</b>");
    const QImage frame = stage.renderToImage();
    const QRect area(0, 0, 400, int(text->height()));
    // The limits are loose enough for slightly blended pixels but leave out the pale edges where
    // smoothing mixes the glyph with white.
    auto red = [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };
    auto dark = [](QColor c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; };
    // A low minimum is used instead of an exact count, since the number of pixels depends on the
    // font at hand.
    EXPECT_GT(countPixels(frame, area, red), 50);
    EXPECT_GT(countPixels(frame, area, dark), 50);
    text->setPlainText("<font color=\"#ff0000\">x</font>");
    // As plain text the font tag is only characters, so its colour must not take effect.
    EXPECT_EQ(countPixels(stage.renderToImage(), area, red), 0);
}
