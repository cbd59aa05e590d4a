// Text inputs: focus by tap, typing through the stage's key events, caret and selection keys,
// maxChars that cuts a paste, restrict patterns, multi-line editing, passwords, and text composed
// through the input method.
#include "platform/anim/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "platform/ui/CharacterRestrict.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/TextInput.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <gtest/gtest.h>

using namespace display;
using ui::TextInput;

namespace {
// Drives a text field on a 400 by 400 stage through injected keys, taps, touches and input method
// events, then reads back its text, caret, selection and focus. SetUp puts one 300 by 50 field on
// the stage and logs four of its event types in order of arrival, so tests can check both the
// order and the number of events. Keys are handed to the stage and not to the field, so a test has
// to focus the field, by tap or by setFocus, before type or press can change it. The clock is
// manual: time passes when a test advances it.
class UiTextInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        timekeeping::Clock::instance().useManual();
        input = stage.addChild(new TextInput(300, 50));
        input->setPosition(50, 50); // stage (50,50)-(350,100)
        for (const QString& type :
             {TextInput::CHANGE, TextInput::ENTER, TextInput::FOCUS_IN, TextInput::FOCUS_OUT})
            input->addEventListener(type, [this](const Event& e) { events << e.type; });
    }
    // The juggler and the clock are shared objects that outlive the fixture, so what a test leaves
    // running in them is cleared here before the next one starts.
    void TearDown() override {
        anim::Juggler::main().purge();
        timekeeping::Clock::instance().cancelAll();
    }
    // Sends one key per UTF-16 unit. The key code is the upper-case unit, which equals Qt's key
    // value for plain letters and digits, while the text keeps the case: 'x' goes out as Qt::Key_X
    // with the text "x".
    void type(const QString& text) {
        for (QChar c : text)
            stage.injectKey(c.toUpper().unicode(), QString(c));
    }
    // The text is empty, so whatever happens comes from the key code and the modifiers.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        stage.injectKey(key, QString(), true, int(modifiers));
    }

    Stage stage{QSize(400, 400)};
    // Points to a child of the stage. A test that removes the field with disposal must not use the
    // pointer afterwards.
    TextInput* input = nullptr;
    // Holds the events of this one field; a test that adds a second field needs its own listener.
    QStringList events;
};
} // namespace

