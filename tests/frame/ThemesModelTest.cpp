// The theme store: the dotted-key lookups with their defaults, the choice of the active theme,
// the player's state written back, and the merge of the server's themes.
#include "FrameStage.h"

#include "core/Start.h"
#include "frame/ThemesModel.h"
#include "support/FakeGameServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <mutex>

namespace {

// Checks the theme store against rows the tests write themselves. The fixture empties the themes
// table, a test inserts its themes and calls start(), and then it reads the store through its
// getters or the table through value(). Rows have to be in place before start(), because that is
// when the app's store loads them. Tests that look at the log swap Qt's message handler for the
// stretch they watch and collect the warnings in one static list. The merge test adds a local fake
// server and moves the manual clock to reach the repeat.
constexpr const char* LOOKUP_THEME = R"json({"BackgroundColor":"0x1d1d23","Color":"0xffffff",
"Chat":{"Bubble":"0xABCDEF","BubbleAlpha":"0.9","ChatMessageFontSize":"29","ChatMessageFont":"Lato-Bold",
"BgimageDefault":"bg_chat2","Empty":"","Minus":"-1","Fraction":"12.7","Spaced":"  0x10 ","Word":"abc",
"Nested":{"a":"1"},"Plain":5,"Flag":true,"Big":"0x1FFFFFFFF"},
"UserProfile":{"ForegroundColor":"0x1c1a22"},"Userprofile":{"Foreground":"0x222222"}})json";

// Warnings of the store, collected while a test runs.
QStringList& warnings() {
    // A Qt message handler is a plain function pointer and can't capture a test's variables, so
    // the list is static. It outlives a test, and a test that reads it has to clear it first.
    static QStringList list;
    return list;
}
// Keeps warnings and drops every other message. Nothing is passed on to the previous handler, so
// messages sent during the capture don't reach the usual output.
void collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg) warnings().append(message);
}

// Starts each test from an empty themes table, so the rows a test inserts are the whole store.
class ThemesModelTest : public FrameStage {
protected:
    void SetUp() override {
        FrameStage::SetUp();
        // SQLite remembers the highest id of an AUTOINCREMENT table in sqlite_sequence even when
        // its rows are gone. With that entry deleted too, ids start at 1 again, and the tests
        // below count on that when they look up a theme by id.
        run("DELETE FROM themes; DELETE FROM sqlite_sequence WHERE name = 'themes'");
    }
    // Asks for the current store at each call, so the fixture holds no pointer of its own to it.
    ThemesModel* themes() { return &Start::current().themesModel(); }
};

// One lookup: a dotted key and the 32-bit value getUint() must give for it.
struct UintCase {
    const char* key;
    quint32 expected;
};

TEST_F(ThemesModelTest, ColoursReadByDottedKeyWithTheirRules) {
    // The two numbers after the description are is_active and is_default; the first argument is
    // the sort.
    insertTheme(1, LOOKUP_THEME, 1, 1);
    start();
    // Values outside 32 bits keep their low 32 bits: -1 becomes 4294967295, and 0x1FFFFFFFF loses
    // its 33rd bit. A missing key, a word and an empty text all give 0, so a caller can't tell
    // them from a real black by the result.
    const UintCase cases[] = {
        {"Chat.Bubble", 0xABCDEF},     // hexadecimal, either case
        {"BackgroundColor", 0x1d1d23}, // top-level keys carry no full stop
        {"Color", 0xffffff},           // 16777215
        {"Chat.Empty", 0},             // the empty text is 0, not the default
        {"Chat.Minus", 0xFFFFFFFF},    // wrapped to 32 bits
        {"Chat.Fraction", 12},         // the fraction is cut
        {"Chat.Spaced", 16},           // blanks around it are ignored
        {"Chat.Word", 0},              // no number
        {"Chat.Nested", 0},            // a member one level down is stored as an object
        {"Chat.Plain", 5},             // a JSON number reads as itself
        {"Chat.Big", 0xFFFFFFFF},      // 0x1FFFFFFFF wrapped
        {"UserProfile.ForegroundColor", 0x1c1a22},
        {"Userprofile.Foreground", 0x222222}, // another section, not the same key
        {"userprofile.Foreground", 0},        // keys are case-sensitive
        {"Chat.Missing", 0},
        {"Nowhere", 0},
    };
    for (const UintCase& c : cases)
        EXPECT_EQ(themes()->getUint(c.key), c.expected) << c.key;
}

