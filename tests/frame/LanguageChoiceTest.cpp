// The language page on an offscreen stage: which tiles it offers and in what order, the device's
// language preselected, selecting by touch, and the confirmation that stores the language and
// loads its texts once.
#include "frame/PopupTestSupport.h"

#include "frame/LanguageChoice.h"
#include "frame/LanguageChoiceOption.h"
#include "frame/Loading.h"
#include "platform/Trace.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"

#include <QJsonDocument>

namespace {

// Fixture for the language page. The page takes the device language as an argument, so the result
// does not hang on the machine, and the trace file is read back to see which pages and requests
// were recorded.
class LanguageChoiceTest : public PopupStage {
protected:
    void SetUp() override {
        PopupStage::SetUp();
        ASSERT_TRUE(platform::Trace::instance().open(traceDir.filePath(QStringLiteral("trace.jsonl"))));
        // Without a stored language, the value read back after a confirmation can come only from
        // that confirmation. start() is left to the tests, so one of them can still change the
        // settings first.
        run("UPDATE settings SET language = NULL, app_id = '4f2a9c1e7b3d'");
        // The same identifier reads differently in German and English, which shows whose texts are
        // loaded at a given moment.
        run(R"sql(INSERT INTO texts (identifier, language, text) VALUES
            ('Einstellungen', 'de', 'Einstellungen'), ('Einstellungen', 'en', 'Settings'),
            ('Einstellungen', 'fr', 'Réglages'))sql");
    }
    void TearDown() override {
        // Closed before traceDir, a member that goes after TearDown, deletes the folder with the
        // open file.
        platform::Trace::instance().close();
        PopupStage::TearDown();
    }

