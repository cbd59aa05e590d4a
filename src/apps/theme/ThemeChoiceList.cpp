/*
 * Lets the player page sideways through the themes and tap one to make it active. show() starts a
 * chain: loadImagesBgLoad() requests picture files that are not loaded, onFileReport() waits until
 * they are settled, loadQueueTheme() loads textures from the disk, and setContent() builds a page
 * and a bullet per theme. With nothing to download the waiting step is skipped. From then on
 * currentIndex_ ties the parts together: it follows the scroll area when a scroll ends, and the
 * bullets and arrows are drawn from it.
 */
#include "apps/theme/ThemeChoiceList.h"
#include "core/hub/Downloads.h"
#include "core/hub/Navigation.h"

#include "apps/theme/ThemechoiceEntry.h"
#include "core/Hub.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/BackButton.h"
#include "frame/Header.h"
#include "frame/Loading.h"
#include "frame/PageContent.h"
#include "frame/Theme.h"
#include "frame/ThemesModel.h"
#include "frame/ViewSupport.h"
#include "media/Backgroundloader.h"
#include "media/BackgroundloadsModel.h"
#include "platform/device/Storage.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/time/Clock.h"
#include "platform/ui/ScrollContainer.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSet>

using namespace viewsupport;

namespace {
constexpr double SCROLL_SECONDS = 0.3;
constexpr double BULLET_ALPHA = 0.1;
constexpr double ARROW_END_ALPHA = 0.3;

display::Button* textureButton(const QString& name, double w, double h) {
    auto* b = new display::Button(MyAssetManager::getInstance()->getTexture(name));
    b->setName(name);
    b->setWidth(w);
    b->setHeight(h);
    b->setScaleWhenDown(1);
    return b;
}
} // namespace

ThemeChoiceList::ThemeChoiceList() {
    setName(QStringLiteral("ThemeChoiceList"));
    // Stays invisible until show(), which also starts the loading; being built fetches nothing.
    setVisible(false);
    buildOnFirstStage([this] { onAddedToStage(); });
}

void ThemeChoiceList::onAddedToStage() {
    const double sY = scaleY(), W = stageWidth();
    auto* body = addChild(new PageContent());
    body->setBg(QStringLiteral("bg_clear"), false, true);
    if (body->pageBg())
        body->pageBg()->setColor(themeColor(QStringLiteral("BackgroundColor")).rgb() & 0xFFFFFF);

    // The lower bound keeps the container from a zero or negative height, whatever maxHeight_
    // holds at this moment.
    area_ = addChild(new ui::ScrollContainer(W - 3, std::max(1.0, maxHeight_)));
    area_->setY(40 * sY);
    area_->setVerticalScrollPolicy(ui::ScrollPolicy::Off);
    area_->setSnapToPages(true);
    // Pages are W apart although the container is 3 px narrower; setContent() places the entries
    // at multiples of the same W.
    area_->setPageWidth(W);
    area_->setHasElasticEdges(true);
    area_->setDecelerationRate(0.99);
    area_->setThrowElasticity(0.05);
    area_->setMinimumDragDistance(0.34);
    area_->setMinimumPageThrowVelocity(3);
    area_->addEventListener(ui::ScrollContainer::SCROLL_COMPLETE,
                            [this](const display::Event&) { onScrollEnded(); });

    // Over the page area, which starts 40 px down and so reaches under the back arrow: a touch
    // on the arrow reaches the back button, not the pages.
    auto* header =
        addChild(new Header(themeColor(QStringLiteral("Header.BackgroundDefault")).rgb() & 0xFFFFFF, false));
    back_ = header->addChild(new BackButton());
    back_->setX(20 * sY);

    nav_ = addChild(new display::Sprite());
    nav_->setX(20 * sY);
    left_ = nav_->addChild(textureButton(QStringLiteral("sliderarrow_left"), 30 * sY, NAV_HEIGHT * sY));
    right_ = nav_->addChild(textureButton(QStringLiteral("sliderarrow_right"), 30 * sY, NAV_HEIGHT * sY));
    right_->setX(W - 40 * sY - right_->width());
    bulletRow_ = nav_->addChild(new display::Sprite());
    left_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) {
        // currentIndex_ catches up when a scroll has ended, so the area's own index is checked
        // too: a tap for the page it already reports starts no new scroll.
        if (currentIndex_ >= 1 && area_->horizontalPageIndex() != currentIndex_ - 1)
            scrollTo(currentIndex_ - 1);
    });
    right_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) {
        if (currentIndex_ + 1 < slideCount_ && area_->horizontalPageIndex() != currentIndex_ + 1)
            scrollTo(currentIndex_ + 1);
    });

    loading_ = addChild(new Loading(W / 2, area_->y() + 50 * sY, 0.3));
    // Repeated now that the area and the navigation row exist, since a height given before the
    // build was merely stored.
    setMaxHeight(maxHeight_);
}

