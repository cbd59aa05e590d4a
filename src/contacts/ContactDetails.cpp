/*
 * Builds the page for one chat-type record, fills its sections a moment later and stacks them in a
 * scrolling column. Construction only stores the record; the views come with the first stage, the
 * relationship and section contents follow from short timers, and positionItems sets the final
 * places once sizes are known. It runs after show() and again when background loading reports,
 * because section heights change as they fill. Closing goes through hide(), then onHideFinished,
 * which removes and disposes the page. dispose() clears the view pointers, and the delayed methods
 * test these before they work.
 */
#include "contacts/ContactDetails.h"
#include "core/Start.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"

#include "contacts/CallSupport.h"
#include "contacts/ContactsRecords.h"
#include "contacts/DetailsSupport.h"
#include "contacts/GalleryDetails.h"
#include "contacts/GroupmembersDetails.h"
#include "contacts/LinksDetails.h"
#include "contacts/MediaDetails.h"
#include "contacts/NotesDetails.h"
#include "core/Config.h"
#include "core/Hub.h"
#include "frame/BackButton.h"
#include "frame/Header.h"
#include "frame/HeaderAvatar.h"
#include "frame/HeaderGroupchat.h"
#include "frame/PageContent.h"
#include "frame/ThemesModel.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/time/Clock.h"
#include "platform/ui/ScrollContainer.h"
#include "story/TutorialsModel.h"

#include <QPointer>

namespace {
timekeeping::Clock& gameClock() {
    return timekeeping::Clock::instance();
}

// The format is changed in a local copy, so it has to be set back on the field to take effect.
display::TextField* centred(const QString& text, double size, const QColor& color, double width, bool wrap) {
    display::TextField* field =
        detailsui::label(text, QStringLiteral("Lato-Regular"), size, color, width, wrap);
    display::TextFormat format = field->format();
    format.hAlign = display::HAlign::Center;
    field->setFormat(format);
    return field;
}
} // namespace

ContactDetails::ContactDetails(const QVariantMap& chatType) : chatType_(chatType) {
    setName(QStringLiteral("ContactDetails"));
    setVisible(false);
    buildOnFirstStage([this] { build(); });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        // The group is null if the page leaves before build() ran or after dispose() cleared it.
        if (avatarGroup_) avatarGroup_->removeEventListeners(display::TouchEvent::TOUCH);
        positionTimeout_.stop();
        // A page that leaves the tree is done: a later "galleryBgloadFinished" must not reach it.
        bgloadListener_.reset();
    });
    addEventListener(HIDE_FINISHED, [this](const display::Event&) { onHideFinished(); });
}

ContactDetails::~ContactDetails() = default;

// Only the value 1 makes a group. This one test decides the header, the relationship block and the
// members' section, so they agree with each other.
bool ContactDetails::isGroupchat() const {
    return contactsrecords::wholeNumber(chatType_.value(QStringLiteral("is_groupchat"))) == 1;
}

