/*
 * Builds a panel that slides in at the top of the stage and fills it from a chat's story nodes,
 * from custom data or from a countdown. One of the fill methods has to run before show(), which
 * does nothing when they found no chat type. The kind they store decides whether the panel leaves
 * by itself and whether a tap opens the chat. A countdown uses two clocks, one for the digits and
 * a single shot that ends the toast. The movements share the main juggler, so each one first
 * removes the tweens still running on the panel.
 */
#include "frame/Toast.h"
#include "core/hub/Overlays.h"

#include "core/Config.h"
#include "core/CountdownEvent.h"
#include "core/CountdownTimer.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/anim/Tween.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/time/Clock.h"
#include "story/ChatTypesModel.h"
#include "story/NodesModel.h"
#include "story/PayloadValues.h"
#include "story/TutorialsModel.h"

#include <QJsonArray>
#include <QPointer>
#include <cmath>
#include <type_traits>

using namespace viewsupport;

// ---- what the toast reads of the story engine ----
namespace {

// An id without a row gives an empty map, which the callers test with isEmpty().
QVariantMap chatTypeById(int id) {
    for (const DBRow& row : Start::current().chatTypesModel().rows())
        if (row.value(QStringLiteral("id")).toInt() == id) return row;
    return {};
}

// The order of the model is kept; setChatType takes the first of these as its preview.
QList<Node> storyCurrentNodes(int chatTypeId) {
    QList<Node> out;
    for (const Node& n : Start::current().nodesModel().nodes())
        if (n.chat_type_id == chatTypeId && n.isCurrent()) out.append(n);
    return out;
}

// Picks the node with the highest sort, the first one on a tie. Decisions take part although they
// are not shown: with a text at sort 4 and an open decision at 7 the decision wins, and
// setChatType then makes no toast.
std::optional<Node> latestTextNode(int chatTypeId) {
    static const QList<NodeStatus> textStatuses{NodeStatus::Start, NodeStatus::Open, NodeStatus::Writing,
                                                NodeStatus::Finished};
    static const QList<NodeStatus> decisionStatuses{NodeStatus::Open, NodeStatus::Chosen};
    const Node* best = nullptr;
    for (const Node& n : Start::current().nodesModel().nodes()) {
        if (n.chat_type_id != chatTypeId) continue;
        const bool textLike =
            (n.type == NodeType::Text || n.type == NodeType::Image) && textStatuses.contains(n.status);
        const bool decision = n.type == NodeType::Decision && decisionStatuses.contains(n.status);
        if (!textLike && !decision) continue;
        // A text node whose words come out empty is passed over, so an older message that has
        // words can be the preview.
        if (n.type == NodeType::Text &&
            langOrEmpty(n.nodePayload.value(QStringLiteral("text_id")).toVariant().toString()).isEmpty())
            continue;
        if (!best || n.sort > best->sort) best = &n;
    }
    // Returned as a copy, so the caller holds no pointer into the model's nodes.
    return best ? std::optional<Node>(*best) : std::nullopt;
}

std::optional<Node> nodeById(int id) {
    if (Node* n = Start::current().nodesModel().getNodeById(id)) return *n;
    return std::nullopt;
}

std::optional<Node> resolveCondition(const QList<Node>& conditions) {
    if (conditions.isEmpty()) return std::nullopt;
    return Start::current().nodesModel().resolveCondition(conditions);
}

// Payload fields come as numbers or as texts.
using story::payloadText;

bool isUnset(const QString& s) {
    return !story::isSetValue(s);
}

} // namespace

// ---- the toast ----

Toast::Toast() {
    build();
    setVisible(false);
    addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) { onTouch(e); });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        // Off the stage the toast takes no taps and its digits stop. The single shot started by
        // setCountdown is not ended here.
        acceptTaps_ = false;
        removeCdCountdown();
    });
}

Toast::~Toast() {
    removeCdCountdown();
}

