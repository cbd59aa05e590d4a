/*
 * Shows who is typing: an avatar and a bubble with a pen, kept by one object that is bound to node
 * after node. Being added to a parent runs build, which reuses the parts it already has, starts
 * the pen and sets a short timer that calls show. The flag initialized_ links the steps: setNode
 * clears it, build reads it for the pen's first alpha, and show sets it after choosing between a
 * fade-in and instant display. Page events then switch the pen between writing, erasing and
 * stopping, and an app-wide event replaces the avatar.
 */
#include "chat/ChatWriting.h"
#include "core/Start.h"

#include "chat/Chat.h"
#include "chat/ChatList.h"
#include "chat/Writing.h"
#include "core/Config.h"
#include "core/Hub.h"
#include "core/MyAssetManager.h"
#include "entries/ChatEntryAvatar.h"
#include "frame/ThemesModel.h"
#include "platform/anim/Juggler.h"
#include "platform/anim/Tween.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/time/Clock.h"
#include "story/ChatTypesModel.h"
#include "story/Node.h"

namespace {
constexpr double kAvatar = 62;   // design px of the avatar square
constexpr double kBubbleW = 112; // design px of the bubble that carries the pen
constexpr double kPenGap = 30;   // design px between the avatar and the pen's bubble
} // namespace

// The node is bound before the ADDED listener is set, so build finds the side and chat types
// ready. With a null node the side stays empty, which the layout treats as left.
ChatWriting::ChatWriting(Chat* parentChat, Node* node)
    : ChatEntry(QStringLiteral("writing")), parentChat_(parentChat) {
    setName(QStringLiteral("ChatWriting"));
    setGap(23);
    setNode(node);
    // The indicator's own adding is what counts. build adds children itself, and an event aimed at
    // one of them must not start it again.
    addEventListener(ADDED, [this](const display::Event& e) {
        if (e.target == this) build();
    });
    app->sprite().addEventListener(
        Hub::_AVATAR_CHANGED, [this](const display::Event& e) { onAvatarChanged(e.data); }, this);
}

ChatWriting::~ChatWriting() = default;

double ChatWriting::scale() const {
    Config* config = Config::getInstance();
    return config ? config->stageScaleY() : 1.0;
}

// Binding only changes data; the picture follows in build or onAvatarChanged. A null node leaves
// the former binding in place. Clearing initialized_ makes the next show fade in again.
void ChatWriting::setNode(Node* node) {
    if (!node) return;
    node_ = node;
    initialized_ = false;
    side_ = node->type == NodeType::Textuser ||
                    node->nodePayload.value(QStringLiteral("side")).toString() == QLatin1String("right")
                ? QStringLiteral("right")
                : QStringLiteral("left");
    ChatTypesModel& types = Start::current().chatTypesModel();
    const ChatType* own = types.getTypeById(node->chat_type_id);
    // Without a record, a map with just the id is used: chat type 7 becomes {id: 7}, so later id
    // comparisons still work.
    chatTypeChapter_ = own ? QVariantMap(*own) : QVariantMap{{QStringLiteral("id"), node->chat_type_id}};
    // The payload may name another speaker than the chapter's chat type. A missing or non-numeric
    // value converts to 0, and then, as for an id without a record, the chapter's type is used.
    const int speakerId = node->nodePayload.value(QStringLiteral("chat_type_id")).toVariant().toInt();
    const ChatType* speaker = speakerId > 0 ? types.getTypeById(speakerId) : nullptr;
    chatType_ = speaker ? QVariantMap(*speaker) : chatTypeChapter_;
}

// Before build there is no pen, and the indicator counts as free.
bool ChatWriting::isAvailable() const {
    return !writing_ || !writing_->isBusy();
}

void ChatWriting::resetState() {
    if (writing_) writing_->stopWriting();
}

// Runs on every adding, so each part is made only when it is missing.
void ChatWriting::build() {
    const double s = scale();
    // A frame of the avatar's height keeps the indicator's room while the avatar changes.
    if (!frame_) {
        frame_ = new display::Quad(1, 72 * s, Qt::transparent);
        frame_->setTouchable(false);
        addChildAt(frame_, 0);
    }
    // Id and picture are both compared: another node of the same speaker keeps the avatar, a new
    // picture under the same id replaces it.
    const bool sameAvatar =
        avatar_ && avatar_->chatType().value(QStringLiteral("id")) == chatType_.value(QStringLiteral("id")) &&
        avatar_->chatType().value(QStringLiteral("avatar")) == chatType_.value(QStringLiteral("avatar"));
    if (!chatType_.isEmpty() && !sameAvatar) addAvatar();
    if (avatar_) avatar_->setPosition(avatarLeft(), 0);
    if (!bubble_) {
        bubble_ = MyAssetManager::getInstance()->getTextureAsImage(
            side_ == QLatin1String("right") ? QStringLiteral("bubble_out") : QStringLiteral("bubble_in"));
        // An empty image takes the place of a missing texture, so the layout still has a bubble to
        // size.
        if (!bubble_) bubble_ = new display::Image(nullptr);
        bubble_->setTouchable(false);
        addChild(bubble_);
    }
    if (!writing_) {
        writing_ = new Writing();
        addChild(writing_);
    }
    // The active handle prevents a second listener, and so doubled pen calls, when the indicator
    // is added again.
    if (!pageListener_.active() && parentChat_)
        pageListener_ = parentChat_->listen(Chat::WRITING_CHANGED,
                                            [this](const display::Event& e) { onWritingChanged(e.data); });
    placePen();
    writing_->setAlpha(initialized_ ? 1 : 0);
    writing_->playWriting();
    setAlpha(0);
    setScaleY(1);
    // The indicator stays clear until the timer fires. If it has been removed by then, show is
    // skipped and the next adding starts over.
    showTimer_.start(1, [this] {
        if (parent()) show();
    });
}