// Creates the views from back to front: body, header, wrapper with the scrolling content, and last
// the avatar. Places set here are provisional for the sections, which are still empty;
// positionItems stacks them later.
void ContactDetails::build() {
    const double sy = detailsui::sY();
    const double width = viewsupport::stageWidth();
    const double height = viewsupport::stageHeight();

    // 1. Body and header.
    body_ = addChild(new PageContent());
    body_->setBg(viewsupport::themeBackground(QStringLiteral("Chat.BgimageDefault")), false, true);
    const quint32 headerColor =
        viewsupport::themeRgb(QStringLiteral("Header.BackgroundContactDetails"), 0x0A0A0A);
    header_ = addChild(new Header(headerColor));
    const QString name = chatType_.value(QStringLiteral("name")).toString();
    if (isGroupchat()) {
        auto* title = header_->addChild(new HeaderGroupchat(chatType_));
        title->setName(name);
        title->setPosition(0, 25 * sy + header_->safeSpace());
    } else {
        auto* title = header_->addChild(new HeaderAvatar(chatType_));
        title->setName(name);
        title->setPosition(0, 25 * sy + header_->safeSpace());
    }
    backButton_ = header_->addChild(new BackButton());
    backButton_->setLabel(QStringLiteral("Chat"));
    backButton_->setPosition(20, header_->safeSpace());

    // 2. A full-screen catcher: touches must not reach the chat below.
    display::Image* catcher = body_->addChild(viewsupport::image(QStringLiteral("trans_white")));
    catcher->readjustSize(width, height);
    catcher->setAlpha(0);
    catcher->setTouchable(true);

    // 3. The wrapper with the content background, the scrolling content and the avatar.
    const double headerBottom = header_->safeSpace() + Header::HEADER_HEIGHT * sy;
    wrapper_ = addChild(new display::Sprite());
    wrapper_->setY(headerBottom - 20 * sy);
    contentBg_ = wrapper_->addChild(viewsupport::image(QStringLiteral("details_scrollbg")));
    contentBg_->setAlpha(0.6);
    contentBg_->setColor(viewsupport::themeColor(QStringLiteral("ContactDetails.Foreground")));
    contentBg_->setY(230 * sy);
    contentBg_->setTouchable(false);
    // The height is clamped at zero for very low stages. With sy = 1, a stage 1334 high and a
    // header bottom at 150, the wrapper starts at 130, the scroll area at 360 on the stage, and
    // its height is 1334 - 230 - 150 = 954.
    scroll_ =
        wrapper_->addChild(new ui::ScrollContainer(width, std::max(0.0, height - 230 * sy - headerBottom)));
    scroll_->setY(230 * sy);
    scroll_->setHorizontalScrollPolicy(ui::ScrollPolicy::Off);
    scroll_->setVerticalScrollPolicy(ui::ScrollPolicy::Auto);
    scroll_->setHasElasticEdges(true);
    scroll_->setDecelerationRate(0.99);
    scroll_->setMinimumPageThrowVelocity(3);
    scroll_->setThrowElasticity(0.05);
    // Sections stop taking clicks while the content moves, so a drag that ends on a tile does not
    // open it.
    scroll_->addEventListener(ui::ScrollContainer::SCROLL_START,
                              [this](const display::Event&) { setClickable(false); });
    scroll_->addEventListener(ui::ScrollContainer::SCROLL_COMPLETE,
                              [this](const display::Event&) { setClickable(true); });

    display::Sprite* content = scroll_->content();
    const QColor titleColor = viewsupport::themeColor(QStringLiteral("Header.TitleLabel"));
    nameLabel_ = content->addChild(centred(viewsupport::lang(name), 44, titleColor, width, true));
    nameLabel_->setVisible(false); // the header shows the name; the label keeps its place
    const QString note = contactsrecords::text(chatType_.value(QStringLiteral("note")));
    noteLabel_ = content->addChild(
        centred(note.isEmpty() ? QString() : viewsupport::lang(note), 44, titleColor, width - 40 * sy, true));
    noteLabel_->setX(20 * sy);

    relationship_ = content->addChild(new display::Sprite());
    // For groups the bar, label and line stay null. setRelationship and positionItems test for
    // that instead of asking for the kind of chat at each step.
    if (!isGroupchat()) {
        bar_ = relationship_->addChild(viewsupport::image(QStringLiteral("beziehungsstatus_bar")));
        bar_->readjustSize(width - 40 * sy, 25 * sy);
        bar_->setPosition((width - bar_->width()) / 2, 20 * sy - bar_->height() / 2);
        bar_->setTouchable(false);
        relationshipLabel_ =
            relationship_->addChild(centred(viewsupport::lang(QStringLiteral("relationship_neutral")), 32,
                                            viewsupport::themeColor(QStringLiteral("Color")), width, false));
        relationshipLabel_->setY(40 * sy);
        relationshipLine_ = relationship_->addChild(viewsupport::image(QStringLiteral("line2")));
        relationshipLine_->readjustSize(width - 40 * sy, 2 * sy);
        relationshipLine_->setX(20 * sy);
        relationshipLine_->setTouchable(false);
    }

    groupmembers_ = content->addChild(new GroupmembersDetails());
    gallery_ = content->addChild(new GalleryDetails());
    media_ = content->addChild(new MediaDetails());
    links_ = content->addChild(new LinksDetails());
    notes_ = content->addChild(new NotesDetails());
    groupmembers_->addEventListener(GroupmembersDetails::SHOW_CHATTYPE, [this](const display::Event& e) {
        // setClickable leaves out the members' section, so a tap on a member during scrolling is
        // turned away here.
        if (scroll_->isScrolling()) return;
        viewsupport::playSound(QStringLiteral("click"));
        if (app)
            Navigation::current().pushContactDetails(
                e.data.toMap().value(QStringLiteral("chatType")).toMap());
    });
    if (app)
        bgloadListener_ = app->sprite().listen(Hub::BGLOAD_FINISHED, [this](const display::Event&) {
            // The sections report together as they fill: one layout after the last of them.
            bgloadLayout_.start(BGLOAD_LAYOUT_MS, [this] { positionItems(); });
        });

    // 4. The avatar above the content, which scrolls beneath it.
    avatarGroup_ = wrapper_->addChild(new display::Sprite());
    avatarGroup_->setY(30 * sy);
    avatarOutline_ = avatarGroup_->addChild(viewsupport::image(QStringLiteral("avatar_outline_details")));
    avatarOutline_->readjustSize(300 * sy, 300 * sy);
    avatarOutline_->setColor(viewsupport::themeColor(QStringLiteral("ContactDetails.AvatarOutline")));
    avatarOutline_->setX((width - avatarOutline_->width()) / 2);
    avatar_ = avatarGroup_->addChild(
        detailsui::imageOr(QStringLiteral("avatar_") + chatType_.value(QStringLiteral("avatar")).toString(),
                           QStringLiteral("avatar_placeholder")));
    avatar_->readjustSize(250 * sy, 250 * sy);
    avatar_->setPosition((width - avatar_->width()) / 2, 23 * sy);
    // A tap on the avatar opens the big picture, whose file name is the same avatar value with
    // "-big" added: the value 7 gives "avatar_7-big".
    callsupport::onTouchEnd(avatarGroup_, [this] {
        if (!app) return;
        Overlays::current().showFullscreenPicture(
            QVariantMap{{"filepath", QStringLiteral("/graphics/content/avatars_big")},
                        {"filename", QStringLiteral("avatar_") +
                                         chatType_.value(QStringLiteral("avatar")).toString() +
                                         QStringLiteral("-big")},
                        {"scale_type", QStringLiteral("vertical")},
                        {"description", QVariant()}},
            100, 100);
    });

    // Both timers can come due after the page was closed. The guarded pointer turns null when the
    // object is deleted, and the called methods return early if only dispose() has run.
    QPointer<ContactDetails> self(this);
    gameClock().singleShot(
        1,
        [self] {
            if (self) self->setRelationship();
        },
        this);
    gameClock().singleShot(
        FILL_DELAY_MS,
        [self] {
            if (self) self->fillSections();
        },
        this);
}

