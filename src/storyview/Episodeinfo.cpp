/*
 * Shows an episode's intro and holds back its start button until the current day's media are
 * loaded or the attempt has ended. setEpisode() stores the episode, the node and the skip flag,
 * and fills the page if it is built; show() then fades the pictures in and either checks the
 * download or skips it. The button leads to start(), which goes to the first page for episode 1
 * and through an optional video to nextChapter() for the others. Work that ends later holds the
 * page weakly, because the page removes itself after hiding.
 */
#include "storyview/Episodeinfo.h"
#include "core/hub/FlowTestHooks.h"
#include "core/hub/Navigation.h"
#include "core/hub/SoundAndVideo.h"

#include "core/Config.h"
#include "core/Hub.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/PageContent.h"
#include "frame/ViewSupport.h"
#include "media/BackgroundloadsModel.h"
#include "media/Bgload.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"
#include "story/ChaptersModel.h"
#include "story/NodesModel.h"
#include "story/TutorialsModel.h"

#include <QPointer>

namespace {

// Makes an empty label that takes no touches; build() sets its wrapping and height, and
// setEpisode() its text.
display::TextField* plateLabel(double width, const QString& font, double size, display::HAlign align) {
    display::TextFormat f;
    f.font = font;
    f.size = size;
    f.color = viewsupport::themeColor(QStringLiteral("Color"));
    f.hAlign = align;
    f.vAlign = display::VAlign::Top;
    auto* field = new display::TextField(width, 10, QString(), f);
    field->setTouchable(false);
    return field;
}

} // namespace

// Episodes 3 to 6 derive their keys from the number: 4 gives "episodeinfo4_desc" and
// "introep4.mp4". Episodes 1 and 2 have no video, so start() goes on without one.
Episodeinfo::EpisodeInfo Episodeinfo::episodeInfo(int episode) {
    const QString bg = QStringLiteral("episodeinfo_bg");
    switch (episode) {
    case 2:
        return {bg, QStringLiteral("Episode 2"), QStringLiteral("episodeinfo2_desc"), QString()};
    case 3:
    case 4:
    case 5:
    case 6:
        return {bg, QStringLiteral("Episode %1").arg(episode),
                QStringLiteral("episodeinfo%1_desc").arg(episode),
                QStringLiteral("introep%1.mp4").arg(episode)};
    default:
        return {bg, QStringLiteral("Episode 1"), QStringLiteral("episodeinfo_desc"), QString()};
    }
}

Episodeinfo::Episodeinfo() {
    setName(QStringLiteral("Episodeinfo"));
    buildOnFirstStage([this] { build(); });
    addEventListener(HIDE_FINISHED, [this](const display::Event&) {
        setVisible(false);
        // The next episode is a chapter away and its page is built anew: this one's pictures
        // would wait in memory until then. It goes on the next turn, once the hide is told.
        viewsupport::removeOnNextTurn(this, [this] { return isHidden(); });
    });
}

