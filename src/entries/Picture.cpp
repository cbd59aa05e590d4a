/*
 * Shows a node's picture, video preview or file tile in a chat bubble, reveals it and tells the
 * chat when the story may go on. build() draws the bubble and calls choosePreview(), which leads
 * to layoutTile() or, at once or after a download or file load, to layoutPicture(). Both layouts
 * finish with startReveal(), and revealEnded() then reports the picture ready or starts the finger
 * hint and waits for onTap(). The node's click count selects the payload names, so the first tap
 * can lead to choosePreview() running again with another picture.
 */
#include "entries/Picture.h"
#include "core/hub/FlowTestHooks.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"
#include "core/hub/SoundAndVideo.h"
#include "core/hub/StoryHandovers.h"

#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/Network.h"
#include "data/SettingsModel.h"
#include "entries/ChatEntryAvatar.h"
#include "entries/ContactBubbleSupport.h"
#include "entries/FileContainer.h"
#include "frame/Loading.h"
#include "frame/ViewSupport.h"
#include "media/BackgroundloadsModel.h"
#include "media/BgloadInline.h"
#include "media/ReflinksModel.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"
#include "story/Node.h"
#include "story/NodesModel.h"
#include "story/PayloadValues.h"
#include "story/Variable.h"
#include "story/VariablesModel.h"

#include <QJsonObject>
#include <QPointer>
#include <algorithm>
#include <cmath>

using namespace contactBubble;

