#pragma once
// What the player-side entries, the status and removed lines and the voice messages share beyond
// contactBubble's theme, texts and list questions: the font fallback, textures, labels and
// speaker lookup.
#include <QColor>
#include <QString>
#include <QVariantMap>

namespace display {
class Image;
class TextField;
} // namespace display
struct Node;

namespace playerSideLook {

// Theme font of a dotted key; "Lato-Regular" when there is none.
QString fontName(const QString& key);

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

bool skipDelays();
int currentDay();

} // namespace playerSideLook
