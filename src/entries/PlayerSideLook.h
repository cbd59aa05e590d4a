#pragma once
// What the player-side entries, the status and removed lines and the voice messages share: theme
// reads with their fallbacks, texts, textures, speaker lookup and the list's "is it moving" answer.
#include <QColor>
#include <QString>
#include <QVariantMap>

namespace display {
class Image;
class TextField;
} // namespace display
class Chat;
struct Node;

namespace playerSideLook {

// Theme colour of a dotted key; black when no theme (or no such key) is there.
QColor color(const QString& key);
// Theme number of a dotted key; 1 when there is none.
double number(const QString& key);
// Theme font of a dotted key; "Lato-Regular" when there is none.
QString fontName(const QString& key);

// The text of a key in the current language (the key itself, or "" with missingAsEmpty, when
// it has none).
QString lang(const QString& key, bool missingAsEmpty = false);

// A new image of the named texture; a transparent stand-in of the given size when it is missing,
// so a layout never meets a null.
display::Image* image(const QString& name, double width = -1, double height = -1);
// A nine-slice image of the named texture with its stretchable centre in texture pixels.
display::Image* nineSlice(const QString& name, const QRectF& centre);

// A one-line or wrapping text field.
display::TextField* label(const QString& font, double size, const QColor& color, double leading);

// The bubble of a centred line (a withdrawn message, a status): the nine-slice texture in the
// lines' colour, or in their colour for an observed chat.
display::Image* lineBubble(const QString& name, const QRectF& centre, bool observation);
// The one line of text on it: never wrapping, as wide as its text, centred in a 30 px line.
display::TextField* lineLabel();

// The chat type record of that id; empty when there is none.
QVariantMap chatTypeById(int id);
// The node's own chat type, and the speaker: the payload's chat_type_id when it names one, else
// the node's own chat type.
QVariantMap chapterChatType(const Node* node);
QVariantMap speakerChatType(const Node* node);
bool isObservation(const QVariantMap& chatType);

// A payload value as text ("" for missing and null).
QString payloadText(const Node* node, const QString& key);

// The first-show rule's question to the list: has it moved (clears that flag) or can it move?
bool listIsMoving(Chat* parentChat);
bool skipDelays();
int currentDay();

} // namespace playerSideLook