// Five bands with inclusive upper limits, their centres 120 design pixels apart: 20 gives the
// first smiley at 80, 21 the second at 200. Scores below 0 fall into the first band, those above
// 100 into the last.
std::pair<QString, double> ContactDetails::relationshipSmiley(int r) {
    if (r <= 20) return {QStringLiteral("smiley_status_1"), 80};
    if (r <= 40) return {QStringLiteral("smiley_status_2"), 200};
    if (r <= 60) return {QStringLiteral("smiley_status_3"), 320};
    if (r <= 80) return {QStringLiteral("smiley_status_4"), 440};
    return {QStringLiteral("smiley_status_5"), 560};
}

// Writes the score into the label text and sets the smiley over the bar. It can run again with a
// new value, since the previous smiley is replaced.
void ContactDetails::setRelationship() {
    if (isGroupchat() || !relationshipLabel_) return;
    const QString value = chatType_.value(QStringLiteral("relationship")).toString();
    relationshipLabel_->setText(
        viewsupport::replaceFirst(viewsupport::lang(QStringLiteral("relationship")), value));
    // The member is emptied before the old image is removed and disposed, so it does not point at
    // a dead object in between.
    if (smiley_) relationship_->removeChild(std::exchange(smiley_, nullptr), true);
    const auto [texture, centreX] = relationshipSmiley(contactsrecords::wholeNumber(value));
    const double sy = detailsui::sY();
    smiley_ = relationship_->addChild(viewsupport::image(texture));
    smiley_->readjustSize(80 * sy, 80 * sy);
    // centreX is the middle of the image, so half the width comes off. For a score of 45 with both
    // scales at 1, the 80 pixel smiley lands at x 320 - 40 = 280 and y -40.
    smiley_->setPosition(centreX * detailsui::sX() - smiley_->width() / 2, -smiley_->height() / 2);
    smiley_->setTouchable(false);
}

