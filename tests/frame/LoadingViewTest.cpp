// The loading view as the hub drives it on an offscreen stage: progress, the error panels (an
// update that failed, with its skip and support buttons; a storage that cannot hold the game)
// with their texts from the shipped text table, and the contact-form link with its safe opening.
#include "frame/PopupTestSupport.h"

#include "core/Start.h"
#include "data/SettingsModel.h"
#include "data/ShippedTextReader.h"
#include "frame/LoadingView.h"
#include "frame/PreLoading.h"
#include "platform/Trace.h"
#include "platform/device/Storage.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Receives the addresses that would otherwise open in a browser. QDesktopServices calls its
// handler by slot name on a QObject, so the class needs Q_OBJECT, the slot must stay named handle,
// and the moc file is included at the end.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void handle(const QUrl& url) { urls << url; }
};

// Fixture for the loading view as App shows it. Three things outside the stage are redirected for
// a test: opened addresses go to links, the trace to a temporary file and the application folder
// to the one that holds the test assets.
class LoadingViewTest : public PopupStage {
protected:
    void SetUp() override {
        PopupStage::SetUp();
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &links, "handle");
        // Http is caught as well, so an http address that got through would be counted in
        // links.urls instead of opening a browser.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &links, "handle");
        ASSERT_TRUE(platform::Trace::instance().open(traceDir.filePath(QStringLiteral("trace.jsonl"))));
        // The panels read their texts from the shipped database beside the game.
        previousFolder_ = device::Storage::applicationFolder();
        // absolutePath() drops the last part: with assets in /x/game/assets the application folder
        // becomes /x/game.
        device::Storage::setApplicationFolder(QFileInfo(QStringLiteral(TEST_ASSETS_DIR)).absolutePath());
    }
    void TearDown() override {
        // These settings belong to the process, not to the fixture; a handler left in place would
        // point to links after its end.
        device::Storage::setApplicationFolder(previousFolder_);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        platform::Trace::instance().close();
        PopupStage::TearDown();
    }

    LoadingView* view() const { return app->loadingView(); }
    // The panel's texts arrive from the shipped database a moment after it shows.
    void waitForPanelTexts() {
        // Real time is measured here, since the database answers through the event loop and not on
        // the test clock. The loop ends at the first text or after 5 seconds, and the check after
        // it turns a timeout into a failure.
        QElapsedTimer waited;
        waited.start();
        while (view()->messageField()->text().isEmpty() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        ASSERT_FALSE(view()->messageField()->text().isEmpty());
    }
    bool animating() const { return view()->animation()->isPlaying(); }

    QList<QJsonObject> traced(const QString& kind) {
        QFile file(traceDir.filePath(QStringLiteral("trace.jsonl")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QList<QJsonObject> lines;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (o.value(QStringLiteral("kind")).toString() == kind) lines << o;
        }
        return lines;
    }

    // The query of a contact-form address, decoded from its Base64.
    static QList<std::pair<QString, QString>> contactQuery(const QString& address) {
        const QUrl url(address);
        // Layers come off from the outside in: percent-encoding, Base64, then the split at & and
        // =. A value is percent-decoded only after the split, so a%26b stays one value and becomes
        // a&b.
        const QString data = QUrlQuery(url).queryItemValue(QStringLiteral("data"), QUrl::FullyDecoded);
        const QString query = QString::fromUtf8(QByteArray::fromBase64(data.toLatin1()));
        QList<std::pair<QString, QString>> pairs;
        for (const QString& part : query.split(QLatin1Char('&'))) {
            const qsizetype eq = part.indexOf(QLatin1Char('='));
            pairs.append({part.left(eq), QUrl::fromPercentEncoding(part.mid(eq + 1).toLatin1())});
        }
        return pairs;
    }

    LinkCatcher links;
    QTemporaryDir traceDir;
    QString previousFolder_;
};

// The texts of the panel in a language, as the shipped database gives them.
QHash<QString, QString> shippedPanelTexts(const QString& language) {
    QStringList keys;
    for (auto kind : {LoadingErrorKind::Update, LoadingErrorKind::StorageUnwritable,
                      LoadingErrorKind::SaveDamaged, LoadingErrorKind::GameFilesMissing})
        keys << LoadingView::errorKeys(kind);
    QObject context;
    // Empty means no answer yet, which an answer without texts is not; the wait below depends on
    // that difference.
    std::optional<QHash<QString, QString>> texts;
    ShippedTextReader::read(
        QStringLiteral(TEST_ASSETS_DIR "/db/VesperineDB.db"), language, keys,
        [&](const QHash<QString, QString>& t) { texts = t; }, &context);
    QElapsedTimer waited;
    waited.start();
    while (!texts && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    // After a timeout the callers get an empty table, and their comparisons with real texts fail.
    return texts.value_or(QHash<QString, QString>());
}

TEST(LoadingViewText, ProgressLineReadsUpdateAndARoundedPercentage) {
    // A negative share leaves the percentage out but keeps the line break. Otherwise the share is
    // rounded to whole percent: 0.505 is 50.5 and reads 51%, 0.004 is 0.4 and reads 0%. An empty
    // text becomes UPDATE.
    const struct {
        QString text;
        double pct;
        QString expected;
    } cases[] = {
        {"", -1, "UPDATE\n"},      {"", 0.505, "UPDATE\n51%"},      {"", 0.5, "UPDATE\n50%"},
        {"", 0.004, "UPDATE\n0%"}, {"Inhalte", 1, "Inhalte\n100%"}, {"Inhalte", -1, "Inhalte\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadingView::progressText(c.text, c.pct), c.expected)
            << c.text.toStdString() << " " << c.pct;
}

TEST(LoadingViewText, ErrorPanelSpeaksGermanFrenchOrElseEnglishFromTheShippedTexts) {
    const struct {
        QString language;
        QString panel;
        QString firstLine;
        QString skip;
    } cases[] = {
        {"de", "de", "Probleme beim Update?", "Update überspringen"},
        {"fr", "fr", "Problèmes lors de la mise à jour ?", "Ignorer la mise à jour"},
        {"en", "en", "Problems updating?", "Skip update"},
        {"es", "en", "Problems updating?", "Skip update"},
        {"", "en", "Problems updating?", "Skip update"},
    };
    // The texts are looked up by the panel's language, not the player's: es and an empty language
    // both read the English rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        EXPECT_EQ(LoadingView::panelLanguage(c.language), c.panel);
        const QHash<QString, QString> texts = shippedPanelTexts(LoadingView::panelLanguage(c.language));
        const QString message = texts.value(LoadingView::KEY_UPDATE);
        EXPECT_EQ(message.split('\n').first(), c.firstLine);
        EXPECT_EQ(message.split('\n').size(), 3);
        EXPECT_EQ(texts.value(LoadingView::KEY_SKIP), c.skip);
    }
    // Each storage panel says something of its own in each language, never another's words.
    const QHash<QString, QString> de = shippedPanelTexts("de"), en = shippedPanelTexts("en"),
                                  fr = shippedPanelTexts("fr");
    // The first key of a kind is its message. A message copied from the English one would be equal
    // to it and fail.
    for (auto kind : {LoadingErrorKind::StorageUnwritable, LoadingErrorKind::SaveDamaged,
                      LoadingErrorKind::GameFilesMissing}) {
        const QString key = LoadingView::errorKeys(kind).first();
        EXPECT_FALSE(en.value(key).isEmpty()) << key.toStdString();
        EXPECT_NE(de.value(key), en.value(key)) << key.toStdString();
        EXPECT_NE(fr.value(key), en.value(key)) << key.toStdString();
    }
}

TEST_F(LoadingViewTest, CallsBeforeAnyStartChangeNothing) {
    start();
    app->stopLoading();
    app->setLoadingProgress(QString(), 0.5);
    // An error does not create the view here either; that takes a startLoading().
    app->showLoadingError();
    EXPECT_EQ(view(), nullptr);
}

TEST_F(LoadingViewTest, OneStopHidesTheViewHoweverOftenItWasStarted) {
    start();
    app->startLoading();
    // Starts are not counted, so the one stop below ends both; the mode asked for here is not
    // followed either, as the ground stays dark.
    app->startLoading(QVariantMap{{"mode", "white"}});
    ASSERT_NE(view(), nullptr);
    // Child of App itself and not of a layer, so it also covers what stands on the top layer.
    EXPECT_EQ(view()->parent(), app);
    EXPECT_GT(app->getChildIndex(view()), app->getChildIndex(app->topLayer())) << "above the three layers";
    EXPECT_TRUE(view()->visible());
    EXPECT_DOUBLE_EQ(view()->ground()->alpha(), 1) << "always the black mode";
    EXPECT_EQ(view()->ground()->color(), QColor::fromRgb(LoadingView::DARK_COLOR));
    EXPECT_TRUE(animating());
    EXPECT_FALSE(view()->progressBlock()->visible());

    app->stopLoading();
    EXPECT_FALSE(view()->visible());
    EXPECT_FALSE(animating());
    app->startLoading();
    EXPECT_TRUE(view()->visible()) << "shown again by a later start";
}

TEST_F(LoadingViewTest, ProgressShowsUpdateAndPercentageUnderTheAnimation) {
    start();
    // The clip moves on with the stage's frames, so the stage has to run before time is advanced;
    // 250 ms would be about 15 frames.
    stage()->start();
    app->startLoading();
    advance(250); // the animation runs on the stage's frames
    app->setLoadingProgress(QString(), 0.5);
    EXPECT_TRUE(view()->progressBlock()->visible());
    EXPECT_EQ(view()->progressField()->text(), "UPDATE\n50%");
    EXPECT_GT(view()->animation()->clip()->currentFrame(), 0) << "the animation plays at 60 fps";
    // The line lies below the animation, centred across the stage.
    const QRectF anim = view()->animation()->getBounds(nullptr);
    const QRectF text = view()->progressField()->getBounds(nullptr);
    EXPECT_GT(text.top(), anim.top());
    // Half the stage's 640 is 320; textBounds() measures the letters, which could sit off centre
    // in a field that is itself centred.
    EXPECT_NEAR(view()->progressField()->textBounds().center().x(), 320, 2);
    screenshot("loading_progress");

    // Without this clearing, a later loading would open with the 50% of the one before.
    app->startLoading();
    EXPECT_FALSE(view()->progressBlock()->visible()) << "a new start empties the progress line";
    EXPECT_EQ(view()->progressField()->text(), "");
}

TEST_F(LoadingViewTest, SkipGoesOnWithTheInterruptedStepOnce) {
    run("UPDATE settings SET app_id = '4f2a9c1e7b3d'");
    start();
    app->startLoading();
    app->setLoadingProgress(QString(), 0.42);
    int continued = 0;
    // Kept for a later error: showLoadingError() without an argument lets the skip button run it.
    app->setLoadingSkip([&] { ++continued; });
    app->showLoadingError();
    ASSERT_TRUE(view()->isErrorShown());
    EXPECT_FALSE(animating()) << "the error stops the animation";
    // The panel counts as shown before its texts have arrived, so the wait has to come before they
    // are compared.
    waitForPanelTexts();
    EXPECT_TRUE(view()->messageField()->text().startsWith("Probleme beim Update?"));
    EXPECT_EQ(view()->skipButton()->text(), "Update überspringen");
    EXPECT_EQ(view()->detailField()->text(), "4f2a9c1e7b3d");
    screenshot("loading_error");

    tap(view()->skipButton());
    EXPECT_FALSE(view()->isErrorShown());
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(view()->visible()) << "the view stays until the start-up stops it";

    // A second failure that names no way on of its own: skip still leads off the panel.
    app->showLoadingError();
    ASSERT_TRUE(view()->isErrorShown());
    // The continuation was used up by the first skip, so this tap has none to run and ends the
    // view instead.
    tap(view()->skipButton());
    EXPECT_EQ(continued, 1) << "a continuation runs once";
    EXPECT_FALSE(view()->visible()) << "no way on named: skip hides the loading view";
}

TEST_F(LoadingViewTest, AFailedTransactionWithProgressShowsThePanel) {
    start();
    // Nothing here calls showLoadingError(): after this wiring the failed transaction has to bring
    // up the panel itself.
    app->wireLoadingServices();
    app->startLoading();
    ASSERT_NE(view(), nullptr);
    int skipped = 0;
    app->setLoadingSkip([&] { ++skipped; });
    // Starts out empty, so a callback that never came differs from one that reported false.
    std::optional<bool> committed;
    DBConnection::getInstance()->transaction(
        {{"UPDATE settings SET currency = 5", {}}, {"UPDATE no_such_table SET x = 1", {}}},
        [&](bool ok) { committed = ok; }, true);
    settle();
    ASSERT_EQ(committed, std::optional<bool>(false));
    EXPECT_TRUE(view()->isErrorShown());
    tap(view()->skipButton());
    EXPECT_EQ(skipped, 1);
    EXPECT_TRUE(view()->visible()) << "the view stays until the start-up goes on";
}

TEST_F(LoadingViewTest, AnyOtherLanguageGetsTheEnglishPanel) {
    run("UPDATE settings SET language = 'es'");
    start();
    app->startLoading();
    int continued = 0;
    app->showLoadingError([&] { ++continued; });
    waitForPanelTexts();
    EXPECT_EQ(view()->skipButton()->text(), "Skip update");
    screenshot("loading_error_en");
    tap(view()->skipButton());
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(view()->isErrorShown());
}

TEST_F(LoadingViewTest, ContinuationGivenWithTheErrorWins) {
    start();
    app->startLoading();
    // Both continuations write here, so the one entry shows that the given one runs and the stored
    // one does not run as well.
    QStringList order;
    app->setLoadingSkip([&] { order << "patches"; });
    app->showLoadingError([&] { order << "update"; });
    tap(view()->skipButton());
    EXPECT_EQ(order, QStringList{"update"});
}

TEST_F(LoadingViewTest, StopHidesTheErrorPanelAndANewShowAfterAnErrorKeepsIt) {
    start();
    app->startLoading();
    app->showLoadingError();
    // A start on top of an error plays the animation and clears the progress but leaves the panel;
    // the stop further down takes it away.
    app->startLoading();
    EXPECT_TRUE(view()->isErrorShown()) << "showing again leaves the panel";
    EXPECT_TRUE(animating());
    EXPECT_FALSE(view()->progressBlock()->visible());

    app->stopLoading();
    EXPECT_FALSE(view()->errorPanel()->visible());
    app->startLoading();
    EXPECT_FALSE(view()->isErrorShown()) << "a stopped view starts clean";

    app->stopLoading();
    // The view exists by now, though hidden; unlike before the first start, an error brings up its
    // panel.
    app->showLoadingError();
    EXPECT_TRUE(view()->isErrorShown()) << "a failure after the stop is shown all the same";
}

TEST_F(LoadingViewTest, SupportButtonRecordsTheEventAndOpensTheContactForm) {
    run("UPDATE settings SET app_id = '4f2a9c1e7b3d', version = 44, node_sort = 12");
    start();
    app->startLoading();
    app->showLoadingError();
    tap(view()->supportButton());
    ASSERT_EQ(links.urls.size(), 1);
    EXPECT_TRUE(links.urls.first().toString().startsWith(Config::CONTACT_PAGE + "?data="));
    const auto pairs = contactQuery(links.urls.first().toString(QUrl::FullyEncoded));
    ASSERT_EQ(pairs.size(), 6) << "no node yet: the first six pairs";
    // The checks go by position, so the order of the pairs counts; version 44 and node_sort 12
    // from the settings come out as db_version and latest_sort.
    EXPECT_EQ(pairs[0], std::make_pair(QString("identifier"), QString("Tallowick")));
    EXPECT_EQ(pairs[2], std::make_pair(QString("app_id"), QString("4f2a9c1e7b3d")));
    EXPECT_EQ(pairs[3], std::make_pair(QString("db_version"), QString("44")));
    EXPECT_EQ(pairs[5], std::make_pair(QString("latest_sort"), QString("12")));
    bool eventSent = false;
    for (const QJsonObject& line : traced("request"))
        if (line.value("name").toString() == "devices/saveEvent") eventSent = true;
    EXPECT_TRUE(eventSent) << "contact_clicked is recorded";
}

TEST_F(LoadingViewTest, ContactFormValuesSurviveCharactersThatMeanSomethingInAnAddress) {
    // Signs like these would cut or change the address if they went in raw: & starts a new pair, #
    // ends the query and + may be read as a blank.
    run("UPDATE settings SET language = 'fr', app_id = 'a&b=c#d+e f', version = '44?x'");
    // With nodes in the table three more pairs follow the first six; they describe node 902, the
    // open one with the higher sort, and not 901.
    run("INSERT INTO nodes (id, chapter_id, type, status, sort, chat_type_id) VALUES (901, 3, 'text', "
        "'finished', 7, 1)");
    run("INSERT INTO nodes (id, chapter_id, type, status, sort, chat_type_id) VALUES (902, 4, 'text', "
        "'open', 9, 1)");
    start();
    const QString address = app->contactFormUrl();
    EXPECT_TRUE(address.startsWith(Config::CONTACT_PAGE_EN + "?data=")) << "French opens the English page";
    // Looks at what follows ?data=. Standard Base64 uses + and /, and = for padding, and a raw +
    // in a query may turn into a blank on the way.
    EXPECT_FALSE(address.mid(address.indexOf('=') + 1).contains(QRegularExpression("[+/=]")))
        << "the Base64 is percent-encoded in the address";
    const auto pairs = contactQuery(address);
    ASSERT_EQ(pairs.size(), 9);
    EXPECT_EQ(pairs[2].second, "a&b=c#d+e f");
    EXPECT_EQ(pairs[3].second, "44?x");
    EXPECT_EQ(pairs[6], std::make_pair(QString("latest_node_id"), QString("902")));
    EXPECT_EQ(pairs[7], std::make_pair(QString("latest_node_chapter_id"), QString("4")));
    EXPECT_EQ(pairs[8], std::make_pair(QString("latest_node_sort"), QString("9")));
}

TEST_F(LoadingViewTest, OnlySafeAddressesReachTheBrowser) {
    start();
    // Just https with a host goes out, in whatever case the scheme is written. Plain http is
    // refused even for the local machine, and so are a user name before the host, an empty host,
    // other schemes and addresses without one.
    const struct {
        QString address;
        bool opens;
    } cases[] = {
        {"https://vesperine.example/en/contact?data=abc", true},
        {"HTTPS://vesperine.example/", true},
        {"http://127.0.0.1:8080/form", false},
        {"http://localhost/form", false},
        {"http://[::1]:9000/", false},
        {"http://vesperine.example/form", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://vesperine.example/file", false},
        {"https://player@vesperine.example/", false},
        {"https://", false},
        {"https:///path-without-host", false},
        {"/relative/path", false},
        {"vesperine.example/no-scheme", false},
        {"", false},
    };
    int opened = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(app->openLink(c.address), c.opens) << c.address.toStdString();
        if (c.opens) ++opened;
    }
    // Counts what arrived, not what openLink() returned, so an address reported as refused but
    // passed on would show.
    EXPECT_EQ(links.urls.size(), opened);
    int refused = 0;
    for (const QJsonObject& line : traced("error"))
        if (line.value("name").toString() == "openLink") ++refused;
    // Fifteen rows with two that open leave 13 refusals, and each has to log one openLink error.
    EXPECT_EQ(refused, int(std::size(cases)) - opened) << "each refusal is logged";
}

} // namespace

namespace {

TEST_F(LoadingViewTest, AStorageThatCannotHoldTheGameSaysWhatIsWrongAndWhere) {
    const struct {
        LoadingErrorKind kind;
        const char* language;
        const char* firstLine;
        const char* path;
        const char* shot;
    } cases[] = {
        {LoadingErrorKind::StorageUnwritable, "de", "Das Spiel kann nicht gespeichert werden.", "/proc/nope",
         "loading_error_storage"},
        {LoadingErrorKind::SaveDamaged, "fr", "La sauvegarde est endommagée.",
         "/home/player/.local/share/Zembrook/Vesperine/assets/db/VesperineDB.db.damaged",
         "loading_error_damaged"},
        {LoadingErrorKind::GameFilesMissing, "en", "The game is missing files.",
         "/opt/vesperine/assets/db/VesperineDB.db", nullptr},
    };
    // No id here, so that the update panel at the end has none to show.
    run("UPDATE settings SET app_id = NULL");
    start();
    app->startLoading();
    // While the start has its settings the panels speak the player's language.
    SettingsModel& settings = Start::current().settingsModel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstLine);
        // The language is changed on the running start, and the panel picks it up the next time it
        // is shown. The reference is good until showStorageError() below drops that start.
        settings.setSetting(QStringLiteral("language"), QString(c.language));
        view()->showLoadingError(c.kind, c.path);
        ASSERT_TRUE(view()->isErrorShown());
        EXPECT_EQ(view()->errorKind(), c.kind);
        waitForPanelTexts();
        EXPECT_EQ(view()->messageField()->text().split('\n').first(), c.firstLine);
        EXPECT_EQ(view()->detailField()->text(), c.path);
        // Nothing to skip to and nobody to write to: only what is wrong, and where.
        EXPECT_FALSE(view()->skipButton()->visible());
        EXPECT_FALSE(view()->supportButton()->visible());
        // The path starts below the message, however many lines that takes; 1 pixel of overlap is
        // allowed.
        EXPECT_GT(view()->detailField()->y(),
                  view()->messageField()->y() + view()->messageField()->height() - 1);
        if (c.shot) screenshot(c.shot);
    }

    // The hub's storage error comes before any settings could be read (the database never
    // opened) and drops the start: its panel speaks the device's language.
    app->showStorageError(LoadingErrorKind::StorageUnwritable, "/proc/nope", "the reason");
    ASSERT_TRUE(view()->isErrorShown());
    EXPECT_EQ(view()->errorKind(), LoadingErrorKind::StorageUnwritable);
    waitForPanelTexts();
    EXPECT_EQ(view()->detailField()->text(), "/proc/nope");
    const QList<QJsonObject> panels = traced("popup");
    ASSERT_FALSE(panels.isEmpty());
    EXPECT_EQ(panels.last().value("name").toString(), "loading_error_storage");
    EXPECT_EQ(panels.last().value("language").toString(),
              LoadingView::panelLanguage(Config::getInstance()->device_lang()));
    EXPECT_TRUE(app->storageFailed());
    bool logged = false;
    for (const QJsonObject& line : traced("error"))
        if (line.value("name").toString() == "storage" && line.value("path").toString() == "/proc/nope" &&
            line.value("message").toString() == "the reason")
            logged = true;
    EXPECT_TRUE(logged) << "the path and the reason are in the log";

    // The update panel after all this reads no "null" where no id is known.
    app->showLoadingError();
    waitForPanelTexts();
    EXPECT_EQ(view()->detailField()->text(), "");
    // The storage panels hid this button, so the update panel has to show it again.
    EXPECT_TRUE(view()->skipButton()->visible());
}

// active() is the start in use, ready() gives it just once its models are all built, and
// activeSettings() is null where it has no settings; code that runs whatever the state has to
// check for that null.
TEST_F(LoadingViewTest, AStorageFaultLeavesAStartWithoutSettingsThatRunObjectsSkip) {
    start();
    ASSERT_NE(Start::active(), nullptr);
    EXPECT_EQ(Start::ready(), Start::active()) << "every model of the stage's start is built";
    EXPECT_EQ(Start::activeSettings(), &Start::current().settingsModel());
    app->showStorageError(LoadingErrorKind::SaveDamaged, "/nowhere", "the reason");
    ASSERT_NE(Start::active(), nullptr) << "the panel stands on a start of its own";
    // The start behind the panel is there but incomplete, so active() alone does not tell that its
    // models may be used.
    EXPECT_EQ(Start::ready(), nullptr);
    EXPECT_EQ(Start::activeSettings(), nullptr);
    EXPECT_TRUE(view()->isErrorShown());
}

} // namespace

#include "LoadingViewTest.moc"
