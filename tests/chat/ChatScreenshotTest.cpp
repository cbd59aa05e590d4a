// A chat page mid-conversation as the player sees it: history bubbles of both sides, the
// contact typing, and the decision panel below; then the answers the panel offers once the
// message has landed.
#include "ChatStage.h"

#include <QImage>

namespace {

class ChatScreenshotTest : public ChatStage {};

TEST_F(ChatScreenshotTest, AChatMidConversationShowsBubblesTypingAndThePanel) {
    settingsRow();
    addChatType(1, "Mara");
    addChapter(1, 10, 1);
    addText("Mara", "Mara");
    const char* lines[] = {"Bist du noch wach?", "Ja. Was ist los?",
                           "Im Treppenhaus brennt wieder kein Licht.", "Ich hab's auch gehört.",
                           "Bleib, wo du bist."};
    const char* types[] = {"text", "textuser", "text", "textuser", "text"};
    for (int i = 0; i < 5; ++i) {
        addText(QStringLiteral("m%1").arg(i).toUtf8().constData(), QString::fromUtf8(lines[i]));
        addNode(i + 1, types[i], QStringLiteral(R"({"text_id":"m%1"})").arg(i).toUtf8().constData(),
                "finished", i + 1);
    }
    addText("o1", "Ich komme runter.");
    addText("o2", "Ruf die Polizei!");
    addNode(9, "text", R"({"text_id":"m0","delay_writing":"20","children":[10,11]})", "writing", 9);
    addNode(10, "decision", R"({"text_id":"o1","children":[]})", "closed", 10);
    addNode(11, "decision", R"({"text_id":"o2","children":[]})", "closed", 11);
    start();
    Chat* chat = openChat(1);
    ASSERT_TRUE(chat);
    advance(2500);
    ASSERT_EQ(entries(chat, "writing").size(), 1);
    screenshot(QStringLiteral("chat_mid_conversation"));
    const QImage shot = stage()->renderToImage();
    ASSERT_FALSE(shot.isNull());
    // The typing indicator is drawn where the list placed it.
    ChatEntry* writing = entries(chat, "writing").first();
    const QRectF box = writing->getBounds(nullptr);
    EXPECT_GT(box.height(), 30);
    EXPECT_LT(box.bottom(), chat->decisionContainer()->y());

    ASSERT_NO_FATAL_FAILURE(openAnswers(chat, 30000));
    EXPECT_TRUE(chat->decisionContainer()->isListOpen());
    screenshot(QStringLiteral("chat_mid_conversation_answers"));
}

} // namespace
