/*
 * Draws one chat row: avatar, name, status word, last message with ticks and smileys, time and
 * badge. updateState() is the main path: it copies the current record from the chat type model,
 * has setLatestMessage() pick a story node and fill the fields, then calls layout() to place what
 * depends on text widths. The fields are created in onAddedToStage(), so updateState() returns
 * early before that. An avatar change takes a shorter path through setAvatar(). The shake is
 * driven by a timer and moves avatar_ alone.
 */
#include "contacts/ContactListEntry.h"
#include "core/Start.h"

#include "contacts/ChatBadge.h"
#include "core/MyAssetManager.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/anim/Tween.h"
#include "platform/display/Fonts.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/time/Clock.h"
#include "story/ChatTypesModel.h"
#include "story/NodesModel.h"

#include <QFontMetricsF>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

double sY() {
    return viewsupport::scaleY();
}

// A left-aligned field grows with its text in both directions, and layout() relies on that width
// to place what follows it. Other alignments grow in height only, so the caller has to set the
// width. Fields ignore touches, leaving them to the row.
display::TextField* oneLine(const QString& font, double size, const QColor& color,
                            display::HAlign align = display::HAlign::Left) {
    display::TextFormat format;
    format.font = font;
    format.size = size * sY();
    format.color = color;
    format.hAlign = align;
    format.vAlign = display::VAlign::Top;
    auto* field = new display::TextField(0, 0, QString(), format);
    field->setWordWrap(false);
    field->setAutoSize(align == display::HAlign::Left ? display::TextAutoSize::Both
                                                      : display::TextAutoSize::Vertical);
    field->setTouchable(false);
    return field;
}

display::Image* avatarImage(const QVariant& avatar) {
    const QString name = QStringLiteral("avatar_") + avatar.toString();
    // A contact whose picture is missing shows the placeholder face rather than a hole.
    MyAssetManager* assets = MyAssetManager::getInstance();
    return viewsupport::image(
        assets->checkStandaloneTextureName(name) ? name : QStringLiteral("avatar_placeholder"));
}

bool isDecision(const Node& n) {
    return n.type == NodeType::Decision;
}
bool isTextOrImage(const Node& n) {
    return n.type == NodeType::Text || n.type == NodeType::Image;
}

// The id may be a number or a string in the JSON; going through QVariant handles both. A missing
// or null id gives an empty string.
QString textOfId(const QJsonValue& id) {
    const QString key = id.toVariant().toString();
    return key.isEmpty() ? QString() : viewsupport::langOrEmpty(key);
}

// The contact's latest message as the story engine ranks it: the highest `sort` among its text
// and image nodes that are shown or being written and its decisions that are open or chosen.
const Node* latestTextNode(int chatTypeId, bool finishedOnly) {
    // The result points at an element of the model's node list rather than a copy, so use it at
    // once and do not keep it across changes to that list.
    const Node* best = nullptr;
    for (const Node& n : Start::current().nodesModel().nodes()) {
        if (n.chat_type_id != chatTypeId) continue;
        bool fits = false;
        if (isTextOrImage(n)) {
            // Open and Writing count only in the wide search. With finishedOnly set, a message
            // still being written is passed over and the one before it wins.
            static const QList<NodeStatus> shown = {NodeStatus::Start, NodeStatus::Open, NodeStatus::Writing,
                                                    NodeStatus::Finished};
            static const QList<NodeStatus> done = {NodeStatus::Start, NodeStatus::Finished};
            fits = (finishedOnly ? done : shown).contains(n.status);
            // A text node without any text must not win, or it would hide an older message that
            // has some.
            if (fits && n.type == NodeType::Text && textOfId(n.nodePayload.value("text_id")).isEmpty())
                fits = false;
        } else if (isDecision(n)) {
            fits = finishedOnly ? n.status == NodeStatus::Chosen
                                : (n.status == NodeStatus::Open || n.status == NodeStatus::Chosen);
        }
        // The strict comparison keeps the first node found when two share the same sort.
        if (fits && (!best || n.sort > best->sort)) best = &n;
    }
    return best;
}