TEST_F(ThemesModelTest, NumbersFontsAndPicturesFallBackToTheirDefaults) {
    insertTheme(1, LOOKUP_THEME, 1, 1);
    start();
    // getNumber() reads the same stored texts without cutting them: 12.7 stays 12.7 here, while
    // getUint() makes it 12. Hexadecimal text is a number here as well, so 0xABCDEF gives
    // 11259375.
    EXPECT_DOUBLE_EQ(themes()->getNumber("Chat.BubbleAlpha"), 0.9);
    EXPECT_DOUBLE_EQ(themes()->getNumber("Chat.ChatMessageFontSize"), 29);
    EXPECT_DOUBLE_EQ(themes()->getNumber("Chat.Fraction"), 12.7);
    EXPECT_DOUBLE_EQ(themes()->getNumber("Chat.Bubble"), double(0xABCDEF));
    // An empty text counts as a value and gives 0, but a missing key gives the default of 1. A
    // size or alpha left empty in a theme is therefore not the same as one left out.
    EXPECT_DOUBLE_EQ(themes()->getNumber("Chat.Empty"), 0);
    EXPECT_DOUBLE_EQ(themes()->getNumber("Chat.Missing"), 1);
    EXPECT_DOUBLE_EQ(themes()->getNumber("Chat.Word"), 1); // no number: the default
    EXPECT_DOUBLE_EQ(themes()->getNumber("Chat.Flag"), 1); // a flag is no number either

    // The two name getters take text. A missing key, a number or a nested object gives the fixed
    // default name, so the caller gets a usable name in these cases too.
    EXPECT_EQ(themes()->getFontName("Chat.ChatMessageFont"), "Lato-Bold");
    EXPECT_EQ(themes()->getFontName("Chat.Missing"), "Lato-Regular");
    EXPECT_EQ(themes()->getFontName("Chat.Plain"), "Lato-Regular"); // a number is no font name
    EXPECT_EQ(themes()->getBackground("Chat.BgimageDefault"), "bg_chat2");
    EXPECT_EQ(themes()->getBackground("Chat.Missing"), "bg_chat");
    EXPECT_EQ(themes()->getBackground("Chat.Nested"), "bg_chat");
}

TEST_F(ThemesModelTest, AMissingOrWrongKeyIsNamedInTheLogOnce) {
    insertTheme(1, LOOKUP_THEME, 1, 1);
    start();
    warnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    // Three rounds make six failed lookups and three good ones. Two warnings are expected, one for
    // each bad key, in the order in which the keys were first asked for. Views ask for the same
    // keys again and again, and without this rule one missing key would flood the log.
    for (int i = 0; i < 3; ++i) {
        themes()->getUint("Header.NotThere");
        themes()->getFontName("Chat.Plain");
        themes()->getUint("Chat.Bubble");
    }
    // Put back before the assertions: a failing ASSERT leaves the function at once, and collect()
    // would then stay installed for the tests that follow.
    qInstallMessageHandler(previous);
    ASSERT_EQ(warnings().size(), 2) << warnings().join(" | ").toStdString();
    EXPECT_TRUE(warnings()[0].contains("Header.NotThere"));
    EXPECT_TRUE(warnings()[1].contains("Chat.Plain"));
}