void Episodeinfo::build() {
    // pictures_ doubles as the sign that the page is built; the other methods test it too.
    if (pictures_) return;
    const double sy = viewsupport::scaleY();
    const double width = viewsupport::stageWidth(), height = viewsupport::stageHeight();

    // Holds the background and the start button, which fade in together. The texts are in a sprite
    // of their own and are not touched by that fade.
    pictures_ = addChild(new display::Sprite());
    pictures_->setName(QStringLiteral("pictures"));
    texts_ = addChild(new display::Sprite());
    texts_->setName(QStringLiteral("texts"));

    startButton_ = pictures_->addChild(new display::Button(
        MyAssetManager::getInstance()->getTexture(QStringLiteral("button_genderconfirm_bg")),
        viewsupport::lang(QStringLiteral("start"))));
    startButton_->setName(QStringLiteral("start"));
    startButton_->setWidth(300 * sy);
    startButton_->setHeight(97 * sy);
    display::TextFormat bf;
    bf.font = Config::DEFAULT_FONT_REG;
    bf.size = 32; // in the face's space, which the button's size scales
    bf.color = Qt::white;
    startButton_->setTextFormat(bf);
    startButton_->setPosition((width - startButton_->width()) / 2,
                              height - 100 * sy - startButton_->height());
    // Stays hidden until checkDownload() finds the day loaded or downloadEnded() runs.
    startButton_->setVisible(false);
    startButton_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) { start(); });

    auto* logo = texts_->addChild(viewsupport::image(QStringLiteral("episodeinfo_logo")));
    logo->readjustSize(600 * sy, 283 * sy);
    logo->setPosition((width - logo->width()) / 2, 0);

    titlePlate_ = texts_->addChild(new display::Sprite());
    auto* titleGround = titlePlate_->addChild(viewsupport::image(QStringLiteral("episode-headline-bg")));
    titleGround->readjustSize(500 * sy, 107 * sy);
    title_ = titlePlate_->addChild(
        plateLabel(500 * sy, Config::DEFAULT_FONT_LIGHT, 42 * sy, display::HAlign::Center));
    title_->setWordWrap(false);
    title_->setHeight(60 * sy);
    // Centres the 60 high line in the 107 high plate, 23.5 units from its top.
    title_->setY((107 * sy - title_->height()) / 2);
    titlePlate_->setPosition((width - 500 * sy) / 2, logo->y() + logo->height() + 5 * sy);

    descriptionPlate_ = texts_->addChild(new display::Sprite());
    auto* descGround = descriptionPlate_->addChild(viewsupport::image(QStringLiteral("episode-text-bg")));
    descGround->readjustSize(640 * sy, 357 * sy);
    // 100 less than the plate; with x at 50 this leaves a margin of 50 on both sides.
    description_ = descriptionPlate_->addChild(
        plateLabel(640 * sy - 100 * sy, Config::DEFAULT_FONT_LIGHT, 32 * sy, display::HAlign::Left));
    description_->setLeading(3 * sy);
    description_->setAutoSize(display::TextAutoSize::Vertical);
    description_->setX(50 * sy);
    descriptionPlate_->setPosition((width - 640 * sy) / 2, titlePlate_->y() + 107 * sy + 5 * sy);

    // The texts end just above the start button, never under the safe space.
    const double groupHeight = descriptionPlate_->y() + 357 * sy;
    const double top =
        std::max(Config::getInstance()->getSafeSpace(), startButton_->y() - 20 * sy - groupHeight);
    texts_->setY(top);

    setVisible(false);
    // Applies what an earlier setEpisode() stored, or episode 1 without a node if there was none.
    setEpisode(currentEpisode_, currentNode_, skipBgload_);
}

// Belongs before show(): it leaves the pictures transparent, and show() is what brings them back.
void Episodeinfo::setEpisode(int episode, const std::optional<Node>& node, bool skip) {
    currentEpisode_ = episode;
    currentNode_ = node;
    skipBgload_ = skip;
    if (!pictures_) return; // built later, with these values
    const EpisodeInfo info = episodeInfo(episode);

    if (bg_) bg_->removeFromParent(true);
    // Index 0 keeps the new background behind the start button, which stays in the same sprite.
    bg_ = pictures_->addChildAt(new PageContent(), 0);
    bg_->setBg(info.background, true, true);

    title_->setText(viewsupport::lang(info.title));
    description_->setText(viewsupport::lang(info.description));
    const double sy = viewsupport::scaleY();
    // Centres the text in its plate: at scale 1 a text 157 high starts at 100. One higher than the
    // plate starts at its top edge instead of above it.
    description_->setY(std::max(0.0, (357 * sy - description_->height()) / 2));

    pictures_->setAlpha(0);
}

