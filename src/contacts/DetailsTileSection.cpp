/*
 * Lays preview tiles into a grid and tracks a running download batch. startBatch puts up the
 * loading box and zeroes the counters, countReport advances them, and when batchComplete agrees
 * the box fades out and the subclass's loadPreviews runs again. Tiles handed to placeTiles replace
 * the old ones. loadingBox_ doubles as the sign that a batch is running: it steers positionItems
 * and makes late reports drop out.
 */
#include "contacts/DetailsTileSection.h"
#include "core/hub/Downloads.h"

#include "contacts/DetailsSupport.h"
#include "contacts/DetailsTile.h"
#include "core/Hub.h"
#include "core/MyAssetManager.h"
#include "frame/Loading.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

#include <QPointer>
#include <exception>

DetailsTileSection::DetailsTileSection(const QString& titleKey, const QString& separatorTexture,
                                       bool tintSeparator)
    : titleKey_(titleKey), separatorTexture_(separatorTexture), tintSeparator_(tintSeparator) {
    buildOnFirstStage([this] { build(); });
}

void DetailsTileSection::build() {
    if (title_) return;
    title_ = addChild(detailsui::title(titleKey_));
    container_ = addChild(new display::Sprite());
    separator_ = addChild(detailsui::separator(
        separatorTexture_,
        tintSeparator_ ? viewsupport::themeColor(QStringLiteral("LinksDetails.LineColor")) : QColor()));
}

QList<DetailsTile*> DetailsTileSection::tiles() const {
    return detailsui::childrenOf<DetailsTile>(container_);
}

void DetailsTileSection::unloadContent() {
    if (container_) container_->removeChildren(0, -1, true);
}

void DetailsTileSection::positionItems() {
    if (!title_) return;
    const double sY = detailsui::sY();
    container_->setPosition(30 * detailsui::sX(), title_->y() + title_->height() + 15 * sY);
    // The box is a child of the section, not of the container, so the container's height does not
    // cover it.
    if (loadingBox_)
        separator_->setY(loadingBox_->y() + loadingBox_->height() + 60 * sY);
    else
        separator_->setY(container_->y() + container_->height() + 30 * sY);
}

// With max 4 and 3 loaded, 7 reports mean 4 failures, fewer than 5 * 1, so the batch goes on; an
// 8th report that fails ends it. With nothing loaded it takes 20 failures.
bool DetailsTileSection::batchComplete(int max, int reports, int successes) {
    if (successes >= max) return true;
    return reports > max && reports - successes >= FAILURE_FACTOR * (max - successes);
}

void DetailsTileSection::startBatch(int max) {
    const double sY = detailsui::sY();
    // A box still up from an unfinished batch is replaced; one that is already fading is no longer
    // held here and finishes its own tween.
    if (loadingBox_) removeChild(loadingBox_, true);
    loadingBox_ = addChild(new display::Sprite());
    spinner_ = loadingBox_->addChild(new Loading(150 * sY, 0, 0.3 * sY));
    spinner_->startLoading(QStringLiteral("white"));
    display::TextField* label = detailsui::label(QString(), QStringLiteral("Lato-Regular"), 24,
                                                 viewsupport::themeColor(QStringLiteral("Color")), 300 * sY);
    display::TextFormat format = label->format();
    format.hAlign = display::HAlign::Center;
    label->setFormat(format);
    loadingLabel_ = loadingBox_->addChild(label);
    const double spinnerBottom = spinner_->getBounds(loadingBox_).bottom();
    // The spinner is drawn about its centre: it sits on the box's top edge, the label below it.
    spinner_->setY(spinner_->y() - spinner_->getBounds(loadingBox_).top());
    loadingLabel_->setY(spinnerBottom - spinner_->getBounds(loadingBox_).top() + 10 * sY);
    loadingBox_->setPosition((viewsupport::stageWidth() - 300 * sY) / 2, 60 * sY);
    loadingCountMax_ = max;
    loadingCountCurrent_ = 0;
    loadingCountCurrentSuccess_ = 0;
    updateLabel(0);
}

void DetailsTileSection::updateLabel(int shown) {
    if (loadingLabel_) loadingLabel_->setText(QStringLiteral("%1/%2").arg(shown).arg(loadingCountMax_));
}

void DetailsTileSection::countReport(bool success) {
    if (!loadingBox_) return; // a report after the batch has ended
    ++loadingCountCurrent_;
    if (success) ++loadingCountCurrentSuccess_;
    // Only loaded files are shown, so a failure leaves the text as it was.
    updateLabel(loadingCountCurrentSuccess_);
    if (!batchComplete(loadingCountMax_, loadingCountCurrent_, loadingCountCurrentSuccess_)) return;
    // Cleared before loadPreviews, so that a layout or a new batch started from there does not
    // meet the old box.
    display::Sprite* box = std::exchange(loadingBox_, nullptr);
    spinner_ = nullptr;
    loadingLabel_ = nullptr;
    // The box can be deleted with the section while the tween runs.
    QPointer<display::Sprite> boxGuard(box);
    anim::Juggler::main().tween(box, 0.4, {{"alpha", 0.0}}, [boxGuard] {
        if (boxGuard) boxGuard->removeFromParent(true);
    });
    loadPreviews();
}

void DetailsTileSection::placeTiles(const QList<DetailsTile*>& list, const QString& emptyKey, int columns,
                                    double rowGap) {
    // The old tiles are disposed first, so the list must hold newly made tiles, not ones still in
    // the container.
    unloadContent();
    const double gap = 20 * detailsui::sX();
    double x = 0, y = 0;
    int placed = 0;
    for (DetailsTile* tile : list) {
        container_->addChild(tile);
        tile->setPosition(x, y);
        tile->addEventListener(DetailsTile::ENTRY_CLICKED, [this, tile](const display::Event&) {
            if (!is_clickable_) return;
            viewsupport::playSound(QStringLiteral("click"));
            tile->showContent();
        });
        x += DetailsTile::SIZE * detailsui::sX() + gap;
        // At scale 1 with 4 columns and rowGap 20, tiles sit at x 0, 150, 300 and 450, and the
        // fifth goes back to x 0 at y 150. columns must not be 0.
        if (++placed % columns == 0) {
            x = 0;
            y += (DetailsTile::SIZE + rowGap) * detailsui::sX();
        }
    }
    if (placed == 0) container_->addChild(detailsui::emptyText(emptyKey));
    if (app) Downloads::current().dispatchBgLoadFinished();
}

void DetailsTileSection::loadQueued(std::function<void()> then) {
    QPointer<DetailsTileSection> self(this);
    MyAssetManager::getInstance()->loadQueue([self, then] {
        // The queue may finish after the section is gone. then runs only if the section still
        // lives, so it may use the section's members.
        if (!self) return;
        try {
            then();
        } catch (const std::exception& e) {
            // The section stays as far as it got; the rest of the page goes on.
            if (self->app) self->app->uncaughtErrorHandler(QStringLiteral("DetailsTileSection"), e.what());
        }
    });
}
