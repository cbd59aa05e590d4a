// Story variables: lookups by name and id, the balance behind "currency", placeholders in texts
// and the write of one variable. The lookups, placeholders and writes need no start: the model
// is tested alone; the balance is the start's setting.
#include "../data/LocalDataDb.h"

#include "core/Start.h"
#include "data/SettingsModel.h"
#include "story/VariablesModel.h"
#include "support/GameStage.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Tests a VariablesModel over rows of the variables table. Rows go in with add() first, then
// start() makes the model, loads it and counts its INIT events. The balance is tested on a
// GameStage instead, because it needs the settings of a complete start. Failing loads and writes
// are brought about by renaming the table for as long as they run.
class VariablesModelTest : public ::testing::Test {
protected:
    // After the model is gone, settle() lets database work still under way end before db is
    // destroyed.
    void TearDown() override {
        model.reset();
        LocalDataDb::settle();
    }
    // A null value becomes an unquoted NULL. Other texts are put between quotes as they are, so
    // they must not hold a single quote. The three texts go in by one arg() call, so a "%1" inside
    // one of them would not be replaced in turn.
    void add(int id, const char* type, const char* name, const char* value) {
        db.run(
            QStringLiteral("INSERT INTO variables (id, type, name, value, value_default) VALUES (%1, '%2', "
                           "'%3', %4, 'd')")
                .arg(id)
                .arg(QString::fromUtf8(type), QString::fromUtf8(name),
                     value ? QStringLiteral("'%1'").arg(QString::fromUtf8(value)) : QStringLiteral("NULL"))
                .toUtf8());
    }
    void start() {
        model = std::make_unique<VariablesModel>();
        model->addEventListener(MainModel::INIT, [this](const display::Event&) { ++inits; });
        LocalDataDb::settle();
    }

    LocalDataDb db;
    std::unique_ptr<VariablesModel> model;
    int inits = 0;
};

TEST_F(VariablesModelTest, LookupsFindTheFirstOfANameOrId) {
    add(3, "input", "geschlecht", "female");
    add(4, "input", "geschlecht", "male");
    add(5, "counter", "punkte", "7");
    // The rows are already in the table here, so null comes from the missing load alone.
    EXPECT_EQ(VariablesModel().getVariableByName("geschlecht"), nullptr) << "null while not loaded";
    start();
    EXPECT_EQ(inits, 1);
    ASSERT_NE(model->getVariableByName("geschlecht"), nullptr);
    EXPECT_EQ(model->getVariableByName("geschlecht")->value, "female");
    // Addresses are compared, so both overloads must find the same record and not just an equal
    // one.
    EXPECT_EQ(model->getVariableById(5), model->getVariableById(QStringLiteral("5")));
    // Blanks around the number are ignored, but the rest must be a number as a whole: " 5 " finds
    // id 5, "5x" finds nothing.
    EXPECT_EQ(model->getVariableById(QStringLiteral(" 5 "))->name, "punkte");
    EXPECT_EQ(model->getVariableById(QStringLiteral("5x")), nullptr);
    EXPECT_EQ(model->getVariableById(9), nullptr);
    EXPECT_EQ(model->getVariableByName("none"), nullptr);
}

class VariablesCurrencyTest : public testsupport::GameStage {
protected:
    VariablesCurrencyTest()
        : GameStage(Options::ownRows("INSERT INTO settings (language, currency) VALUES ('de', 12)")) {}
};

TEST_F(VariablesCurrencyTest, CurrencyIsReadFromTheSettingWhenLookedUpById) {
    // The row's own value is '0', so the 12 expected below can only come from the settings row.
    run("INSERT INTO variables (id, type, name, value, value_default) VALUES (1, 'counter', 'currency', '0', "
        "'d')");
    start();
    VariablesModel& model = Start::current().variablesModel();
    EXPECT_EQ(model.getVariableById(1)->value, "12");
    Start::current().settingsModel().setSetting("currency", 40, false);
    EXPECT_EQ(model.getVariableById(1)->value, "40");
}

TEST_F(VariablesModelTest, InsertVarsReplacesInputPlaceholdersOnly) {
    add(1, "input", "name", "Lea");
    add(2, "counter", "punkte", "7");
    // Question mark and brackets have a meaning in regular expressions; this name must be matched
    // as plain text.
    add(3, "input", "frage?(1)", "ja");
    // The value is itself a placeholder: "%kette%" becomes "%ende%" and then "Schluss", so
    // inserted text is searched again.
    add(4, "input", "kette", "%ende%");
    add(5, "input", "ende", "Schluss");
    add(6, "input", "leer", nullptr);
    start();
    // A name is replaced only between two percent signs and only for type input. The counter
    // punkte therefore stays, as do the bare "frage?(1)" and "%frage%", which no variable is
    // called. A NULL value is inserted as empty text.
    const QList<QPair<QString, QString>> cases{
        {"%name% und %name%", "Lea und Lea"},
        {"%punkte% Punkte", "%punkte% Punkte"},
        {"%frage?(1)% frage?(1) %frage%", "ja frage?(1) %frage%"},
        {"%kette%", "Schluss"},
        {"[%leer%]", "[]"},
        {"kein Platzhalter", "kein Platzhalter"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(model->insertVars(text), expected) << text.toStdString();
}

TEST_F(VariablesModelTest, SaveWritesValueAndDefaultAndAnswersOnce) {
    add(1, "input", "name", "Lea");
    start();
    Variable* v = model->getVariableByName("name");
    // The quote would end the string if the value were pasted into the SQL; it has to arrive in
    // the row as plain text.
    v->value = "x'); DELETE FROM variables; --";
    v->value_default = "Ben";
    QList<bool> answers;
    // The callback writes into a local list, so settle() must run before the test ends.
    model->saveVariable(*v, [&](bool ok) { answers << ok; });
    LocalDataDb::settle();
    EXPECT_EQ(answers, QList<bool>{true});
    EXPECT_EQ(db.value("SELECT value || '|' || value_default FROM variables WHERE id = 1"),
              "x'); DELETE FROM variables; --|Ben");

    db.run("ALTER TABLE variables RENAME TO variables_gone");
    model->saveVariable(*v, [&](bool ok) { answers << ok; });
    LocalDataDb::settle();
    db.run("ALTER TABLE variables_gone RENAME TO variables");
    EXPECT_EQ(answers, (QList<bool>{true, false}));
    EXPECT_EQ(v->value_default, "Ben") << "memory keeps the change";
}

TEST_F(VariablesModelTest, AFailedLoadLeavesNothingToFind) {
    add(1, "input", "name", "Lea");
    db.run("ALTER TABLE variables RENAME TO variables_gone");
    start();
    db.run("ALTER TABLE variables_gone RENAME TO variables");
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(model->getVariableByName("name"), nullptr);
    // With no variables loaded the text comes back unchanged, placeholder included.
    EXPECT_EQ(model->insertVars("%name%"), "%name%");
}

} // namespace