void Episodeinfo::show(const QString& animation) {
    anim::Juggler& juggler = anim::Juggler::main();
    // A fade left from an earlier showing would go on changing the alpha and call checkDownload()
    // a second time.
    if (pictures_) juggler.removeTweens(pictures_);
    // Lets the start button act again; start() blocks itself after its first run.
    starting_ = false;
    Page::show(animation);
    if (!pictures_) return;
    if (skipBgload_) {
        pictures_->setAlpha(1);
        // No download is run here. The false takes the path that reports the day along with the
        // event, and the button shows at once.
        downloadEnded(false);
        return;
    }
    if (currentEpisode_ == 1) {
        pictures_->setAlpha(1);
        checkDownload();
        return;
    }
    QPointer<Episodeinfo> self(this);
    // For later episodes the check waits for the end of the fade, so neither button nor bar is
    // brought up before the picture stands.
    juggler.tween(pictures_, FADE_IN_SECONDS, {{"alpha", 1.0}, {"delay", LATER_FADE_DELAY}}, [self] {
        if (self) self->checkDownload();
    });
}

void Episodeinfo::hide(const QString& direction) {
    Page::hide(direction);
}

// Ends in one of three ways: the day is loaded and the button shows, an unfinished bar is started
// again, or a new bar is made. In the last two the button stays hidden until the bar calls
// downloadEnded().
void Episodeinfo::checkDownload() {
    const Start& begun = Start::current();
    const int day = int(begun.settingsModel().getSettingInt(QStringLiteral("current_day")));
    if (begun.backgroundloadsModel().hasDayFinishedLoading(day)) {
        if (downloadGroup_) downloadGroup_->setVisible(false);
        startButton_->setVisible(true);
        pressStartForFlowTest();
        return;
    }
    startButton_->setVisible(false);
    if (downloadGroup_ && !downloadBar_->hasCalledBack()) {
        downloadGroup_->setVisible(true);
        downloadBar_->startBgload();
        return;
    }
    // A bar calls back only once: a later day gets a new one.
    if (downloadGroup_) downloadGroup_->removeFromParent(true);
    const double sy = viewsupport::scaleY();
    downloadGroup_ = addChild(new display::Sprite());
    display::Image* plate =
        downloadGroup_->addChild(viewsupport::image(QStringLiteral("episode-headline-bg")));
    plate->setWidth(500 * sy);
    plate->setHeight(107 * sy);
    QPointer<Episodeinfo> self(this);
    downloadBar_ = new Bgload(day, QStringLiteral("default"), [self](bool success) {
        if (self) self->downloadEnded(success);
    });
    downloadGroup_->addChild(downloadBar_);
    // The bar's track 4 above the plate's middle, its labels below it.
    downloadBar_->setPosition(plate->width() / 2 - Bgload::BGLOADBAR_WIDTH * sy / 2,
                              plate->height() / 2 - 4 * sy - 6 * sy);
    // Centred, with the plate's lower edge 30 units above the safe space at the bottom of the
    // stage.
    downloadGroup_->setPosition(viewsupport::stageWidth() / 2 - plate->width() / 2,
                                viewsupport::stageHeight() - Config::getInstance()->getSafeSpace() - 30 * sy -
                                    plate->height());
    downloadGroup_->setAlpha(0);
    display::Sprite* group = downloadGroup_;
    anim::Juggler::main().tween(group, 0.8, {{"alpha", 1.0}}, [self] {
        // Loading starts only after the plate has faded in. By then the page may be gone or the
        // bar may have called back, so both are tested again.
        if (self && self->downloadBar_ && !self->downloadBar_->hasCalledBack())
            self->downloadBar_->startBgload();
    });
}