void ThemeChoiceList::setMaxHeight(double height) {
    maxHeight_ = height;
    if (!area_) return;
    area_->setSize(stageWidth() - 3, std::max(1.0, height));
    // At scale 1 and a height of 800 the area runs from 40 to 840 and the row's lower edge lies at
    // 800, 40 above the area's end.
    nav_->setY(area_->y() + height - 40 * scaleY() - NAV_HEIGHT * scaleY());
}

void ThemeChoiceList::show(const QString&) {
    setHidden(false);
    // Paired with the removal in hide() and onGoBack(); without it, showing the page again would
    // add a second listener to the same arrow.
    if (back_)
        back_->addEventListener(
            BackButton::BACK_CLICKED, [this](const display::Event&) { onGoBack(); }, this);
    loadImagesBgLoad();
    setVisible(true);
}

void ThemeChoiceList::hide(const QString&) {
    setHidden(true);
    if (back_) back_->removeEventListeners(BackButton::BACK_CLICKED);
    setVisible(false);
}

void ThemeChoiceList::dispose() {
    Page::dispose();
}

void ThemeChoiceList::loadImagesBgLoad() {
    if (loading_) loading_->startLoading(QStringLiteral("white"));
    themes_ = Start::current().themesModel().getList();
    const QString L = language();
    QList<QVariantMap> batch;
    BackgroundloadsModel& list = Start::current().backgroundloadsModel();
    // Numbers this run. Callbacks of an earlier run hold a smaller number and are ignored, so
    // showing the page again cannot mix two batches.
    const quint64 serial = ++batch_;
    QPointer<ThemeChoiceList> self(this);
    for (const Theme* theme : std::as_const(themes_)) {
        if (theme->filename.isEmpty()) continue;
        const QString file = theme->filename + QStringLiteral(".png");
        if (list.isFileLoaded(file, L)) continue;
        QVariantMap entry = list.getFileByFilename(file, L);
        if (entry.isEmpty()) continue;
        // Set before the entry goes into the batch, because the batch holds a copy.
        Backgroundloader::setCallback(entry, [self, serial](const QVariantMap& report) {
            if (self && serial == self->batch_) self->onFileReport(report);
        });
        batch << entry;
    }
    filesToBgload_ = batch;
    // With nothing to fetch, or no loader to fetch it, the chooser goes straight on with the files
    // already on the disk.
    if (batch.isEmpty() || !Downloads::current().activeBackgroundLoader()) {
        loadingFinished_ = true;
        loadQueueTheme();
        return;
    }
    loadingCountMax_ = int(batch.size());
    loadingCountCurrent_ = loadingCountCurrentSuccess_ = 0;
    // Reset before the files are handed over: a report that came in during that call would
    // otherwise meet the finished flag of an earlier run and be dropped.
    loadingFinished_ = false;
    // At the front of the queue; whatever else was loading goes on after them.
    Downloads::current().activeBackgroundLoader()->addFilesToLoad(batch, true);
}