// Any kind other than video or image, a missing one included, is announced as a file.
QString mediaText(const Node& n) {
    const QString kind = n.nodePayload.value(QStringLiteral("type")).toString();
    if (kind == QLatin1String("video"))
        return viewsupport::lang(QStringLiteral("Du hast ein Video erhalten"));
    if (kind == QLatin1String("image")) return viewsupport::lang(QStringLiteral("Du hast ein Bild erhalten"));
    return viewsupport::lang(QStringLiteral("Du hast eine Datei erhalten"));
}

// The time the chat shows with the message, in the language's clock.
QString shownTime(const Node& n) {
    NodesModel& nodes = Start::current().nodesModel();
    return nodes.getChatEntryTime(
        n, int(Start::current().settingsModel().getSettingInt(QStringLiteral("current_day"))));
}

} // namespace

// Keeps its own copy of the record; updateState() later replaces it with the model's current one.
ContactListEntry::ContactListEntry(const QVariantMap& type) : chatType_(type) {
    buildOnFirstStage([this] { onAddedToStage(); });
}

ContactListEntry::~ContactListEntry() = default;

void ContactListEntry::onAddedToStage() {
    built_ = true;
    const double s = sY();
    const double W = viewsupport::stageWidth();

    // Must be the first child, because placeAvatar() inserts the picture at index 1, directly
    // above it. Its height of 144 units matches the fallback in rowHeight().
    hitArea_ = addChild(new HitArea(W, 144 * s));
    placeAvatar();
    name_ =
        addChild(oneLine(QStringLiteral("Lato-Bold"), 35, viewsupport::themeColor(QStringLiteral("Color"))));
    name_->setText(viewsupport::lang(chatType_.value(QStringLiteral("name")).toString()));
    status_ = addChild(oneLine(QStringLiteral("Lato-Bold"), 22,
                               viewsupport::themeColor(QStringLiteral("ContactListEntry.StatusColor"))));
    tick1_ = addChild(viewsupport::image(QStringLiteral("icon_tick")));
    tick2_ = addChild(viewsupport::image(QStringLiteral("icon_tick")));
    for (display::Image* tick : {tick1_, tick2_}) {
        tick->readjustSize(23 * s, 19 * s);
        tick->setVisible(false);
        tick->setTouchable(false);
    }
    // The ticks overlap: each is 23 units wide and they start 15 apart. The second ends at 178,
    // which is why an answered message starts at 185.
    tick1_->setPosition(140 * s, 85 * s);
    tick2_->setPosition(155 * s, 85 * s);
    message_ = addChild(oneLine(QStringLiteral("Lato-Regular"), 27,
                                viewsupport::themeColor(QStringLiteral("ContactListEntry.DescColor"))));
    message_->setPosition(140 * s, 78 * s);
    time_ = addChild(oneLine(QStringLiteral("Lato-Regular"), 25,
                             viewsupport::themeColor(QStringLiteral("ContactListEntry.TimeColorInactive")),
                             display::HAlign::Center));
    // A centred field does not set its own width, so it is fixed here. Placed at W - 105 units, it
    // ends 5 units before the right edge.
    time_->setWidth(100 * s);
    time_->setText(QStringLiteral("00:00"));
    time_->setPosition(W - 105 * s, 25 * s);
    badge_ = addChild(new ChatBadge());
    badge_->setPosition(time_->x() + 30 * s, 65 * s);
    badge_->setVisible(false);
    separator_ = addChild(viewsupport::image(QStringLiteral("line_white")));
    // The maximum keeps the line at least 1 thick when the scale is below 1.
    separator_->readjustSize(490 * viewsupport::scaleX(), std::max(1.0, s));
    separator_->setColor(viewsupport::themeColor(QStringLiteral("ContactListEntry.LineColor")));
    separator_->setPosition(140 * s, 143 * s);
    separator_->setTouchable(false);

    // Reports the end of any touch on the row; telling a tap from a scroll is left to the list.
    addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) {
        const auto* touch = display::TouchEvent::from(e);
        if (touch && touch->getTouch(this, display::TouchPhase::Ended)) dispatchEventWith(ENTRY_CLICKED);
    });
    Start::current().chatTypesModel().addEventListener(
        QStringLiteral("chatTypeAvatarHasBeenChanged"), [this](const display::Event& e) { setAvatar(e); },
        this);
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { onRemovedFromStage(); });
    // Built at once rather than a moment later, so a list shows complete rows in its first frame.
    updateState();
}

// Without this the shake timer would go on starting tweens for a row that is off the stage.
void ContactListEntry::onRemovedFromStage() {
    stopShake();
}

