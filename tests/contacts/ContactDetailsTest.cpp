// The contact details on the offscreen stage: a contact and a group with every section filled,
// and with every section empty; the relationship face; taps while the content moves; links going
// through the hub's https rule; and that a closed page leaves no listener behind.
#include "ContactsStage.h"

#include "contacts/ContactDetails.h"
#include "contacts/DetailsRowEntry.h"
#include "contacts/DetailsTile.h"
#include "contacts/GalleryDetails.h"
#include "contacts/GroupmembersDetails.h"
#include "contacts/GroupmembersEntryDetails.h"
#include "contacts/LinksDetails.h"
#include "contacts/MediaDetails.h"
#include "contacts/NotesDetails.h"
#include "frame/BackButton.h"
#include "frame/Popup.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"

#include <QDesktopServices>
#include <QPainter>
#include <QUrl>

namespace {

// Catches the addresses the hub hands to the browser, so no browser opens in a test.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened << url.toString(); }
};

class ContactDetailsTest : public ContactsStage {
protected:
    void SetUp() override {
        ContactsStage::SetUp();
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("javascript"), &catcher, "open");
        for (const auto& [key, text] : QList<std::pair<const char*, const char*>>{
                 {"chattype_1", "Mara"},
                 {"chattype_2", "Jonas"},
                 {"chattype_3", "Elif"},
                 {"chattype_4", "Theo"},
                 {"chattype_5", "Hausgruppe"},
                 {"chattype_6", "Nora"},
                 {"note_mara", "Wohnt im dritten Stock, seit März."},
                 {"relationship", "Beziehung: %s"},
                 {"link_1", "Stadtplan Nordviertel"},
                 {"link_2", "Zeitungsartikel vom Brand"},
                 {"link_3", "Hausverwaltung"},
                 {"link_1_url", "https://example.org/plan"},
                 {"note_1", "Der Schlüssel liegt\nunter der Matte."},
                 {"note_2", "Treffpunkt: Keller"},
                 {"note_1_pic", "note_picture_1"},
                 {"Medien", "Medien"},
                 {"Galerie", "Galerie"},
                 {"Links", "Links"},
                 {"Notizen", "Notizen"},
                 {"Teilnehmer", "Teilnehmer"},
                 {"Teilnehmer2", "Wer in dieser Gruppe mitliest"},
                 {"du", "Du"},
                 {"Chat", "Chat"},
                 {"header_subtitle_chat", "online"},
             })
            addText(key, text);
    }

    void TearDown() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("javascript"));
        ContactsStage::TearDown();
    }

    // Mara with five media in her profile (one more that is not), three gallery pictures of
    // group 7 (one still downloading), three links and two notes; Jonas with nothing at all.
    void addMara() {
        addDetailsContact(1, "chattype_1", "mara", 50, 0, "", 1, 7, "note_mara");
        addDetailsContact(2, "chattype_2", "placeholder", 10);
        for (int i = 1; i <= 6; ++i)
            run(QStringLiteral(
                    "INSERT INTO media (id, kind, filename, chat_type_id, filename_preview, showinprofile) "
                    "VALUES (%1, '%2', 'file_%1', 1, 'prev_%1.jpg', %3)")
                    .arg(i)
                    .arg(i % 2 ? "picture" : "video")
                    .arg(i == 3 ? 0 : 1)
                    .toUtf8()
                    .constData());
        const int sorts[] = {9, 100, 10};
        for (int i = 1; i <= 3; ++i)
            run(QStringLiteral(
                    "INSERT INTO galleries (id, gallery_group_id, gallery_id, lang, filepath, filename, "
                    "filename_preview, filetype, status, status_preview, is_available, sort) VALUES "
                    "(%1, 7, %1, 'default', '/gallery/7/', 'gal_%1.jpg', 'gal_%1_prev.jpg', 'image', "
                    "'loaded', '%2', 1, %3)")
                    .arg(i)
                    .arg(i == 3 ? "notloaded" : "loaded")
                    .arg(sorts[i - 1])
                    .toUtf8()
                    .constData());
        run("INSERT INTO links (id, text_id, chat_type_id, link_url, text_smiley, text_smileycount) VALUES "
            "(1, 'link_1', 1, 'link_1_url', NULL, NULL), (2, 'link_2', 1, 'javascript:alert(1)', "
            "'icon_tick', ''), "
            "(3, 'link_3', 1, 'https://example.org/hv', 'icon_tick', '3')");
        run("INSERT INTO notes (id, text_id, chat_type_id, filename) VALUES "
            "(1, 'note_1', 1, 'note_1_pic'), (2, 'note_2', 1, '')");
        paintPreviews({"prev_1", "prev_2", "prev_4", "prev_5", "prev_6", "gal_1_prev", "gal_2_prev"});
    }

    // The group of Mara, Jonas, Elif (online) and Theo, Nora (offline), plus one who is neither.
    void addGroup() {
        addDetailsContact(1, "chattype_1", "mara", 50, 0, "", 1);
        addDetailsContact(2, "chattype_2", "placeholder", 50, 0, "", 0);
        addDetailsContact(3, "chattype_3", "placeholder", 50, 0, "", 1);
        addDetailsContact(4, "chattype_4", "placeholder", 50, 0, "", 0);
        addDetailsContact(6, "chattype_6", "placeholder", 50, 0, "", 7);
        addDetailsContact(5, "chattype_5", "placeholder", 0, 1, "2,1,x,3,6,99");
        // A status line reached in the group adds Theo; one not reached yet would add Nora.
        run("INSERT INTO nodes (id, chapter_id, type, type_default, payload, status, sort, chat_type_id) "
            "VALUES "
            "(50, 1, 'textstatus', 'textstatus', '{\"chat_type_id\":\"4\"}', 'finished', 1, 5),"
            "(51, 1, 'textstatus', 'textstatus', '{\"chat_type_id\":\"6\"}', 'closed', 0, 5)");
    }

    // Preview pictures in the asset store, each its own colour, so tiles can be told apart.
    void paintPreviews(const QStringList& names) {
        int i = 0;
        for (const QString& name : names) {
            QImage img(130, 130, QImage::Format_ARGB32_Premultiplied);
            QPainter p(&img);
            QLinearGradient g(0, 0, 130, 130);
            g.setColorAt(0, QColor::fromHsv((i * 47) % 360, 120, 140));
            g.setColorAt(1, QColor::fromHsv((i * 47 + 40) % 360, 160, 50));
            p.fillRect(img.rect(), g);
            p.setPen(QPen(QColor(255, 255, 255, 90), 3));
            p.drawEllipse(QRectF(35, 30, 60, 60));
            p.end();
            const QString file = dir.filePath(name + QStringLiteral(".png"));
            img.save(file);
            assets()->enqueue(file);
            ++i;
        }
    }

    ContactDetails* open(int chatTypeId) {
        app->pushContactDetails(QVariantMap(*Start::current().chatTypesModel().getTypeById(chatTypeId)));
        ContactDetails* page = app->contactDetailStack().last().data();
        advance(ContactDetails::FILL_DELAY_MS + 10);
        advance(ContactDetails::BGLOAD_LAYOUT_MS + 10);
        return page;
    }

    static QStringList tileFiles(DetailsTileSection* section) {
        QStringList files;
        for (DetailsTile* tile : section->tiles())
            files << tile->media().value("filename").toString();
        return files;
    }
    static QString emptyText(display::Sprite* container) {
        if (container->numChildren() != 1) return QString();
        auto* label = dynamic_cast<display::TextField*>(container->getChildAt(0));
        return label ? label->text() : QString();
    }
    static QString textureOf(const display::Image* img) {
        return img && img->texture() ? img->texture()->name() : QString();
    }

    QTemporaryDir dir;
    LinkCatcher catcher;
};

