// The full-screen text: built when added, a long text scrolls under the close button, and the
// close button fades it out once and takes it off the overlay layer.
#include "media/PlayerStage.h"

#include "media/Displaytext.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"
#include "story/Node.h"

namespace {

// Puts a text view, built from a node made in memory, on the overlay layer and follows it on the
// manual clock from invisible to shown to removed. The tests get the view as a plain pointer from
// open(), after begin() has run. Once a close has faded out the view is deleted, so the pointer
// must not be used after that.
class DisplaytextTest : public PlayerStage {
protected:
    Displaytext* open(const QJsonObject& payload) {
        Node n;
        n.id = 5;
        n.type = NodeType::Displaytext;
        n.nodePayload = payload;
        auto* view = new Displaytext(n);
        app->addOverlay(view);
        return view;
    }
    static QString longText() {
        QStringList lines;
        // Sixty sentences joined by spaces form one paragraph without line breaks, so its height
        // comes from wrapping alone.
        for (int i = 1; i <= 60; ++i)
            lines
                << QStringLiteral(
                       "Zeile %1: Die Nachricht kam um drei Uhr nachts, und niemand wusste, wer sie schrieb.")
                       .arg(i);
        return lines.join(' ');
    }
};

TEST_F(DisplaytextTest, ALongTextScrollsBelowTheCloseButtonAndClosesOnce) {
    begin();
    Displaytext* view = open({{"text_id", longText()}, {"fontsize", "32"}});
    EXPECT_DOUBLE_EQ(view->alpha(), 0);
    advance(600);
    EXPECT_DOUBLE_EQ(view->alpha(), 1);
    // The payload gives the size as the string "32"; it has to arrive as a number, multiplied by
    // the vertical stage scale.
    EXPECT_DOUBLE_EQ(view->label()->format().size, 32 * Config::getInstance()->stageScaleY());
    EXPECT_DOUBLE_EQ(view->label()->getBounds(nullptr).top(), 100 * Config::getInstance()->stageScaleY());
    EXPECT_GT(view->scroller()->maxVerticalScrollPosition(), 0) << "longer than the screen";
    EXPECT_GT(view->closeButton()->getBounds(nullptr).bottom(), 35);
    screenshot("players_displaytext");

    // QPointer turns null when the view is destroyed, so the removal can be checked without
    // touching a dead object.
    QPointer<Displaytext> guard(view);
    tap(view->closeButton());
    // The second tap lands while the fade out is already running and must not start another one.
    tap(view->closeButton());
    EXPECT_TRUE(view->isHiding());
    advance(300);
    EXPECT_TRUE(guard.isNull()) << "faded out once and removed";
    EXPECT_EQ(countOnOverlay<Displaytext>(), 0);
}

TEST_F(DisplaytextTest, ANodeWithoutAFontSizeTakesTheDefault) {
    begin();
    Displaytext* view = open({{"text_id", "kurz"}});
    EXPECT_DOUBLE_EQ(view->label()->format().size,
                     Displaytext::DEFAULT_FONTSIZE * Config::getInstance()->stageScaleY());
    EXPECT_EQ(view->label()->text(), "kurz") << "a key without text stands for itself";
}

} // namespace
