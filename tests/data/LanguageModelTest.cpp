/*
 * Checks how LanguageModel chooses a text, fills in its placeholders and reloads, using rows that
 * the tests insert through LocalDataDb. A test inserts its variables and texts first and then
 * calls start, which builds the settings, variables and language models in that order and waits
 * for INIT. Loading and saving finish only when LocalDataDb::settle runs, so results are checked
 * after it. Gender and orientation take effect with the next reload, whereas the player's name is
 * put in at lookup and applies without one.
 */
#include "LocalDataDb.h"
#include "ModelStart.h"

#include "app/App.h"
#include "data/AppServices.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "platform/time/Clock.h"
#include "story/VariablesModel.h"
#include "support/TestHub.h"

#include <gtest/gtest.h>

namespace {

// Owns the three models through raw pointers; modelStart merely points at them while a test runs.
class LanguageModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        timekeeping::Clock::instance().useManual();
        AppServices::reset();
    }
    void TearDown() override {
        // The pointers in modelStart are cleared before the deletes, so it never refers to a
        // destroyed model. lang and settings were both given variables as their store, hence
        // variables goes last. If start stopped early, the remaining pointers are null and
        // deleting them does nothing.
        modelStart.settingsModel_ = nullptr;
        modelStart.variablesModel_ = nullptr;
        modelStart.langModel_ = nullptr;
        delete lang;
        delete settings;
        delete variables;
        timekeeping::Clock::instance().cancelAll();
        timekeeping::Clock::instance().useReal();
    }

    // The settings row has to exist before SettingsModel is built. An empty language stands for a
    // player who has not chosen one. The argument is pasted into the SQL text, so it must not
    // contain a single quote.
    void start(const char* language = "de") {
        db.run(QStringLiteral("INSERT INTO settings (language, username) VALUES ('%1', NULL)")
                   .arg(QString::fromUtf8(language))
                   .toUtf8());
        testsupport::hub(); // the hub hears of a new name
        settings = new SettingsModel();
        variables = new VariablesModel();
        modelStart.settingsModel_ = settings;
        modelStart.variablesModel_ = variables;
        // Lets the settings and variables finish loading before LanguageModel is created.
        LocalDataDb::settle();
        lang = new LanguageModel();
        modelStart.langModel_ = lang;
        // The one wiring these three need of the start-up's.
        settings->setVariableStore(variables);
        lang->setVariableStore(variables);
        // The listener can be added after construction because INIT arrives only during the settle
        // that follows; added after that settle, it would miss the event and inits would stay 0.
        lang->addEventListener(MainModel::INIT, [this](const display::Event&) { ++inits; });
        LocalDataDb::settle();
        ASSERT_EQ(inits, 1);
    }

    // Changes the loaded variable in memory and not its database row. For gender and orientation a
    // reload has to follow before lookups show the change.
    void setVariable(const char* name, const char* value) {
        Variable* v = variables->getVariableByName(name);
        ASSERT_NE(v, nullptr) << name;
        v->value = value;
    }
    // Gender and orientation are read once per load of the texts.
    void reload() {
        // The callback refers to this local, so settle must run it before the method returns; the
        // check on done confirms that it did.
        bool done = false;
        lang->reloadEntries([&] { done = true; });
        LocalDataDb::settle();
        ASSERT_TRUE(done);
    }

    LocalDataDb db;
    ModelStart modelStart; // the start in progress: the models the test builds
    SettingsModel* settings = nullptr;
    VariablesModel* variables = nullptr;
    LanguageModel* lang = nullptr;
    int inits = 0;
};

struct FormCase {
    const char* gender;
    const char* orientation;
    const char* key;
    const char* expected;
};

TEST_F(LanguageModelTest, GenderAndOrientationPickTheirForms) {
    // The common form is stored in three ways here: an empty gender for greet, NULL for bye and
    // the text null for late. The English greet row must not show up, as start picks German.
    db.run(R"sql(
INSERT INTO variables (type, name, value) VALUES ('input', 'geschlecht', ''), ('input', 'popup_orientierung', '');
INSERT INTO texts (identifier, language, text, gender) VALUES
  ('greet', 'de', 'Hallo', ''), ('greet', 'de', 'Hallo Frau', 'female'), ('greet', 'de', 'Hallo Mann', 'male'),
  ('greet', 'de', 'Hallo du', 'male_gay'),
  ('bye', 'de', 'Tschüss', NULL), ('bye', 'de', 'Tschüss Mann', 'male'),
  ('late', 'de', 'Spät', 'null'), ('late', 'de', '', 'female'),
  ('greet', 'en', 'Hello', '');
)sql");
    start();
    // The lookup goes from the most specific form to the common one. For male and homo, greet has
    // a male_gay row and gives "Hallo du"; bye has none and falls back to the male row, "Tschüss
    // Mann".
    const FormCase cases[] = {
        {"female", "", "greet", "Hallo Frau"},
        {"male", "", "greet", "Hallo Mann"},
        {"", "", "greet", "Hallo"},
        {"male", "homo", "greet", "Hallo du"},
        {"male", "homo", "bye", "Tschüss Mann"}, // no orientation form: the gender form
        {"female", "homo", "bye", "Tschüss"},    // neither: the common form
        {"male", "hetero", "greet", "Hallo Mann"},
        {"female", "", "late", "Spät"}, // an empty female text is never loaded
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(std::string(c.gender) + "/" + c.orientation + "/" + c.key);
        setVariable("geschlecht", c.gender);
        setVariable("popup_orientierung", c.orientation);
        reload();
        EXPECT_EQ(lang->getLang(c.key), QString::fromUtf8(c.expected));
    }
}