TEST_F(ThemesModelTest, TheFirstActiveThemeInSortOrderWins) {
    // The theme with the higher sort is inserted first and gets the lower id, so a choice by id or
    // by insertion order would give 2 instead of 1.
    insertTheme(2, R"({"Color":"0x000002"})", 1, 0, "second");
    insertTheme(1, R"({"Color":"0x000001"})", 1, 0, "first");
    start();
    EXPECT_EQ(themes()->getUint("Color"), 1u);
    ASSERT_EQ(themes()->themes().size(), 2);
    EXPECT_EQ(themes()->themes()[0].code, "first");
    EXPECT_EQ(themes()->themes()[1].is_active, 1); // keeps its mark until the next setActive
}

TEST_F(ThemesModelTest, WithoutActiveThemeTheDefaultIsActivatedAndSaved) {
    // No theme is active, and the one without the default mark sorts first. The result of 2 shows
    // that is_default decides here and not the sort.
    insertTheme(1, R"({"Color":"0x000001"})", 0, 0, "plain");
    insertTheme(2, R"({"Color":"0x000002"})", 0, 1, "default");
    start();
    EXPECT_EQ(themes()->getUint("Color"), 2u);
    // The choice has to reach the table too, so that the next start finds an active theme.
    EXPECT_EQ(value("SELECT is_active FROM themes WHERE code = 'default'"), "1");
}

TEST_F(ThemesModelTest, WithoutAnyUsableThemeEveryGetterGivesItsDefault) {
    // Neither active nor default: the store must not fall back on it just because it is the sole
    // row. Its Color is therefore never read, and the getters below give 0, 1 and the two default
    // names.
    insertTheme(1, R"({"Color":"0x000001"})", 0, 0, "plain");
    start();
    EXPECT_EQ(themes()->getActive(), nullptr);
    EXPECT_EQ(themes()->getUint("Color"), 0u);
    EXPECT_DOUBLE_EQ(themes()->getNumber("Color"), 1);
    EXPECT_EQ(themes()->getFontName("Color"), "Lato-Regular");
    EXPECT_EQ(themes()->getBackground("Color"), "bg_chat");
}

TEST_F(ThemesModelTest, AnEmptyTableGivesDefaultsAndStillReportsReady) {
    int ready = 0;
    start();
    // A second store, made by the test so that a listener can be attached before loading is done.
    // INIT has to come while settle() runs; sent from the constructor it would be missed and the
    // count would stay 0.
    auto* fresh = new ThemesModel();
    fresh->addEventListener(MainModel::INIT, [&](const display::Event&) { ++ready; });
    settle();
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(fresh->themes().isEmpty());
    EXPECT_EQ(fresh->getUint("Chat.Bubble"), 0u);
    // The test made this store with new and deletes it itself; the app's own store is a different
    // object.
    delete fresh;
}

TEST_F(ThemesModelTest, ABrokenDescriptionGivesAThemeWithoutValues) {
    // The word broken has no quotes, so the description is not valid JSON and can't be parsed.
    insertTheme(1, "{\"Color\": broken", 1, 1);
    start();
    // The theme is still in the store and still the active one; it just has no values, so lookups
    // give their defaults.
    ASSERT_NE(themes()->getActive(), nullptr);
    EXPECT_EQ(themes()->getUint("Color"), 0u);
}