void ThemeChoiceList::onFileReport(const QVariantMap& report) {
    // A late report must not start the texture loading and the page build a second time.
    if (loadingFinished_) return;
    const QVariantMap object = report.value(QStringLiteral("object")).toMap();
    // The report brings its own copy of the entry, so it is matched by key; a key outside this
    // batch is ignored.
    const QString key = BackgroundloadsModel::keyOf(object);
    int index = -1;
    for (int i = 0; i < filesToBgload_.size(); ++i)
        if (BackgroundloadsModel::keyOf(filesToBgload_[i]) == key) index = i;
    if (index < 0) return;
    // Counts reports, not files: two failures and then a success for one file add three here and
    // one to the successes. The end of the batch is therefore found from the settled marks.
    ++loadingCountCurrent_;
    const bool success = report.value(QStringLiteral("success")).toBool();
    const QString outcome = report.value(QStringLiteral("outcome")).toString();
    if (success) ++loadingCountCurrentSuccess_;
    // An entry is settled when it is in, or when the downloader gives it up (its tries used up,
    // its file refused or unwritable, or the download stopped): the batch never waits for ever.
    QVariantMap& entry = filesToBgload_[index];
    const bool givenUp =
        !success && (outcome == QLatin1String("stopped") || outcome == QLatin1String("write_error") ||
                     object.value(QStringLiteral("loadtries")).toInt() >= Backgroundloader::MAX_LOADTRIES);
    if (success || givenUp) entry.insert(QStringLiteral("settled"), true);
    // One unmarked entry is enough to go on waiting; the report that settles the last one moves
    // the chain on.
    for (const QVariantMap& e : std::as_const(filesToBgload_))
        if (!e.value(QStringLiteral("settled")).toBool()) return;
    loadingFinished_ = true;
    loadQueueTheme();
}

// Queues the theme pictures that are on the disk but not yet known as textures, then has the pages
// built. A theme without a file is passed over here and still gets its page.
void ThemeChoiceList::loadQueueTheme() {
    const QString L = language();
    MyAssetManager* assets = MyAssetManager::getInstance();
    const QDir storage(device::Storage::applicationStorage());
    bool queued = false;
    for (const Theme* theme : std::as_const(themes_)) {
        if (theme->filename.isEmpty()) continue;
        // German names have no suffix. For "en" a theme file name x gives the texture x_en, read
        // from assets/picture/en/x_en.png.
        const QString name =
            L == QLatin1String("de") ? theme->filename : theme->filename + QLatin1Char('_') + L;
        if (assets->checkStandaloneTextureName(name) || assets->getTextureNames(name).contains(name))
            continue;
        const QString file = storage.filePath(
            L == QLatin1String("de")
                ? QStringLiteral("assets/picture/") + theme->filename + QStringLiteral(".png")
                : QStringLiteral("assets/picture/") + L + QLatin1Char('/') + name + QStringLiteral(".png"));
        if (!QFileInfo::exists(file)) continue;
        assets->enqueue(file);
        queued = true;
    }
    QPointer<ThemeChoiceList> self(this);
    // The zero timer applies with and without a queue, so setContent() runs neither inside the
    // asset loader's callback nor inside show(). The guard covers a chooser deleted in between.
    auto build = [self] {
        timekeeping::Clock::instance().singleShot(0, [self] {
            if (self) self->setContent();
        });
    };
    if (queued)
        assets->loadQueue(build);
    else
        build();
}