TEST_F(ContactDetailsTest, AContactWithEverySectionFilled) {
    addMara();
    start();
    ContactDetails* page = open(1);
    ASSERT_NE(page, nullptr);

    EXPECT_EQ(page->noteLabel()->text(), "Wohnt im dritten Stock, seit März.");
    EXPECT_EQ(page->relationshipLabel()->text(), "Beziehung: 50");
    EXPECT_EQ(textureOf(page->relationshipSmileyImage()), "smiley_status_3");
    EXPECT_FALSE(page->groupmembersDetails()->visible());

    // Media: only the profile's items, newest first, four to a row.
    const QList<DetailsTile*> media = page->mediaDetails()->tiles();
    EXPECT_EQ(tileFiles(page->mediaDetails()),
              QStringList({"file_6", "file_5", "file_4", "file_2", "file_1"}));
    ASSERT_EQ(media.size(), 5);
    EXPECT_DOUBLE_EQ(media[1]->x(), 150);
    EXPECT_DOUBLE_EQ(media[4]->x(), 0);
    EXPECT_DOUBLE_EQ(media[4]->y(), 150);
    EXPECT_EQ(textureOf(media[0]->preview()), "prev_6");
    // Gallery: highest sort first, only pictures whose picture and preview are both here.
    EXPECT_EQ(tileFiles(page->galleryDetails()), QStringList({"gal_2.jpg", "gal_1.jpg"}));

    // Links newest first, 10 apart; a smiley without a count shows once, "3" three times.
    const QList<DetailsRowEntry*> links = page->linksDetails()->rows();
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(links[0]->titleLabel()->text(), "Hausverwaltung");
    EXPECT_EQ(links[2]->titleLabel()->text(), "Stadtplan Nordviertel");
    EXPECT_DOUBLE_EQ(links[1]->y(), links[0]->height() + 10);
    EXPECT_EQ(links[0]->smileys().size(), 3);
    EXPECT_EQ(links[1]->smileys().size(), 1);
    EXPECT_EQ(links[2]->smileys().size(), 0);
    const QList<DetailsRowEntry*> notes = page->notesDetails()->rows();
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes[1]->titleLabel()->numLines(), 2); // a note keeps its line breaks

    // The sections stack 20 apart under the relationship block.
    EXPECT_DOUBLE_EQ(page->mediaDetails()->y(),
                     page->galleryDetails()->y() + page->galleryDetails()->height() + 20);
    EXPECT_DOUBLE_EQ(page->notesDetails()->y(),
                     page->linksDetails()->y() + page->linksDetails()->height() + 20);
    advance(500);
    screenshot(QStringLiteral("contacts_details_contact"));
    page->scrollContainer()->setVerticalScrollPosition(page->scrollContainer()->maxVerticalScrollPosition());
    advance(100);
    screenshot(QStringLiteral("contacts_details_contact_scrolled"));
}