// Replaces the picture with the one named in chatType_, so the record has to be current before the
// call.
void ContactListEntry::placeAvatar() {
    const double s = sY();
    if (avatar_) removeChild(avatar_, true);
    avatar_ = addChildAt(avatarImage(chatType_.value(QStringLiteral("avatar"))), 1);
    avatar_->readjustSize(100 * s, 100 * s);
    avatar_->setPivotX(50 * s);
    avatar_->setPivotY(50 * s);
    avatar_->setPosition(70 * s, 73 * s);
    avatar_->setTouchable(false);
    // Read after sizing, so it is the scale at which this picture fits the row. A picture shown at
    // 0.5 swells to 0.55 during a shake and returns to 0.5.
    avatarOriginalScale_ = avatar_->scaleX();
    avatarScaleShakeTarget_ = avatarOriginalScale_ + 0.05;
}

// Before the build there is nothing to measure, so the nominal 144 units let the list place the
// row anyway.
double ContactListEntry::rowHeight() const {
    return hitArea_ ? height() : 144 * sY();
}

// One tick is enough to ask, since both are switched together. Before the build the answer is
// false.
bool ContactListEntry::ticksShown() const {
    return tick1_ && tick1_->visible();
}

QString ContactListEntry::messageTextOf(const Node& node) const {
    if (node.type == NodeType::Image) return mediaText(node);
    return textOfId(node.nodePayload.value(QStringLiteral("text_id")));
}

// Fills status, message, ticks, time and smileys from the story and returns the node whose message
// is shown, or null if there is none. The pictures of the previous message are removed first,
// because the early returns below would otherwise leave them standing. It places no smileys and
// shortens no text; layout() must run afterwards.
const Node* ContactListEntry::setLatestMessage() {
    if (speakerAvatar_) {
        removeChild(speakerAvatar_, true);
        speakerAvatar_ = nullptr;
    }
    // Whatever the row shows now, the smileys of the message it showed before go.
    for (display::Image* smiley : std::exchange(smileys_, {}))
        removeChild(smiley, true);
    const Node* node = latestTextNode(chatTypeId(), false);
    // Neither a new contact nor a secure chat has a status word or answer ticks: a row that
    // showed them before (the story went back) drops them.
    auto clearExtras = [this] {
        status_->setText(QString());
        tick1_->setVisible(false);
        tick2_->setVisible(false);
        message_->setX(140 * sY());
    };
    // No fitting node means nothing has been said yet, so the row announces an observation chat or
    // a new contact instead.
    if (!node) {
        clearExtras();
        const bool observer = chatType_.value(QStringLiteral("is_beobachtung")).toInt() == 1;
        message_->setText(viewsupport::lang(observer ? QStringLiteral("Beobachtungsmodus")
                                                     : QStringLiteral("new_contact_added")));
        time_->setText(Start::current().nodesModel().getNextNodeDate(QString(), 5));
        return nullptr;
    }
    // In a group chat the node names its speaker. A missing key skips the search, and id 0, which
    // an unreadable value also converts to, matches no record.
    const QJsonValue speakerId = node->nodePayload.value(QStringLiteral("chat_type_id"));
    if (!speakerId.isUndefined()) {
        const int id = speakerId.toVariant().toInt();
        for (const auto& row : Start::current().chatTypesModel().rows())
            if (row.value(QStringLiteral("id")).toInt() == id && id != 0) chatTypeChapter_ = row;
    }
    static const QList<NodeStatus> secureStates = {NodeStatus::Start, NodeStatus::Finished,
                                                   NodeStatus::Chosen};
    // Returns before the speaker picture and the smileys are created, so the row carries just the
    // fixed description and no time.
    if (chatType_.value(QStringLiteral("securechat")).toInt() == 1 && secureStates.contains(node->status)) {
        clearExtras();
        message_->setText(viewsupport::lang(QStringLiteral("securechat_desc")));
        time_->setText(QString());
        return node;
    }

    QString statusWord;
    QString text;
    // The two cases that set a status word leave text empty on purpose: that is what triggers the
    // search for an older message below.
    if (!isDecision(*node) && node->status == NodeStatus::Writing) {
        statusWord = viewsupport::lang(QStringLiteral("writing"));
    } else if (isDecision(*node) && node->status == NodeStatus::Open) {
        statusWord = viewsupport::lang(QStringLiteral("waiting"));
    } else if (node->type == NodeType::Image) {
        text = mediaText(*node);
    } else {
        text = textOfId(node->nodePayload.value(QStringLiteral("text_id")));
    }
    status_->setText(statusWord);

    const bool groupchat = chatType_.value(QStringLiteral("is_groupchat")).toInt() == 1;
    // A decision is the player's own answer, so it gets no speaker picture.
    if (groupchat && !chatTypeChapter_.isEmpty() && !isDecision(*node)) {
        speakerAvatar_ = addChild(avatarImage(chatTypeChapter_.value(QStringLiteral("avatar"))));
        speakerAvatar_->readjustSize(36 * sY(), 36 * sY());
        speakerAvatar_->setTouchable(false);
    }
    // From here node is the older message, so ticks, smileys and time belong to the text on show
    // while the status word still describes the newer node. If node 12 is being written and node
    // 11 is finished, the row says "writing" beside the text and time of 11.
    if (text.isEmpty()) {
        // While the contact types or waits, the row shows the last completed message below.
        node = latestTextNode(chatTypeId(), true);
        if (node) text = messageTextOf(*node);
    }
    if (node) {
        const QString smiley = node->nodePayload.value(QStringLiteral("text_smiley")).toVariant().toString();
        const int count = node->nodePayload.value(QStringLiteral("text_smileycount")).toVariant().toInt();
        // The payload may hold the word "null" instead of a picture name. A missing count converts
        // to 0 and adds no smileys.
        if (!smiley.isEmpty() && smiley != QLatin1String("null"))
            for (int i = 0; i < count; ++i) {
                display::Image* img = addChild(viewsupport::image(smiley));
                img->readjustSize(36 * sY(), 36 * sY());
                img->setTouchable(false);
                smileys_.append(img);
            }
    }
    // A message made of smileys alone has blank text but still counts, so its time is shown too.
    if (node && (!text.trimmed().isEmpty() || !smileys_.isEmpty())) {
        message_->setText(text);
        // Ticks mark an answer already given. The message then moves from 140 to 185 units to
        // clear them.
        const bool ownAnswer = isDecision(*node) && node->status != NodeStatus::Open;
        tick1_->setVisible(ownAnswer);
        tick2_->setVisible(ownAnswer);
        message_->setX((ownAnswer ? 185 : 140) * sY());
        time_->setText(shownTime(*node));
    }
    return node;
}