double Toast::toastHeight() const {
    // Also the distance for hiding: at y = -toastHeight() the panel's lower edge lies exactly on
    // the top edge of the stage.
    return Config::getInstance()->getSafeSpace() + PANEL_HEIGHT * viewsupport::scaleY();
}

void Toast::build() {
    const double s = viewsupport::scaleY();
    const double safe = Config::getInstance()->getSafeSpace();
    const double w = stageWidth();

    // A soft shadow, so the toast stands off pages of any colour; its art has 16 pixels of
    // shadow around the panel.
    display::Image* shadow = addChild(image(QStringLiteral("toast_shadow")));
    // The shadow starts 16 pixels before the panel and is 32 larger each way, so its art lines up
    // with the panel. At scale 1 on a stage 1080 wide the panel runs from 30 to 1050 and the
    // shadow from 14 to 1066.
    shadow->setPosition(30 * s - 16, safe - 16);
    shadow->setWidth(w - 60 * s + 32);
    shadow->setHeight(PANEL_HEIGHT * s + 32);
    shadow->setTouchable(false);
    bg_ = addChild(image(QStringLiteral("toastbg")));
    bg_->setPosition(30 * s, safe);
    bg_->setWidth(w - 60 * s);
    bg_->setHeight(PANEL_HEIGHT * s);
    bg_->setColor(themeColor(QStringLiteral("Toast.Background")));

    avatar_ = addChild(image(QStringLiteral("avatar_example")));
    // Must come after bg_ is placed, because the avatar takes its position from it.
    setAvatar(QString());

    // The panel's edge, a gap of 20, the avatar's 70 and another gap of 20: at scale 1 the text
    // starts at 30 + 110 = 140.
    const double textX = bg_->x() + 20 * s + 70 * s + 20 * s;
    auto makeLabel = [&](const QString& font, double size, const QString& colorKey) {
        // The lower bound keeps the width positive on a very narrow stage.
        auto* label = addChild(new display::TextField(std::max(1.0, w - 20 * s - textX), 10));
        display::TextFormat f;
        f.font = font;
        f.size = size * s;
        f.color = themeColor(colorKey);
        f.hAlign = display::HAlign::Left;
        f.vAlign = display::VAlign::Top;
        label->setFormat(f);
        label->setWordWrap(false);
        label->setAutoSize(display::TextAutoSize::Vertical);
        label->setTouchable(false);
        label->setX(textX);
        return label;
    };
    title_ = makeLabel(QStringLiteral("Lato-Bold"), 30, QStringLiteral("Toast.TitleLabel"));
    title_->setY(safe + 28 * s);
    desc_ = makeLabel(QStringLiteral("Lato-Regular"), 28, QStringLiteral("Toast.DescLabel"));
    // One line that ends where its text ends, so the smileys can follow it.
    desc_->setAutoSize(display::TextAutoSize::Both);
    desc_->setY(title_->y() + title_->height() + 3 * s);
    countdown_ = makeLabel(QStringLiteral("Lato-Regular"), 46, QStringLiteral("Toast.CountdownLabel"));
    countdown_->setY(safe + 24 * s);
    // Stands there until the first update of a countdown replaces it.
    countdown_->setText(QStringLiteral("00:00:00"));
    countdown_->setVisible(false);
}

void Toast::setAvatar(const QString& avatar) {
    const double s = viewsupport::scaleY();
    const QString name =
        avatar.isEmpty() ? QStringLiteral("avatar_example") : QStringLiteral("avatar_") + avatar;
    display::TexturePtr texture = MyAssetManager::getInstance()->getTexture(name);
    // An avatar without a texture of its own falls back to the example picture.
    if (!texture) texture = MyAssetManager::getInstance()->getTexture(QStringLiteral("avatar_example"));
    avatar_->setTexture(texture);
    avatar_->readjustSize();
    avatar_->setWidth(70 * s);
    avatar_->setHeight(70 * s);
    avatar_->setPosition(bg_->x() + 20 * s, bg_->y() + (PANEL_HEIGHT * s - 70 * s) / 2);
}