TEST_F(ThemesModelTest, AThemeWhoseSizesDoNotFitAScreenIsRefusedWithItsKeyLogged) {
    // A single value out of range refuses the whole theme, whether it is written as text or as a
    // JSON number. The last two cases are accepted: 0x1d reads as 29, and an empty alpha reads as
    // 0.
    const struct {
        const char* chat; // the Chat section
        const char* key;  // the key named in the log; none when the theme is used
    } cases[] = {
        {R"("ChatMessageFontSize":"1e300")", "Chat.ChatMessageFontSize"},
        {R"("ChatMessageFontSize":"1e6")", "Chat.ChatMessageFontSize"},
        {R"("ChatMessageFontSize":1e300)", "Chat.ChatMessageFontSize"},
        {R"("ChatMessageFontSize":"-4")", "Chat.ChatMessageFontSize"},
        {R"("ChatMessageLeading":"1e9")", "Chat.ChatMessageLeading"},
        {R"("BubbleAlpha":"2")", "Chat.BubbleAlpha"},
        {R"("ChatMessageFontSize":"29","ChatMessageLeading":"4","BubbleAlpha":"0.9")", nullptr},
        {R"("ChatMessageFontSize":"0x1d","BubbleAlpha":"")", nullptr}, // read by the getters' rules
    };
    // One theme per case, ids in order; the first, refused, is the active one.
    int sort = 0;
    for (const auto& c : cases) {
        // The sort also serves as the expected id, because ids start at 1 and the rows go in one
        // by one. The first case alone is marked active.
        ++sort;
        insertTheme(sort, QStringLiteral(R"({"Color":"0x000001","Chat":{%1}})").arg(c.chat).toUtf8(),
                    sort == 1, 0);
    }
    warnings().clear();
    // Installed before start(), since the themes are checked while the store loads them and the
    // refusals are logged then.
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    start();
    qInstallMessageHandler(previous);
    const QString log = warnings().join(" | ");
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chat);
        const Theme* theme = themes()->getById(++id);
        ASSERT_NE(theme, nullptr);
        // A refused theme keeps its place in the store but loses its description, so emptiness
        // must match exactly the cases that name a key.
        EXPECT_EQ(theme->description.isEmpty(), c.key != nullptr);
        if (c.key)
            EXPECT_TRUE(log.contains(QStringLiteral("theme %1 is refused: its key %2").arg(id).arg(c.key)))
                << log.toStdString();
        else
            EXPECT_FALSE(log.contains(QStringLiteral("theme %1 ").arg(id))) << log.toStdString();
    }
    // The active theme has no values, as a broken one: every getter gives its default.
    EXPECT_EQ(themes()->getActive(), themes()->getById(1));
    // This theme's Color was valid, yet it reads as 0: refusing a theme drops all its values and
    // not just the bad one.
    EXPECT_EQ(themes()->getUint("Color"), 0u);
    EXPECT_DOUBLE_EQ(themes()->getNumber("Chat.ChatMessageFontSize"), 1);
}

TEST_F(ThemesModelTest, SetActiveMovesTheMarkSavesItAndAnnouncesTheChange) {
    insertTheme(1, R"({"Color":"0x000001"})", 1, 1, "one");
    insertTheme(2, R"({"Color":"0x000002"})", 0, 0, "two");
    start();
    int changes = 0;
    // The listener is added after start(), so a change announced during start-up is not counted.
    app->addEventListener(App::THEME_CHANGED, [&](const display::Event&) { ++changes; });

    themes()->setActive(themes()->getByCode("two"));
    EXPECT_EQ(themes()->getUint("Color"), 2u);
    EXPECT_EQ(changes, 1);
    // The inner query puts the rows in sort order before group_concat joins them, so 0,1 means
    // that one has lost its mark and two has it.
    EXPECT_EQ(value("SELECT group_concat(is_active) FROM (SELECT is_active FROM themes ORDER BY sort)"),
              "0,1");

    themes()->setActive(themes()->getByCode("two")); // already active: nothing saved or sent
    EXPECT_EQ(changes, 1);
}

TEST_F(ThemesModelTest, AnUnknownIdClearsEveryMarkAndTheNextStartTakesTheDefault) {
    insertTheme(1, R"({"Color":"0x000001"})", 0, 1, "default");
    insertTheme(2, R"({"Color":"0x000002"})", 1, 0, "chosen");
    start();
    EXPECT_EQ(themes()->getUint("Color"), 2u);
    // A theme the store doesn't know: its id matches no row. The old mark is cleared and no new
    // one can be set, which leaves a sum of 0.
    Theme ghost;
    ghost.id = 99;
    themes()->setActive(&ghost);
    EXPECT_EQ(themes()->getUint("Color"), 2u); // the values stay until a theme is loaded
    EXPECT_EQ(value("SELECT sum(is_active) FROM themes"), "0");

    // It reads the same table, finds no active row and takes the one marked is_default, so Color
    // goes from 2 to 1.
    auto* next = new ThemesModel(); // the reload's new store
    settle();
    EXPECT_EQ(next->getUint("Color"), 1u);
    delete next;
}

