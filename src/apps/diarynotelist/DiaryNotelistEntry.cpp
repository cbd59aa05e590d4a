/*
 * Shows one diary note and lets a tap open or close its text. expanded_ changes at once, while the
 * line at the bottom, which defines the entry's height, moves at a moment that differs by
 * direction: immediately on opening, after the fade on closing. ENTRY_CLICKED follows each move of
 * the line, so the list can read the new height. Reading goes through the model: the entry asks
 * for the update and changes its own copy and its headline only when READ comes back with its id.
 */
#include "apps/diarynotelist/DiaryNotelistEntry.h"

#include "apps/DiarynotesModel.h"
#include "apps/diarynotelist/DiaryNotelist.h"
#include "contacts/CallSupport.h"
#include "contacts/ContactsRecords.h"
#include "core/Start.h"
#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"

#include <QtMath>

namespace {
QColor color(const char* key) {
    return viewsupport::themeColor(QString::fromLatin1(key));
}
bool isRead(const QVariantMap& note) {
    return contactsrecords::wholeNumber(note.value(QStringLiteral("read"))) != 0;
}
} // namespace

DiaryNotelistEntry::DiaryNotelistEntry(const QVariantMap& note) : diarynote_(note) {
    // Registered before the entry is built, so READ can arrive while there is no headline yet;
    // onReaded tests for that.
    Start::current().diarynotesModel().addEventListener(
        DiarynotesModel::READ, [this](const display::Event& e) { onReaded(e.data); }, this);
    buildOnFirstStage([this] { build(); });
}

void DiaryNotelistEntry::build() {
    if (headline_) return;
    const double sY = viewsupport::scaleY();
    const double W = viewsupport::stageWidth();
    const QColor headColor = isRead(diarynote_) ? color("Color") : color("ChatBadge.BadgeColor");

    // The whole row takes the tap, the texts themselves take none.
    auto* row = addChild(new HitArea());
    // The width leaves 30 units for the arrow at the right: W - 80 is the entry's width, and W -
    // 110 is what the headline gets.
    headline_ = addChild(callsupport::label(
        viewsupport::lang(diarynote_.value(QStringLiteral("headline")).toString()),
        QStringLiteral("Lato-Regular"), 32, headColor, W - 110 * sY, false, display::HAlign::Left));
    // The arrow turns within its square at the entry's right end, level with the headline.
    const double box = 30 * sY;
    arrowBox_ = addChild(new display::Sprite());
    // The box stands where the arrow's centre should be, and the image is shifted back by half its
    // size, so it turns about its middle. At scale 1 the centre is at W - 95 and the right edge at
    // W - 80.
    arrowBox_->setPosition(W - 80 * sY - box / 2, headline_->height() / 2);
    arrow_ = arrowBox_->addChild(callsupport::image(QStringLiteral("backbtn"), box, box, headColor));
    arrow_->setPosition(-box / 2, -box / 2);
    arrowBox_->setRotation(qDegreesToRadians(-90.0));
    arrowBox_->setTouchable(false);
    // Reaches down to the line of the closed entry and does not grow when the text opens.
    row->setSize(W - 80 * sY, headline_->height() + 15 * sY);

    text_ =
        addChild(callsupport::label(viewsupport::lang(diarynote_.value(QStringLiteral("text")).toString()),
                                    QStringLiteral("Lato-Regular"), 26, color("ContactListEntry.DescColor"),
                                    W - 80 * sY, true, display::HAlign::Left));
    text_->setY(headline_->height() + 20 * sY);
    // Measured once here; placeLine uses it for the open state.
    fullHeight_ = text_->height();
    text_->setVisible(false);

    line_ = addChild(new display::Quad(W - 80 * sY, 2 * sY, color("ContactListEntry.LineColor")));
    line_->setTouchable(false);
    placeLine();

    callsupport::onTouchEnd(this, [this] {
        // A finger lifted at the end of a scroll would otherwise open or close the entry under it.
        if (DiaryNotelist::isScrolling) return;
        if (expanded_)
            hideDesc();
        else
            showDesc();
    });
}

// At scale 1, with a headline 40 high and a text 100 high, the closed line is at 55. Open, the
// text starts at 60 and the line is at 175.
void DiaryNotelistEntry::placeLine() {
    const double sY = viewsupport::scaleY();
    line_->setY((expanded_ ? text_->y() + fullHeight_ : headline_->height()) + 15 * sY);
}

// Gives 0 before the build, which is why the list waits a moment before it lays the entries out.
double DiaryNotelistEntry::entryHeight() const {
    return line_ ? line_->y() + line_->height() : 0;
}

void DiaryNotelistEntry::showDesc() {
    if (!text_) return;
    expanded_ = true;
    anim::Juggler& juggler = anim::Juggler::main();
    // A closing animation may still be running; it would go on turning the arrow and fading the
    // text against the new tweens.
    juggler.removeTweens(arrowBox_);
    juggler.removeTweens(text_);
    juggler.tween(arrowBox_, 0.3, {{"rotation", qDegreesToRadians(90.0)}});
    arrow_->setColor(color("ChatBadge.BadgeColor"));
    text_->setVisible(true);
    text_->setAlpha(0);
    juggler.tween(text_, 1.2, {{"alpha", 1.0}});
    // Must come before the event, because the listener reads entryHeight() while handling it.
    placeLine();
    dispatchEventWith(ENTRY_CLICKED);
    // Skipped once the entry's own copy says read, so later openings request no further update.
    if (!isRead(diarynote_))
        Start::current().diarynotesModel().updateEntry(
            contactsrecords::wholeNumber(diarynote_.value(QStringLiteral("id"))), QStringLiteral("read"), 1);
}

// Until the fade ends the line stays where it is, and entryHeight() still gives the open height.
void DiaryNotelistEntry::hideDesc() {
    if (!text_) return;
    expanded_ = false;
    anim::Juggler& juggler = anim::Juggler::main();
    juggler.removeTweens(arrowBox_);
    juggler.removeTweens(text_);
    juggler.tween(arrowBox_, 0.3, {{"rotation", qDegreesToRadians(-90.0)}});
    arrow_->setColor(color("Color"));
    // The entries below move up only once the text has faded.
    juggler.tween(text_, 0.4, {{"alpha", 0.0}}, [this] {
        // If the entry was opened again during the fade, its text and line must stay as showDesc
        // set them.
        if (expanded_) return;
        text_->setVisible(false);
        placeLine();
        dispatchEventWith(ENTRY_CLICKED);
    });
}

void DiaryNotelistEntry::onReaded(const QVariant& data) {
    if (!headline_) return;
    // READ reaches every entry, so each one picks out its own note. The ids are compared as text,
    // so a number and a string with the same digits match.
    if (data.toMap().value(QStringLiteral("id")).toString() !=
        diarynote_.value(QStringLiteral("id")).toString())
        return;
    // Keeps the copy in step with the model, so showDesc sees the note as read.
    diarynote_.insert(QStringLiteral("read"), 1);
    headline_->setFont(QStringLiteral("Lato-Bold"));
    headline_->setColor(color("Color"));
}
