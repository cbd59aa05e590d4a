#pragma once
// What the contact-side entries share, and the player-side ones in part (stage scale, theme,
// texts, times, the list's movement, the one-time reports): the chat types of an entry (the chat
// it stands in and its speaker) and their avatar changes, payload and theme readings, the parts
// of a bubble, the speaker's avatar, showing and hiding with the first fade-in, a tap that is not
// a drag, and story pictures looked up on disk with every miss reported once.
#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "platform/display/TextFormat.h"
#include "story/PayloadValues.h"

#include <QColor>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class Hub;
class ChatHost;
class ChatEntryAvatar;
struct Node;
namespace display {
class DisplayObject;
class DisplayObjectContainer;
class Image;
class TextField;
} // namespace display

namespace contactBubble {

// The colour of a speaker's name when the chat type names none.
constexpr quint32 DEFAULT_NAME_COLOR = 0xBFD068;
// The stretchable centre of "message_bg", in texture pixels.
inline const QRectF BUBBLE_SCALE9(25, 25, 133, 87);

Hub* hub(); // null before the hub exists
double sx();
double sy();
double stageWidth();

// The payload fields, theme values, texts and the player's language: the story's and the
// views' own readers.
using story::payloadInt;
using story::payloadSet;
using story::payloadText;
using viewsupport::lang;
using viewsupport::langOrEmpty;
using viewsupport::language;
using viewsupport::themeColor;
using viewsupport::themeFont;
using viewsupport::themeNumber;

// Chat types as records; empty when no chat type has the id.
QVariantMap chatTypeById(int id);
// The chat the node stands in.
QVariantMap chatTypeOfNode(const Node* node);
// The speaker: the payload's chat_type_id when it names a chat type, else the node's chat.
QVariantMap speakerOf(const Node* node, const QVariantMap& chatTypeChapter);
int idOf(const QVariantMap& chatType);
bool isBeobachtung(const QVariantMap& chatType);
// The chat type's `color_groupchat` when set, else the default name colour.
QColor nameColor(const QVariantMap& chatType);
// When id is chatType's, chatType takes that chat type's fresh record (keeping the old one when
// there is none) and the answer is true.
bool refreshChatType(QVariantMap& chatType, int id);
// Calls changed with the chat type's id for every avatar change the app reports while entry is
// on the display tree.
void onAvatarChanged(display::DisplayObject* entry, std::function<void(int chatTypeId)> changed);
// A colour number as the content writes it ("0xRRGGBB", "#RRGGBB" or decimal); fallback otherwise.
QColor colorOf(const QString& text, QColor fallback);

// The time label's text for the node on the current story day, or on day; "" without a node store.
QString entryTime(const Node* node);
QString entryTime(const Node* node, int day);

// A label with its box following the text: with wrap it wraps at width and grows downwards,
// without it keeps one line and takes the text's width.
display::TextField* makeLabel(const QString& font, double size, const QColor& color, bool wrap, double width,
                              double leading = 2, display::HAlign align = display::HAlign::Left);
// The texture as an image, or an empty image (nothing drawn) when the store lacks it.
display::Image* image(const QString& name);
// The chat bubble ("message_bg" as a nine-slice) and its arrow, tinted, at the theme's opacity.
display::Image* bubbleImage(const QColor& color, double width, double height);
display::Image* arrowImage(const QString& name, const QColor& color);

// The speaker's avatar at the back of entry, shown when visible; null without a speaker. It
// follows its chat type's avatar changes by itself.
ChatEntryAvatar* addSpeakerAvatar(display::DisplayObjectContainer* entry, const QVariantMap& speaker,
                                  const QVariantMap& chatTypeChapter, bool visible);

// Whether the entry's first fade should wait for the list: it has just moved or can still scroll.
bool listMoves(ChatHost* chat);
// Fades every target from 0 to 1 over seconds after delay; done at the end of the first fade.
void fadeIn(const QList<display::DisplayObject*>& targets, double delay, double seconds,
            std::function<void()> done = {});
void stopFades(const QList<display::DisplayObject*>& targets);
// An entry's parts on show: the first time faded in (later while the list moves), with the
// message sound at the end when sound; any later time at full opacity at once.
void showParts(const QList<display::DisplayObject*>& parts, ChatHost* chat, bool first, bool sound);
// The parts hidden at once, a fade under way ended.
void hideParts(const QList<display::DisplayObject*>& parts);

// The existing files of a story picture: for a language other than "de" name_<lang> in
// assets/picture/<lang>/ of storage and of the application folder; when there is none (and
// always for "de") the plain name in assets/picture/. textureName gets the texture's name.
QStringList pictureFiles(const QString& name, const QString& lang, QString* textureName);
// Loads the files and then calls done (on the next turn, also for none); a file that cannot be
// read is reported as damaged.
void loadFiles(const QStringList& files, std::function<void()> done, const QObject* owner);
// A file that cannot be shown or played: the message is logged once per key for the run, and
// sent to the flow test's log while it runs. True when it was reported now (false: before).
bool reportOnce(const QString& key, const QString& message);
// A picture or sticker that cannot be shown, reported once per message. The entry shows its
// placeholder and the chat goes on.
void reportMissing(const QString& message);
// Forgets what was reported (tests).
void resetReported();

} // namespace contactBubble

// A tap that is not a drag: the touch must begin on the area, end on it, stay within
// MAX_TAP_MOVE of where it began and not be taken over by a scrolling list ("touchCancel").
// Phase "began" alone never acts, so a scroll that starts on an entry does nothing.
class EntryTapArea : public HitArea {
public:
    static constexpr double MAX_TAP_MOVE = 20; // stage px
    EntryTapArea(double width, double height);
    // Called on a tap; may drop the area.
    void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }

private:
    std::function<void()> onTap_;
    int touchId_ = -1; // the touch that began here and may still become a tap
};