// The order matters: the record is refreshed first because setLatestMessage() reads its flags, and
// layout() comes last because it measures the new texts. If the id is no longer in the model, the
// row keeps its last copy.
void ContactListEntry::updateState() {
    if (!built_) return;
    // The story engine changes its own records; the row reads the current one.
    for (const auto& row : Start::current().chatTypesModel().rows())
        if (row.value(QStringLiteral("id")).toInt() == chatTypeId()) {
            chatType_ = row;
            break;
        }
    setLatestMessage();
    // One flag drives both the badge and the highlighted time colour. The list tests the same flag
    // before it moves a row to the top.
    const bool flagged = chatType_.value(QStringLiteral("online_status_list")).toInt() == 1;
    badge_->setVisible(flagged);
    time_->setColor(viewsupport::themeColor(flagged ? QStringLiteral("ContactListEntry.TimeColorActive")
                                                    : QStringLiteral("ContactListEntry.TimeColorInactive")));
    layout();
}

void ContactListEntry::layout() {
    const double s = sY();
    const double W = viewsupport::stageWidth();
    name_->setPosition(140 * s, 30 * s);
    // Running right edge of the title line. At scale 1 a name 200 wide ends at 340; a speaker
    // picture then sits at 345 and the status word at 386, or at 350 when there is no picture.
    double right = name_->x() + name_->width();
    if (speakerAvatar_) {
        speakerAvatar_->setPosition(right + 5 * s, 30 * s);
        right = speakerAvatar_->x() + speakerAvatar_->width();
        status_->setPosition(right + 5 * s, 40 * s);
    } else {
        status_->setPosition(right + 10 * s, 40 * s);
    }

    // One line: a message too long for its room ends in an ellipsis instead of being cut.
    const double smileysW =
        smileys_.isEmpty() ? 0 : smileys_.size() * 36 * s + (smileys_.size() - 1) * 4 * s + 5 * s;
    // Text and smileys share 61 percent of the stage width. At scale 1 three smileys take 3 * 36 +
    // 2 * 4 + 5 = 121, so a stage 640 wide leaves 390.4 - 121 = 269.4 for the text.
    const double room = 0.61 * W - smileysW;
    const display::TextFormat& format = message_->format();
    const QFontMetricsF metrics(display::Fonts::font(format.font, format.size, format.bold));
    const QString full = message_->text();
    // simplified() turns line breaks and runs of spaces into single spaces, so a message of
    // several lines still fits on one. The shortened text replaces the full one in the field, and
    // only setLatestMessage() puts the full text back.
    const QString shown = metrics.elidedText(full.simplified(), Qt::ElideRight, room);
    if (shown != full) message_->setText(shown);

    // Smileys follow the text after a gap of 5 units, or start at the message's own place when
    // there is no text. They then advance by 40 units: 36 for the picture and 4 for the gap.
    double x = message_->text().isEmpty() ? message_->x() : message_->x() + message_->width() + 5 * s;
    for (display::Image* smiley : smileys_) {
        smiley->setPosition(x, 73 * s);
        x += 36 * s + 4 * s;
    }
    time_->setX(W - 105 * s);
    badge_->setX(time_->x() + 30 * s);
}