TEST_F(ContactDetailsTest, AContactWithEverySectionEmpty) {
    addMara();
    start();
    ContactDetails* page = open(2);
    EXPECT_EQ(page->noteLabel()->text(), "");
    EXPECT_EQ(textureOf(page->relationshipSmileyImage()), "smiley_status_1");
    EXPECT_EQ(emptyText(page->mediaDetails()->tileContainer()), "Keine Medien-Einträge gefunden");
    EXPECT_EQ(emptyText(page->galleryDetails()->tileContainer()), "Keine Galerie-Einträge gefunden");
    EXPECT_EQ(emptyText(page->linksDetails()->rowContainer()), "Keine Links gefunden");
    EXPECT_EQ(emptyText(page->notesDetails()->rowContainer()), "Keine Notizen gefunden");
}

TEST_F(ContactDetailsTest, AGroupShowsItsMembersOnlineFirstThenThePlayerThenOffline) {
    addGroup();
    start();
    ContactDetails* page = open(5);
    GroupmembersDetails* members = page->groupmembersDetails();
    EXPECT_TRUE(members->visible());
    EXPECT_EQ(page->relationshipLabel(), nullptr); // groups have no relationship
    EXPECT_EQ(page->relationshipSmileyImage(), nullptr);
    // Listed 2,1,x,3,6,99 plus Theo by a reached status line; x and 99 are no one, Nora (6)
    // has no known online state, and the closed status line adds nobody.
    QList<int> ids;
    QStringList names;
    for (GroupmembersEntryDetails* tile : members->tiles()) {
        ids << tile->chatTypeId();
        names << (tile->nameLabel() ? tile->nameLabel()->text() : QString());
    }
    EXPECT_EQ(ids, QList<int>({1, 3, -1, 2, 4}));
    EXPECT_EQ(names, QStringList({"Mara", "Elif", "Du", "Jonas", "Theo"}));
    const QList<GroupmembersEntryDetails*> tiles = members->tiles();
    EXPECT_TRUE(tiles[2]->online());
    EXPECT_EQ(textureOf(tiles[2]->dot()), "on");
    EXPECT_EQ(textureOf(tiles[3]->dot()), "off");
    EXPECT_EQ(tiles[3]->nameLabel()->format().color, QColor(0xFF3B3B));
    EXPECT_DOUBLE_EQ(tiles[4]->x(), 0); // the fifth tile opens the second row
    EXPECT_GT(tiles[4]->y(), tiles[0]->y());
    // Members first, 40 below the note; the gallery 20 below them; everything else empty.
    EXPECT_DOUBLE_EQ(members->y(), page->noteLabel()->y() + page->noteLabel()->height() + 40);
    EXPECT_DOUBLE_EQ(page->galleryDetails()->y(), members->y() + members->height() + 20);
    EXPECT_EQ(emptyText(page->mediaDetails()->tileContainer()), "Keine Medien-Einträge gefunden");
    EXPECT_EQ(emptyText(page->linksDetails()->rowContainer()), "Keine Links gefunden");

    // A member's tile opens that member's details on top; its back button closes only that one.
    advance(500);
    screenshot(QStringLiteral("contacts_details_group"));
    tap(tiles[0]->avatar());
    ASSERT_EQ(app->contactDetailStack().size(), 2);
    ContactDetails* mara = app->contactDetailStack().last().data();
    EXPECT_EQ(mara->chatType().value("id").toInt(), 1);
    advance(800);
    tap(mara->backButton());
    advance(500);
    EXPECT_EQ(app->contactDetailStack().size(), 1);
    EXPECT_EQ(app->contactDetailStack().last().data(), page);
}

