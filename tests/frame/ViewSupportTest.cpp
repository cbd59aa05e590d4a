// The views' one set of lookups of texts, theme values and the language: what they read from the
// models of a start.
#include "FrameStage.h"

#include "frame/ViewSupport.h"

namespace {

// Colour and number are stored as strings, so the lookups have to convert them: "0x102030" becomes
// the colour 16, 32, 48 and "0.9" the number 0.9.
constexpr const char* THEME = R"json({"Chat":{"Bubble":"0x102030","BubbleAlpha":"0.9",
"ChatMessageFont":"Lato-Bold","BgimageDefault":"bg_keller"}})json";

class ViewSupportTest : public FrameStage {
protected:
    void SetUp() override {
        FrameStage::SetUp();
        // Removes the themes already present, leaving the one inserted next as the only candidate.
        // All these rows have to be written before a test calls start(), which reads them into the
        // models.
        run("DELETE FROM themes");
        insertTheme(1, THEME, 1, 1);
        run("UPDATE settings SET language = 'en'");
        run("INSERT INTO texts (identifier, language, text) VALUES ('greeting', 'en', 'Hello')");
    }
};

// One reading of all lookups, compared as a whole. It is filled by position, so a new field needs
// its place in lookUp(), in the expected value and in PrintTo.
struct Lookups {
    QColor color;
    double number;
    QString font;
    QString background;
    QString text;
    QString missingText;
    QString missingTextOrEmpty;
    QString language;
    bool operator==(const Lookups&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it in failure messages. The quotes
// make an empty text visible.
void PrintTo(const Lookups& l, std::ostream* os) {
    *os << l.color.name().toStdString() << " " << l.number << " " << l.font.toStdString() << " "
        << l.background.toStdString() << " '" << l.text.toStdString() << "' '" << l.missingText.toStdString()
        << "' '" << l.missingTextOrEmpty.toStdString() << "' " << l.language.toStdString();
}

// The same missing key is asked for twice: lang hands back the key itself, langOrEmpty an empty
// string.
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

TEST_F(ViewSupportTest, TheLookupsReadTheStartsModels) {
    start();
    EXPECT_EQ(lookUp(), (Lookups{QColor(0x10, 0x20, 0x30), 0.9, "Lato-Bold", "bg_keller", "Hello",
                                 "no_such_key", "", "en"}));
    // A key the theme lacks keeps the theme store's own answer.
    EXPECT_DOUBLE_EQ(viewsupport::themeNumber("Chat.NoSuchNumber"), 1);
    // These fallbacks differ from the values in THEME, so a lookup that returned a neighbouring
    // entry would show.
    EXPECT_EQ(viewsupport::themeFont("Chat.NoSuchFont"), "Lato-Regular");
    EXPECT_EQ(viewsupport::themeBackground("Chat.NoSuchPicture"), "bg_chat");
}

} // namespace
