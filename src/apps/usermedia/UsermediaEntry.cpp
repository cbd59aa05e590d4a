/*
 * Puts a caption under a media tile when it first reaches the stage, with the row's `filename`
 * passed through the language lookup.
 */
#include "apps/usermedia/UsermediaEntry.h"

#include "contacts/CallSupport.h"
#include "contacts/ContactsRecords.h"
#include "frame/ViewSupport.h"
#include "platform/display/TextField.h"

UsermediaEntry::UsermediaEntry(const QVariantMap& row) : MediaEntryDetails(row, true) {
    buildOnFirstStage([this] {
        const double size = SIZE * viewsupport::scaleX();
        caption_ = addChild(callsupport::label(
            viewsupport::lang(contactsrecords::text(media().value(QStringLiteral("filename")))),
            QStringLiteral("Lato-Regular"), 18, Qt::white, size, true));
        // The tile's side follows the horizontal scale, the gap the vertical one.
        caption_->setY(size + 5 * viewsupport::scaleY());
    });
}
