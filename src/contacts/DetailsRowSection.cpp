/*
 * Turns the chosen contact's records into a column of rows. Subclasses supply the records and the
 * row objects; fill clears the container, stacks the new rows and wires each row's event to its
 * content. positionItems has to run after a fill, because the separator's place follows from the
 * height of the filled container.
 */
#include "contacts/DetailsRowSection.h"
#include "core/hub/Downloads.h"

#include "contacts/ContactsRecords.h"
#include "contacts/DetailsRowEntry.h"
#include "contacts/DetailsSupport.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

DetailsRowSection::DetailsRowSection(const QString& titleKey, const QString& emptyKey)
    : titleKey_(titleKey), emptyKey_(emptyKey) {
    buildOnFirstStage([this] { build(); });
}

void DetailsRowSection::build() {
    // fill can build the section before the stage does, so a second call must not add the parts
    // again.
    if (title_) return;
    title_ = addChild(detailsui::title(titleKey_));
    container_ = addChild(new display::Sprite());
    separator_ = addChild(detailsui::separator(
        QStringLiteral("line_white"), viewsupport::themeColor(QStringLiteral("LinksDetails.LineColor"))));
}

QList<DetailsRowEntry*> DetailsRowSection::rows() const {
    // The type filter leaves out the empty-state text, which sits in the same container.
    return detailsui::childrenOf<DetailsRowEntry>(container_);
}

void DetailsRowSection::setChatType(const QVariantMap& type) {
    chatType_ = type;
    fill();
}

void DetailsRowSection::unloadContent() {
    if (container_) container_->removeChildren(0, -1, true);
}

void DetailsRowSection::fill() {
    if (!container_) build();
    unloadContent();
    double y = 0;
    const int id = contactsrecords::wholeNumber(chatType_.value(QStringLiteral("id")), INT_MIN);
    for (const DBRow& record : records(id)) {
        DetailsRowEntry* row = container_->addChild(makeRow(record.toMap()));
        row->setPosition(0, y);
        row->addEventListener(row->clickedEvent(), [this, row](const display::Event&) {
            // Checked at the click, so setClickable also governs rows that are already there.
            if (!is_clickable_) return;
            viewsupport::playSound(QStringLiteral("click"));
            row->showContent();
        });
        // Rows may differ in height: with heights 46 and 70 at scale 1, three rows start at 0, 56
        // and 136.
        y += row->height() + 10 * detailsui::sX();
    }
    if (container_->numChildren() == 0) container_->addChild(detailsui::emptyText(emptyKey_));
    if (app) Downloads::current().dispatchBgLoadFinished();
}

void DetailsRowSection::positionItems() {
    if (!title_) return;
    const double sY = detailsui::sY();
    container_->setPosition(30 * detailsui::sX(), title_->y() + title_->height() + 15 * sY);
    separator_->setY(container_->y() + container_->height() + 30 * sY);
}
