// The database the build ships: its schema, the settings row at the newest version, a complete
// active theme, the interface texts in three languages and the start of the story.
#include "core/Config.h"
#include "data/DBPatcher.h"
#include "support/DbFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Each test gets a new object of this class, so a new DbFixture as well. The tests share no state
// and can run alone or in any order. They query the opened database through `fixture`, and one
// also hands its database object to a DBPatcher.
class ShippedDatabase : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so a database that fails to open
    // gives one clear message with the open error instead of a row of failing queries.
    void SetUp() override { ASSERT_TRUE(fixture.isOpen()) << fixture.openError().toStdString(); }
    DbFixture fixture;
};

// Compares the whole list of tables, so a table added to the schema fails this test just as a
// missing one does. A schema change has to bring `expected` along.
TEST_F(ShippedDatabase, HoldsTheTwentyEightTablesWithDeclaredTypesIntegerAndTextOnly) {
    const QStringList expected = {
        "adunits",        "backgroundloads", "chapter_group_dynamic",
        "chapter_groups", "chapters",        "chat_kinds",
        "chat_types",     "diarynotes",      "episodesettings",
        "gameboosts",     "gamecategories",  "gamelevels",
        "galleries",      "iaps_lifes",      "links",
        "logs",           "media",           "nodes",
        "notes",          "phonecalls",      "push_texts",
        "reflinks",       "settings",        "texts",
        "themes",         "tutorials",       "usernamesounds",
        "variables",
    };
    QStringList tables;
    // SQLite keeps tables of its own under the prefix sqlite_, such as sqlite_sequence when
    // AUTOINCREMENT is in use. They are left out because they are not part of the declared schema.
    const auto rows =
        fixture.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    for (const DBRow& row : *rows)
        tables.append(row.value("name").toString());
    // Both lists are sorted before they are compared, because sqlite_master promises no order and
    // the list above is not strictly alphabetical: "galleries" stands after "gamelevels".
    tables.sort();
    QStringList sorted = expected;
    sorted.sort();
    EXPECT_EQ(tables, sorted);

    for (const QString& table : tables) {
        const auto columns = fixture.query("SELECT name, type, pk FROM pragma_table_info(?)", {table});
        for (const DBRow& column : *columns) {
            const QString type = column.value("type").toString();
            EXPECT_TRUE(type == "INTEGER" || type == "TEXT")
                << table.toStdString() << "." << type.toStdString();
            // `pk` is the column's place in the primary key counted from 1, and 0 for a column
            // outside it. An `id` must therefore be the first or only key column. Tables without
            // an `id` column are not held to this.
            if (column.value("name") == "id") {
                EXPECT_EQ(column.value("pk").toInt(), 1) << table.toStdString();
            }
        }
    }
    // No triggers, views or indexes of our own (UNIQUE keys bring SQLite's automatic ones).
    EXPECT_EQ(fixture
                  .scalar("SELECT count(*) FROM sqlite_master WHERE type IN ('trigger', 'view') "
                          "OR (type = 'index' AND name NOT LIKE 'sqlite_autoindex_%')")
                  .toInt(),
              0);
}