// Culling changes visibility alone. The row stays in the list, keeps its listeners and goes on
// being updated while hidden.
void ContactListEntry::show() {
    setVisible(true);
}

void ContactListEntry::hide() {
    setVisible(false);
}

// Each built row hears this event, so rows with another id leave at once. The event supplies only
// the id; name and picture come from the model's record, which must be copied before placeAvatar()
// reads it. The new name may be wider, hence the layout at the end.
void ContactListEntry::setAvatar(const display::Event& evt) {
    const QVariantMap data = evt.data.toMap();
    if (data.value(QStringLiteral("chattype_id")).toInt() != chatTypeId()) return;
    for (const auto& row : Start::current().chatTypesModel().rows())
        if (row.value(QStringLiteral("id")).toInt() == chatTypeId()) chatType_ = row;
    name_->setText(viewsupport::lang(chatType_.value(QStringLiteral("name")).toString()));
    placeAvatar();
    layout();
}

// Stopping first resets the avatar, so a second start neither stacks on the first nor begins from
// a tilted pose.
void ContactListEntry::startShake() {
    stopShake();
    shakeTimer_.start(
        SHAKE_INTERVAL_MS,
        [this] {
            if (!avatar_) return;
            display::Image* avatar = avatar_;
            anim::Juggler& juggler = anim::Juggler::main();
            // Tweens left from the previous round would compete with the new ones for scale and
            // rotation.
            juggler.removeTweens(avatar);
            // Copied to a local so that the chained callbacks need just the picture and this
            // number, not the row.
            const double original = avatarOriginalScale_;
            juggler.tween(
                avatar, 0.2,
                {{"scaleX", avatarScaleShakeTarget_}, {"scaleY", avatarScaleShakeTarget_}, {"rotation", 0.4}},
                [avatar, original] {
                    // The shake has three stages, each started by the end of the one before: 0.2
                    // seconds to grow and tilt to 0.4, quick swings of 0.1 seconds between 0.4 and
                    // -0.4, then 0.3 seconds back to the original scale and no tilt.
                    auto* swing = new anim::Tween(avatar, 0.1);
                    swing->animate(QStringLiteral("rotation"), -0.4);
                    swing->setRepeatCount(21);
                    swing->setReverse(true);
                    swing->onComplete = [avatar, original] {
                        anim::Juggler::main().tween(
                            avatar, 0.3, {{"scaleX", original}, {"scaleY", original}, {"rotation", 0.0}});
                    };
                    anim::Juggler::main().add(swing);
                });
        },
        true);
}

// The timer stops first so that no new round begins. Removing tweens freezes the avatar wherever
// it was, so scale and rotation are then set back by hand. Before the build there is no avatar and
// only the timer is stopped.
void ContactListEntry::stopShake() {
    shakeTimer_.stop();
    if (!avatar_) return;
    anim::Juggler::main().removeTweens(avatar_);
    avatar_->setScale(avatarOriginalScale_);
    avatar_->setRotation(0);
}