// On a 640 wide stage at scale 1 the right side gives 640 - (62 + 30) = 548; the left side is 0.
double ChatWriting::avatarLeft() const {
    Config* config = Config::getInstance();
    const double stageW = config ? config->stageWidth() : 640;
    return side_ == QLatin1String("right") ? stageW - (kAvatar + 30) * scale() : 0;
}

void ChatWriting::addAvatar() {
    if (avatar_) avatar_->removeFromParent(true);
    avatar_ = new ChatEntryAvatar(chatType_, chatTypeChapter_);
    avatar_->setTouchEvent(false);
    addChild(avatar_);
}

// With both scales 1 and a 640 wide stage, the bubble starts at 548 - 30 - 112 = 406 on the right
// and at 0 + 72 + 30 - 20 = 82 on the left; the pen stands 21 further in. writing_ must exist,
// while the bubble may be missing.
void ChatWriting::placePen() {
    const double s = scale();
    Config* config = Config::getInstance();
    const double sx = config ? config->stageScaleX() : 1.0;
    const double avatarLeft = this->avatarLeft();
    const double avatarRight = avatarLeft + 72 * s;
    const double bubbleW = kBubbleW * s;
    const double bubbleH = kAvatar * s;
    const double bubbleX = side_ == QLatin1String("right") ? avatarLeft - kPenGap * sx - bubbleW
                                                           : avatarRight + kPenGap * sx - 20 * s;
    if (bubble_) {
        bubble_->readjustSize(bubbleW, bubbleH);
        bubble_->setPosition(bubbleX, 5 * s);
    }
    // The pen sits in the bubble, centred on half the avatar's height.
    writing_->setPosition(bubbleX + (bubbleW - 70 * s) / 2, 5 * s + bubbleH / 2 - Writing::SIZE * s / 2);
}

void ChatWriting::show() {
    anim::Juggler& juggler = anim::Juggler::main();
    if (!initialized_) {
        initialized_ = true;
        juggler.removeTweens(this);
        ChatList* list = parentChat_ ? parentChat_->chatContainer() : nullptr;
        // A list that has scrolled or can scroll delays the fade by INIT_DELAY; without a list
        // there is no delay.
        appearDelay_ = list && (list->getHasScrolled() || list->getCanScroll());
        setAlpha(0);
        auto* fade = new anim::Tween(this, INIT_RUNTIME);
        fade->fadeTo(1);
        fade->setDelay(appearDelay_ ? INIT_DELAY : 0);
        // The fade may end after the indicator is gone, hence the guarded pointer. The pen follows
        // 0.15 s later and takes 0.2 s.
        QPointer<ChatWriting> self(this);
        fade->onComplete = [self] {
            if (!self || !self->writing_) return;
            auto* pen = new anim::Tween(self->writing_, 0.2);
            pen->fadeTo(1);
            pen->setDelay(0.15);
            anim::Juggler::main().add(pen);
        };
        juggler.add(fade);
    } else {
        // A fade still running would go on changing the alpha, so it goes first. Its completion
        // would have brought in the pen, which is therefore made opaque here.
        juggler.removeTweens(this);
        setAlpha(1);
        if (writing_) writing_->setAlpha(1);
    }
    setVisible(true);
}

// Events for other nodes are ignored. Without a status the pen stops only if the node is finished;
// with one, "writecancel" erases and any other value writes.
void ChatWriting::onWritingChanged(const QVariant& data) {
    const QVariantMap map = data.toMap();
    if (!node_ || !writing_ || map.value(QStringLiteral("node_id")).toInt() != node_->id) return;
    if (!map.contains(QStringLiteral("status"))) {
        if (node_->status == NodeStatus::Finished) writing_->stopWriting();
        return;
    }
    if (map.value(QStringLiteral("status")).toString() == QLatin1String("writecancel"))
        writing_->playCancel();
    else
        writing_->playWriting();
}

// The data is a map with "chattype_id" or the bare id, compared with the speaker's type. Null data
// skips the comparison and always refreshes.
void ChatWriting::onAvatarChanged(const QVariant& data) {
    if (data.isValid() && !data.isNull()) {
        const QVariant id = data.typeId() == QMetaType::QVariantMap
                                ? data.toMap().value(QStringLiteral("chattype_id"))
                                : data;
        if (id.toInt() != chatType_.value(QStringLiteral("id")).toInt()) return;
    }
    // The record has its new picture by now: rebuild whatever the avatar showed.
    if (node_) setNode(node_);
    // setNode has just cleared the flag; setting it again spares the indicator a second fade-in.
    initialized_ = true;
    // Nothing is built yet, so build will make the avatar from the refreshed chat type.
    if (!writing_) {
        if (avatar_) avatar_->removeFromParent(true);
        avatar_ = nullptr;
        return;
    }
    addAvatar(); // replaces the old avatar
    avatar_->setPosition(avatarLeft(), 0);
    placePen();
    writing_->playWriting();
}