// Checks the stored row first and then starts a real DBPatcher on the same database, so the
// version number is tested by its effect as well as by its value. Raising Config::VERSION without
// updating the shipped row fails here.
TEST_F(ShippedDatabase, HasOneSettingsRowAtTheNewestVersionAsAFirstStartSeesIt) {
    const auto rows = fixture.query("SELECT * FROM settings");
    // The query result is tested before its size is read, and the assertion ends the test on
    // failure, so `first()` below is not reached without a row.
    ASSERT_TRUE(rows && rows->size() == 1);
    const DBRow& s = rows->first();
    EXPECT_EQ(s.value("id").toInt(), 0);
    EXPECT_EQ(s.value("version").toInt(), Config::VERSION);
    EXPECT_TRUE(s.value("app_id").isNull()); // a first start makes it
    // Qt treats a null and an empty QString as equal, so this line alone would also accept NULL.
    // The isNull check that follows tells the two apart.
    EXPECT_EQ(s.value("language").toString(), QString());
    EXPECT_FALSE(s.value("language").isNull()); // empty text: the device language stands in
    EXPECT_EQ(s.value("language_choices").toString(), "de,en,fr");
    EXPECT_EQ(s.value("writingspeed").toString(), "normal");
    EXPECT_EQ(s.value("abtest_id").toInt(), -1);
    // Lives start full. Comparing the two columns with each other, not with a number, leaves the
    // maximum free to change.
    EXPECT_EQ(s.value("lifes"), s.value("lifes_max"));
    // Turns are on sale before the server has said anything: never nothing, never for nothing.
    EXPECT_GT(s.value("turns_buy_amount").toInt(), 0);
    EXPECT_GT(s.value("turns_buy_price").toInt(), 0);

    // So a normal start runs no patch.
    int loading = 0;
    bool done = false;
    DBPatcher::Options options;
    options.db = fixture.db();
    // Counts the calls instead of setting a flag, so a failure shows how often loading was
    // started.
    options.startLoading = [&] { ++loading; };
    // Both callbacks capture locals by reference. `loading` and `done` are declared before the
    // patcher and so are destroyed after it, an order that must stay.
    DBPatcher patcher([&] { done = true; }, options);
    // The results are read only once the database has gone idle. Checking `done` as well matters
    // because a patcher that did nothing at all would also leave `loading` at 0.
    fixture.db()->waitForIdle();
    EXPECT_TRUE(done);
    EXPECT_EQ(loading, 0);
}

