// The story's code input: the limit on the pad and in the text field (a paste is cut to it), one
// confirm per answer, the flow test's answer, and the overlay without its picture.
#include "contacts/CodeInput.h"
#include "CallStage.h"

#include "contacts/MyNumberpad.h"
#include "platform/display/Image.h"
#include "platform/ui/TextInput.h"

class CodeInputTest : public CallStage {
protected:
    // Opens the overlay for node 77 and lets its fade pass. Those 400 ms are already on the clock
    // when a test starts to count its own time.
    CodeInput* open(const QJsonObject& payload) {
        Node node;
        node.id = 77;
        node.type = NodeType::Codeinput;
        node.nodePayload = payload;
        auto* input = new CodeInput(node, [this](const Node& n, const QString& text) {
            answers.append(text);
            answeredNode = n.id;
        });
        app->addOverlay(input);
        input->show();
        advance(400); // picture faded in, overlay shown
        return input;
    }

    // Keys go by name: a digit, "x" for delete or "confirm".
    void press(CodeInput* input, const QString& key) { tap(input->numpad()->key(key)); }

    // One entry per call of the answer callback, so a repeated confirm would show up as a second
    // entry.
    QStringList answers;
    int answeredNode = 0;
};

TEST_F(CodeInputTest, TheLimitOnThePadRefusesTheNextDigitAndDeleteMakesRoom) {
    copyPicture("codepic",
                QStringLiteral(TEST_ASSETS_DIR "/picture/tuer.png")); // a story picture: screenshot
    ASSERT_FALSE(HasFatalFailure());
    startStory();
    // The limit comes as a string here and as a number in the paste test; both forms must work.
    CodeInput* input = open({{"image", "codepic.png"}, {"maxlength", "4"}, {"text_id", "code_prompt"}});
    ASSERT_TRUE(input->isReady());
    ASSERT_TRUE(input->picture());
    EXPECT_EQ(input->promptLine()->text(), "code_prompt");
    // The fifth digit meets the limit of 4 and is dropped, without replacing the last one.
    for (const char* d : {"1", "2", "3", "4", "5"})
        press(input, d);
    EXPECT_EQ(input->shownText(), "1234");
    EXPECT_FALSE(input->promptLine()->visible());
    screenshot("codeinput_pad");
    // Delete takes the 4 away, which leaves "123" and room for the 5.
    press(input, "x");
    press(input, "5");
    EXPECT_EQ(input->shownText(), "1235");
    press(input, "confirm");
    EXPECT_EQ(answers, QStringList{"1235"});
    EXPECT_EQ(answeredNode, 77);
    // The pad stays in its loading state after the answer, unlike after an empty confirm.
    EXPECT_TRUE(input->numpad()->isLoading());
    // However often confirm comes after that, the answer was given once.
    input->onNumpadClicked("confirm", "");
    // A digit tapped between the confirms must not open the way for a second answer.
    press(input, "6");
    input->onNumpadClicked("confirm", "");
    EXPECT_EQ(answers.size(), 1);
}

TEST_F(CodeInputTest, AnEmptyConfirmDoesNothingAndThePadStaysUsable) {
    startStory();
    CodeInput* input = open({{"image", ""}});
    press(input, "confirm");
    EXPECT_TRUE(answers.isEmpty());
    // Had the refused confirm set the pad loading, the 9 and the real confirm below could not get
    // through.
    EXPECT_FALSE(input->numpad()->isLoading());
    press(input, "9");
    press(input, "confirm");
    EXPECT_EQ(answers, QStringList{"9"});
}

TEST_F(CodeInputTest, APasteIntoTheTextFieldIsCutToTheLimit) {
    startStory();
    CodeInput* input = open({{"image", ""}, {"inputtype", "keyboard"}, {"maxlength", 6}});
    ASSERT_TRUE(input->isKeyboard());
    ui::TextInput* field = input->textField();
    ASSERT_TRUE(field);
    EXPECT_FALSE(input->numpad()->visible());
    EXPECT_GT(field->y(), stage()->stageHeight()); // off screen: the box shows its text
    field->setText("ab");                          // typed
    EXPECT_EQ(input->shownText(), "ab");
    field->setText("abcdefghij"); // pasted at once, past the limit
    EXPECT_EQ(input->shownText(), "abcdef");
    // The field itself is cut too, not just the box that shows its text; otherwise the two would
    // drift apart as typing goes on.
    EXPECT_EQ(field->text(), "abcdef");
    // ENTER confirms like the button does, and the second one must not add an answer.
    field->dispatchEventWith(ui::TextInput::ENTER);
    field->dispatchEventWith(ui::TextInput::ENTER);
    EXPECT_EQ(answers, QStringList{"abcdef"});
    EXPECT_FALSE(input->confirmButton()->visible());
}

TEST_F(CodeInputTest, OnlyAWholeNumberAboveZeroLimitsTheAnswer) {
    startStory();
    const struct {
        QJsonValue maxlength;
        int limit;
    } cases[] = {{"4", 4}, {4.7, 4}, {"0", 0}, {-2, 0}, {"abc", 0}, {"", 0}, {QJsonValue(), 0}};
    for (const auto& c : cases) {
        QJsonObject payload{{"image", ""}};
        // The null case leaves the key out of the payload altogether.
        if (!c.maxlength.isNull()) payload["maxlength"] = c.maxlength;
        CodeInput* input = open(payload);
        EXPECT_EQ(input->maxLength(), c.limit);
        input->removeFromParent(true);
    }
}

TEST_F(CodeInputTest, TheFlowTestAnswersTwoSecondsAfterTheInputIsReady) {
    setFlowTest(true);
    startStory();
    for (const char* mode : {"numeric", "keyboard"}) {
        answers.clear();
        CodeInput* input = open({{"image", ""}, {"inputtype", mode}});
        // With the 400 ms from open() this stands at 1900 ms, and the next step at 2500. An answer
        // two seconds after readiness falls between them, wherever in the fade the input became
        // ready.
        advance(1500);
        EXPECT_TRUE(answers.isEmpty()) << mode;
        advance(600);
        EXPECT_EQ(answers, QStringList{"12345"}) << mode;
        // Removed before the next mode opens its own input, since both rounds write to the same
        // answers list.
        input->removeFromParent(true);
    }
}

TEST_F(CodeInputTest, APictureFoundNowhereLeavesTheInputWorking) {
    startStory();
    CodeInput* input = open({{"image", "nowhere.png"}});
    // A missing picture must not hold back readiness: the pad takes digits and the answer goes out
    // as usual.
    EXPECT_TRUE(input->isReady());
    press(input, "1");
    press(input, "confirm");
    EXPECT_EQ(answers, QStringList{"1"});
}