// Tells the hub that background loading is needed: with no data after a success, with the current
// day after a failure or a skipped download.
void Episodeinfo::downloadEnded(bool success) {
    if (app) {
        if (success)
            app->sprite().dispatchEventWith(Hub::BGLOAD_NEEDED);
        else
            app->sprite().dispatchEventWith(
                Hub::BGLOAD_NEEDED, false,
                QVariantMap{
                    {"day", Start::current().settingsModel().getSettingInt(QStringLiteral("current_day"))}});
    }
    // Shown after a failure as well, so a broken download does not keep the player on this page.
    if (startButton_) startButton_->setVisible(true);
    if (downloadGroup_) downloadGroup_->setVisible(false);
    pressStartForFlowTest();
}

void Episodeinfo::pressStartForFlowTest() {
    // With the hook active, start() runs as soon as the button is shown, without a press.
    if (FlowTestHooks::current().ablauftestActive()) start();
}

void Episodeinfo::start() {
    // A second press, or one during the video, does nothing until show() clears the flag. Without
    // app the flag is not set, so a later press still counts.
    if (starting_ || !app) return;
    starting_ = true;
    if (currentEpisode_ == 1) {
        TutorialsModel& tutorials = Start::current().tutorialsModel();
        if (Tutorial* info = tutorials.getTutorialByKind(QStringLiteral("episodeinfo"))) {
            // The record in memory is changed along with the saved one, and both before the first
            // page is loaded.
            info->status = 1;
            tutorials.saveTutorial(*info, QVariantMap{{"status", 1}});
        }
        Navigation::current().loadFirstPage(skipBgload_);
        return;
    }
    const EpisodeInfo info = episodeInfo(currentEpisode_);
    if (!info.video.isEmpty()) {
        QPointer<Episodeinfo> self(this);
        // The chapter opens from the video's callback, and only if this page still exists by then.
        SoundAndVideo::current().playVideo(info.video, [self] {
            if (self) self->nextChapter();
        });
        return;
    }
    nextChapter();
}

// Works out which chapter follows, plans its opening for a moment later and asks for the
// ContainerPage right away. target remains 0 unless the node is a chapter end that names a known
// chapter.
void Episodeinfo::nextChapter() {
    if (!app) return;
    Hub* hub = app;
    int target = 0;
    const Start& begun = Start::current();
    if (currentNode_ && currentNode_->type == NodeType::Chapterend) {
        const QJsonValue next = currentNode_->nodePayload.value(QStringLiteral("next_chapter_id"));
        // The id may be stored as text or as a number: "7" and 7 both give "7". A missing value
        // becomes "0", which counts as no chapter.
        const QString id = next.isString() ? next.toString() : QString::number(next.toInt());
        if (!id.isEmpty() && id != QLatin1String("0")) {
            const Chapter* chapter = begun.chaptersModel().getChapterByChapterId(id.toInt());
            // The chapter is passed on by its sort value, not by its id.
            target = chapter ? chapter->sort : 0;
        }
    }
    // Copied because the step below runs 1200 ms later, when this page may already have removed
    // itself.
    const std::optional<Node> node = currentNode_;
    // The chapter opens with the story's model of this start; a reload meanwhile drops the step.
    QPointer<NodesModel> nodes(&begun.nodesModel());
    timekeeping::Clock::instance().singleShot(
        qint64(NEXT_CHAPTER_DELAY * 1000),
        [nodes, node, target] {
            // The progression changes the node it is given: the model's own record, not our copy.
            Node* own = nodes && node ? nodes->getNodeById(node->id) : nullptr;
            // Nothing happens if the model is gone, there was no node, or the model no longer
            // knows its id.
            if (own) nodes->prepareNextChapter(*own, target, true);
        },
        hub->startScope());
    Navigation::current().addPage(QStringLiteral("ContainerPage"));
}

void Episodeinfo::dispose() {
    // Cleared before the base class disposes of the page. From here setEpisode() only stores its
    // values, and show() stops after the base class's part.
    pictures_ = texts_ = nullptr;
    bg_ = nullptr;
    titlePlate_ = descriptionPlate_ = nullptr;
    title_ = description_ = nullptr;
    startButton_ = nullptr;
    Page::dispose();
}