// Flattens the active theme's JSON into dotted keys, builds the same kind of keys from the table
// below, and then checks each value by its kind: number, name or colour. Extra keys in the theme
// are accepted; only missing or malformed ones fail.
TEST_F(ShippedDatabase, TheActiveThemeHoldsEveryKeyTheViewsRead) {
    // Maps a section to its members, which become keys such as "Chat.Bubble". Case counts:
    // "UserProfile" and "Userprofile" are two separate sections and both are required. Adding or
    // removing a member also changes the total asserted further down.
    const QMap<QString, QStringList> sections = {
        {"Apps", {"Background"}},
        {"Chat",
         {"Bubble", "BubbleAlpha", "BubbleBeobachtung", "BubbleLabel", "BubbleLabelBeobachtung", "TimeLabel",
          "ChatMessageFont", "ChatMessageFontSize", "ChatMessageLeading", "BgimageDefault",
          "BgimageBeobachtung", "BgimageBeobachtungDefault", "BeobachtunguntenImage"}},
        {"ChatAudioplayer", {"TimeLabel"}},
        {"ChatBadge", {"BadgeColor", "LabelColor"}},
        {"ChatMessageRemoved", {"Bubble", "BubbleBeobachtung"}},
        {"ChatMessageRight",
         {"Bubble", "BubbleBeobachtung", "BubbleLabel", "BubbleLabelBeobachtung", "NameLabel", "TimeLabel",
          "TickColor", "TickColorGrey", "BeziehungLabelVerbessert", "BeziehungLabelVerschlechtert"}},
        {"CodeInput", {"InputPrompt", "InputText"}},
        {"ContactAdd",
         {"Background", "TitleIcon", "TitleIconColor", "TitleColor", "HeaderTitleColor", "DescColor",
          "CallerNameColor", "CallerNumberColor", "InputBackground", "InputPromptColor", "InputTextColor"}},
        {"ContactCall",
         {"Background", "Fontcolor", "InputBackground", "InputPromptColor", "InputTextColor",
          "NumberpadBorderColor", "NumberpadBtnColor", "NumberpadFontColor"}},
        {"ContactDetails", {"Foreground", "AvatarOutline"}},
        {"ContactListEntry",
         {"TimeColorActive", "TimeColorInactive", "DescColor", "StatusColor", "LineColor"}},
        {"ContainerPage", {"HeaderBackground"}},
        {"CurrencyIcon", {"Label"}},
        {"Decision", {"LabelLight", "LabelDark", "SendButton"}},
        {"DecisionActive", {"Label"}},
        {"DecisionContainer",
         {"BackgroundLight", "BackgroundDark", "LabelActive", "LabelInactive", "ExpandedBackground"}},
        {"FadeText", {"LabelColor"}},
        {"Gamecategories", {"Background", "Foreground", "NotificationBackground", "NotificationColor"}},
        {"GamecategoryDescription", {"LabelColor"}},
        {"GamecategoryEntry", {"LabelColor"}},
        {"GamecategoryGoal", {"Background", "BarFg", "GoalLabelColor", "ProgressLabelColor"}},
        {"GamecategoryReward", {"ButtonColor", "LabelColor"}},
        {"GroupmembersDetails", {"SubtitleLabel"}},
        {"Header",
         {"BackgroundDefault", "BackgroundContainerPage", "BackgroundContactDetails", "BackgroundMinigame",
          "TitleLabel", "SubtitleLabel", "BackButton", "BackButtonActive", "BackButtonLabel",
          "BackButtonLabelNeu", "ContactAddIcon", "ContactCallIcon"}},
        {"HeaderAvatar", {"TitleLabel", "SubtitleLabelOnline", "SubtitleLabelOffline"}},
        {"HeaderGroupchat", {"TitleLabel", "SubtitleLabel"}},
        {"HeartIcon", {"LabelColor", "CdColor"}},
        {"LevelEntry",
         {"Background", "SkullColor", "StarActive", "StarInactive", "DescLabel", "DifficultyLabel"}},
        {"LinksDetails", {"LineColor"}},
        {"LinksEntryDetails", {"TitleLabel"}},
        {"NotificationWait", {"Background", "DescLabel"}},
        {"Popup",
         {"Background", "OptionsBackground", "TitleLabel", "ContentLabel", "ContentLabelMinigame",
          "BtnOkLabel", "BtnCloseLabel"}},
        {"PopupAdreward", {"TitleLabel", "TextLabel", "RewardLabel"}},
        {"PopupBuyturns", {"TextLabel"}},
        {"PopupGoal", {"GoalLabel", "BonuszuegeLabel", "StarsLabel", "DuzeLabel", "RewardLabel"}},
        {"PopupLose",
         {"TitleLabel", "TextLabel", "HeartLabel", "BonuszuegeTitleLabel", "BonuszuegeLabel",
          "BonuszuegeAmountLabel"}},
        {"PopupReward", {"TitleLabel", "RewardLabel"}},
        {"PopupTutorial", {"ContentLabel"}},
        {"PopupWin", {"TitleLabel", "AdsTitleLabel", "StarsLabel", "DuzeLabel", "RewardLabel"}},
        {"PopupWininfo", {"TitleLabel", "TextLabel"}},
        {"SecureDesc", {"Label"}},
        {"Subheader",
         {"Background", "LineColor", "ButtonColorActive", "ButtonColorInactive", "BadgeBackgroundActive",
          "BadgeBackgroundInactive", "BadgeColorActive", "BadgeColorInactive"}},
        {"Toast", {"Background", "TitleLabel", "DescLabel", "CountdownLabel"}},
        {"UserProfile",
         {"ForegroundColor", "LineColor", "LabelColor", "InputColor", "InputPromptColor", "VersionLabelColor",
          "ButtonRoundedBackground"}},
        {"UserProfileInfo", {"Background", "Label", "InputColor", "InputPrompt"}},
        {"UserProfileTitle", {"LabelColor", "BadgeBackground", "BadgeLabelColor"}},
        {"Userprofile", {"Foreground", "AvatarOutline"}},
    };
    // Keys in this set must parse as a number and those in the next need only be non-empty. Any
    // key in neither set is checked as a colour, so a new key that holds an image or font name has
    // to be entered in `names` too.
    const QSet<QString> numbers = {"Chat.BubbleAlpha", "Chat.ChatMessageFontSize", "Chat.ChatMessageLeading"};
    const QSet<QString> names = {"Chat.ChatMessageFont",       "Chat.BgimageDefault",
                                 "Chat.BgimageBeobachtung",    "Chat.BgimageBeobachtungDefault",
                                 "Chat.BeobachtunguntenImage", "ContactAdd.Background",
                                 "ContactAdd.TitleIcon",       "ContainerPage.HeaderBackground",
                                 "Decision.SendButton",        "NotificationWait.Background"};

    const auto active = fixture.query("SELECT description FROM themes WHERE is_active = 1 ORDER BY sort");
    ASSERT_TRUE(active && active->size() == 1);
    // The default theme is counted separately from the active one. The two checks do not require
    // them to be the same row.
    EXPECT_EQ(fixture.scalar("SELECT count(*) FROM themes WHERE is_default = 1 AND available = 1").toInt(),
              1);
    const QJsonObject description =
        QJsonDocument::fromJson(active->first().value("description").toString().toUtf8()).object();
    // Text that is not valid JSON, or whose top level is not an object, also ends up as an empty
    // object, so this one check covers a broken description as well as an empty one.
    ASSERT_FALSE(description.isEmpty());

    QMap<QString, QString> values; // flattened as the theme store reads them
    for (auto it = description.begin(); it != description.end(); ++it) {
        if (!it.value().isObject()) {
            // QJsonValue::toString gives an empty string for anything that is not a JSON string.
            // Numbers must therefore be stored quoted: "0.5" is kept and parses later, while a
            // bare 0.5 becomes empty and fails the number check.
            values.insert(it.key(), it.value().toString());
            continue;
        }
        // Kept in a named object so that begin() and end() belong to the same one. A section
        // {"Chat": {"Bubble": "0x1a2b3c"}} is stored as "Chat.Bubble" with the value "0x1a2b3c".
        const QJsonObject section = it.value().toObject();
        for (auto m = section.begin(); m != section.end(); ++m)
            values.insert(it.key() + "." + m.key(), m.value().toString());
    }
    // These two stand at the top level of the theme, outside any section, so their keys have no
    // dot.
    QStringList keys = {"BackgroundColor", "Color"};
    for (auto it = sections.begin(); it != sections.end(); ++it)
        for (const QString& member : it.value())
            keys.append(it.key() + "." + member);
    // The table gives 172 section members, and the two top-level keys make 174. The fixed total
    // catches an entry lost from the table by accident, which would otherwise just mean one check
    // less.
    ASSERT_EQ(keys.size(), 174);

    // Exactly six lower-case hex digits after 0x: "0x1a2b3c" passes, while "0x1A2B3C", "#1a2b3c"
    // and "0x1a2b3cff" fail.
    const QRegularExpression colour("^0x[0-9a-f]{6}$");
    for (const QString& key : keys) {
        // A missing key ends the test at once, since `value()` would return an empty string for it
        // and the later message would blame the format. A value of the wrong form is only
        // reported, and the loop goes on to the next key.
        ASSERT_TRUE(values.contains(key)) << key.toStdString();
        const QString value = values.value(key);
        if (numbers.contains(key)) {
            bool ok = false;
            // Only `ok` matters here; the number itself is not checked against a range.
            value.toDouble(&ok);
            EXPECT_TRUE(ok) << key.toStdString();
        } else if (names.contains(key)) {
            EXPECT_FALSE(value.isEmpty()) << key.toStdString();
        } else {
            EXPECT_TRUE(colour.match(value).hasMatch()) << key.toStdString() << " = " << value.toStdString();
        }
    }
    // A dark phone: the ground is darker than the text on it.
    EXPECT_LT(values.value("BackgroundColor").toUInt(nullptr, 16), values.value("Color").toUInt(nullptr, 16));
}