// Gives the record to all sections before the first previews load, as loading can lead to a report
// that lays out the whole page. media_ is null once the page is disposed.
void ContactDetails::fillSections() {
    if (!media_) return;
    media_->setChatType(chatType_);
    gallery_->setChatType(chatType_);
    groupmembers_->setChatType(chatType_);
    links_->setChatType(chatType_);
    notes_->setChatType(chatType_);
    media_->loadPreviews();
    gallery_->loadPreviews();
}

void ContactDetails::setClickable(bool clickable) {
    // The casts give both pointers the common base type that the list in the loop needs.
    for (auto* section :
         {static_cast<DetailsTileSection*>(media_), static_cast<DetailsTileSection*>(gallery_)})
        if (section) section->setClickable(clickable);
    if (links_) links_->setClickable(clickable);
    if (notes_) notes_->setClickable(clickable);
}

// Stacks the content from top to bottom, each block placed by the bottom of the one before. The
// sections arrange their own items first, because their heights feed the sums below. The early
// return covers calls before build() and after dispose().
void ContactDetails::positionItems() {
    if (!scroll_) return;
    const double sy = detailsui::sY();
    gallery_->positionItems();
    media_->positionItems();
    groupmembers_->positionItems();
    links_->positionItems();
    notes_->positionItems();

    // Converts the avatar's lower edge from wrapper to scroll coordinates. With sy = 1 the avatar
    // group starts at 30 and is 300 high, and the scroll area starts at 230, so the name goes to
    // 30 + 300 - 230 = 100.
    nameLabel_->setY(avatarGroup_->y() + avatarGroup_->height() - scroll_->y());
    // The name label is invisible, yet its height still counts here and keeps the note clear of
    // the avatar.
    noteLabel_->setY(nameLabel_->y() + nameLabel_->height() + 15 * sy);
    relationship_->setY(noteLabel_->y() + noteLabel_->height() + 40 * sy);
    if (relationshipLine_)
        relationshipLine_->setY(relationshipLabel_->y() + relationshipLabel_->height() + 30 * sy);
    // The block's own bottom: its line (the smiley reaches above the block, not below).
    const double blockBottom =
        relationship_->y() + (relationshipLine_ ? relationshipLine_->y() + relationshipLine_->height() : 0);
    // In a group the block has no line and adds no height, so the sections begin at the block's
    // own y.
    double y = blockBottom;
    if (isGroupchat()) {
        groupmembers_->setVisible(true);
        groupmembers_->setPosition(0, y);
        y = groupmembers_->y() + groupmembers_->height() + 20 * sy;
    } else {
        // A hidden members' section takes no room: y stays at the block's bottom and the gallery
        // moves up to it.
        groupmembers_->setVisible(false);
    }
    gallery_->setPosition(0, y);
    media_->setPosition(0, gallery_->y() + gallery_->height() + 20 * sy);
    links_->setPosition(0, media_->y() + media_->height() + 20 * sy);
    notes_->setPosition(0, links_->y() + links_->height() + 20 * sy);

    avatarGroup_->setY(30 * sy);
    // The extra 20 closes the gap under the scroll area. With sy = 1, a stage 1334 high and a
    // header bottom at 150, the view is 954 high from 360 and ends at 1314; the background, 974
    // high, reaches 1334.
    contentBg_->readjustSize(viewsupport::stageWidth(), scroll_->viewHeight() + 20 * sy);
    // Comes last, after the children have their new places and sizes, so the scroll area measures
    // the finished column.
    scroll_->refreshContent();
}

// Prepares the page and slides it in. The layout is put off by a short timer, the back listener is
// added only if none is active, and the content returns to its top before the slide.
void ContactDetails::show(const QString& animation) {
    positionTimeout_.start(SHOW_LAYOUT_MS, [this] { positionItems(); });
    QPointer<ContactDetails> self(this);
    if (backButton_ && !backListener_.active())
        backListener_ = backButton_->listen(BackButton::BACK_CLICKED, [this](const display::Event&) {
            // Dropped on the first click, so a double click does not pop the details twice.
            backListener_.reset();
            viewsupport::playSound(QStringLiteral("click"));
            if (app) Navigation::current().popContactDetails();
        });
    runTutorials();
    // The tutorial step calls into other parts of the app, so the page's own existence is checked
    // before its members are used again.
    if (!self) return;
    if (scroll_) {
        scroll_->stopScrolling();
        scroll_->setVerticalScrollPosition(0);
    }
    Page::show(animation);
    // Always in from the right edge, after a moment that lets the leaving chat start its slide.
    setX(viewsupport::stageWidth());
    // The slide starts after 0.1 s and lasts 0.3 s, so the page rests at x 0 about 0.4 s after
    // show().
    anim::Juggler::main().tween(this, SHOW_SECONDS, {{"x", 0.0}, {"delay", SHOW_DELAY}});
}

