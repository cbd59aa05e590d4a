/*
 * Lays out a sticker entry once it is added to the display list, then fetches its picture from
 * memory or from shipped files and fades the parts in. build() creates the parts and schedules
 * show(); showPicture() fills the box, at once or when loading finishes, so the two may come in
 * either order. The layout doesn't depend on the picture, because an invisible frame already gives
 * the box its size.
 */
#include "entries/Sticker.h"

#include "core/AssetFiles.h"
#include "core/MyAssetManager.h"
#include "entries/ChatEntryAvatar.h"
#include "entries/ContactBubbleSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"
#include "story/Node.h"

#include <algorithm>

using namespace contactBubble;

Sticker::Sticker(ChatHost* parentChat, Node* node, bool sound, bool showArrow, double gap)
    : ChatEntry(QStringLiteral("sticker")), parentChat_(parentChat), sound_(sound), showArrow_(showArrow) {
    node_ = node;
    setGap(gap);
    // Without sound the entry counts as already shown, so show() passes false for the first-time
    // flag and hide() may clear the alpha from the start.
    initialized_ = !sound_;
    chatTypeChapter_ = chatTypeOfNode(node);
    chatType_ = speakerOf(node, chatTypeChapter_);
    // Missing or "right": the player's side; any other value (normally "left"), the contact's.
    const QString side = payloadText(node, "side");
    left_ = node && node->nodePayload.contains(QStringLiteral("side")) && side != QLatin1String("right");
    filename_ = payloadText(node, "filename").trimmed();
    // Events whose target is a child are ignored, and built_ keeps a second adding from building
    // the parts again.
    addEventListener(ADDED, [this](const display::Event& e) {
        if (e.target == this && !built_) build();
    });
    addEventListener(REMOVED, [this](const display::Event& e) {
        if (e.target == this) stopFades({group_, timeLabel_, this});
    });
}

Sticker::~Sticker() {
    // Gives back the sticker's texture only if showPicture() obtained it. The placeholder is not
    // released here, since holdsTexture_ stays false for it.
    if (holdsTexture_) MyAssetManager::getInstance()->removeMyTexture(shownTexture_);
}

void Sticker::build() {
    built_ = true;
    const double s = sy();
    if (left_) avatar_ = addSpeakerAvatar(this, chatType_, chatTypeChapter_, showArrow_);
    // The avatar follows by itself; the speaker's name may have changed too.
    onAvatarChanged(this, [this](int id) {
        if (left_ && refreshChatType(chatType_, id)) fitName();
    });
    group_ = new display::Sprite();
    group_->setTouchable(false);

    const bool groupchat = chatTypeChapter_.value(QStringLiteral("is_groupchat")).toInt() == 1;
    if (showArrow_ && !chatType_.isEmpty() && groupchat) {
        nameGroup_ = new display::Sprite();
        const QColor tint =
            themeColor(isBeobachtung(chatTypeChapter_) ? QStringLiteral("Chat.BubbleBeobachtung")
                                                       : QStringLiteral("Chat.Bubble"));
        display::Image* arrow = arrowImage(QStringLiteral("bubble_arrow"), tint);
        arrow->readjustSize(24, 20);
        arrow->setPosition(11, 10);
        nameBubble_ = bubbleImage(tint, 0.85 * stageWidth(), 134);
        // The arrow is 24 wide and starts at 11, so it ends at 35, while the bubble starts at 24 +
        // 7 = 31. They overlap by 4, and the arrow is added last to lie on top.
        nameBubble_->setX(arrow->width() + 7);
        nameGroup_->addChild(nameBubble_);
        nameGroup_->addChild(arrow);
        nameLabel_ =
            makeLabel(QStringLiteral("Lato-Light"), 26 * s, nameColor(chatType_), true, 0.85 * stageWidth());
        nameLabel_->setPosition(nameBubble_->x() + NAME_PADDING, NAME_PADDING);
        nameGroup_->addChild(nameLabel_);
        group_->addChild(nameGroup_);
        // Must run before the box is placed below, because it settles the bubble's height and with
        // it that of nameGroup_.
        fitName();
    }

    box_ = new display::Sprite();
    box_->setName(QStringLiteral("stickerBox"));
    // An invisible frame: the entry has its full size before the picture is in.
    box_->addChild(new HitArea(BOX_SIZE * s, BOX_SIZE * s));
    if (nameGroup_) box_->setPosition(nameBubble_->x(), nameGroup_->height() + 5 * s);
    group_->addChild(box_);

    timeLabel_ = makeLabel(QStringLiteral("Lato-Light"), 20 * s, themeColor(QStringLiteral("Chat.TimeLabel")),
                           false, 0);
    timeLabel_->setText(entryTime(node_));
    timeLabel_->setName(QStringLiteral("timeLabel"));
    group_->addChild(timeLabel_);
    addChild(group_);
    // Needs the time's text and the box position set above, as both enter into the alignment.
    placeGroup();
    // The group ignores touches, so the entry only needs them when there is a visible avatar to
    // tap.
    setTouchable(avatar_ && showArrow_);

    MyAssetManager* store = MyAssetManager::getInstance();
    if (!filename_.isEmpty() && store->checkStandaloneTextureName(filename_)) {
        showPicture();
    } else {
        // Not in memory: the default folder first, then the language's.
        QStringList files;
        // The name becomes part of a path, so only a plain one is looked up. Otherwise the list
        // stays empty and showPicture() runs directly.
        if (assetFiles::isPlainName(filename_))
            for (const QString& folder : {QStringLiteral("default"), language()}) {
                const QString file =
                    assetFiles::shipped(QStringLiteral("assets/graphics/content/main/stickers/") + folder +
                                        QLatin1Char('/') + filename_ + ".png");
                if (!file.isEmpty()) files << file;
            }
        if (files.isEmpty())
            showPicture();
        else
            loadFiles(
                files, [this] { showPicture(); }, this);
    }

    // Both parts stay transparent until the scheduled show() brings them in.
    group_->setAlpha(0);
    timeLabel_->setAlpha(0);
    timekeeping::Clock::instance().singleShot(
        1, [this] { show(); }, this);
}