// Looks up each key in each language on its own, so a failure names the exact pair. The
// placeholder check at the end counts rows instead and expects three, one per language, so a
// fourth language would mean changing that number as well as the language list.
TEST_F(ShippedDatabase, EveryInterfaceTextIsThereInGermanEnglishAndFrench) {
    // Identifiers come in two styles, the German wording itself and symbolic names. Both are
    // matched exactly, so "Chat" and "CHATS" are separate texts, and "schließen" needs this source
    // to stay in UTF-8.
    QStringList keys = {"Ok",
                        "Ja",
                        "Nein",
                        "Abbrechen",
                        "schließen",
                        "Einstellungen",
                        "Chat",
                        "Apps",
                        "Medien",
                        "Spiel",
                        "CHATS",
                        "APPS",
                        "PROFIL",
                        "header_subtitle_chat",
                        "header_subtitle_apps",
                        "header_subtitle_media",
                        "Online",
                        "Offline",
                        "Beobachtungsmodus",
                        "1 neu",
                        "Unbekannt",
                        "con_error_1571",
                        "connection_needed",
                        "new_message_popup",
                        "Neue Nachricht erhalten",
                        "Du hast ein Bild erhalten",
                        "Du hast ein Video erhalten",
                        "Du hast eine Datei erhalten",
                        "link_unlock_toast_desc",
                        "note_unlock_toast_desc",
                        "restart_desc_popup",
                        "foregroundload_request",
                        "wird geladen",
                        "savegame_generate_success",
                        "popuporientation_desc",
                        "popuporientation_male",
                        "popuporientation_female",
                        "popuporientation_none",
                        "star_collecttocontinue",
                        "stars_collecttocontinue",
                        "pct_collecttocontinue",
                        "minigame_videohint",
                        "win_doublerewards_new_popup"};
    // Adds bgload_text_1 to bgload_text_11, numbered from 1 without leading zeros. With the 43
    // keys above that makes 54 keys, or 162 lookups over the three languages.
    for (int i = 1; i <= 11; ++i)
        keys.append(QString("bgload_text_%1").arg(i));
    for (const char* lang : {"de", "en", "fr"}) {
        for (const QString& key : keys) {
            const QVariant text = fixture.scalar(
                "SELECT text FROM texts WHERE identifier = ? AND language = ?", {key, QString(lang)});
            // NULL and empty text both turn into an empty string, so a row that exists but has no
            // wording fails too.
            EXPECT_FALSE(text.toString().isEmpty()) << lang << " " << key.toStdString();
        }
    }
    // Texts that take a value keep their placeholder in every language.
    for (const char* key : {"link_unlock_toast_desc", "foregroundload_request", "savegame_generate_success",
                            "stars_collecttocontinue"})
        EXPECT_EQ(fixture
                      .scalar("SELECT count(*) FROM texts WHERE identifier = ? AND instr(text, '%s') > 0",
                              {QString(key)})
                      .toInt(),
                  3)
            << key;
}