void Toast::setTexts(const QString& title, const QString& description) {
    // Names and messages come from content and from the player: plain text, never markup.
    title_->setText(title);
    desc_->setText(description);
    // A toast used for a countdown before has its text labels hidden, so they are brought back
    // here.
    showCountdownLabel(false);
    // Comes last, because the smileys stand behind the description and its width has just changed.
    placeSmileys();
}

void Toast::showCountdownLabel(bool on) {
    title_->setVisible(!on);
    desc_->setVisible(!on);
    countdown_->setVisible(on);
}

bool Toast::prepareFor(int chatTypeId, const QString& kind) {
    const QVariantMap type = chatTypeById(chatTypeId);
    if (type.isEmpty()) {
        // An unknown chat type empties the stored one, so a following show() does not bring up the
        // previous toast again.
        chatType_.clear();
        return false;
    }
    chatType_ = type;
    kind_ = kind;
    return true;
}

void Toast::setChatType(const QVariantMap& chatType, bool showLatestNode) {
    // Whatever is prepared below, a toast that cannot be made shows nothing.
    const QVariantMap previous = chatType;
    // The copy has to be taken first: the argument may refer to this very member, which is emptied
    // here.
    chatType_.clear();
    if (previous.isEmpty()) return;
    const int chatTypeId = previous.value(QStringLiteral("id")).toInt();

    std::optional<Node> preview;
    if (showLatestNode) {
        preview = latestTextNode(chatTypeId);
    } else {
        currentNodes_ = storyCurrentNodes(chatTypeId);
        if (!currentNodes_.isEmpty()) preview = currentNodes_.first();
    }
    if (!preview || !preview->nodePayload.contains(QStringLiteral("chat_type_id"))) return;
    QVariantMap sender = chatTypeById(payloadText(*preview, "chat_type_id").toInt());

    // A delay has nothing to show, so the preview becomes what follows it. The first child that is
    // no condition wins: with children 12 (condition) and 15 (text) it is 15, and the condition is
    // not evaluated. When all are conditions, the one that holds leads to its first child.
    if (preview->type == NodeType::Delay) {
        QList<Node> children;
        for (const QJsonValue& id : preview->nodePayload.value(QStringLiteral("children")).toArray())
            if (std::optional<Node> child = nodeById(id.toVariant().toInt())) children.append(*child);
        std::optional<Node> next;
        for (const Node& child : children)
            if (child.type != NodeType::Condition) {
                next = child;
                break;
            }
        if (!next) {
            const std::optional<Node> holds = resolveCondition(children);
            const QJsonArray grandChildren =
                holds ? holds->nodePayload.value(QStringLiteral("children")).toArray() : QJsonArray();
            if (!grandChildren.isEmpty()) next = nodeById(grandChildren.first().toVariant().toInt());
            // The message now comes from a node further down, so its own sender replaces the
            // delay's.
            if (next) sender = chatTypeById(payloadText(*next, "chat_type_id").toInt());
        }
        if (!next) return;
        preview = next;
    }
    if (preview->type == NodeType::Decision) return;

    // Stored this late on purpose of the returns above: each of them leaves the chat type empty
    // and so prevents a toast.
    chatType_ = previous;
    kind_ = QStringLiteral("chattype");
    // The picture is the sender's; a sender that is not found gives way to the chat itself. The
    // title keeps the chat's name and adds the sender's, as in "A (B)".
    setAvatar((sender.isEmpty() ? previous : sender).value(QStringLiteral("avatar")).toString());
    QString title = lang(previous.value(QStringLiteral("name")).toString());
    if (!sender.isEmpty())
        title += QStringLiteral(" (") + lang(sender.value(QStringLiteral("name")).toString()) + ")";

    QString description;
    if (preview->type == NodeType::Text) {
        description = lang(payloadText(*preview, "text_id"));
    } else if (preview->type == NodeType::Image) {
        const QString kind = payloadText(*preview, "type");
        description = lang(kind == QLatin1String("video")   ? QStringLiteral("Du hast ein Video erhalten")
                           : kind == QLatin1String("image") ? QStringLiteral("Du hast ein Bild erhalten")
                                                            : QStringLiteral("Du hast eine Datei erhalten"));
    } else {
        description = lang(QStringLiteral("Neue Nachricht erhalten"));
    }

    const QString smiley = payloadText(*preview, "text_smiley");
    const QString count = payloadText(*preview, "text_smileycount");
    clearSmileys();
    // A smiley without a count is shown once. The smileys must exist before the texts are set,
    // because their number shortens the description; setTexts then moves them behind the new text.
    if (!isUnset(smiley)) setSmileys(isUnset(count) ? 1 : count.toInt(), smiley, description.isEmpty());
    setTexts(title, cutDescription(description, smileys_.size()));
}