TEST_F(UiTextInputTest, ATapFocusesAndTypingEditsAtTheCaret) {
    type("ignored");
    EXPECT_EQ(input->text(), "");
    stage.tap(QPointF(100, 75));
    ASSERT_TRUE(input->hasFocus());
    // The exact list also shows that the typing before the tap raised no change event.
    EXPECT_EQ(events, QStringList({"focusIn"}));

    type("hello");
    EXPECT_EQ(input->text(), "hello");
    EXPECT_EQ(input->caretIndex(), 5);
    EXPECT_EQ(events.count("change"), 5);
    // The caret goes from 5 to 3, so the X lands between "hel" and "lo".
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    type("X");
    EXPECT_EQ(input->text(), "helXlo");
    // Backspace takes the X before the caret and gives "hello" with the caret at 3; Delete then
    // takes the l after it.
    press(Qt::Key_Backspace);
    press(Qt::Key_Delete);
    EXPECT_EQ(input->text(), "helo");
    press(Qt::Key_Home);
    EXPECT_EQ(input->caretIndex(), 0);
    press(Qt::Key_End);
    // From the end at 4, two shifted steps select the range 2 to 4, and the next typed letter
    // replaces it.
    press(Qt::Key_Left, Qt::ShiftModifier);
    press(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(input->selectedText(), "lo");
    type("p");
    EXPECT_EQ(input->text(), "hep");
    type(" me now");
    // The text is "hep me now", so one word back from 10 is the start of "now" at 7.
    press(Qt::Key_Left, Qt::ControlModifier); // by word
    EXPECT_EQ(input->caretIndex(), 7);
    // Deletes from 7 back to 4, which is "me" together with its blank.
    press(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(input->text(), "hep now");
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(input->selectedText(), "hep now");
    press(Qt::Key_Backspace);
    EXPECT_EQ(input->text(), "");
    press(Qt::Key_Backspace); // nothing left: no change
    const int changes = events.count("change");
    press(Qt::Key_Backspace);
    EXPECT_EQ(events.count("change"), changes);

    press(Qt::Key_Return);
    EXPECT_EQ(events.back(), "enter");
    EXPECT_TRUE(input->hasFocus());

    // A touch anywhere else takes the focus; keys then go nowhere.
    auto* other = stage.addChild(new Quad(50, 50));
    other->setPosition(0, 300);
    stage.tap(QPointF(10, 310));
    EXPECT_FALSE(input->hasFocus());
    EXPECT_EQ(events.back(), "focusOut");
    type("x");
    EXPECT_EQ(input->text(), "");
}

TEST_F(UiTextInputTest, MaxCharsCutsAPasteToTheRoomLeft) {
    input->setMaxChars(10);
    input->setText("12345");
    input->setFocus();
    QGuiApplication::clipboard()->setText("67890123");
    // Five of ten places are taken, so "67890" fits and "123" is dropped.
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(input->text(), "1234567890");
    events.clear();
    // The field is full: nothing is inserted, and no change event may be raised either.
    input->insertText("more");
    EXPECT_EQ(input->text(), "1234567890");
    EXPECT_TRUE(events.isEmpty());
    // The selection's room counts: replacing 3 characters leaves room for 3.
    input->selectRange(2, 5);
    // Without "345" seven characters remain, so "abc" fits and the caret ends at 2 + 3 = 5.
    input->insertText("abcdef");
    EXPECT_EQ(input->text(), "12abc67890");
    EXPECT_EQ(input->caretIndex(), 5);
    // Never half a character.
    input->setText("ab");
    input->setMaxChars(3);
    // One unit of room is left and the emoji needs two. It is refused whole, as half of it would
    // be a lone surrogate.
    input->insertText(QString::fromUtf8("\xF0\x9F\x98\x80")); // one emoji, two UTF-16 units
    EXPECT_EQ(input->text(), "ab");
    input->insertText("cd");
    EXPECT_EQ(input->text(), "abc");
}

TEST_F(UiTextInputTest, RestrictKeepsOnlyTheAllowedCharacters) {
    input->setRestrict("0-9");
    input->setFocus();
    type("a1b2 3");
    EXPECT_EQ(input->text(), "123");
    // Inserted text passes the same filter as typed keys; the line break is dropped too, since
    // neither a break nor a blank is in 0-9.
    input->insertText("4x5\n6");
    EXPECT_EQ(input->text(), "123456");

    // A ^ switches between allowing and refusing, and a pattern that begins with it starts from
    // everything allowed. So "^0-9^5" refuses the digits and then allows 5 again: "a15b" becomes
    // "a5b". A backslash makes the next character literal, a hyphen at the end stands for itself,
    // and an empty pattern lets everything through.
    const struct {
        const char* pattern;
        const char* text;
        const char* kept;
    } cases[] = {
        {"", "a-Z 9<>", "a-Z 9<>"},
        {"0-9", "a1-2", "12"},
        {"a-zA-Z ", "Hi 2 you!", "Hi  you"},
        {"^<>", "<b>bold</b>", "bbold/b"},
        {"A-Z^Q", "QUIZ", "UIZ"},
        {"\\-0-9", "-1-2a", "-1-2"},
        {"a-", "a-b", "a-"},
        {"^0-9^5", "a15b", "a5b"},
        {"\\^", "^a^", "^^"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::CharacterRestrict(c.pattern).filter(c.text), c.kept) << c.pattern;
}

TEST_F(UiTextInputTest, OneLineTurnsBreaksIntoBlanksAndMultilineKeepsThem) {
    input->setFocus();
    // The pair \r\n counts as one break and gives one blank, the tab gives another, and the
    // control character vanishes.
    input->insertText("one\r\ntwo\tthree\x01");
    EXPECT_EQ(input->text(), "one two three");

    auto* box = stage.addChild(new TextInput(300, 200));
    box->setMultiline(true);
    int enters = 0;
    box->addEventListener(TextInput::ENTER, [&](const Event&) { ++enters; });
    box->setPosition(50, 150);
    box->setFocus();
    EXPECT_FALSE(input->hasFocus());
    type("first");
    // In a multi-line field Return inserts a break and raises no enter event, hence the zero
    // below.
    press(Qt::Key_Return);
    type("second line");
    EXPECT_EQ(box->text(), "first\nsecond line");
    EXPECT_EQ(enters, 0);
    EXPECT_GT(box->positionOfIndex(box->caretIndex()).y(), box->positionOfIndex(0).y());
    // The caret was at 17, the end of the second line. Where it lands in "first" depends on glyph
    // widths, so a range is checked.
    press(Qt::Key_Up);
    EXPECT_LE(box->caretIndex(), 5);
    EXPECT_GT(box->caretIndex(), 0);
    // End and Home work on the current line: the break sits at index 5 and the second line starts
    // at 6.
    press(Qt::Key_End);
    EXPECT_EQ(box->caretIndex(), 5);
    press(Qt::Key_Down);
    EXPECT_GT(box->caretIndex(), 6);
    press(Qt::Key_Home);
    EXPECT_EQ(box->caretIndex(), 6);
    // Long text wraps inside the width.
    box->setText(QString("word ").repeated(40));
    EXPECT_GT(box->positionOfIndex(box->text().size()).y(), box->positionOfIndex(0).y() + 100);
}

TEST_F(UiTextInputTest, TapsPlaceTheCaretAndLongTextScrollsWithIt) {
    input->setText("abcdefghij");
    // x = 52 is 2 inside the field's left edge, still within the padding of 10.
    stage.tap(QPointF(52, 75)); // focus, caret at the left end
    EXPECT_EQ(input->caretIndex(), 0);
    stage.tap(QPointF(340, 75)); // right of the text: its end
    EXPECT_EQ(input->caretIndex(), 10);
    // Positions and indexes agree.
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(input->indexAtPosition(input->positionOfIndex(i) + QPointF(0.5, 5)), i) << i;
    // Far more text than the box shows: the caret stays inside the box.
    input->setText(QString("x").repeated(200));
    // The position is relative to the field and includes its scrolling, so index 200 must lie
    // between 0 and the width of 300.
    const QPointF end = input->positionOfIndex(200);
    EXPECT_GE(end.x(), 0);
    EXPECT_LE(end.x(), 300);
    input->setCaretIndex(0);
    EXPECT_NEAR(input->positionOfIndex(0).x(), 10, 1e-9); // the left padding
}

TEST_F(UiTextInputTest, PasswordsShowBulletsAndStayOutOfTheClipboard) {
    input->setDisplayAsPassword(true);
    input->setText("secret");
    EXPECT_EQ(input->displayText(), QString(6, QChar(0x2022)));
    // A known clipboard text makes a wrongful copy visible, and selecting everything rules out an
    // empty selection as the reason why nothing was copied.
    QGuiApplication::clipboard()->setText("before");
    input->setFocus();
    input->selectAll();
    input->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
}

TEST_F(UiTextInputTest, ATouchThatScrollsItsContainerDoesNotFocus) {
    auto* scroller = stage.addChild(new ui::ScrollContainer(400, 200));
    scroller->setY(200);
    auto* field = scroller->content()->addChild(new TextInput(300, 50));
    // The tall quad gives the content something to scroll; at x = 390 it stays clear of the field.
    scroller->content()->addChild(new Quad(10, 1000))->setX(390);
    stage.injectTouch(TouchPhase::Began, QPointF(100, 220));
    timekeeping::Clock::instance().advance(16);
    stage.injectTouch(TouchPhase::Moved, QPointF(100, 200)); // a scroll from here on
    timekeeping::Clock::instance().advance(16);
    stage.injectTouch(TouchPhase::Moved, QPointF(100, 170));
    timekeeping::Clock::instance().advance(300);
    stage.injectTouch(TouchPhase::Ended, QPointF(100, 170));
    // The first move, from 220 to 200, only starts the scroll. The position counts from there: 200
    // - 170 = 30.
    EXPECT_DOUBLE_EQ(scroller->verticalScrollPosition(), 30);
    EXPECT_FALSE(field->hasFocus());
    // After scrolling by 30 the field covers 170 to 220 on the stage and the container starts at
    // 200, so 210 hits the strip still in view.
    stage.tap(QPointF(100, 210)); // a plain tap on its lower part, still in view
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(UiTextInputTest, TheFocusGoesWithTheInput) {
    input->setFocus();
    // Removed without disposal, the field loses the focus but stays alive and can be added again.
    input->removeFromParent();
    EXPECT_FALSE(input->hasFocus());
    EXPECT_EQ(events.back(), "focusOut");
    stage.addChild(input);
    input->setFocus();
    input->removeFromParent(true); // disposed and deleted
    EXPECT_EQ(TextInput::focused(), nullptr);
    // The check is that the key reaches no deleted field; getting past this line is the result.
    type("x"); // nobody listens any more
    SUCCEED();
}

namespace {
// What an input method sends: a preedit with the cursor after it, or a commit.
void compose(Stage& stage, const QString& preedit) {
    // The cursor attribute starts at the preedit's length, which places it behind the last unit;
    // the length of 1 makes it visible.
    const QInputMethodEvent event(preedit, {{QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant()}});
    stage.injectInputMethod(event);
}
// replaceFrom counts from the caret and may be negative. The event carries no preedit, so it also
// ends the composing.
void commit(Stage& stage, const QString& text, int replaceFrom = 0, int replaceLength = 0) {
    QInputMethodEvent event;
    event.setCommitString(text, replaceFrom, replaceLength);
    stage.injectInputMethod(event);
}
} // namespace

TEST_F(UiTextInputTest, ComposedTextGoesThroughTheSameRulesAsTyping) {
    struct Case {
        const char* name;
        const char* before; // the text, with the caret at its end and everything selected if "select"
        bool select;
        int maxChars;
        const char* restrict;
        const char* commit;
        int replaceFrom, replaceLength;
        const char* after;
    };
    // In the correction row the caret is at 4, so -2 with length 2 removes "lo" from "helo", and
    // "llo" makes "hello". A maxChars of 0 sets no limit.
    const Case cases[] = {
        {"a commit at the caret", "Caf", false, 0, "", "é", 0, 0, "Café"},
        {"a correction of the word before", "helo", false, 0, "", "llo", -2, 2, "hello"},
        {"over a selection", "old", true, 0, "", "ß", 0, 0, "ß"},
        {"cut at maxChars", "abc", false, 4, "", "çd", 0, 0, "abcç"},
        {"refused by restrict", "12", false, 0, "0-9", "é", 0, 0, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One field serves all rows, so both limits are set anew; otherwise a row would inherit
        // those of the row before.
        input->setMaxChars(c.maxChars);
        input->setRestrict(QString::fromUtf8(c.restrict));
        input->setText(QString::fromUtf8(c.before));
        input->setFocus();
        if (c.select) input->selectAll();
        // While composing, the preedit shows at the caret but is not yet text.
        compose(stage, QStringLiteral("´"));
        // This holds in the 0-9 row as well: the pattern is applied to the commit, not to the
        // preedit.
        EXPECT_EQ(input->preeditText(), "´");
        EXPECT_TRUE(input->displayText().contains(QStringLiteral("´")));
        commit(stage, QString::fromUtf8(c.commit), c.replaceFrom, c.replaceLength);
        EXPECT_EQ(input->text(), QString::fromUtf8(c.after));
        EXPECT_EQ(input->preeditText(), "");
        EXPECT_EQ(input->displayText(), QString::fromUtf8(c.after));
        input->clearFocus();
    }
}

TEST_F(UiTextInputTest, APreeditIsNeitherLostOnFocusOutNorTakenWithoutTheFocus) {
    commit(stage, QStringLiteral("x"));
    EXPECT_EQ(input->text(), "") << "without the focus nothing is typed";
    input->setFocus();
    EXPECT_EQ(stage.inputMethodClient(), input);
    type("ab");
    compose(stage, QStringLiteral("ç"));
    // The caret is drawn after the preedit, and the text after it moves along.
    EXPECT_GT(input->inputMethodQuery(Qt::ImCursorRectangle).toRectF().left(),
              input->localToGlobal(input->positionOfIndex(2)).x());
    stage.addChild(new Quad(400, 100))->setY(300);
    stage.tap(QPointF(200, 350)); // elsewhere: the focus goes, the composed letter stays
    EXPECT_FALSE(input->hasFocus());
    EXPECT_EQ(input->text(), "abç");
    EXPECT_EQ(stage.inputMethodClient(), nullptr);
    // Two changes come from a and b, the third from the ç when it becomes text on focus loss.
    // Composing itself raises none.
    EXPECT_EQ(events.count("change"), 3);
}

TEST_F(UiTextInputTest, AFieldBeingComposedInShowsThePreeditNotItsPrompt) {
    input->setPrompt(QStringLiteral("Dein Vorname"));
    input->setPromptColor(Qt::green);
    input->setFocus();
    // Counts strongly green pixels with little red inside the field's area, which leaves out
    // white, grey and black.
    auto greenPixels = [this] {
        const QImage frame = stage.renderToImage();
        int green = 0;
        for (int y = 50; y < 100; ++y)
            for (int x = 50; x < 350; ++x)
                if (frame.pixelColor(x, y).green() > 150 && frame.pixelColor(x, y).red() < 100) ++green;
        return green;
    };
    EXPECT_GT(greenPixels(), 20) << "the prompt while nothing is typed";
    compose(stage, QStringLiteral("´"));
    // text() is still empty here, so an empty text alone must not bring up the prompt.
    EXPECT_EQ(greenPixels(), 0) << "the composed accent, not the prompt";
}
