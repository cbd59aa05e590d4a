// The views' one set of lookups of texts, theme values and the language: what they read from the
// models of a start, and what they answer before those models exist.
#include "FrameStage.h"

#include "frame/ViewSupport.h"

namespace {

constexpr const char* THEME = R"json({"Chat":{"Bubble":"0x102030","BubbleAlpha":"0.9",
"ChatMessageFont":"Lato-Bold","BgimageDefault":"bg_keller"}})json";

class ViewSupportTest : public FrameStage {
protected:
    void SetUp() override {
        FrameStage::SetUp();
        run("DELETE FROM themes");
        insertTheme(1, THEME, 1, 1);
        run("UPDATE settings SET language = 'en'");
        run("INSERT INTO texts (identifier, language, text) VALUES ('greeting', 'en', 'Hello')");
    }
};

struct Lookups {
    QColor color;
    double number;
    QString font;
    QString background;
    QString text;
    QString missingText;
    QString missingTextOrEmpty;
    QString language;
};

Lookups lookUp() {
    using namespace viewsupport;
    return {themeColor("Chat.Bubble"),
            themeNumber("Chat.BubbleAlpha"),
            themeFont("Chat.ChatMessageFont"),
            themeBackground("Chat.BgimageDefault"),
            lang("greeting"),
            lang("no_such_key"),
            langOrEmpty("no_such_key"),
            language()};
}

TEST_F(ViewSupportTest, TheLookupsReadTheStartsModelsAndAnswerPlainlyWithoutThem) {
    start();
    const Lookups with = lookUp();
    EXPECT_EQ(with.color, QColor(0x10, 0x20, 0x30));
    EXPECT_DOUBLE_EQ(with.number, 0.9);
    EXPECT_EQ(with.font, "Lato-Bold");
    EXPECT_EQ(with.background, "bg_keller");
    EXPECT_EQ(with.text, "Hello");
    EXPECT_EQ(with.missingText, "no_such_key");
    EXPECT_EQ(with.missingTextOrEmpty, "");
    EXPECT_EQ(with.language, "en");
    // A key the theme lacks keeps the theme store's own answer.
    EXPECT_DOUBLE_EQ(viewsupport::themeNumber("Chat.NoSuchNumber"), 1);
    EXPECT_EQ(viewsupport::themeFont("Chat.NoSuchFont"), "Lato-Regular");

    ThemesModel* themes = std::exchange(app->themesModel, nullptr);
    LanguageModel* texts = std::exchange(app->langModel, nullptr);
    SettingsModel* settings = std::exchange(app->settingsModel, nullptr);
    const Lookups without = lookUp();
    app->themesModel = themes;
    app->langModel = texts;
    app->settingsModel = settings;
    EXPECT_EQ(without.color, QColor(Qt::black));
    EXPECT_DOUBLE_EQ(without.number, 1);
    EXPECT_EQ(without.font, "Lato-Regular");
    EXPECT_EQ(without.background, "bg_chat");
    EXPECT_EQ(without.text, "greeting");
    EXPECT_EQ(without.missingText, "no_such_key");
    EXPECT_EQ(without.missingTextOrEmpty, "");
    EXPECT_EQ(without.language, "de");
}

} // namespace