bool Toast::setCustom(const QVariantMap& data) {
    if (!prepareFor(data.value(QStringLiteral("chat_type_id")).toInt(), QStringLiteral("custom")))
        return false;
    const QString sound = data.value(QStringLiteral("sound")).toString();
    // Holds for one showing: show() plays it and goes back to the default.
    sound_ = sound.isEmpty() ? DEFAULT_SOUND : sound;
    setAvatar(chatType_.value(QStringLiteral("avatar")).toString());
    QString title = langOrEmpty(data.value(QStringLiteral("title_id")).toString());
    // Without a title of its own the toast carries the chat's name.
    if (title.isEmpty()) title = lang(chatType_.value(QStringLiteral("name")).toString());
    clearSmileys();
    setTexts(title, cutDescription(langOrEmpty(data.value(QStringLiteral("text_id")).toString()), 0));
    return true;
}

bool Toast::setLink(int chatTypeId) {
    if (!prepareFor(chatTypeId, QStringLiteral("link"))) return false;
    const QString name = lang(chatType_.value(QStringLiteral("name")).toString());
    setAvatar(chatType_.value(QStringLiteral("avatar")).toString());
    clearSmileys();
    // Cut after the name is filled in, so a long name counts towards the limit.
    setTexts(name, cutDescription(replaceFirst(lang(QStringLiteral("link_unlock_toast_desc")), name), 0));
    return true;
}

// Takes the same steps as setLink, with its own kind and text.
bool Toast::setNote(int chatTypeId) {
    if (!prepareFor(chatTypeId, QStringLiteral("note"))) return false;
    const QString name = lang(chatType_.value(QStringLiteral("name")).toString());
    setAvatar(chatType_.value(QStringLiteral("avatar")).toString());
    clearSmileys();
    setTexts(name, cutDescription(replaceFirst(lang(QStringLiteral("note_unlock_toast_desc")), name), 0));
    return true;
}