TEST_F(LanguageModelTest, PlaceholdersLineBreaksAndTrimming) {
    db.run(R"sql(
INSERT INTO variables (type, name, value) VALUES ('input', 'vorname', 'Lena'), ('counter', 'punkte', '7');
INSERT INTO texts (identifier, language, text, gender) VALUES
  ('msg', 'de', '  Hi %vorname%,\nwie geht''s? %s  %punkte%
', ''),
  ('901', 'de', 'Story text', '');
)sql");
    start();
    // The raw SQL literal stores a backslash and an n, which the lookup turns into a real line
    // break. Outer blanks and the closing line break are trimmed, inner blanks stay. Only vorname,
    // of type input, is filled in; the counter punkte and the unknown %s remain as written.
    EXPECT_EQ(lang->getLang("msg"), "Hi Lena,\nwie geht's? %s  %punkte%");
    // With the third argument set, %vorname% and the backslash-n stay as stored, but the text is
    // still trimmed.
    EXPECT_EQ(lang->getLang("msg", false, true), "Hi %vorname%,\\nwie geht's? %s  %punkte%");
    EXPECT_EQ(lang->getLang(901), "Story text");
    EXPECT_EQ(lang->getLang("Ja"), "Ja");
    // A key without a text comes back as itself by default; the second argument asks for an empty
    // string instead, so a caller can notice the gap.
    EXPECT_EQ(lang->getLang("Ja", true), "");
}

TEST_F(LanguageModelTest, BeforeALanguageIsChosenEveryKeyIsItself) {
    db.run("INSERT INTO texts (identifier, language, text, gender) VALUES ('Ja', 'de', 'Jawohl', '')");
    start("");
    // The German row for Ja exists but is not loaded, so the key returned below is the fallback
    // and not a text.
    EXPECT_EQ(lang->size(), 0);
    EXPECT_EQ(lang->getLang("Ja"), "Ja");
}

TEST_F(LanguageModelTest, TheNameIsPutInAtLookupAndTheStoredTextsKeepThePlaceholder) {
    db.run(R"sql(
INSERT INTO variables (type, name, value) VALUES ('input', 'vorname', 'Lena');
INSERT INTO texts (identifier, language, text, gender) VALUES
  ('hello', 'de', 'Hallo %username%! Ja, Ja.', ''), ('hello', 'en', 'Hello %username%!', ''),
  ('Ja', 'de', 'Ja', '');
)sql");
    start();
    EXPECT_EQ(lang->getLang("hello"), "Hallo %username%! Ja, Ja.") << "no name yet";

    QStringList order;
    testsupport::hub()->addEventListener(
        App::_CHANGE_USERNAME, [&](const display::Event&) { order << "changeUsername"; }, lang);
    lang->setUsername("Ja", [&] { order << "cb"; });
    EXPECT_TRUE(order.isEmpty()) << "nothing runs inside the call";
    LocalDataDb::settle();
    // The event goes out before the callback, and both wait for settle.
    EXPECT_EQ(order, (QStringList{"changeUsername", "cb"}));
    // The name Ja equals other words of the text on purpose. If the renaming below replaced the
    // old name in finished texts, it would yield "Hallo Mara! Mara, Mara."
    EXPECT_EQ(lang->getLang("hello"), "Hallo Ja! Ja, Ja.");
    EXPECT_EQ(lang->getLang("Ja"), "Ja");

    // A later renaming touches only the name, never the other words that happen to match it.
    lang->setUsername("Mara");
    LocalDataDb::settle();
    EXPECT_EQ(lang->getLang("hello"), "Hallo Mara! Ja, Ja.");
    // Unlike %vorname% in the placeholder test, the username is filled in even with the third
    // argument set.
    EXPECT_EQ(lang->getLang("hello", false, true), "Hallo Mara! Ja, Ja.");
    EXPECT_EQ(db.value("SELECT username FROM settings"), "Mara");
    EXPECT_EQ(db.value("SELECT group_concat(text, '|') FROM texts WHERE identifier = 'hello'"),
              "Hallo %username%! Ja, Ja.|Hello %username%!");

    // What a player types as a name is shown as typed.
    lang->setUsername("%vorname%\\n");
    LocalDataDb::settle();
    // The name is not processed again after it is put in: vorname is Lena here, so a further pass
    // would show "Hallo Lena" and a line break.
    EXPECT_EQ(lang->getLang("hello"), "Hallo %vorname%\\n! Ja, Ja.");
}

TEST_F(LanguageModelTest, LoadsInPagesAndReloadKeepsWhatTheNewRowsLack) {
    // 16001 texts: a full page and one more.
    db.run(R"sql(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 16001)
INSERT INTO texts (identifier, language, text, gender) SELECT 'k' || i, 'de', 't' || i, '' FROM n;
INSERT INTO texts (identifier, language, text, gender) VALUES ('k1', 'de', 'later', '');
)sql");
    start();
    EXPECT_EQ(inits, 1);
    // The table holds 16002 rows, but k1 occurs twice and counts once.
    EXPECT_EQ(lang->size(), 16001);
    EXPECT_EQ(lang->getLang("k16001"), "t16001");
    EXPECT_EQ(lang->getLang("k1"), "later") << "a later row replaces an earlier one";

    // This entry exists only in memory, with no row behind it. The reload therefore has to merge
    // rows into the entries; clearing them first would lose card_title.
    lang->replaceEntries({{"card_title", "Neu"}});
    EXPECT_EQ(lang->getLang("card_title"), "Neu");
    reload();
    EXPECT_EQ(lang->getLang("card_title"), "Neu");
    EXPECT_EQ(inits, 1) << "a reload sends no event";
}

} // namespace