void ThemeChoiceList::setContent() {
    if (!area_) return;
    const double sY = scaleY(), W = stageWidth();
    loading_->stopLoading();
    // Pages and bullets of an earlier build go first; otherwise showing the chooser again would
    // stack a second set over them.
    for (ThemechoiceEntry* entry : std::as_const(entries_))
        entry->removeFromParent(true);
    for (display::Button* bullet : std::as_const(bullets_))
        bullet->removeFromParent(true);
    entries_.clear();
    bullets_.clear();
    // Counted from the area's top at 40, this ends a page exactly where setMaxHeight() puts the
    // top of the navigation row.
    const double pageHeight = maxHeight_ - NAV_HEIGHT * sY - 40 * sY;
    for (int i = 0; i < themes_.size(); ++i) {
        auto* entry = area_->content()->addChild(new ThemechoiceEntry(themes_[i], pageHeight));
        entry->setX(i * W);
        // The event's name is read as a number and used as the theme's id; text that is no number
        // becomes 0.
        entry->addEventListener(ThemechoiceEntry::ONTRIGGERED, [this](const display::Event& e) {
            onSetTheme(e.data.toMap().value(QStringLiteral("name")).toInt());
        });
        entries_ << entry;
        auto* bullet = bulletRow_->addChild(textureButton(QStringLiteral("badge_bg"), 20 * sY, 20 * sY));
        bullet->setName(QString::number(i));
        bullet->setX(i * 30 * sY);
        bullet->setAlpha(BULLET_ALPHA);
        bullet->addEventListener(display::Button::TRIGGERED, [this, i](const display::Event&) {
            if (area_->horizontalPageIndex() != i) scrollTo(i);
        });
        bullets_ << bullet;
    }
    slideCount_ = int(themes_.size());
    // Set before the jump below, which needs the pages to have their extent: four themes at W =
    // 640 give a width of 2560.
    area_->setContentSize(slideCount_ * W, pageHeight);
    area_->refreshContent();
    // Keeps the player's page when the list is built again. If the list has become shorter this is
    // its last page, and 0 if it is empty.
    currentIndex_ = std::clamp(currentIndex_, 0, std::max(0, slideCount_ - 1));
    area_->scrollToPageIndex(currentIndex_, 0, 0);
    // The test fails for an empty list, where index 0 has no bullet.
    if (currentIndex_ < bullets_.size()) bullets_[currentIndex_]->setAlpha(1);
    updateArrows();
    QPointer<ThemeChoiceList> self(this);
    timekeeping::Clock::instance().singleShot(0, [self, sY] {
        if (!self || !self->bulletRow_) return;
        // Bullets are 20 wide and 30 apart, so the gap after the last one is taken off: five make
        // 5 * 30 - 10 = 140, which at W = 640 puts the row at (640 - 40 - 140) / 2 = 230.
        const double rowW = self->bullets_.isEmpty() ? 0 : self->bullets_.size() * 30 * sY - 10 * sY;
        self->bulletRow_->setPosition((stageWidth() - 40 * sY - rowW) / 2, (NAV_HEIGHT * sY - 20 * sY) / 2);
    });
}

void ThemeChoiceList::scrollTo(int page) {
    // Starts the movement and nothing else; bullets and arrows change in onScrollEnded().
    area_->scrollToPageIndex(page, 0, SCROLL_SECONDS);
}

void ThemeChoiceList::onScrollEnded() {
    const int page = area_->horizontalPageIndex();
    // A drag that snaps back to the same page changes nothing, and an index without a bullet is
    // not taken over.
    if (page == currentIndex_ || page < 0 || page >= bullets_.size()) return;
    if (currentIndex_ >= 0 && currentIndex_ < bullets_.size())
        bullets_[currentIndex_]->setAlpha(BULLET_ALPHA);
    bullets_[page]->setAlpha(1);
    currentIndex_ = page;
    updateArrows();
}

void ThemeChoiceList::updateArrows() {
    // Both arrows stay in their places; one with no page its way is drawn faint, so the player
    // sees that it leads nowhere rather than touching it in vain.
    left_->setAlpha(currentIndex_ >= 1 ? 1.0 : ARROW_END_ALPHA);
    right_->setAlpha(currentIndex_ + 1 < slideCount_ ? 1.0 : ARROW_END_ALPHA);
}

void ThemeChoiceList::onSetTheme(int id) {
    ThemesModel& themesModel = Start::current().themesModel();
    Theme* theme = themesModel.getById(id);
    // An id the model does not know leaves the active theme alone and causes no reload.
    if (!theme) return;
    themesModel.setActive(theme);
    // The reload builds every view anew in the theme, this chooser among them.
    HubPointer hub(app);
    // Waits until the tap has been handled, because the reload replaces the very entry that sent
    // it.
    timekeeping::Clock::instance().singleShot(0, [hub] {
        if (hub) Navigation::current().reload();
    });
}

void ThemeChoiceList::onGoBack() {
    // Taken off first, so a second tap on the arrow does not ask for the page again.
    if (back_) back_->removeEventListeners(BackButton::BACK_CLICKED);
    playSound(QStringLiteral("click"));
    addPage(QStringLiteral("ContainerPage"));
    hide();
}