    // An empty deviceLanguage makes the page ask Config instead. The layer holds the page from
    // here on; page is just a pointer to it and has to be cleared when the page goes.
    LanguageChoice* open(const QString& deviceLanguage) {
        page = app->bottomLayer()->addChild(new LanguageChoice(deviceLanguage));
        app->setLanguageChoice(page); // as the start-up's language check places it
        return page;
    }
    QStringList codes() const {
        QStringList list;
        for (LanguageChoiceOption* o : page->options())
            list << o->language;
        return list;
    }
    QString selected() const { return page->selectedOption() ? page->selectedOption()->language : QString(); }
    LanguageChoiceOption* tile(const QString& code) const {
        for (LanguageChoiceOption* o : page->options())
            if (o->language == code) return o;
        return nullptr;
    }
    // Reads the whole file anew and keeps its order, so positions in the list tell what came
    // first. The blank piece after the last line break parses to an empty object and drops out by
    // its kind.
    QStringList traced(const QString& kind) {
        QFile file(traceDir.filePath(QStringLiteral("trace.jsonl")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList names;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (o.value(QStringLiteral("kind")).toString() == kind)
                names << o.value(QStringLiteral("name")).toString();
        }
        return names;
    }

    LanguageChoice* page = nullptr;
    QTemporaryDir traceDir;
};

TEST_F(LanguageChoiceTest, DeviceLanguagePreselectsItsTileAndShowsConfirm) {
    start();
    open("de");
    EXPECT_EQ(codes(), (QStringList{"de", "en", "fr"}));
    EXPECT_EQ(selected(), "de");
    EXPECT_TRUE(tile("de")->marker()->visible());
    EXPECT_FALSE(tile("en")->marker()->visible());
    EXPECT_TRUE(page->confirmButton()->visible());
    EXPECT_EQ(tile("fr")->label()->text(), "FRANÇAIS");
    EXPECT_EQ(page->title()->text(), "WÄHLE EINE SPRACHE") << "the title speaks the preselected language";
    EXPECT_TRUE(traced("page").contains("LanguageChoice")) << "the page is traced by its key";
    screenshot("language_choice");
}

TEST_F(LanguageChoiceTest, EveryLabelStandsOnADarkBandWhateverTheFlagsColours) {
    start();
    open("es");
    const QImage shot = stage()->renderToImage();
    for (LanguageChoiceOption* o : page->options()) {
        SCOPED_TRACE(o->language.toStdString());
        // Across the flag, just above the letters and in the gap below them: never bright, so
        // the white letters stand out (the English flag's white cross runs right through here).
        const QRectF letters = o->label()->getTransformationMatrix(nullptr).mapRect(o->label()->textBounds());
        const QRectF flag = o->flag()->getBounds(nullptr);
        // Two rows of pixels per flag, taken every 4 pixels and 2 in from its sides. Lightness
        // runs from 0 to 1 and white is 1, so a white stripe without its dark band fails the 0.6
        // limit.
        for (const double y : {letters.top() - 2, flag.bottom() - 2})
            for (double x = flag.left() + 2; x < flag.right() - 2; x += 4)
                EXPECT_LT(shot.pixelColor(QPoint(int(x), int(y))).lightnessF(), 0.6) << x << "," << y;
    }
}

TEST_F(LanguageChoiceTest, TheTruePathAsksTheDeviceThroughConfig) {
    start();
    open(QString());
    const QString device = Config::getInstance()->device_lang();
    // The machine's language is not known beforehand, so the expectation follows it: de, en or fr
    // is preselected; with another one nothing is, and the confirm button stays hidden.
    const bool offered = device == "de" || device == "en" || device == "fr";
    EXPECT_EQ(selected(), offered ? device : QString());
    EXPECT_EQ(page->confirmButton()->visible(), offered);
}

TEST_F(LanguageChoiceTest, WithoutAnOfferedDeviceLanguageTheFirstTouchSelects) {
    start();
    open("es");
    EXPECT_EQ(selected(), "");
    EXPECT_FALSE(page->confirmButton()->visible());
    EXPECT_EQ(page->title()->text(), "SELECT A LANGUAGE");

    tap(tile("en"));
    EXPECT_EQ(selected(), "en");
    EXPECT_TRUE(page->confirmButton()->visible());
    tap(tile("en"));
    EXPECT_EQ(selected(), "en") << "touching the selected tile keeps it";
    tap(tile("de"));
    EXPECT_EQ(page->title()->text(), "WÄHLE EINE SPRACHE") << "the title follows the choice";
    tap(tile("fr"));
    EXPECT_EQ(selected(), "fr");
    EXPECT_EQ(page->title()->text(), "CHOISIS UNE LANGUE");
    // selectedOption() names one tile at most; counting the flags also finds a tile that kept its
    // mark after another was chosen.
    int marked = 0;
    for (LanguageChoiceOption* o : page->options())
        marked += o->selected() ? 1 : 0;
    EXPECT_EQ(marked, 1);
}

class LanguageChoiceOrderTest : public LanguageChoiceTest,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P(LanguageChoiceOrderTest, TilesKeepTheFixedOrderWhateverTheSettingSays) {
    run((std::string("UPDATE settings SET language_choices = '") + GetParam() + "'").c_str());
    start();
    open("de");
    // An ASSERT, because tile() would give null below if one of the two were not there.
    ASSERT_EQ(codes(), (QStringList{"en", "fr"}));
    const double sy = Config::getInstance()->stageScaleY();
    EXPECT_NEAR(tile("fr")->y() - tile("en")->y(), tile("en")->height() + 20 * sy, 0.01);
    EXPECT_EQ(selected(), "") << "German is not offered";
}

// The same two languages reversed, in tile order and with a blank after the comma, which must not
// turn en into an unknown code.
INSTANTIATE_TEST_SUITE_P(Choices, LanguageChoiceOrderTest, ::testing::Values("fr,en", "en,fr", "fr, en"));

TEST_F(LanguageChoiceTest, ConfirmingStoresTheLanguageThenLoadsItsTextsOnce) {
    start();
    open("es");
    tap(tile("en"));
    tap(page->confirmButton());
    EXPECT_TRUE(page->isConfirming());
    EXPECT_FALSE(page->confirmButton()->visible());
    EXPECT_EQ(page->spinner()->playing(), "white");
    EXPECT_EQ(app->settingsModel()->getSettingString("language"), "en");
    // The event goes out before the language is stored (which registers the device again).
    const QStringList requests = traced("request");
    // indexOf gives -1 for a request that was never traced, and -1 would pass as earlier, so both
    // are checked to be there before their order is compared.
    const qsizetype event = requests.indexOf("devices/saveEvent");
    const qsizetype info = requests.indexOf("devices/saveInfo");
    ASSERT_GE(event, 0);
    ASSERT_GE(info, 0);
    EXPECT_LT(event, info);

    // Touches while confirming change nothing and start nothing again.
    tap(tile("fr"));
    EXPECT_EQ(selected(), "en");
    tap(page->confirmButton());
    EXPECT_EQ(traced("request").count("devices/saveEvent"), 1);

    // One millisecond short of the delay the texts and the page are still the old ones; the one
    // that follows loads the texts and then removes the page.
    advance(LanguageChoice::CONFIRM_DELAY_MS - 1);
    EXPECT_EQ(app->langModel()->getLang("Einstellungen"), "Einstellungen") << "texts still German";
    EXPECT_TRUE(page->isOnStage()) << "the page waits with its spinner";
    // Turns null when the page is deleted, which page itself would not show.
    QPointer<LanguageChoice> alive(page);
    advance(1);
    EXPECT_EQ(app->langModel()->getLang("Einstellungen"), "Settings") << "texts of the new language loaded";
    EXPECT_TRUE(alive.isNull()) << "then App takes the page away";
    page = nullptr;
}

TEST_F(LanguageChoiceTest, RemovingThePageStopsItsSpinnerAndSilencesItsSteps) {
    start();
    open("de");
    tap(page->confirmButton());
    EXPECT_EQ(page->spinner()->playing(), "white");
    Loading* spinner = page->spinner();
    app->bottomLayer()->removeChild(page);
    EXPECT_EQ(spinner->playing(), "");
    delete page;
    page = nullptr;
    // Runs past the delay: a step still holding the deleted page would use freed memory here, so
    // getting to the end is the test's result.
    advance(LanguageChoice::CONFIRM_DELAY_MS + 100); // the pending step is dropped with the page
    SUCCEED();
}

} // namespace