TEST_F(ContactDetailsTest, TheRelationshipFaceFollowsTheScore) {
    const QList<std::pair<int, std::pair<const char*, double>>> cases = {
        {-5, {"smiley_status_1", 80}},   {20, {"smiley_status_1", 80}},  {21, {"smiley_status_2", 200}},
        {60, {"smiley_status_3", 320}},  {80, {"smiley_status_4", 440}}, {81, {"smiley_status_5", 560}},
        {150, {"smiley_status_5", 560}},
    };
    for (const auto& [score, expected] : cases) {
        const auto [texture, x] = ContactDetails::relationshipSmiley(score);
        EXPECT_EQ(texture, expected.first) << score;
        EXPECT_DOUBLE_EQ(x, expected.second) << score;
    }
}

TEST_F(ContactDetailsTest, TapsWaitForTheContentToStopAndLinksMustBeHttps) {
    addMara();
    start();
    ContactDetails* page = open(1);
    advance(500);
    const QList<DetailsRowEntry*> links = page->linksDetails()->rows();
    ASSERT_EQ(links.size(), 3);
    page->scrollContainer()->dispatchEventWith(ui::ScrollContainer::SCROLL_START);
    EXPECT_FALSE(page->mediaDetails()->isClickable());
    EXPECT_FALSE(page->galleryDetails()->isClickable());
    links[2]->dispatchEventWith(links[2]->clickedEvent());
    EXPECT_TRUE(catcher.opened.isEmpty()); // the content is moving
    page->scrollContainer()->dispatchEventWith(ui::ScrollContainer::SCROLL_COMPLETE);
    EXPECT_TRUE(page->mediaDetails()->isClickable());
    links[2]->dispatchEventWith(links[2]->clickedEvent()); // a text key naming the address
    links[1]->dispatchEventWith(links[1]->clickedEvent()); // not https: refused by the hub
    links[0]->dispatchEventWith(links[0]->clickedEvent()); // the address itself
    EXPECT_EQ(catcher.opened, QStringList({"https://example.org/plan", "https://example.org/hv"}));
}

TEST_F(ContactDetailsTest, TheFirstOpenFinishesTheDetailsTutorialAndLeavingFinishesTheLikeOne) {
    addMara();
    addTutorial("chatdetails", 1);
    addTutorial("like", 0);
    addText("tut_like_desc", "Hier siehst du, wie nah dir jemand steht.");
    start();
    open(1);
    EXPECT_EQ(value("SELECT group_concat(kind || '=' || status) FROM tutorials ORDER BY id"),
              "chatdetails=2,like=1");
    ASSERT_NE(app->popup(), nullptr);
    EXPECT_TRUE(app->popup()->visible());
    app->popContactDetails();
    advance(500);
    EXPECT_EQ(value("SELECT group_concat(kind || '=' || status) FROM tutorials ORDER BY id"),
              "chatdetails=2,like=2");
    // A later open finds both done and asks for nothing.
    open(1);
    EXPECT_EQ(value("SELECT group_concat(kind || '=' || status) FROM tutorials ORDER BY id"),
              "chatdetails=2,like=2");
}

TEST_F(ContactDetailsTest, AClosedPageLeavesNoListenerBehind) {
    addMara();
    start();
    ASSERT_FALSE(app->hasEventListener(App::BGLOAD_FINISHED));
    QList<QPointer<ContactDetails>> pages;
    for (int i = 0; i < 5; ++i) {
        ContactDetails* page = open(1);
        EXPECT_TRUE(page->listensToBgload());
        pages << page;
        app->popContactDetails();
        advance(ContactDetails::HIDE_SECONDS * 1000 + 10);
    }
    for (const QPointer<ContactDetails>& page : pages)
        EXPECT_TRUE(page.isNull() || !page->listensToBgload());
    EXPECT_FALSE(app->hasEventListener(App::BGLOAD_FINISHED));
    // A section of a page that is still sliding out may ask for a layout; nothing breaks.
    app->dispatchBgLoadFinished();
    advance(1000);
    settle();
    for (const QPointer<ContactDetails>& page : pages)
        EXPECT_TRUE(page.isNull());
}

} // namespace

#include "ContactDetailsTest.moc"
