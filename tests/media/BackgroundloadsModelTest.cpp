// The download list: which files are due for a day under the preload, language and gender rules,
// the sizes, the lookups by name, the resets, and the local and remote names of each kind of
// record, including names from content or the server that must not leave the media folders.
#include "DownloadStage.h"

#include "story/VariablesModel.h"

namespace {

// Checks the download list from two sides. The first test fills the settings, variables and
// backgroundloads tables, starts the app with startDownloads and asks the model which files are
// still due, before and after a reset. The second hands bare records to two static naming
// functions and needs no running app. The model keeps its own records beside the table, so the
// first test changes a row in both places and later checks the two separately. The list() helper
// reads the model from the app and is used after the start.
class BackgroundloadsModelTest : public DownloadStage {
protected:
    BackgroundloadsModel* list() const { return app->backgroundloadsModel(); }
    // Keeps the order of the records, so the comparisons below check the order of the list as well
    // as its contents.
    QStringList names(const QList<QVariantMap>& records) const {
        QStringList out;
        for (const QVariantMap& r : records)
            out << r.value("filename").toString();
        return out;
    }
};

TEST_F(BackgroundloadsModelTest, TheDueRulesOfPreloadLanguageGenderAndDay) {
    run("UPDATE settings SET language = 'en', bgloadsortpreload = 0");
    // The stored answer makes the player female: of the two pictures bound to a gender, sie.jpg is
    // due and er.jpg is not.
    run("INSERT INTO variables (name, value, type) VALUES ('geschlecht', 'female', 'input')");
    // Nearly every row differs from its neighbours in one rule. For an English player en.mp3
    // passes on both lang and languages, fr.mp3 has lang 'default' but fails because 'de,fr' lacks
    // en, and de.mp3 fails on lang alone. The languages column also appears as NULL and as the
    // text 'null', and neither may be read as a list of languages.
    run("INSERT INTO backgroundloads (day, sort, filetype, filename, filesize, status, lang, loadtries, "
        "gender, "
        "languages) VALUES "
        "(1, -1, 'picture', 'vorab.jpg', '100', 'notloaded', 'default', 0, 'default', NULL),"
        "(1, 0, 'picture', 'rest.jpg', '200', 'notloaded', 'default', 0, 'default', ''),"
        "(2, 0, 'sound', 'en.mp3', '300', 'notloaded', 'en', 0, 'default', 'de,en'),"
        "(2, 0, 'sound', 'fr.mp3', '300', 'notloaded', 'default', 0, 'default', 'de,fr'),"
        "(2, 0, 'sound', 'de.mp3', '300', 'notloaded', 'de', 0, 'default', NULL),"
        "(2, 0, 'picture', 'sie.jpg', '400', 'notloaded', 'default', 0, 'female', NULL),"
        "(2, 0, 'picture', 'er.jpg', '400', 'notloaded', 'default', 0, 'male', NULL),"
        "(2, 0, 'picture', 'fertig.jpg', '400', 'loaded', 'default', 0, 'default', NULL),"
        "(2, 0, 'picture', 'aufgegeben.jpg', '400', 'error', 'default', 5, 'default', 'null'),"
        "(3, 0, 'video', 'tag3.mp4', 'viel', 'notloaded', 'default', 0, 'default', NULL)");
    startDownloads();
    // The queue's start reset the given-up file; set it back to test the try limit.
    run("UPDATE backgroundloads SET status = 'error', loadtries = 5 WHERE filename = 'aufgegeben.jpg'");
    // The SQL above reaches the table but not the model's record in memory. The map returned here
    // is changed and handed back through save, so that both say 'error' with 5 tries before the
    // rules are checked.
    QVariantMap givenUp = list()->getFileByFilename("aufgegeben.jpg", "en");
    givenUp.insert("status", "error");
    givenUp.insert("loadtries", 5);
    list()->save(givenUp);
    settle();

    EXPECT_TRUE(list()->hasDayFinishedLoading(3)) << "P 0 counts as -1: no preload file";
    EXPECT_EQ(names(list()->getUnfinishedFilesUntilDay(1)), QStringList{"vorab.jpg"})
        << "sort -1 is below P 0";
    // With true as the last argument the preload limit no longer applies, so rest.jpg (sort 0)
    // joins the list. The days up to 2 are taken together; fertig.jpg is left out as loaded and
    // aufgegeben.jpg because of its 5 tries.
    EXPECT_EQ(names(list()->getUnfinishedFilesUntilDay(2, true)),
              (QStringList{"vorab.jpg", "rest.jpg", "en.mp3", "sie.jpg"}));
    EXPECT_FALSE(list()->hasDayFinishedLoading(2, true));
    // 300 for en.mp3 plus 400 for sie.jpg. The files of day 1 would add another 300, so the sum
    // differs from the list above, which does reach back to earlier days.
    EXPECT_EQ(list()->getUnfinishedFilesizeUntilDay(2, true), 700u) << "that day only";
    EXPECT_EQ(list()->getUnfinishedFilesizeUntilDay(3, true), 0u) << "a size that is no number counts 0";
    // The rows set no type of their own. The model marks them "default", which tells them apart
    // from the "gallery" and "reflink" records of the naming test.
    for (const QVariantMap& r : list()->getUnfinishedFilesUntilDay(2, true))
        EXPECT_EQ(r.value("type"), "default");

    EXPECT_TRUE(list()->isFileInBackgroundload("en.mp3", "en"));
    EXPECT_FALSE(list()->isFileInBackgroundload("de.mp3", "en"));
    // With true as the last argument a part of the name is enough: "tag" finds tag3.mp4.
    EXPECT_TRUE(list()->isFileInBackgroundload("tag", "en", true));
    EXPECT_TRUE(list()->isFileLoaded("fertig.jpg", "en"));
    EXPECT_FALSE(list()->isFileLoaded("rest.jpg", "en"));
    EXPECT_FALSE(list()->getFileByFilename("aufgegeben.jpg", "en").isEmpty()) << "lookups ignore the tries";
    // This lookup returns files that still have to be fetched. A loaded file gives an empty map,
    // so an empty result does not mean that the name is unlisted.
    EXPECT_TRUE(list()->getFileByFilename("fertig.jpg", "en").isEmpty());
    EXPECT_EQ(list()->getLangOfFile("de.mp3"), "de");
    EXPECT_EQ(list()->getLangOfFile("nichts.jpg"), "");

    // The reset works differently in the two places. In memory even fertig.jpg becomes due again,
    // while in the table just the failed row is set back, to 'notloaded' with 0 tries.
    list()->resetFailedFiles(true);
    EXPECT_FALSE(list()->isFileLoaded("fertig.jpg", "en")) << "in memory everything is due again";
    EXPECT_EQ(value("SELECT status FROM backgroundloads WHERE filename = 'fertig.jpg'"), "loaded")
        << "the table keeps its loaded rows";
    EXPECT_EQ(
        value("SELECT status || '/' || loadtries FROM backgroundloads WHERE filename = 'aufgegeben.jpg'"),
        "notloaded/0");
}

TEST_F(BackgroundloadsModelTest, LocalAndRemoteNamesOfEachKind) {
    // A language shows in the names in different ways. A sound with lang en gets a folder and a
    // suffix locally (sound/en/..._en.mp3) but just the folder on the server. A German picture has
    // the plain local name and still a de folder on the server. Gallery and reflink records carry
    // their own filepath instead of a filetype and a day.
    const struct {
        QVariantMap record;
        // The player's language. It goes to localFileName alone; remotePath works from the
        // record's own lang.
        const char* language;
        const char* local;
        const char* remote;
    } cases[] = {
        {{{"filetype", "sound"}, {"filename", "marco-sorgen.mp3"}, {"lang", "en"}, {"day", 3}},
         "en",
         "assets/sound/en/marco-sorgen_en.mp3",
         "/backgroundloads/sound/en/ep3/marco-sorgen.mp3"},
        {{{"filetype", "sound"}, {"filename", "marco-sorgen.mp3"}, {"lang", "default"}, {"day", 3}},
         "fr",
         "assets/sound/marco-sorgen.mp3",
         "/backgroundloads/sound/default/ep3/marco-sorgen.mp3"},
        {{{"filetype", "picture"}, {"filename", "brief.jpg"}, {"lang", "de"}, {"day", 2}},
         "de",
         "assets/picture/brief.jpg",
         "/backgroundloads/picture/de/ep2/brief.jpg"},
        {{{"type", "gallery"}, {"filepath", "/galleries/ep2/"}, {"filename", "foto.jpg"}, {"lang", "fr"}},
         "fr",
         "assets/galleries/ep2/fr/foto_fr.jpg",
         "/galleries/ep2/fr/foto.jpg"},
        {{{"type", "reflink"}, {"filepath", "reflinks/"}, {"filename", "karte.png"}},
         "en",
         "assets/reflinks/karte.png",
         "/reflinks/karte.png"},
        // A card's folder is relative: one that begins with "/" is refused.
        {{{"type", "reflink"}, {"filepath", "/reflinks/"}, {"filename", "karte.png"}}, "en", "", ""},
        // Names from content or the server that would leave the media folders (a German player
        // stores under the plain name, but the address of a bad language folder is refused).
        {{{"filetype", "picture"}, {"filename", "../../x.jpg"}, {"lang", "default"}, {"day", 1}},
         "de",
         "",
         ""},
        {{{"filetype", "../.."}, {"filename", "x.jpg"}, {"lang", "default"}, {"day", 1}}, "de", "", ""},
        {{{"filetype", "config"}, {"filename", "x.jpg"}, {"lang", "default"}, {"day", 1}}, "de", "", ""},
        {{{"filetype", "picture"}, {"filename", "/etc/passwd"}, {"lang", "default"}, {"day", 1}},
         "de",
         "",
         ""},
        {{{"filetype", "picture"}, {"filename", "x.jpg"}, {"lang", "../.."}, {"day", 1}},
         "de",
         "assets/picture/x.jpg",
         ""},
        {{{"type", "gallery"}, {"filepath", "/../../"}, {"filename", "x.jpg"}, {"lang", "default"}},
         "de",
         "",
         ""},
        {{{"type", "reflink"}, {"filepath", "/a/..\\b/"}, {"filename", "x.jpg"}}, "de", "", ""},
    };
    for (const auto& c : cases) {
        // All rows share the same two checks, so a failure would not say which row it belongs to
        // without this trace. Gallery and reflink rows have no filetype and show up with the
        // filename alone.
        SCOPED_TRACE(c.record.value("filename").toString().toStdString() + " " +
                     c.record.value("filetype").toString().toStdString());
        EXPECT_EQ(BackgroundloadsModel::localFileName(c.record, c.language), c.local);
        EXPECT_EQ(BackgroundloadsModel::remotePath(c.record), c.remote);
    }
}

} // namespace