TEST_F(ThemesModelTest, MakingAThemeAvailableAlsoListsIt) {
    insertTheme(1, R"({"Color":"0x000001"})", 1, 1, "one");
    // Written as plain SQL because this row needs available and showinlist both at 0.
    run("INSERT INTO themes (name, description, code, sort, is_active, is_default, available, showinlist) "
        "VALUES ('Hidden', '{}', 'hidden', 2, 0, 0, 0, 0)");
    start();
    EXPECT_EQ(themes()->getList().size(), 1);
    // Only availability is asked for, but the list grows from 1 to 2, so the call has to set
    // showinlist as well.
    themes()->setAvailable(themes()->getByCode("hidden"), 1);
    EXPECT_EQ(themes()->getList().size(), 2);
    // The two columns are joined as text, so 11 means that both flags are 1 in the table.
    EXPECT_EQ(value("SELECT available || showinlist FROM themes WHERE code = 'hidden'"), "11");
}

TEST_F(ThemesModelTest, TheServersThemesAreMergedKeepingThePlayersState) {
    insertTheme(1, R"({"Color":"0x000001"})", 1, 1, "one");
    insertTheme(2, R"({"Color":"0x000002"})", 0, 0, "gone");
    // The server sends available 0 for this theme, so a merge that copied every column would reset
    // it. The expected row text Eins311 is name Eins, sort 3, is_active 1 and available 1: the
    // first two come from the server, the last two from the player.
    run("UPDATE themes SET available = 1 WHERE code = 'one'");
    testsupport::FakeGameServer server;
    ASSERT_TRUE(server.isListening());
    Config::getInstance()->setUrl(server.baseUrl());
    // Four entries for four outcomes: theme 1 is updated, theme 2 is refused and keeps its stored
    // row, theme 8 is refused and never inserted, and theme 7 is new and inserted. The flags and
    // sorts come as a mix of numbers, booleans and text.
    const QJsonArray list = {
        QJsonObject{{"id", 1},
                    {"name", "Eins"},
                    {"description", R"({"Color":"0x0000aa"})"},
                    {"is_default", true},
                    {"code", "one"},
                    {"filename", "one.png"},
                    {"available", 0},
                    {"sort", "3"},
                    {"showinlist", 1}},
        // Refused: the stored theme 2 stays as it is, nothing of this one is written.
        QJsonObject{{"id", 2},
                    {"name", "Riesig"},
                    {"description", R"({"Color":"0x0000cc","Chat":{"ChatMessageFontSize":"1e300"}})"},
                    {"is_default", 0},
                    {"code", "gone"},
                    {"filename", ""},
                    {"available", 0},
                    {"sort", 5},
                    {"showinlist", 1}},
        QJsonObject{{"id", 8},
                    {"name", "Riesig"},
                    {"description", R"({"Chat":{"BubbleAlpha":"7"}})"},
                    {"is_default", 0},
                    {"code", "huge"},
                    {"filename", ""},
                    {"available", 0},
                    {"sort", 6},
                    {"showinlist", 1}},
        QJsonObject{{"id", 7},
                    {"name", "Neu"},
                    {"description", R"({"Color":"0x0000bb"})"},
                    {"is_default", 0},
                    {"code", "new"},
                    {"filename", ""},
                    {"available", 0},
                    {"sort", 4},
                    {"showinlist", 1}},
    };
    // The reply is in place before start(), so a request finds its answer whenever it is sent.
    server.setReply("testthemes/get", testsupport::FakeReply::success({{"themes", list}}));
    start();
    int updates = 0, callbacks = 0;
    themes()->addEventListener(MainModel::UPDATE, [&](const display::Event&) { ++updates; });
    themes()->fetchThemes([&] { ++callbacks; });
    // The answer comes over a real connection that the manual clock doesn't drive, so the test
    // waits for it and settles the queue in every round until UPDATE has been sent.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        settle();
        return updates > 0;
    }));
    // The next merge comes by itself, ten minutes later; the callback belonged to the first.
    timekeeping::Clock::instance().advance(ThemesModel::FETCH_REPEAT_MS);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        settle();
        return updates > 1;
    }));
    // Config is shared by the whole process, so the address of this test's server must not stay in
    // it.
    Config::getInstance()->setUrl(QString());

    // Two requests but one callback: the repeat goes through the same merge without calling the
    // first caller again.
    EXPECT_EQ(server.count("testthemes/get"), 2);
    EXPECT_EQ(callbacks, 1);
    // Id 8 is absent because its alpha of 7 got it refused. Id 7 is there although it came after
    // the refused ones, so a bad entry doesn't stop the rest of the list.
    EXPECT_EQ(value("SELECT group_concat(id) FROM (SELECT id FROM themes ORDER BY id)"), "1,2,7");
    EXPECT_EQ(value("SELECT description FROM themes WHERE id = 2"), R"({"Color":"0x000002"})");
    // The server's content, the player's is_active and available kept.
    EXPECT_EQ(value("SELECT name || sort || is_active || available FROM themes WHERE id = 1"), "Eins311");
    // Theme 1 was active with Color 1 before the merge. Reading 0xaa shows that the store took
    // over the new description without a restart or a new setActive().
    EXPECT_EQ(themes()->getUint("Color"), 0xaau); // the merged description is the one in use
}

