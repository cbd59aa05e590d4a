/*
 * Gives chat entries their shared helpers: finding chat records, reading colours and times, making
 * tinted bubble parts, fading them, loading pictures and recognising taps. Chat records are handed
 * out as copies, with an empty map for no match, and speakerOf and refreshChatType build on that.
 * showParts and hideParts go through the main juggler and clear a part's old tweens before
 * touching its alpha. One-time reports share a set of keys, which loadFiles also feeds through
 * reportMissing.
 */
#include "entries/ContactBubbleSupport.h"
#include "core/Log.h"
#include "core/hub/FlowTestHooks.h"
#include "core/hub/SoundAndVideo.h"

#include "core/AssetFiles.h"
#include "core/Config.h"
#include "core/Hub.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/AppServices.h"
#include "data/SettingsModel.h"
#include "entries/ChatEntry.h"
#include "entries/ChatEntryAvatar.h"
#include "entries/ChatHost.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "story/ChatTypesModel.h"
#include "story/Node.h"
#include "story/NodesModel.h"
#include "story/PayloadValues.h"

#include <QLineF>
#include <QPointer>
#include <QSet>
#include <QtDebug>

namespace contactBubble {

Hub* hub() {
    return Hub::active();
}
double sx() {
    return Config::getInstance()->stageScaleX();
}
double sy() {
    return Config::getInstance()->stageScaleY();
}
double stageWidth() {
    return Config::getInstance()->stageWidth();
}

QVariantMap chatTypeById(int id) {
    if (const ChatType* row = Start::current().chatTypesModel().getTypeById(id)) return row->toMap();
    return {};
}

QVariantMap chatTypeOfNode(const Node* node) {
    return node ? chatTypeById(node->chat_type_id) : QVariantMap();
}

// The payload's id counts only if it is set, parses as a whole number and has a record. With "12"
// and an existing type 12, that type speaks; "abc" or an unknown id falls back to the chapter's
// record.
QVariantMap speakerOf(const Node* node, const QVariantMap& chatTypeChapter) {
    const QString id = payloadText(node, "chat_type_id").trimmed();
    if (story::isSetValue(id)) {
        bool ok = false;
        const int n = id.toInt(&ok);
        if (ok) {
            const QVariantMap speaker = chatTypeById(n);
            if (!speaker.isEmpty()) return speaker;
        }
    }
    return chatTypeChapter;
}

int idOf(const QVariantMap& chatType) {
    return chatType.value(QStringLiteral("id")).toInt();
}

bool isBeobachtung(const QVariantMap& chatType) {
    return chatType.value(QStringLiteral("is_beobachtung")).toInt() == 1;
}

bool refreshChatType(QVariantMap& chatType, int id) {
    // The empty check matters for id 0: idOf gives 0 for an empty map, which would otherwise pass
    // as a match.
    if (chatType.isEmpty() || id != idOf(chatType)) return false;
    const QVariantMap fresh = chatTypeById(id);
    if (!fresh.isEmpty()) chatType = fresh;
    return true;
}

void onAvatarChanged(display::DisplayObject* entry, std::function<void(int chatTypeId)> changed) {
    Hub* app = hub();
    // Without a hub nothing is registered, and no later attempt is made, so the hub has to exist
    // when an entry calls this.
    if (!app || !entry || !changed) return;
    app->sprite().addEventListener(
        Hub::_AVATAR_CHANGED,
        [entry, changed](const display::Event& e) {
            if (!entry->parent()) return;
            changed(e.data.toMap().value(QStringLiteral("chattype_id")).toInt());
        },
        entry);
}

QColor colorOf(const QString& text, QColor fallback) {
    QString t = text.trimmed();
    if (!story::isSetValue(t)) return fallback;
    bool ok = false;
    quint32 value = 0;
    // "0xBFD068", "#BFD068" and "12570728" all give the same colour. Hex text that does not parse
    // or exceeds 32 bits clears ok and leads to the fallback.
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toUInt(&ok, 16);
    else if (t.startsWith(QLatin1Char('#')))
        value = t.mid(1).toUInt(&ok, 16);
    else
        value = quint32(t.toDouble(&ok));
    if (!ok) return fallback;
    // Only the low 24 bits are kept and alpha is forced to full, so "0x80BFD068" also comes out as
    // opaque BFD068.
    return QColor::fromRgb(QRgb(0xFF000000u | (value & 0xFFFFFFu)));
}

QColor nameColor(const QVariantMap& chatType) {
    return colorOf(chatType.value(QStringLiteral("color_groupchat")).toString(),
                   QColor::fromRgb(QRgb(0xFF000000u | DEFAULT_NAME_COLOR)));
}

QString entryTime(const Node* node) {
    return entryTime(node,
                     int(Start::current().settingsModel().getSettingInt(QStringLiteral("current_day"))));
}

QString entryTime(const Node* node, int day) {
    if (!node) return QString();
    return Start::current().nodesModel().getChatEntryTime(*node, day);
}

display::TextField* makeLabel(const QString& font, double size, const QColor& color, bool wrap, double width,
                              double leading, display::HAlign align) {
    display::TextFormat format;
    format.font = font;
    format.size = size;
    format.color = color;
    format.hAlign = align;
    format.vAlign = display::VAlign::Top;
    format.leading = leading;
    // The 10s are only starting sizes that auto-size replaces. A wrapping label needs a real width
    // from the caller, because only its height follows the text.
    auto* label = new display::TextField(width > 0 ? width : 10, 10, QString(), format);
    label->setWordWrap(wrap);
    label->setAutoSize(wrap ? display::TextAutoSize::Vertical : display::TextAutoSize::Both);
    label->setTouchable(false);
    return label;
}

// Does not return null, so callers can tint and size the result without a check; a missing texture
// gives an image that has none.
display::Image* image(const QString& name) {
    display::Image* img = MyAssetManager::getInstance()->getTextureAsImage(name);
    return img ? img : new display::Image(nullptr);
}

display::Image* bubbleImage(const QColor& color, double width, double height) {
    display::Image* bubble = image(QStringLiteral("message_bg"));
    // An image without a texture gets no grid but is still tinted and sized, so the layout keeps
    // its measures.
    if (bubble->texture()) {
        // Texture pixels; the corners keep their size on screen however the bubble stretches.
        bubble->setScale9Grid(BUBBLE_SCALE9);
    }
    bubble->setColor(color);
    bubble->setAlpha(themeNumber(QStringLiteral("Chat.BubbleAlpha")));
    bubble->readjustSize(width, height);
    return bubble;
}

display::Image* arrowImage(const QString& name, const QColor& color) {
    display::Image* arrow = image(name);
    arrow->setColor(color);
    arrow->setAlpha(themeNumber(QStringLiteral("Chat.BubbleAlpha")));
    arrow->readjustSize(24 * sy(), 20 * sy());
    arrow->setTouchable(false);
    return arrow;
}

ChatEntryAvatar* addSpeakerAvatar(display::DisplayObjectContainer* entry, const QVariantMap& speaker,
                                  const QVariantMap& chatTypeChapter, bool visible) {
    if (!entry || speaker.isEmpty()) return nullptr;
    auto* avatar = new ChatEntryAvatar(speaker, chatTypeChapter);
    avatar->setVisible(visible);
    // Index 0 puts the avatar behind everything the entry already holds.
    entry->addChildAt(avatar, 0);
    return avatar;
}

bool listMoves(ChatHost* chat) {
    return chat && chat->listMoves();
}

void fadeIn(const QList<display::DisplayObject*>& targets, double delay, double seconds,
            std::function<void()> done) {
    // Stays true until a non-null target has taken done, so that done hangs on one tween and runs
    // once: for {null, a, b} it goes with a.
    bool first = true;
    for (display::DisplayObject* target : targets) {
        if (!target) continue;
        // An older tween left on the target would compete with the new one for alpha.
        anim::Juggler::main().removeTweens(target);
        target->setAlpha(0);
        anim::Juggler::main().tween(target, seconds, QVariantMap{{"alpha", 1.0}, {"delay", delay}},
                                    first ? done : std::function<void()>());
        first = false;
    }
    // With an empty or all-null list there is no tween to call done, so it is called here at once.
    if (first && done) done();
}

void stopFades(const QList<display::DisplayObject*>& targets) {
    for (display::DisplayObject* target : targets)
        if (target) anim::Juggler::main().removeTweens(target);
}

void showParts(const QList<display::DisplayObject*>& parts, ChatHost* chat, bool first, bool sound) {
    if (first) {
        const double delay = listMoves(chat) ? ChatEntry::INIT_DELAY : 0;
        fadeIn(parts, delay, ChatEntry::INIT_RUNTIME, [sound] {
            // The hub is looked up when the fade ends, not when it starts, because it may have
            // gone in between.
            if (sound)
                if (hub()) SoundAndVideo::current().playSound(QStringLiteral("message_annie"));
        });
        return;
    }
    // Stopping comes before setting alpha, or a running fade would overwrite the value on its next
    // step.
    stopFades(parts);
    for (display::DisplayObject* part : parts)
        if (part) part->setAlpha(1);
}

void hideParts(const QList<display::DisplayObject*>& parts) {
    stopFades(parts);
    for (display::DisplayObject* part : parts)
        if (part) part->setAlpha(0);
}

namespace {
// The set is created on first use and lasts for the rest of the process; reportOnce and
// resetReported both reach it through here.
QSet<QString>& reported() {
    static QSet<QString> names;
    return names;
}
} // namespace

QStringList pictureFiles(const QString& name, const QString& lang, QString* textureName) {
    QStringList files;
    QString texture = name;
    // For the name "cat" and the language "en" this looks for "cat_en" under "en/". If nothing is
    // found, texture goes back to "cat" below, so textureName always matches the files returned.
    // An empty name goes straight to the plain lookup.
    if (!name.isEmpty() && lang != QLatin1String("de")) {
        texture = name + QLatin1Char('_') + lang;
        files = assetFiles::pictureCandidates(lang + QLatin1Char('/'), texture);
    }
    if (files.isEmpty()) {
        texture = name;
        files = assetFiles::pictureCandidates(QString(), name);
    }
    if (textureName) *textureName = texture;
    return files;
}

void loadFiles(const QStringList& files, std::function<void()> done, const QObject* owner) {
    MyAssetManager* store = MyAssetManager::getInstance();
    for (const QString& file : files)
        store->enqueue(file);
    // Loading may outlast the owner, and the weak pointer then keeps done from running on a
    // deleted object. A null owner looks the same as a deleted one, so done is not called for it
    // either.
    QPointer<const QObject> alive(owner);
    store->loadQueue(
        [alive, done] {
            if (alive && done) done();
        },
        {}, [](const QString& error) { reportMissing(QStringLiteral("Picture is damaged: ") + error); });
}

bool reportOnce(const QString& key, const QString& message) {
    if (reported().contains(key)) return false;
    // The key goes in before the message is sent, so a report with the same key made during the
    // sending returns false instead of repeating it.
    reported().insert(key);
    Hub* app = hub();
    if (app) {
        app->log(message);
        if (FlowTestHooks::current().ablauftestActive())
            FlowTestHooks::current().dispatchAblauftestUpdate(
                QVariantMap{{"kind", QStringLiteral("log")}, {"message", message}});
    } else {
        qCWarning(logChat).noquote() << message;
    }
    return true;
}

void reportMissing(const QString& message) {
    // The message serves as its own key, so two damaged pictures with different error texts are
    // both reported.
    reportOnce(message, message);
}

void resetReported() {
    reported().clear();
}

} // namespace contactBubble