// Moves the tutorials one step per opening. Status 0 is not begun, 1 is running and 2 is done. If
// "chatdetails" is running it ends here, and "like" goes from 0 to 1 with a popup. Otherwise
// likeStep runs at once.
void ContactDetails::runTutorials() {
    TutorialsModel& tutorials = Start::current().tutorialsModel();
    if (tutorials.getStatusByKind(QStringLiteral("chatdetails")) == 1) {
        if (Tutorial* t = tutorials.getTutorialByKind(QStringLiteral("chatdetails"))) {
            t->status = 2;
            tutorials.saveTutorial(*t, {{"status", 2}});
            viewsupport::hideTutCircle();
            QPointer<ContactDetails> self(this);
            // "like" is raised to 1 below, before this delay ends, so likeStep then finds it
            // running and shows its circle.
            anim::Juggler::main().delayCall(
                [self] {
                    if (self) self->likeStep();
                },
                0.4, this);
        }
        if (tutorials.getStatusByKind(QStringLiteral("like")) == 0)
            if (Tutorial* like = tutorials.getTutorialByKind(QStringLiteral("like"))) {
                like->status = 1;
                tutorials.saveTutorial(*like, {{"status", 1}});
                Overlays::current().showPopupKey(QStringLiteral("tut_like_desc"));
            }
        return;
    }
    likeStep();
}

void ContactDetails::likeStep() {
    if (Start::current().tutorialsModel().getStatusByKind(QStringLiteral("like")) == 1)
        Overlays::current().showTutCircle(QStringLiteral("like"));
}

// Leaving the page ends a running "like" tutorial: 1 becomes 2 and the circle goes. At 0 or 2
// nothing is saved.
void ContactDetails::closeLikeTutorial() {
    TutorialsModel& tutorials = Start::current().tutorialsModel();
    if (tutorials.getStatusByKind(QStringLiteral("like")) != 1) return;
    if (Tutorial* like = tutorials.getTutorialByKind(QStringLiteral("like"))) {
        like->status = 2;
        tutorials.saveTutorial(*like, {{"status", 2}});
        Overlays::current().hideTutCircle();
    }
}

void ContactDetails::hide(const QString& direction) {
    backListener_.reset();
    closeLikeTutorial();
    // Stops a slide-in that is still waiting or running; it would otherwise go on pulling x to 0
    // against the movement of hiding.
    anim::Juggler::main().removeTweens(this);
    Page::hide(direction);
}

// Runs when the hiding movement is over, so the sections stay filled while the page is still in
// view. They are emptied before the page is removed.
void ContactDetails::onHideFinished() {
    setVisible(false);
    if (media_) media_->unloadContent();
    if (links_) links_->unloadContent();
    if (gallery_) gallery_->unloadContent();
    if (groupmembers_) groupmembers_->unloadContent();
    bgloadListener_.reset();
    // The page is not shown again (the next open builds a new one): it goes with everything it
    // holds, so nothing of a closed page hears the hub or runs a timer.
    if (parent()) removeFromParent(true);
}

// Clears the plain view pointers before the base class disposes the page. A delayed
// setRelationship, fillSections or positionItems then meets a null pointer and returns.
void ContactDetails::dispose() {
    bgloadListener_.reset();
    positionTimeout_.stop();
    body_ = nullptr;
    header_ = nullptr;
    backButton_ = nullptr;
    wrapper_ = nullptr;
    contentBg_ = nullptr;
    scroll_ = nullptr;
    nameLabel_ = noteLabel_ = relationshipLabel_ = nullptr;
    relationship_ = avatarGroup_ = nullptr;
    bar_ = relationshipLine_ = smiley_ = avatarOutline_ = avatar_ = nullptr;
    groupmembers_ = nullptr;
    gallery_ = nullptr;
    media_ = nullptr;
    links_ = nullptr;
    notes_ = nullptr;
    Page::dispose();
}
