/*
 * Builds one tappable row from a database record: icon, translated title, then the smileys, placed
 * left to right because each position depends on what stands before it. The touch area is made
 * after the title, as it needs the title's final height. A finished touch becomes the event given
 * to the constructor.
 */
#include "contacts/DetailsRowEntry.h"

#include "contacts/CallSupport.h"
#include "contacts/ContactsRecords.h"
#include "contacts/DetailsSupport.h"
#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

DetailsRowEntry::DetailsRowEntry(const QVariantMap& record, const QString& event, const QString& icon,
                                 double titleY, bool multiline)
    : row_(record), event_(event), icon_(icon), titleY_(titleY), multiline_(multiline) {
    buildOnFirstStage([this] { build(); });
}

// With a texture set, a NULL count gives 1, "3" gives 3, and both -2 and a text that is no number
// give 0.
int DetailsRowEntry::smileyCount(const QVariantMap& record) {
    if (!contactsrecords::isSet(record.value(QStringLiteral("text_smiley")))) return 0;
    const QVariant count = record.value(QStringLiteral("text_smileycount"));
    if (!contactsrecords::isSet(count)) return 1;
    return std::max(0, contactsrecords::wholeNumber(count));
}

void DetailsRowEntry::build() {
    if (title_) return;
    const double sY = detailsui::sY();
    const double sX = detailsui::sX();
    iconImage_ = addChild(viewsupport::image(icon_));
    iconImage_->readjustSize(32 * sY, 32 * sY);
    iconImage_->setPosition(4 * sX, 0);
    iconImage_->setTouchable(false);

    const double titleX = iconImage_->x() + iconImage_->width() + 15 * sX;
    QString text = viewsupport::lang(row_.value(QStringLiteral("text_id")).toString());
    if (!multiline_) text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Each smiley reserves 48: 46 for the picture and 2 for the gap. At scale 1 on a stage 720
    // wide, with titleX 51 and two smileys, room is 720 - 30 - 51 - 20 - 96 = 523.
    const int count = smileyCount(row_);
    // Room for the smileys after the title, so a long title wraps before it runs off the screen.
    const double room =
        viewsupport::stageWidth() - 30 * sX - titleX - 20 * sX - (count > 0 ? count * 48 * sY : 0);
    title_ = addChild(detailsui::label(
        text, QStringLiteral("Lato-Regular"), 24,
        viewsupport::themeColor(QStringLiteral("LinksEntryDetails.TitleLabel")), room, multiline_));
    // Sizing in both directions lets a single line grow past room, so its width is cut back
    // afterwards.
    if (!multiline_) {
        title_->setAutoSize(display::TextAutoSize::Both);
        if (title_->width() > room) title_->setWidth(room);
    }
    title_->setPosition(titleX, titleY_ * sY);

    const QString smiley = row_.value(QStringLiteral("text_smiley")).toString();
    // Measured from the text, not the field's width, since a wrapping field can be wider than its
    // text.
    double x = title_->x() + title_->textBounds().right() + 5 * sX;
    for (int i = 0; i < count; ++i) {
        display::Image* img = addChild(viewsupport::image(smiley));
        img->readjustSize(46 * sY, 46 * sY);
        img->setPosition(x, -6 * sY);
        img->setTouchable(false);
        smileys_.append(img);
        x += 46 * sY + 2 * sY;
    }
    // The whole row takes the touch, not just the glyphs.
    addChildAt(
        new HitArea(viewsupport::stageWidth() - 60 * sX, std::max(46 * sY, title_->height() + titleY_ * sY)),
        0);
    callsupport::onTouchEnd(this, [this] { dispatchEventWith(event_); });
}