// Follows a single candidate touch in touchId_, where -1 means none. Began sets it; a long move,
// its end or a cancel clears it, and onTap_ runs only from Ended.
EntryTapArea::EntryTapArea(double width, double height) : HitArea(width, height) {
    addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& event) {
        const display::TouchEvent* te = display::TouchEvent::from(event);
        if (!te) return;
        const display::Touch* touch = te->getTouch(this);
        if (!touch) return;
        switch (touch->phase) {
        case display::TouchPhase::Began:
            // A second finger that begins here replaces the first, whose end then no longer
            // matches.
            touchId_ = touch->id;
            break;
        case display::TouchPhase::Moved:
            // Passing the limit drops the candidate for good, so a finger that wanders off and
            // comes back to its start is no tap.
            if (touch->id == touchId_ &&
                QLineF(touch->startGlobalPos, touch->globalPos).length() > MAX_TAP_MOVE)
                touchId_ = -1;
            break;
        case display::TouchPhase::Ended: {
            if (touch->id != touchId_) break;
            touchId_ = -1;
            const bool inside = getBounds(nullptr).contains(touch->globalPos);
            // Measured again at the end, since the end point may lie farther out than the last
            // move seen. From (100, 100) to (112, 116) the distance is exactly 20, which still
            // counts as a tap.
            const bool still = QLineF(touch->startGlobalPos, touch->globalPos).length() <= MAX_TAP_MOVE;
            if (inside && still && onTap_) {
                // The handler may drop the entry (and this area with it); it runs last.
                auto fn = onTap_;
                fn();
            }
            break;
        }
        default:
            break;
        }
    });
    addEventListener(QStringLiteral("touchCancel"), [this](const display::Event& event) {
        // The event carries the id of the touch taken over; a cancel for another finger leaves the
        // candidate alone.
        if (event.data.toInt() == touchId_) touchId_ = -1;
    });
}