// Follows the links a new game depends on: from the first node to its text, to its chapter and to
// its contact, and checks that chapter and node name the same contact. A renumbered id in any of
// these tables breaks the chain here.
TEST_F(ShippedDatabase, TheStoryStartsAtTheFirstNodeOfTheFirstChapterWithAContact) {
    const auto node = fixture.query("SELECT * FROM nodes WHERE id = ?", {Config::FIRST_NODE});
    ASSERT_TRUE(node && node->size() == 1);
    const DBRow& n = node->first();
    EXPECT_EQ(n.value("status").toString(), "start");
    EXPECT_EQ(n.value("chapter_id").toInt(), Config::FIRST_CHAPTER);
    // A payload that is not valid JSON gives an empty object, and then each of the member checks
    // below fails.
    const QJsonObject payload = QJsonDocument::fromJson(n.value("payload").toString().toUtf8()).object();
    for (const char* member : {"children", "is_chapterstart", "is_start", "text_id"})
        EXPECT_TRUE(payload.contains(member)) << member;
    EXPECT_EQ(fixture
                  .scalar("SELECT count(*) FROM texts WHERE identifier = ? AND text <> ''",
                          {payload.value("text_id").toString()})
                  .toInt(),
              3);
    // Together with the status check above, this makes the configured first node the only one
    // marked as a start.
    EXPECT_EQ(fixture.scalar("SELECT count(*) FROM nodes WHERE status = 'start'").toInt(), 1);

    // A node names its chapter by the chapter's sort, which differs from the chapter's own number.
    const auto chapter = fixture.query("SELECT * FROM chapters WHERE sort = ?", {Config::FIRST_CHAPTER});
    ASSERT_TRUE(chapter && chapter->size() == 1);
    // Guards the meaning of the lookup above. If both numbers were equal, code that searched by
    // `chapter_id` instead of `sort` would find the same row and the mix-up would go unnoticed.
    EXPECT_NE(chapter->first().value("chapter_id").toInt(), Config::FIRST_CHAPTER);
    // The flag is stored as the text "true", not as 1, unlike the integer flags of the contact
    // below.
    EXPECT_EQ(chapter->first().value("start").toString(), "true");

    // The contact is found through the node's own `chat_type_id`. Its `name` is not display text
    // but an identifier in `texts`, which is why the last check looks it up there and expects
    // wording in three languages.
    const auto contact = fixture.query("SELECT * FROM chat_types WHERE id = ?", {n.value("chat_type_id")});
    ASSERT_TRUE(contact && contact->size() == 1);
    EXPECT_EQ(contact->first().value("is_groupchat").toInt(), 0);
    EXPECT_EQ(contact->first().value("is_available").toInt(), 1);
    EXPECT_EQ(chapter->first().value("chat_type_id"), contact->first().value("id"));
    EXPECT_EQ(fixture
                  .scalar("SELECT count(*) FROM texts WHERE identifier = ? AND text <> ''",
                          {contact->first().value("name")})
                  .toInt(),
              3);
}