namespace {
// A blurred copy of a picture: scaled far down and smoothly up again, which reads as a strong
// blur at a fraction of a real filter's cost; it is laid over the sharp picture and faded out.
display::TexturePtr blurredCopy(const display::Texture& texture) {
    // A picture of 480 by 240 shrinks to 20 by 10 and comes back as 80 by 40; addBlur() stretches
    // that over the picture. The lower limit of 2 keeps a very thin picture from shrinking to an
    // empty image.
    const QImage source = texture.toImage();
    if (source.isNull()) return nullptr;
    const QSize small(std::max(2, source.width() / 24), std::max(2, source.height() / 24));
    const QImage tiny = source.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage soft = tiny.scaled(small * 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return display::Texture::fromImage(soft);
}

// The preview of a node's clicked state: its own, else the plain preview, else the clicked file.
QString clickedPreview(const Node* node) {
    // onTap() loads the picture by this name and choosePreview() checks downloads by it, so both
    // follow the same order of fallbacks.
    QString name = payloadText(node, "filename_clicked_preview");
    if (!story::isSetValue(name)) name = payloadText(node, "filename_preview");
    if (!story::isSetValue(name)) name = payloadText(node, "filename_clicked");
    return name.trimmed();
}

} // namespace

Picture::Picture(ChatHost* parentChat, Node* node, bool sound, bool showArrow, double gap)
    : ChatEntry(QStringLiteral("picture")), parentChat_(parentChat), sound_(sound), showArrow_(showArrow) {
    node_ = node;
    setGap(gap);
    // A silent entry counts as already shown: show() does not treat it as a first appearance, and
    // hide() acts on its parts from the start.
    initialized_ = !sound_;
    language_ = viewsupport::language();
    chatTypeChapter_ = chatTypeOfNode(node);
    chatType_ = speakerOf(node, chatTypeChapter_);
    const QString side = payloadText(node, "side");
    // A node without a side is on the left; any text other than "left" puts it on the right.
    left_ = side.isEmpty() || side == QLatin1String("left");
    addEventListener(ADDED, [this](const display::Event& e) {
        if (e.target == this && !built_) build();
    });
    // The reveal and the blur run on the main juggler rather than in the entry, so they are ended
    // here along with the hint and the fades.
    addEventListener(REMOVED, [this](const display::Event& e) {
        if (e.target != this) return;
        stopHint();
        stopFades({bubbleGroup_, timeLabel_});
        anim::Juggler::main().removeTweens(this);
    });
}

// The texture is given back here and in choosePreview(), not on removal, so an entry that is taken
// out and added again still has its picture.
Picture::~Picture() {
    stopHint();
    anim::Juggler::main().removeTweens(this);
    releaseTexture();
}

// Together with setAnimProperty() this lets the juggler tween the reveal's progress and the blur
// by name; other names go to the base class.
double Picture::animProperty(const QString& name) const {
    if (name == QLatin1String("current_pct")) return current_pct_;
    if (name == QLatin1String("current_blur")) return current_blur_;
    return ChatEntry::animProperty(name);
}

void Picture::setAnimProperty(const QString& name, double value) {
    if (name == QLatin1String("current_pct")) {
        current_pct_ = int(std::lround(value));
    } else if (name == QLatin1String("current_blur")) {
        current_blur_ = int(std::lround(value));
        // Blur runs from 0 to 10 and alpha from 0 to 1, so 4 gives 0.4. The unrounded value is
        // used, which keeps the fade smooth although the field holds whole numbers.
        if (blur_) blur_->setAlpha(std::clamp(value / 10.0, 0.0, 1.0));
    } else {
        ChatEntry::setAnimProperty(name, value);
    }
}

// Clicks alone are not enough: a node without a clicked file keeps its first look however often it
// is tapped.
bool Picture::isClicked() const {
    return node_ && node_->clicks > 0 && payloadSet(node_, "filename_clicked");
}

// An empty value or 1 lets the story go on. Anything else holds it, also "0" and text that is no
// number, since that converts to 0.
bool Picture::holdsStory() const {
    const QString v = payloadText(node_, "load_next_node").trimmed();
    return !v.isEmpty() && v.toDouble() != 1;
}

// The rectangle is in the coordinates of bubbleGroup_, which is itself shifted on the left side;
// it is empty before build().
QRectF Picture::bubbleRect() const {
    return bubble_ ? QRectF(bubble_->x(), bubble_->y(), bubble_->width(), bubble_->height()) : QRectF();
}

void Picture::build() {
    built_ = true;
    const double s = sy();
    if (left_) avatar_ = addSpeakerAvatar(this, chatType_, chatTypeChapter_, showArrow_);
    // The avatar follows by itself; the speaker's name may have changed too.
    onAvatarChanged(this, [this](int id) {
        // Right-hand entries have no name to refresh, and left-hand ones have a label only when
        // the arrow is shown.
        if (left_ && refreshChatType(chatType_, id) && nameLabel_)
            nameLabel_->setText(lang(chatType_.value(QStringLiteral("name")).toString()));
    });
    bubbleGroup_ = new display::Sprite();
    // On the left the whole group moves over to leave a column for the avatar.
    bubbleGroup_->setX(left_ ? 62 * sx() : 0);
    const bool observed = isBeobachtung(chatTypeChapter_);
    const QString tintKey =
        left_ ? (observed ? "Chat.BubbleBeobachtung" : "Chat.Bubble")
              : (observed ? "ChatMessageRight.BubbleBeobachtung" : "ChatMessageRight.Bubble");
    const QColor tint = themeColor(tintKey);
    arrow_ = arrowImage(left_ ? QStringLiteral("bubble_arrow") : QStringLiteral("bubble_arrow_right"), tint);
    arrow_->setPosition(left_ ? 11 * s : stageWidth() - arrow_->width(), 15 * s);
    bubble_ = bubbleImage(tint, BOX_SIZE * sx() + 20, BOX_SIZE * s + 20);
    // Bubble and arrow overlap by 2 scaled units so that no gap shows. On the right the bubble's
    // right edge hangs on the arrow, which is why each later change of width there is followed by
    // a new x.
    bubble_->setX(left_ ? arrow_->x() + arrow_->width() - 2 * s : arrow_->x() + 2 * s - bubble_->width());
    bubbleGroup_->addChild(bubble_);
    bubbleGroup_->addChild(arrow_);
    // The arrow is hidden rather than left out, because the bubble's position is worked out from
    // it; entries with and without an arrow therefore line up.
    if (!showArrow_) {
        arrow_->setVisible(false);
        if (avatar_) avatar_->setVisible(false);
    } else if (left_) {
        nameLabel_ = makeLabel(QStringLiteral("Lato-Light"), 26 * s, nameColor(chatType_), false, 0);
        nameLabel_->setText(lang(chatType_.value(QStringLiteral("name")).toString()));
        nameLabel_->setPosition(bubble_->x() + 25 * sx(), 5);
        bubbleGroup_->addChild(nameLabel_);
    }
    timeLabel_ = makeLabel(QStringLiteral("Lato-Light"), 14 * s, themeColor(QStringLiteral("Chat.TimeLabel")),
                           false, 0);
    timeLabel_->setText(entryTime(node_));
    timeLabel_->setName(QStringLiteral("timeLabel"));
    addChild(bubbleGroup_);
    addChild(timeLabel_);
    setTouchable(true);
    // The layouts measure against the bubble, the arrow and the name label and may end the reveal
    // at once, so everything above must exist by now.
    choosePreview();

    bubbleGroup_->setAlpha(0);
    timeLabel_->setAlpha(0);
    // The parts start invisible and show() brings them in one millisecond later, after the current
    // call has finished.
    timekeeping::Clock::instance().singleShot(
        1, [this] { show(); }, this);
}

// Replaces whatever preview is there with the one for the node's present click state. It runs from
// build() and again when the picture for the clicked state has been loaded after the first tap.
void Picture::choosePreview() {
    const bool clicked = isClicked();
    const QString kind = payloadText(node_, clicked ? "type_clicked" : "type");
    QString name;
    if (clicked) {
        name = clickedPreview(node_);
    } else {
        name = payloadText(node_, "filename_preview");
        if (name.isEmpty()) name = payloadText(node_, "filename");
        name = name.trimmed();
    }
    // What was built before goes.
    if (box_) bubbleGroup_->removeChild(box_, true);
    if (tile_) bubbleGroup_->removeChild(tile_, true);
    if (spinner_) spinner_->removeFromParent(true);
    // picture_ and blur_ sit inside the box or tile that was just removed, so their pointers are
    // cleared with it; otherwise a later tween step would reach a blur that is gone.
    box_ = nullptr;
    picture_ = nullptr;
    blur_ = nullptr;
    tile_ = nullptr;
    spinner_ = nullptr;
    errorIcon_ = nullptr;
    // The release goes by shownTexture_, so it must come before the next layout overwrites that
    // name, and it follows the removal of the images that used the texture.
    releaseTexture();

    static const QStringList boxed = {QStringLiteral("sticker"), QStringLiteral("picture"),
                                      QStringLiteral("chatverlauf")};
    // A video is boxed only when there is a name for its picture; without one it gets the file
    // tile, like the kinds not listed.
    isPicture_ = boxed.contains(kind) || (kind == QLatin1String("video") && story::isSetValue(name));
    if (!isPicture_) return layoutTile();
    const BackgroundloadsModel& downloads = Start::current().backgroundloadsModel();
    // True for a file that belongs to a download and has not arrived yet. A file no download knows
    // counts as not waiting and goes the normal way through loadPicture().
    auto waiting = [&](const QString& file) {
        return downloads.isFileInBackgroundload(file, language_) && !downloads.isFileLoaded(file, language_);
    };
    if (story::isSetValue(name) && (waiting(name + ".png") || waiting(name + ".jpg")))
        startInlineDownload(name);
    else
        loadPicture();
}

void Picture::startInlineDownload(const QString& name) {
    const double s = sy();
    // The bubble takes the full box size while the bar is in it; layoutPicture() fits it to the
    // real picture afterwards.
    bubble_->readjustSize(BOX_SIZE * sx(), BOX_SIZE * s);
    if (!left_) bubble_->setX(arrow_->x() + 2 * s - bubble_->width());
    // Makes revealEnded() refresh the chat list as well.
    downloaded_ = true;
    QPointer<Picture> self(this);
    inline_ = new BgloadInline({name + ".png", name + ".jpg"}, 60 * s, language_, [self](bool) {
        // Whatever the download says, what exists on disk is shown now.
        if (!self || self->isDisposed()) return;
        // Hidden at once, since the files may still have to be loaded; layoutPicture() takes the
        // bar out.
        if (self->inline_) self->inline_->setVisible(false);
        self->loadPicture();
    });
    // Centres the bar across the bubble: with a scale of 1 and a bubble 300 wide it starts 120
    // from the left edge.
    inline_->setPosition(bubble_->x() + (bubble_->width() - 60 * s) / 2, bubble_->height() / 2);
    bubbleGroup_->addChild(inline_);
    inline_->startBgload();
}

// Settles which file stands for the picture and sees that its texture is loaded before
// layoutPicture() runs. That method is called directly when the texture is there already or no
// file can be found.
void Picture::loadPicture() {
    const bool clicked = isClicked();
    QString preview = payloadText(node_, clicked ? "filename_clicked_preview" : "filename_preview").trimmed();
    if (clicked && !story::isSetValue(preview)) preview = payloadText(node_, "filename_preview").trimmed();
    const bool usesPreview = clicked ? story::isSetValue(preview) : !preview.isEmpty();
    QString name =
        usesPreview ? preview : payloadText(node_, clicked ? "filename_clicked" : "filename").trimmed();
    filename_ = payloadText(node_, clicked ? "filename_clicked" : "filename").trimmed();
    // Left empty when the file itself is shown; layoutPicture() takes that as the sign to cut out
    // the part given by x and y.
    filename_preview_ = usesPreview ? preview : QString();
    MyAssetManager* store = MyAssetManager::getInstance();
    // German pictures carry no suffix. For another language a loaded variant wins: "cat" becomes
    // "cat_en" for "en" if that texture exists, and stays "cat" otherwise.
    if (language_ != QLatin1String("de") &&
        store->checkStandaloneTextureName(name + QLatin1Char('_') + language_))
        name += QLatin1Char('_') + language_;
    if (!name.isEmpty() && store->checkStandaloneTextureName(name)) return layoutPicture(name);
    QString texture;
    const QStringList files = pictureFiles(name, language_, &texture);
    // With no file to load, the name goes on as it is, and layoutPicture() reports the miss and
    // shows the placeholder.
    if (files.isEmpty()) return layoutPicture(name);
    loadFiles(
        files, [this, texture] { layoutPicture(texture); }, this);
}

void Picture::layoutPicture(const QString& texture) {
    // File loading can finish after the entry has been disposed, and there is nothing left to lay
    // out then.
    if (isDisposed() || !bubbleGroup_) return;
    const double s = sy();
    const double h = sx();
    MyAssetManager* store = MyAssetManager::getInstance();
    display::Image* picture = nullptr;
    if (!texture.isEmpty() && store->checkStandaloneTextureName(texture))
        picture = store->getTextureAsImage(texture);
    if (picture) {
        shownTexture_ = texture;
        // Only a texture taken from the store under its own name is marked as held; the
        // placeholder is never given back by releaseTexture().
        holdsTexture_ = true;
    } else {
        // Neither loaded nor on disk (or unreadable): the placeholder, and the chat goes on.
        reportMissing(QStringLiteral("Picture is missing: ") + (texture.isEmpty() ? "(no name)" : texture));
        shownTexture_ = QStringLiteral("picture_missing");
        picture = image(shownTexture_);
    }
    picture->setTouchable(false);
    const double tw = picture->texture() ? picture->texture()->width() : PICTURE_SIDE;
    const double th = picture->texture() ? picture->texture()->height() : PICTURE_SIDE;
    // The shorter side becomes 300 px, the other keeps the proportions.
    const double factor = PICTURE_SIDE * s / std::max(1.0, std::min(tw, th));
    double pw = tw * factor, ph = th * factor;
    picture->readjustSize(pw, ph);
    // The box is never larger than the picture, so no empty border shows inside it.
    const double boxW = std::min(BOX_SIZE * h, pw);
    const double boxH = std::min(BOX_SIZE * s, ph);
    box_ = new display::Sprite();
    box_->setName(QStringLiteral("previewBox"));
    box_->setClipRect(QRectF(0, 0, boxW, boxH));
    box_->setTouchable(false);
    if (filename_preview_.isEmpty()) {
        // The box shows the square that begins at these fractions (kept inside the picture).
        const double fx = std::clamp(payloadText(node_, "x").toDouble(), 0.0, 1.0);
        const double fy = std::clamp(payloadText(node_, "y").toDouble(), 0.0, 1.0);
        // For a picture 450 wide in a box of 300, an x of 0.2 shifts it by 90. An x of 0.5 would
        // shift it by 225 but stops at 150, where the picture's right edge meets the box's.
        picture->setPosition(-std::min(fx * pw, pw - boxW), -std::min(fy * ph, ph - boxH));
    } else if (payloadText(node_, isClicked() ? "type_clicked" : "type") == QLatin1String("video")) {
        // A video's preview is fitted to the box instead of being cut. pw and ph follow, because
        // the blur laid over it takes its size from them.
        picture->readjustSize(boxW, boxH);
        pw = boxW;
        ph = boxH;
    }
    box_->addChild(picture);
    picture_ = picture;
    if (inline_) {
        inline_->removeFromParent(true);
        inline_ = nullptr;
    }

    // The width comes first because the bubble's x on the right side depends on it, and the box is
    // placed from that x. The height follows once the box's top edge is known.
    bubble_->readjustSize(boxW + 20, 0);
    if (!left_) bubble_->setX(arrow_->x() + 2 * s - bubble_->width());
    const double boxX = bubble_->x() + 10;
    const double boxY = nameLabel_ ? nameLabel_->y() + nameLabel_->height() + 5 : 10;
    box_->setPosition(boxX, boxY);
    bubble_->readjustSize(boxW + 20, boxY + boxH + 10);
    // Directly above the bubble, and so beneath the arrow and the name label.
    bubbleGroup_->addChildAt(box_, bubbleGroup_->getChildIndex(bubble_) + 1);

    // A finished node shows its picture sharp at once, without blur or spinner.
    if (node_ && node_->status != NodeStatus::Finished) {
        addBlur(box_, QRectF(picture->x(), picture->y(), pw, ph), picture);
        spinner_ = new Loading(boxX + boxW / 2, boxY + boxH / 2, 0.5 * s);
        spinner_->setTouchable(false);
        bubbleGroup_->addChild(spinner_);
    }
    if (payloadText(node_, "status") == QLatin1String("transmissionerror")) {
        errorIcon_ = image(QStringLiteral("transmissionerror_icon"));
        errorIcon_->readjustSize(100 * s, 100 * s);
        errorIcon_->setPosition(boxX + (boxW - errorIcon_->width()) / 2,
                                boxY + (boxH - errorIcon_->height()) / 2);
        // The icon stays hidden until sharpened() shows it, so it does not appear over the blur.
        errorIcon_->setVisible(false);
        errorIcon_->setTouchable(false);
        bubbleGroup_->addChild(errorIcon_);
    }
    // The tap area copies the bubble's size, so it is added only after the last resizing.
    addTapButton();
    startReveal();
}

// The counterpart of layoutPicture() for nodes that show a file tile. The tile creates its picture
// when it is added, so its width and height can be used only after addChildAt().
void Picture::layoutTile() {
    const double s = sy();
    tile_ = new FileContainer(node_);
    tile_->setScale(0.7);
    bubbleGroup_->addChildAt(tile_, bubbleGroup_->getChildIndex(bubble_) + 1);
    bubble_->readjustSize(tile_->width() + 20, 0);
    if (!left_) bubble_->setX(arrow_->x() + 2 * s - bubble_->width());
    tile_->setPosition(bubble_->x() + 10, nameLabel_ ? nameLabel_->y() + nameLabel_->height() + 2 : 10);
    bubble_->readjustSize(tile_->width() + 20, tile_->y() + tile_->height() + 10);
    if (node_ && node_->status != NodeStatus::Finished) {
        // The blur becomes a child of the tile, so its area is given in the tile's own unscaled
        // units. The tile's scale of 0.7 then shrinks both alike: 168 wide shows as 117.6.
        const QRectF area(0, 0, FileContainer::TILE_WIDTH * s, FileContainer::TILE_HEIGHT * s);
        addBlur(tile_, area, tile_->bg());
        spinner_ = new Loading(tile_->x() + tile_->width() / 2, tile_->y() + tile_->height() / 2, 0.5 * s);
        spinner_->setTouchable(false);
        bubbleGroup_->addChild(spinner_);
    }
    addTapButton();
    startReveal();
}

// Lays the soft copy over the given container as its top child. Without a source texture or a
// readable image it leaves blur_ null, and the picture is simply shown sharp.
void Picture::addBlur(display::DisplayObject* over, const QRectF& area, const display::Image* source) {
    auto* holder = dynamic_cast<display::DisplayObjectContainer*>(over);
    if (!holder || !source || !source->texture()) return;
    display::TexturePtr soft = blurredCopy(*source->texture());
    if (!soft) return;
    blur_ = new display::Image(soft);
    blur_->readjustSize(area.width(), area.height());
    blur_->setPosition(area.x(), area.y());
    blur_->setTouchable(false);
    // Starts at the present blur. After a finished reveal that is 0, so a rebuilt preview does not
    // turn blurred again.
    blur_->setAlpha(std::clamp(current_blur_ / 10.0, 0.0, 1.0));
    blur_->setName(QStringLiteral("blur"));
    holder->addChild(blur_);
}

void Picture::addTapButton() {
    // The tap area gets its size when it is created, so each layout replaces the old one instead
    // of resizing it.
    if (tapButton_) tapButton_->removeFromParent(true);
    // Exactly over the bubble; it takes taps at once, also while the reveal waits.
    tapButton_ = new EntryTapArea(bubble_->width(), bubble_->height());
    tapButton_->setName(QStringLiteral("pictureTap"));
    tapButton_->setPosition(bubble_->x(), bubble_->y());
    tapButton_->setOnTap([this] { onTap(); });
    bubbleGroup_->addChild(tapButton_);
    // The new tap area was added last and would cover the finger, so the finger goes back to the
    // top.
    if (finger_) bubbleGroup_->setChildIndex(finger_, bubbleGroup_->numChildren() - 1);
}

// Works out how long the picture stays blurred and starts that wait. Only boxed pictures wait, and
// only while their node is neither finished nor at its start; a missing or non-numeric
// delay_writing counts as 0.
void Picture::startReveal() {
    double wait = 0;
    const NodeStatus status = node_ ? node_->status : NodeStatus::Unknown;
    if (isPicture_ && status != NodeStatus::Finished && status != NodeStatus::Start) {
        const double delay = payloadText(node_, "delay_writing").toDouble();
        if (delay > 0) {
            const bool skip = Start::current().settingsModel().isSkipDelayActive();
            // A delay_writing of 3 waits three seconds, or a tenth of a second when delays are
            // skipped. The short wait still runs the reveal through its tween.
            wait = skip ? 0.1 : delay;
            if (spinner_) spinner_->startLoading(QStringLiteral("white"));
        }
    }
    // Without a wait this runs revealEnded() before it returns, so the layout has to be complete
    // by now.
    setPct(100, wait);
    placeTime();
    if (sound_)
        if (hub()) SoundAndVideo::current().playSound(QStringLiteral("message_annie"));
}

// Runs the progress to the given percentage over the delay in seconds, then calls revealEnded().
// Earlier tweens of the entry are dropped first, so an older run cannot end the reveal a second
// time.
void Picture::setPct(int pct, double delay) {
    anim::Juggler::main().removeTweens(this);
    if (delay <= 0) {
        current_pct_ = pct;
        revealEnded();
        return;
    }
    QPointer<Picture> self(this);
    anim::Juggler::main().tween(this, delay, QVariantMap{{"current_pct", double(pct)}, {"easing", "linear"}},
                                [self] {
                                    if (self) self->revealEnded();
                                });
}

void Picture::revealEnded() {
    if (spinner_) spinner_->stopLoading();
    QPointer<Picture> self(this);
    // A picture with a blur is cleared over 0.3 seconds; one without is finished on the spot.
    if (blur_ || current_blur_ > 0) {
        anim::Juggler::main().tween(this, 0.3, QVariantMap{{"current_blur", 0.0}, {"easing", "linear"}},
                                    [self] {
                                        if (self) self->sharpened();
                                    });
    } else {
        sharpened();
    }
    // The ready report does not wait for the blur to clear. A node that holds the story and has
    // not been tapped reports nothing yet and gets the finger hint instead.
    if (node_ && (node_->clicks > 0 || !holdsStory())) {
        dispatchReady();
    } else {
        startHint(CLICK_FINGER_DELAY);
        Hub* app = hub();
        // In a running flow test nobody touches the screen, so the entry taps itself.
        if (app && FlowTestHooks::current().ablauftestActive()) onTap();
        // A picture in transmission error takes no taps, so nothing could ever end the chat's
        // wait for its viewer: the chat goes on as if it had been opened and closed.
        if (payloadText(node_, "status") == QLatin1String("transmissionerror")) dispatchClosed();
    }
    if (downloaded_) {
        // The chat is copied, so the delayed call does not read the entry's fields.
        const QVariantMap chat = chatTypeChapter_;
        timekeeping::Clock::instance().singleShot(
            1,
            [chat] {
                if (hub()) StoryHandovers::current().updateChatlist(chat);
            },
            this);
    }
}

void Picture::sharpened() {
    // Set to 0 explicitly, so the end state is exact even when no tween ran, and a later reveal
    // finds nothing to clear.
    current_blur_ = 0;
    if (blur_) {
        blur_->removeFromParent(true);
        blur_ = nullptr;
    }
    if (spinner_) {
        spinner_->removeFromParent(true);
        spinner_ = nullptr;
    }
    if (errorIcon_) errorIcon_->setVisible(true);
}

// Both reports go out on the next turn: a preview that is ready while the entry is being added
// would otherwise report before the chat page has started to listen, and the story would stall.
void Picture::dispatchReady() {
    // The id is read now and travels with the delayed report; 0 stands for an entry without a
    // node.
    const QVariantMap data{{"node", node_ ? node_->id : 0}};
    timekeeping::Clock::instance().singleShot(
        0, [this, data] { dispatchEventWith(EVENT_PICTUREREADY, false, data); }, this);
}

// Ends the chat's wait for a viewer. It is called when a viewer closes, when a tap on a node that
// holds the story opens none, and for such a node in transmission error.
void Picture::dispatchClosed() {
    const QVariantMap data{{"node", node_ ? node_->id : 0}};
    timekeeping::Clock::instance().singleShot(
        0, [this, data] { dispatchEventWith(EVENT_PICTURECLOSED, false, data); }, this);
}

void Picture::releaseTexture() {
    // The flag makes a repeated call harmless: choosePreview() and the destructor both come here,
    // but one hold is given back once.
    if (holdsTexture_) MyAssetManager::getInstance()->removeMyTexture(shownTexture_);
    holdsTexture_ = false;
}

// Puts the time below the bubble, flush with its outer side. On the right, with the group at 0, a
// bubble at 400 that is 200 wide and a label of 40 give an x of 560. A label hidden by hideTime()
// is left alone.
void Picture::placeTime() {
    if (!timeLabel_ || !timeLabel_->visible() || !bubble_) return;
    const double y = bubble_->y() + bubble_->height() + 5 * sy();
    if (left_)
        timeLabel_->setPosition(bubbleGroup_->x() + bubble_->x(), y);
    else
        timeLabel_->setPosition(bubbleGroup_->x() + bubble_->x() + bubble_->width() - timeLabel_->width(), y);
}

// Runs one round of the finger hint and starts the next when it ends. After the delay in seconds
// the finger appears and shrinks to its normal size within one second; 2.5 seconds after appearing
// it fades for 0.6 seconds. The next round starts with a delay of 2, so the finger comes back
// about every 5.1 seconds.
void Picture::startHint(double delay) {
    if (!finger_) {
        finger_ = image(QStringLiteral("click_finger"));
        finger_->readjustSize(100 * sy(), 140 * sy());
        finger_->setTouchable(false);
        finger_->setVisible(false);
        finger_->setName(QStringLiteral("clickFinger"));
        finger_->setPivotX(finger_->width() / 2 / std::max(0.001, finger_->scaleX()));
        bubbleGroup_->addChild(finger_);
    }
    finger_->setPosition((bubble_->x() + bubble_->width()) / 2, bubble_->height() / 2 - gap());
    hintRunning_ = true;
    // The timers of a round are tied to this object. Replacing it drops those of the round before,
    // so two rounds do not overlap.
    delete hintOwner_;
    hintOwner_ = new QObject();
    QObject* owner = hintOwner_;
    QPointer<Picture> self(this);
    timekeeping::Clock::instance().singleShot(
        qint64(std::lround(delay * 1000)),
        [self, owner] {
            if (!self || !self->hintRunning_ || !self->finger_) return;
            display::Image* finger = self->finger_;
            // readjustSize() has already changed the finger's scale, so the normal value is read
            // here rather than taken as 1. A scale of 0.5 jumps to 0.8 and runs back to 0.5.
            const double normalX = finger->scaleX(), normalY = finger->scaleY();
            finger->setVisible(true);
            if (self->hintShownOnce_) {
                finger->setAlpha(0);
                anim::Juggler::main().tween(finger, 0.4, QVariantMap{{"alpha", 1.0}});
            } else {
                finger->setAlpha(1);
            }
            self->hintShownOnce_ = true;
            ++self->hintCycle_;
            finger->setScaleX(normalX + 0.3);
            finger->setScaleY(normalY + 0.3);
            anim::Juggler::main().tween(
                finger, 1, QVariantMap{{"scaleX", normalX}, {"scaleY", normalY}, {"easing", "easeOutSine"}});
            timekeeping::Clock::instance().singleShot(
                2500,
                [self] {
                    if (!self || !self->hintRunning_ || !self->finger_) return;
                    // The hint can be stopped while the finger fades, so hintRunning_ is tested
                    // once more before the next round.
                    anim::Juggler::main().tween(self->finger_, 0.6, QVariantMap{{"alpha", 0.0}}, [self] {
                        if (self && self->hintRunning_) self->startHint(2);
                    });
                },
                owner);
        },
        owner);
}

void Picture::stopHint() {
    // Kept from before the flag is cleared: this method is called from several places, and only
    // the call that really stops a running hint may fade the finger out.
    const bool wasRunning = hintRunning_;
    hintRunning_ = false;
    delete hintOwner_;
    hintOwner_ = nullptr;
    if (finger_ && wasRunning) {
        anim::Juggler::main().removeTweens(finger_);
        if (finger_->visible() && finger_->alpha() > 0)
            anim::Juggler::main().tween(finger_, 0.2, QVariantMap{{"alpha", 0.0}});
    }
}

// Opens what the node names, counts the tap and lets the story go on where it was waiting. The
// order matters: the file is chosen by the old click count, which is raised only afterwards, so
// the first tap still opens the file of the unclicked state.
void Picture::onTap() {
    if (!node_ || payloadText(node_, "status") == QLatin1String("transmissionerror")) return;
    stopHint();
    Hub* app = hub();
    if (!app) return;
    const bool clicked = isClicked();
    const QString name = payloadText(node_, clicked ? "filename_clicked" : "filename").trimmed();
    const QString kind = payloadText(node_, clicked ? "type_clicked" : "type");
    // The viewer gets the size of the preview as laid out, whether that is a box or a tile.
    const double w = box_ ? box_->width() : (tile_ ? tile_->width() : 0);
    const double h = box_ ? box_->height() : (tile_ ? tile_->height() : 0);
    QPointer<Picture> self(this);
    // The viewer can stay open longer than the entry exists, so its closing is reported only if
    // the entry is still there.
    auto closed = [self] {
        if (self) self->dispatchClosed();
    };
    // Set for the kinds that are handed the closing callback. A link has none, and neither does a
    // node without a file name.
    bool opensViewer = false;
    if (story::isSetValue(name)) {
        const QVariantMap pictureData{{"filename", name}, {"scale_type", payloadText(node_, "scale_type")}};
        if (kind == QLatin1String("picture")) {
            opensViewer = true;
            Overlays::current().showFullscreenPicture(pictureData, w, h, closed);
        } else if (kind == QLatin1String("chatverlauf")) {
            opensViewer = true;
            Overlays::current().showChatverlaufPicture(pictureData, w, h, closed);
        } else if (kind == QLatin1String("video")) {
            opensViewer = true;
            SoundAndVideo::current().playVideo(name, closed, false);
        } else if (kind == QLatin1String("link")) {
            const bool ios = Config::getInstance()->os() == QLatin1String("ios");
            if (name == QLatin1String("kelvaro_store_link")) {
                Start::current().reflinksModel().countclickNode(QStringLiteral("Kelvaro"));
                Navigation::current().openLink(ios ? KELVARO_STORE_IOS : KELVARO_STORE_ANDROID);
            } else if (name == QLatin1String("kelvaro2_store_link")) {
                Start::current().reflinksModel().countclickNode(QStringLiteral("Kelvaro Corvundel"));
                Navigation::current().openLink(ios ? KELVARO2_STORE_IOS : KELVARO2_STORE_ANDROID);
            } else {
                // openLink refuses anything but a secure web address.
                Navigation::current().openLink(lang(name));
            }
        }
    }
    // Opening a viewer or a link can run code that removes this entry, and everything below uses
    // its fields.
    if (!self) return;
    // From here on isClicked() is true for a node with a clicked file, so the delayed rebuild
    // below picks the other picture.
    node_->clicks += 1;
    Start::current().nodesModel().saveNode(*node_, Node::CLICKS);
    VariablesModel& variables = Start::current().variablesModel();
    // The story variable mirrors this node's count as text; if there is no such variable, the step
    // is skipped.
    if (Variable* count = variables.getVariableByName(QStringLiteral("fileclicks_count"))) {
        count->value = QString::number(node_->clicks);
        variables.saveVariable(*count);
    }
    // A tap that opens nothing can never report a closing: the chat's wait ends with the tap.
    if (!opensViewer && holdsStory()) dispatchClosed();
    const bool firstTap = node_->clicks == 1;
    // Later taps open the file and are counted, but they neither report the picture ready nor
    // rebuild the preview.
    if (!firstTap) return;
    // One second after the first tap, a node that holds the story is reported ready and its other
    // picture is loaded. The rebuilt preview then reports ready once more, because the click count
    // is above 0, so a listener must accept the report twice.
    if (payloadSet(node_, "filename_clicked")) {
        timekeeping::Clock::instance().singleShot(
            1000,
            [self] {
                if (!self || !self->node()) return;
                if (self->holdsStory()) self->dispatchReady();
                if (hub())
                    Overlays::current().loadPicture(clickedPreview(self->node()), [self](const QVariant&) {
                        // The rebuilt preview's reveal reports it ready again.
                        if (self && !self->isDisposed()) self->choosePreview();
                    });
            },
            this);
    } else if (holdsStory()) {
        dispatchReady();
    }
}

void Picture::show() {
    setStatus(STATUS_SHOWN);
    // Before build() there are no parts to fade and only the status and visibility change; build()
    // calls show() again once the parts exist.
    if (built_) {
        // The reveal plays the sound, not the fade.
        showParts({bubbleGroup_, timeLabel_}, parentChat_, !initialized_, false);
        initialized_ = true;
        bubbleGroup_->setVisible(true);
        if (avatar_) avatar_->setTouchEvent(true);
    }
    setVisible(true);
}

void Picture::hide() {
    setStatus(STATUS_HIDDEN);
    if (avatar_) avatar_->setTouchEvent(false);
    // Parts that were never shown still have their starting alpha of 0, so there is nothing to
    // hide.
    if (built_ && initialized_) hideParts({bubbleGroup_, timeLabel_});
    setVisible(false);
}

void Picture::updateTime(int day) {
    // Only the text changes here; the label keeps its position and visibility.
    if (timeLabel_) timeLabel_->setText(entryTime(node_, day));
}

void Picture::hideTime() {
    if (!timeLabel_) return;
    timeLabel_->setVisible(false);
    // placeTime() skips a hidden label, so the label stays at this position through later layouts.
    timeLabel_->setPosition(0, 0);
}

void Picture::dispose() {
    // The entry's own timers and tweens are stopped before the base class disposes of it, while
    // the parts they work on are still there.
    stopHint();
    stopFades({bubbleGroup_, timeLabel_});
    anim::Juggler::main().removeTweens(this);
    ChatEntry::dispose();
}
