// The profile page: the gender step and the name step, the name's checks, and what the page
// stores and hands back when both are in.
#include "app/AppHubTestSupport.h"

#include "frame/Popup.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/TextInput.h"
#include "storyview/GenderChoice.h"

namespace {

class GenderChoiceTest : public HubStage {
protected:
    // The chat type's name is itself a text key: 'chattype_1' reads "Mara", and that shown name is
    // the one the name check must refuse. The two 'Benutzername' keys are the popups' texts, and
    // the greeting has a placeholder to prove that a new name reaches the texts.
    void SetUp() override {
        HubStage::SetUp();
        sql("INSERT INTO chat_types (id, sort, name, avatar, active, is_available) VALUES (1, 1, "
            "'chattype_1', 'mara', 1, 1);"
            "INSERT INTO texts (identifier, language, text) VALUES ('chattype_1', 'de', 'Mara'),"
            "('Benutzername eingeben', 'de', 'Bitte gib einen Namen ein.'),"
            "('Benutzername nicht verfügbar', 'de', 'Diesen Namen trägt schon jemand.'),"
            "('genderchoice_male_desc', 'de', 'Männlich'), ('genderchoice_female_desc', 'de', 'Weiblich'),"
            "('greeting', 'de', 'Hallo %username%!');");
    }
    // Three kinds of nothing are told apart: a null pointer adds no row, "NULL" stores an SQL NULL
    // without quotes, and "null" stores that word as text. The default is 'male' each time, so a
    // test can see it change too. Call it before start(), as the tests do.
    void withGender(const char* value) {
        if (!value) return;
        sql(QByteArray(
                "INSERT INTO variables (type, name, value, value_default) VALUES ('input', 'geschlecht', ")
                .append(value == QByteArray("NULL") ? QByteArray("NULL") : QByteArray("'") + value + "'")
                .append(", 'male')")
                .constData());
    }
    // Waits 400 ms after showing, the same time the tests give the panes after a change of step.
    GenderChoice* open() {
        auto* page = new GenderChoice();
        app->bottomLayer()->addChild(page);
        page->show();
        advance(400);
        return page;
    }
    void trigger(display::Button* button) { button->dispatchEventWith(display::Button::TRIGGERED, true); }
    // Empty when there is no popup and also when the popup has no label, so the callers need no
    // null checks.
    QString popupText() const {
        return app->popup() && app->popup()->label() ? app->popup()->label()->text() : QString();
    }
};

struct PreselectCase {
    const char* stored; // the variable's value; null: no variable at all
    const char* marked;
};

class GenderPreselectTest : public GenderChoiceTest, public ::testing::WithParamInterface<PreselectCase> {};

TEST_P(GenderPreselectTest, TheStoredGenderIsMarkedWhenThePageOpens) {
    withGender(GetParam().stored);
    start();
    GenderChoice* page = open();
    EXPECT_EQ(page->choice(), GetParam().marked);
    EXPECT_DOUBLE_EQ(page->choiceBorder()->x(), page->tile(GetParam().marked)->x());
    EXPECT_EQ(page->choiceLabel()->text(), QString(GetParam().marked) == "male" ? "Männlich" : "Weiblich");
    EXPECT_EQ(page->step(), "gender");
    EXPECT_TRUE(page->indicatorOn(0)->visible());
    EXPECT_FALSE(page->indicatorOn(1)->visible());
}

// Missing, empty and null values in either spelling fall back to male, but any other text counts
// as female: 'divers' marks the female tile.
INSTANTIATE_TEST_SUITE_P(Stored, GenderPreselectTest,
                         ::testing::Values(PreselectCase{"female", "female"}, PreselectCase{"male", "male"},
                                           PreselectCase{"", "male"}, PreselectCase{"null", "male"},
                                           PreselectCase{"NULL", "male"}, PreselectCase{"divers", "female"},
                                           PreselectCase{nullptr, "male"}));

TEST_F(GenderChoiceTest, ATileTapMovesTheFrameAndWeiterGoesToTheName) {
    // The screenshots show what a player reads; the fixture's own texts stay as they are.
    shippedTexts({"chattype_1", "Benutzername eingeben", "Benutzername nicht verfügbar",
                  "genderchoice_male_desc", "genderchoice_female_desc", "greeting"});
    start();
    GenderChoice* page = open();
    tap(page->tile("female"));
    EXPECT_EQ(page->choice(), "female");
    EXPECT_EQ(page->choiceLabel()->text(), "Weiblich") << "the label changes at once";
    // The frame takes up to 300 ms to arrive. Halfway, at 150 ms, it must still be left of the
    // female tile, which proves that it slides rather than jumps.
    advance(150);
    EXPECT_LT(page->choiceBorder()->x(), page->tile("female")->x());
    advance(150);
    EXPECT_DOUBLE_EQ(page->choiceBorder()->x(), page->tile("female")->x());
    screenshot("genderchoice-gender");

    trigger(page->weiterButton());
    EXPECT_EQ(page->chosenGender(), "female");
    EXPECT_EQ(page->step(), "username");
    EXPECT_TRUE(page->usernamePane()->visible());
    // The name pane is visible as soon as the step changes, so that it can slide in; the gender
    // pane is hidden only once it has moved out to -640.
    advance(400);
    EXPECT_DOUBLE_EQ(page->usernamePane()->x(), 0);
    EXPECT_DOUBLE_EQ(page->genderPane()->x(), -640);
    EXPECT_FALSE(page->genderPane()->visible());
    EXPECT_TRUE(page->nameInput()->hasFocus());
    EXPECT_TRUE(page->fertigButton()->visible());
    screenshot("genderchoice-name");

    page->show(); // every showing starts at the gender step
    EXPECT_EQ(page->step(), "gender");
    EXPECT_DOUBLE_EQ(page->genderPane()->x(), 0);
    EXPECT_FALSE(page->usernamePane()->visible());
}

TEST_F(GenderChoiceTest, TheNameIsCheckedBeforeItIsTaken) {
    start();
    GenderChoice* page = open();
    trigger(page->weiterButton());
    advance(400);
    struct Case {
        QString typed;
        QString popup; // empty: taken
    };
    const QList<Case> cases{
        {"", "Bitte gib einen Namen ein."},
        {"   ", "Bitte gib einen Namen ein."}, // blanks alone are no name
        {"Mara", "Diesen Namen trägt schon jemand."},
        {"  mARA ", "Diesen Namen trägt schon jemand."}, // case and blanks aside
    };
    for (const Case& c : cases) {
        // Neighbouring cases expect the same text, so a popup left over from the case before would
        // let the next one pass without any check having run.
        app->hidePopup();
        page->nameInput()->setText(c.typed);
        trigger(page->fertigButton());
        EXPECT_EQ(popupText(), c.popup) << c.typed.toStdString();
        // A refused name leaves the page as it was: the button stays for another try and no name
        // is chosen.
        EXPECT_TRUE(page->fertigButton()->visible());
        EXPECT_EQ(page->chosenUsername(), "");
    }
    // Emptied and focused first, so the 26 letters go in as typed input and the limit alone
    // decides what remains. The check needs MAX_NAME_CHARS to be no more than 26.
    page->nameInput()->setText("");
    page->nameInput()->setFocus();
    page->nameInput()->insertText("Abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(page->nameInput()->text().size(), GenderChoice::MAX_NAME_CHARS);
}

TEST_F(GenderChoiceTest, FinishingStoresEverythingAndHandsBack) {
    withGender("male");
    // Starts from an old name and an unset flag, so the values read at the end must have been
    // written by the page.
    sql("UPDATE settings SET username = 'Alt', genderchoice = 0");
    start();
    int renamed = 0;
    // Counts from before the page opens. The check below asks for at least one event, not exactly
    // one.
    app->addEventListener(App::_CHANGE_USERNAME, [&](const display::Event&) { ++renamed; });
    GenderChoice* page = open();
    EXPECT_EQ(page->nameInput()->text(), "Alt") << "the stored name fills the field";
    EXPECT_EQ(page->latestUsername(), "Alt");
    tap(page->tile("female"));
    trigger(page->weiterButton());
    advance(400);
    page->nameInput()->setText("ANNA-MARIA");
    trigger(page->fertigButton());
    EXPECT_FALSE(page->fertigButton()->visible());
    // The chosen name keeps its typed capitals; only the stored one is formatted, to "Anna-maria".
    EXPECT_EQ(page->chosenUsername(), "ANNA-MARIA");
    // The stored values and the next page are checked only after this wait, not right after the
    // press.
    advance(200);

    EXPECT_EQ(value("SELECT value FROM variables WHERE name = 'geschlecht'"), "female");
    // The default moves along with the value; both were 'male' at the start.
    EXPECT_EQ(value("SELECT value_default FROM variables WHERE name = 'geschlecht'"), "female");
    EXPECT_EQ(value("SELECT username FROM settings"), "Anna-maria");
    EXPECT_EQ(value("SELECT genderchoice FROM settings"), "1");
    EXPECT_EQ(app->langModel()->getLang("greeting"), "Hallo Anna-maria!");
    EXPECT_GE(renamed, 1);
    EXPECT_EQ(app->activePageName(), "ContainerPage") << "the walk goes on to the next first page";
}

TEST_F(GenderChoiceTest, ANameBeforeAnyGenderIsAskedForAgainAfterTheGender) {
    start();
    GenderChoice* page = open();
    // The indicator jumps to the name step without passing the Weiter button. A tile is already
    // marked by then, but a marked gender is not a chosen one.
    tap(page->indicator(1));
    advance(400);
    EXPECT_EQ(page->step(), "username");
    page->nameInput()->setText("  lea ");
    trigger(page->fertigButton());
    EXPECT_EQ(page->chosenUsername(), "lea") << "taken without its blanks";
    EXPECT_EQ(page->step(), "gender") << "no gender yet: the gender first";
    advance(400);
    trigger(page->weiterButton());
    advance(400);
    EXPECT_EQ(page->step(), "username");
    // The field keeps the raw typing, blanks included, although the chosen name was already
    // trimmed to "lea".
    EXPECT_EQ(page->nameInput()->text(), "  lea ");
    EXPECT_TRUE(page->fertigButton()->visible()) << "confirmed once more";
    // Nothing counts as finished until the name is confirmed again with the gender known.
    EXPECT_NE(value("SELECT genderchoice FROM settings"), "1");
    trigger(page->fertigButton());
    advance(200);
    EXPECT_EQ(value("SELECT username FROM settings"), "Lea");
    EXPECT_EQ(value("SELECT genderchoice FROM settings"), "1");
}

// Needs no stage, as the function is static. " lea" stays unchanged because its first character is
// the blank: formatting does not trim, the page does that beforehand. "émile" shows that capitals
// work beyond ASCII, and the empty name must come back empty.
TEST(GenderChoiceFormat, OnlyTheFirstCharacterIsCapital) {
    const QList<QPair<QString, QString>> cases{
        {"ANNA", "Anna"}, {"anna-maria", "Anna-maria"}, {"jean PAUL", "Jean paul"},
        {" lea", " lea"}, {"émile", "Émile"},           {"", ""},
    };
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(GenderChoice::formatUsername(typed), stored);
}

} // namespace