// The status is compared as the text "0" on purpose of strictness: an empty result differs from
// "0" and fails, whereas toInt() would turn it into 0 and let a missing kind pass.
TEST_F(ShippedDatabase, HasATutorialRowForEveryKindTheGameAsksFor) {
    for (const char* kind :
         {"popup_firststart", "episodeinfo", "first_minigame", "first_diarynote", "first_chatcode",
          "first_call", "chatdetails", "first_chapterend", "rate_game", "video_firststart", "like"})
        EXPECT_EQ(fixture.scalar("SELECT status FROM tutorials WHERE kind = ?", {QString(kind)}).toString(),
                  "0")
            << kind;
}

// The currency has one name, the economy's, in every language and in the story's own lines.
TEST_F(ShippedDatabase, TheCurrencyHasOneNameInEveryText) {
    // Reads the whole table without a filter, so story lines are searched along with interface
    // texts.
    const auto rows = fixture.query("SELECT identifier, language, text FROM texts");
    ASSERT_TRUE(rows);
    // The word boundaries keep longer words out: "100 Coins" matches, "coincidence" does not. For
    // the same reason "bitcoins" needs its own alternative, as there is no boundary before the
    // "coins" inside it.
    static const QRegularExpression other(QStringLiteral(R"(\b(Münzen?|coins?|pièces?|bitcoins?)\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Collects each offending text as identifier/language and reports them together, so one run
    // shows the full list to correct.
    QStringList named;
    for (const DBRow& row : *rows)
        if (other.match(row.value("text").toString()).hasMatch())
            named << row.value("identifier").toString() + "/" + row.value("language").toString();
    EXPECT_TRUE(named.isEmpty()) << named.join(", ").toStdString();
}

} // namespace
