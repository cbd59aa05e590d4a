/*
 * Shows the diary notes as a scrolling list of expandable entries and rebuilds it when the model
 * sends REINIT. Entries only report that their height changed; layoutList then places all of them
 * again and renews the filler that gives the list its scroll length. Both steps run partly delayed
 * through the juggler, because heights are not known right after an entry is created. The static
 * isScrolling flag links the list to its entries, which test it before they react to a tap.
 */
#include "apps/diarynotelist/DiaryNotelist.h"

#include "apps/DiarynotesModel.h"
#include "apps/diarynotelist/DiaryNotelistEntry.h"
#include "contacts/CallSupport.h"
#include "core/Start.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"

#include <algorithm>

// Shared by all lists and entries, so an entry needs no pointer to its list.
bool DiaryNotelist::isScrolling = false;

DiaryNotelist::DiaryNotelist() {
    setVisible(false);
    buildOnFirstStage([this] { build(); });
}

void DiaryNotelist::build() {
    const double sY = viewsupport::scaleY();
    const double W = viewsupport::stageWidth();
    const QColor textColor = viewsupport::themeColor(QStringLiteral("Color"));
    bar_ = appscreen::titleBar(this, this, QStringLiteral("diarynotes.headline"), 36);

    noContent_ = addChild(new display::Sprite());
    noContent_->setY(bar_.bar->y() + bar_.bar->height() + 100 * sY);
    auto* none = noContent_->addChild(
        callsupport::label(viewsupport::lang(QStringLiteral("diarynotes.nocontent")),
                           QStringLiteral("Lato-Regular"), 36, textColor, W - 80 * sY, true));
    none->setX(40 * sY);
    auto* picture =
        noContent_->addChild(callsupport::image(QStringLiteral("minigame_noapps"), 210 * sY, 200 * sY));
    picture->setPosition((W - picture->width()) / 2, none->height() + 15 * sY);
    noContent_->setVisible(false);

    // The height may not have been set yet, which would make the difference negative, so it is
    // held at 0 or above.
    list_ = addChild(appscreen::listArea(std::max(0.0, maxHeight_ - 100 * sY)));
    list_->setY(120 * sY);
    list_->addEventListener(ui::ScrollContainer::SCROLL_START, [this](const display::Event&) {
        isScrolling = true;
        // The new number makes a reset still waiting from an earlier scroll void.
        ++scrollGeneration_;
    });
    list_->addEventListener(ui::ScrollContainer::SCROLL_COMPLETE, [this](const display::Event&) {
        // Example: a scroll ends as generation 2 and a new one starts 0.2 s later as 3; when the
        // delayed call for 2 fires, the numbers differ and isScrolling stays true.
        const int generation = ++scrollGeneration_;
        anim::Juggler::main().delayCall(
            [this, generation] {
                if (generation == scrollGeneration_) isScrolling = false;
            },
            0.5, this);
    });
    info_ = callsupport::label(viewsupport::lang(QStringLiteral("diarynotes.infotext")),
                               QStringLiteral("Lato-Regular"), 24, textColor, W - 60 * sY, true,
                               display::HAlign::Left);
    info_->setPosition(30 * sY, 30 * sY);
    info_->setVisible(false);
    list_->content()->addChild(info_);

    // Needs noContent_, list_ and info_, so it comes after all of them are created.
    rebuild();
    // The list was added after the title bar and would otherwise be drawn over it.
    appscreen::bringTitleToFront(this, bar_);
    Start::current().diarynotesModel().addEventListener(
        DiarynotesModel::REINIT, [this](const display::Event&) { rebuild(); }, this);
    setVisible(false);
}

// Before the build the height is only stored. Afterwards 100 scaled units are taken off, the same
// as in build: 800 at scale 1 gives a list of 700.
void DiaryNotelist::setMaxHeight(double height) {
    maxHeight_ = height;
    if (list_) list_->setSize(list_->viewWidth(), std::max(0.0, height - 100 * viewsupport::scaleY()));
}

void DiaryNotelist::rebuild() {
    const DBRows rows = Start::current().diarynotesModel().diarynotes();
    if (rows.isEmpty()) {
        noContent_->setVisible(true);
        return;
    }
    noContent_->setVisible(false);
    for (DiaryNotelistEntry* entry : notelistEntrys_)
        entry->removeFromParent(true);
    notelistEntrys_.clear();
    info_->setVisible(true);
    // Walks the rows from last to first, so the model's last row stands at the top.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        auto* entry = list_->content()->addChild(new DiaryNotelistEntry(it->toMap()));
        entry->setX(DiaryNotelistEntry::GAP_X * viewsupport::scaleY());
        // Opening or closing an entry moves those below it, so every entry is placed again.
        entry->addEventListener(DiaryNotelistEntry::ENTRY_CLICKED,
                                [this](const display::Event&) { layoutList(); });
        notelistEntrys_.append(entry);
    }
    // The entries build themselves on joining the tree; their heights are known a moment later.
    anim::Juggler::main().delayCall([this] { layoutList(); }, 0.001, this);
}

void DiaryNotelist::layoutList() {
    const double sY = viewsupport::scaleY();
    // At scale 1, with the info text at 30 and 60 high, the first entry stands at 130; if that
    // entry is 50 high, the next one stands at 200.
    double y = info_->y() + info_->height() + 40 * sY;
    for (DiaryNotelistEntry* entry : notelistEntrys_) {
        entry->setY(y);
        y += entry->entryHeight() + DiaryNotelistEntry::GAP_Y * sY;
    }
    const double total = y;
    // A transparent filler under the entries, so the whole list can be scrolled to.
    anim::Juggler::main().delayCall(
        [this, total] {
            // Several layouts may be waiting at once; each one replaces the filler of the one
            // before, so a single filler remains, with the total of the last. Index 0 keeps it
            // beneath the entries.
            if (filler_) filler_->removeFromParent(true);
            filler_ = list_->content()->addChildAt(
                callsupport::image(QStringLiteral("trans_white"), viewsupport::stageWidth(), total), 0);
            filler_->setAlpha(0);
            list_->refreshContent();
        },
        0.1, this);
}

void DiaryNotelist::show(const QString& animation) {
    Page::show(animation);
}

void DiaryNotelist::hide(const QString&) {
    setHidden(true);
    setVisible(false);
}