bool Toast::setCountdown(const Node& node, int chatTypeId, std::function<void(const Node&)> callback) {
    if (!prepareFor(chatTypeId, QStringLiteral("countdown"))) return false;
    setAvatar(chatType_.value(QStringLiteral("avatar")).toString());
    clearSmileys();
    showCountdownLabel(true);
    // The earlier digits timer is deleted before the member takes a new one. The earlier single
    // shot keeps running.
    removeCdCountdown();
    // Both are seconds and independent of each other: the start is what the digits count down, the
    // duration how long the toast stays. A start of 90 with a duration of 5 sets the digits to end
    // in 90 seconds, while the toast leaves after 5.
    const qint64 startSeconds = payloadText(node, "countdown_start").toLongLong();
    const qint64 durationSeconds = payloadText(node, "countdown_duration").toLongLong();

    // A start of 0 or less ends on the next turn of the clock: the label keeps its text.
    cdTimer_ =
        new CountdownTimer(timekeeping::Clock::instance().now() + std::max<qint64>(0, startSeconds) * 1000);
    cdTimer_->addEventListener(CountdownEvent::COUNTDOWN_UPDATE, [this](const display::Event&) {
        countdown_->setText(cdTimer_->hours() + ":" + cdTimer_->minutes() + ":" + cdTimer_->seconds());
    });
    cdTimer_->addEventListener(CountdownEvent::COUNTDOWN_COMPLETE, [this](const display::Event&) {
        // Stopped but not deleted, because the timer is still sending this very event;
        // removeCdCountdown deletes it later.
        if (cdTimer_) cdTimer_->stop();
    });

    // This countdown's own call: a toast prepared in between must not lose it. A duration of 0
    // or less ends at once (on the next turn) rather than never.
    countdownOver_ = false;
    // Tells this single shot from later ones. If a second countdown raises the number from 1 to 2,
    // the first shot still runs its callback but does not mark the second as over.
    const int generation = ++cdGeneration_;
    // A copy, since the caller's node may be gone when the time is up.
    const Node ownNode = node;
    timekeeping::Clock::instance().singleShot(
        std::max<qint64>(0, durationSeconds) * 1000,
        [this, generation, ownNode, callback] {
            // Set before the callback, so a show() called from there already sees the time as up
            // and lets the toast leave by itself.
            if (generation == cdGeneration_) countdownOver_ = true;
            if (callback) callback(ownNode);
            slideUp();
        },
        this);
    return true;
}

void Toast::removeCdCountdown() {
    // Called on leaving the stage, on destruction and before a new countdown; without a timer it
    // does nothing.
    if (!cdTimer_) return;
    cdTimer_->stop();
    delete cdTimer_;
    cdTimer_ = nullptr;
}

void Toast::clearSmileys() {
    for (display::Image* img : smileys_)
        img->removeFromParent(true);
    // The images are disposed of above, so their pointers must not stay in the list.
    smileys_.clear();
}

void Toast::setSmileys(int count, const QString& text, bool notext) {
    clearSmileys();
    if (isUnset(text)) return;
    const double s = viewsupport::scaleY();
    // A count of zero, a negative one or a text that is no number still gives one smiley.
    const int n = std::max(1, count);
    // A single smiley without words is drawn at twice the usual side, 92 instead of 46.
    const double side = (n == 1 && notext ? 92 : 46) * s;
    for (int i = 0; i < n; ++i) {
        display::Image* img = addChild(image(text));
        img->setWidth(side);
        img->setHeight(side);
        img->setTouchable(false);
        smileys_.append(img);
    }
    placeSmileys();
}

void Toast::placeSmileys() {
    const double s = viewsupport::scaleY();
    // An empty description takes no room. At scale 1, with the text at 140 and 200 wide, the first
    // smiley stands at 343 and the next, after 46 and a gap of 2, at 391.
    double x = desc_->x() + (desc_->text().isEmpty() ? 0 : desc_->width()) + 3 * s;
    for (display::Image* img : smileys_) {
        img->setPosition(x, desc_->y() - 5 * s);
        x += img->width() + 2 * s;
    }
}

int Toast::descriptionLimit(const QString& text, int smileyCount) {
    const int base =
        smileyCount > 0 ? std::max(10, MAX_DESC_LENGTH_SMILEYS - 4 * smileyCount) : MAX_DESC_LENGTH;
    const int dots = static_cast<int>(text.count(QLatin1Char('.')));
    // Dots are narrow, so they earn extra characters, two for about three dots, rounded to the
    // nearest: 4 dots give 2.67 and so 3 more. Each smiley takes 4 characters away, but the base
    // does not fall below 10.
    return base + static_cast<int>(std::floor(dots / 1.5 + 0.5));
}

QString Toast::cutDescription(const QString& text, int smileyCount) {
    const int limit = descriptionLimit(text, smileyCount);
    // The ellipsis comes on top of the limit, so a cut text is one character longer than it.
    return text.size() > limit ? text.left(limit) + QStringLiteral("…")
                               : text; // one ellipsis, as in every text
}