void Sticker::fitName() {
    if (!nameLabel_) return;
    const double h = sx();
    // The width comes before the text, since the wrapping and the bounds read below depend on it.
    // With sx() at 1, a name 100 wide gives a bubble of 120, and an empty name still gives one of
    // 20.
    nameLabel_->setWidth(0.85 * stageWidth() - 20 * h);
    nameLabel_->setText(lang(chatType_.value(QStringLiteral("name")).toString()));
    const double nameWidth = nameLabel_->textBounds().right();
    nameBubble_->readjustSize(std::max(20 * h, nameWidth + 20 * h), nameLabel_->height() + 2 * NAME_PADDING);
}

void Sticker::placeGroup() {
    const double s = sy();
    const double boxRight = box_->x() + BOX_SIZE * s;
    // Right-aligned under the box.
    const double timeRight = left_ ? boxRight : BOX_SIZE * s;
    // With sy() at 1, no name bubble and a time 60 wide, the label sits at x = 250 - 60 = 190 and
    // y = 250.
    timeLabel_->setPosition(timeRight - timeLabel_->width(), box_->y() + BOX_SIZE * s);
    if (left_) {
        group_->setX(avatar_ && showArrow_ ? (62 + 20) * s : (62 + 50) * s);
    } else {
        // The wider of box and name bubble decides, so neither comes closer than 20 * s to the
        // right edge. With s = 1, a stage of 640 and no name, the group starts at 640 - 20 - 250 =
        // 370.
        const double groupWidth = std::max(boxRight, nameGroup_ ? nameGroup_->width() : 0.0);
        group_->setX(stageWidth() - 20 * s - groupWidth);
    }
}

void Sticker::showPicture() {
    // Loading may finish after the entry was disposed of, when there is no box left to fill.
    if (!box_ || isDisposed()) return;
    MyAssetManager* store = MyAssetManager::getInstance();
    display::Image* picture = filename_.isEmpty() ? nullptr : store->getTextureAsImage(filename_);
    if (picture) {
        // The destructor releases the texture under this name, so the name and holdsTexture_ are
        // set together.
        shownTexture_ = filename_;
        holdsTexture_ = true;
    } else {
        // A sticker that cannot be found or read: the chat goes on with the placeholder.
        reportMissing(QStringLiteral("Sticker is missing: ") +
                      (filename_.isEmpty() ? "(no name)" : filename_));
        shownTexture_ = QStringLiteral("picture_missing");
        picture = image(shownTexture_);
    }
    picture->readjustSize(BOX_SIZE * sy(), BOX_SIZE * sy());
    picture->setTouchable(false);
    box_->addChild(picture);
    setRequiresRedraw();
}

void Sticker::show() {
    setStatus(STATUS_SHOWN);
    setAlpha(1);
    // Before build() there are no parts to fade, so an early call only sets the status and
    // visibility and sends the event. The scheduled call from build() then brings the parts in.
    if (built_) {
        showParts({group_, timeLabel_}, parentChat_, !initialized_, sound_);
        // Set after showParts() has read it, so that only the first showing counts as new.
        initialized_ = true;
        group_->setVisible(true);
        if (avatar_ && showArrow_) {
            avatar_->setVisible(true);
            avatar_->setTouchEvent(true);
        }
    }
    setVisible(true);
    dispatchEventWith(EVENT_PICTUREREADY, false, QVariantMap{{"node", node_ ? node_->id : 0}});
}

void Sticker::hide() {
    setStatus(STATUS_HIDDEN);
    if (avatar_) avatar_->setTouchEvent(false);
    // Before the first full showing the alpha is left alone; show() sets it back to 1 in either
    // case.
    if (initialized_) setAlpha(0);
    setVisible(false);
}

void Sticker::updateTime(int day) {
    if (timeLabel_) timeLabel_->setText(entryTime(node_, day));
}

void Sticker::hideTime() {
    if (timeLabel_) timeLabel_->setVisible(false);
}

void Sticker::dispose() {
    // Stops the fades first, while the parts they work on still exist.
    stopFades({group_, timeLabel_, this});
    ChatEntry::dispose();
}