// Every key the page frame reads is in the shipped default theme, with a value of its kind.
TEST_F(ThemesModelTest, TheShippedDefaultThemeHasEveryKeyTheFrameReads) {
    insertTheme(1, shippedThemeDescription(), 1, 1);
    start();
    const QStringList colours = {"BackgroundColor",
                                 "Color",
                                 "Apps.Background",
                                 "ChatBadge.BadgeColor",
                                 "ChatBadge.LabelColor",
                                 "ContactListEntry.TimeColorActive",
                                 "ContactListEntry.TimeColorInactive",
                                 "ContactListEntry.DescColor",
                                 "ContactListEntry.StatusColor",
                                 "ContactListEntry.LineColor",
                                 "Header.BackgroundDefault",
                                 "Header.BackgroundContainerPage",
                                 "Header.BackgroundContactDetails",
                                 "Header.BackgroundMinigame",
                                 "Header.TitleLabel",
                                 "Header.SubtitleLabel",
                                 "Header.BackButton",
                                 "Header.BackButtonActive",
                                 "Header.BackButtonLabel",
                                 "Header.BackButtonLabelNeu",
                                 "Header.ContactAddIcon",
                                 "Header.ContactCallIcon",
                                 "HeaderAvatar.TitleLabel",
                                 "HeaderAvatar.SubtitleLabelOnline",
                                 "HeaderAvatar.SubtitleLabelOffline",
                                 "HeaderGroupchat.TitleLabel",
                                 "HeaderGroupchat.SubtitleLabel",
                                 "Subheader.Background",
                                 "Subheader.LineColor",
                                 "Subheader.ButtonColorActive",
                                 "Subheader.ButtonColorInactive",
                                 "Subheader.BadgeBackgroundActive",
                                 "Subheader.BadgeBackgroundInactive",
                                 "Subheader.BadgeColorActive",
                                 "Subheader.BadgeColorInactive",
                                 "UserProfile.ForegroundColor",
                                 "UserProfile.LineColor",
                                 "UserProfile.LabelColor",
                                 "UserProfile.VersionLabelColor",
                                 "UserProfileTitle.LabelColor"};
    warnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    // The results are not compared, because 0 stands for a missing key as well as for black. The
    // check is the log: a missing key would leave a warning there.
    for (const QString& key : colours)
        themes()->getUint(key);
    // The default of getBackground() is bg_chat, so bg_chat2 can only have come from the theme
    // itself.
    EXPECT_EQ(themes()->getBackground("ContainerPage.HeaderBackground"), "bg_chat2");
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(" | ").toStdString();
}

} // namespace