void Toast::show() {
    if (!hasChatType()) return;
    const double height = toastHeight();
    anim::Juggler& juggler = anim::Juggler::main();
    // A leave still waiting from an earlier showing would otherwise slide this one out too soon.
    juggler.removeTweens(this);
    setY(-height);
    // hide() fades the panel to 0, so the alpha has to be restored for each showing.
    setAlpha(1);
    setVisible(true);
    acceptTaps_ = true;
    playSound(sound_);
    sound_ = DEFAULT_SOUND;
    juggler.tween(this, 0.4, {{"y", 30 * viewsupport::scaleY()}});
    // A countdown stays until its duration is over; one whose time is already up leaves like any
    // other toast, so it cannot stay on screen for good.
    if (kind_ == QLatin1String("countdown") && !countdownOver_) return;
    auto* out = new anim::Tween(this, 0.4);
    // Added beside the slide in, so the delay runs from now and includes the 0.4 seconds of that
    // movement.
    out->animate(QStringLiteral("y"), -height);
    out->setDelay(STAY_MS / 1000.0);
    out->onComplete = [this] { setVisible(false); };
    juggler.add(out);
}

void Toast::slideUp() {
    anim::Juggler& juggler = anim::Juggler::main();
    // Also drops a leave that show() has queued, so the panel is moved by one tween alone.
    juggler.removeTweens(this);
    juggler.tween(this, 0.4, {{"y", -toastHeight()}}, [this] { setVisible(false); });
}

void Toast::hide() {
    // Off before the fade starts, so a second tap during it cannot open the chat again.
    acceptTaps_ = false;
    anim::Juggler& juggler = anim::Juggler::main();
    juggler.removeTweens(this);
    juggler.tween(this, 0.2, {{"alpha", 0.0}}, [this] { setVisible(false); });
}

void Toast::onTouch(const display::Event& event) {
    const display::TouchEvent* te = display::TouchEvent::from(event);
    if (!te || !acceptTaps_) return;
    // Acts when the finger is lifted, not when it is put down.
    if (!te->getTouch(this, display::TouchPhase::Ended)) return;
    // Only a message toast leads somewhere.
    if (kind_ != QLatin1String("chattype")) return;
    openChat();
}

void Toast::openChat() {
    hide();
    display::Sprite* top = Overlays::current().topLayer();
    // Without a top layer the toast is hidden but no chat is opened.
    if (!top) return;
    // A quick fade through black hides the change of page.
    display::Image* cover = top->addChild(image(QStringLiteral("trans")));
    cover->setColor(Qt::black);
    cover->setWidth(stageWidth());
    cover->setHeight(stageHeight());
    cover->setAlpha(0);
    // Copied because the toast may be filled with another message while the cover is still fading
    // in.
    const QVariantMap chatType = chatType_;
    // The cover can be destroyed together with its layer before a tween ends, so both callbacks
    // ask this guard.
    QPointer<display::Image> coverRef(cover);
    anim::Juggler::main().tween(cover, 0.2, {{"alpha", 1.0}}, [coverRef, chatType] {
        TutorialsModel& tutorials = Start::current().tutorialsModel();
        // A tutorial at status 1 is moved to 2, in the loaded record and in the stored one, so the
        // next chat opened from a toast skips this step.
        if (tutorials.getStatusByKind(QStringLiteral("first_chapterend")) == 1) {
            if (Tutorial* t = tutorials.getTutorialByKind(QStringLiteral("first_chapterend"))) {
                t->status = 2;
                tutorials.saveTutorial(*t, {{QStringLiteral("status"), 2}});
            }
            viewsupport::hideTutCircle();
        }
        if (!chatType.isEmpty())
            viewsupport::addPage(QStringLiteral("Chat"), chatType, QStringLiteral("left"));
        // Asked after the page is added: a lost cover costs just the fade out, not the change of
        // page.
        if (!coverRef) return;
        anim::Juggler::main().tween(coverRef.data(), 0.2, {{"alpha", 0.0}}, [coverRef] {
            if (coverRef) coverRef->removeFromParent(true);
        });
    });
}
