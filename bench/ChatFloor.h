/*
 * Turns chat nodes into plain draw lists and paints them. Data runs from the nodes through itemsOf
 * to one Item per node, and from there through build to an Entry, whose positions count from its
 * own top; paint shifts them to a place in the list. Fonts, colours and decoded pictures come from
 * one shared Look, which must outlive the entries because they point at its images. For the parts
 * to cover each other rightly, paintGround goes first, then the entries, then paintFrame.
 */
#pragma once
// The floor of the chat benchmarks: the same visible frame painted with QTextLayout and
// QPainter alone. Every entry is a few laid-out texts, rounded bubbles and pictures (avatars,
// photos, stickers, tiles, player buttons) at the places the chat list puts them; the header
// and the answer bar are painted around them. The pictures are decoded once, as a texture store
// holds them; the texts are laid out by the caller's choice per frame or once.
#include "ChatBench.h"

#include "core/MyAssetManager.h"
#include "platform/display/Texture.h"

#include <QPainter>
#include <QTextLayout>
#include <map>
#include <memory>
#include <vector>

namespace chatfloor {

// The page is 640 by 1136 units, so the list shows from y 142 to 1136 - 106 = 1030; paintFrame
// covers what an entry draws above or below that.
constexpr double W = 640;
constexpr double HEADER = 142;
constexpr double BAR = 106;
constexpr double LIST_BOTTOM = 1136 - BAR;

// Entries keep the addresses of images in this map. A std::map does not move its elements on
// insertion, so they hold as long as this Look lives and no picture is erased.
struct Look {
    QImage ground;
    std::map<QString, QImage> pictures;
    QFont text, name, time, small, title;
    // The theme's bubble colours at the theme's bubble opacity (0.9).
    QColor bubbleLeft{0x1a, 0x25, 0x40, 230}, bubbleRight{0x1f, 0x80, 0x77, 230}, pill{0x14, 0x1c, 0x30, 230};
    QColor label{0xe8, 0xe4, 0xdc}, nameColor{0xbf, 0xd0, 0x68}, timeColor{0x7a, 0x82, 0x93};

    Look() {
        MyAssetManager* assets = MyAssetManager::getInstance();
        ground = QImage(QStringLiteral(BENCH_ASSETS_DIR "/graphics/content/bgs/bg_chat2.png"))
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A name without a texture is left out of the map; picture() then answers with an empty
        // image, and the entry is painted without it.
        for (const char* n :
             {"avatar_outline_details", "avatar_jonas", "avatar_wendt", "avatar_albrecht",
              "avatar_placeholder", "bubble_arrow", "bubble_arrow_right", "icon_tick", "icon-offline",
              "mediaplayer_play", "mediaplayer_slider_line", "mediaplayer_slider_btn", "sticker_ghost",
              "preview_diary", "preview_map", "decision_sendcircle", "decision_iconsend6", "backbtn"})
            if (display::TexturePtr t = assets->getTexture(n)) pictures[n] = t->toImage();
        pictures["flur"] = QImage(QStringLiteral(BENCH_ASSETS_DIR "/picture/flur.png"));
        // The arrows in their bubbles' colours, tinted once as the texture store keeps them.
        for (const auto& [arrowName, color] :
             {std::pair{"bubble_arrow", bubbleLeft}, std::pair{"bubble_arrow_right", bubbleRight}}) {
            QImage& arrow = pictures[arrowName];
            QPainter tint(&arrow);
            // SourceIn keeps the arrow's shape and replaces its colour: the fill's alpha is
            // multiplied by the arrow's. A solid pixel ends at alpha 230, like the bubble beside
            // it, a half-covered edge at about 115, and an empty one stays empty.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(arrow.rect(), color);
        }
        // Sizes are in pixels, not points, so the screen's DPI does not change the layout; without
        // hinting the glyphs are not fitted to the pixel grid.
        auto font = [](const char* family, int px, QFont::Weight weight = QFont::Normal) {
            QFont f(QString::fromLatin1(family));
            f.setPixelSize(px);
            f.setWeight(weight);
            f.setHintingPreference(QFont::PreferNoHinting);
            return f;
        };
        text = font("Lato", 30);
        name = font("Lato", 26);
        time = font("Lato", 20);
        small = font("Lato", 24, QFont::Light);
        title = font("Lato", 40, QFont::Bold);
    }
    // The result must be a lasting object, since Entry::picture stores its address: either the
    // map's image or, for an unknown name, the one shared empty image.
    const QImage& picture(const char* n) const {
        static const QImage none;
        auto it = pictures.find(QString::fromLatin1(n));
        return it == pictures.end() ? none : it->second;
    }
};

// One entry as plain drawing: its texts laid out, its bubbles and pictures placed.
struct Entry {
    struct Text {
        std::unique_ptr<QTextLayout> layout;
        QPointF at;
        QColor color;
    };
    struct Picture {
        const QImage* image;
        QRectF box;
    };
    std::vector<Text> texts;
    std::vector<std::pair<QRectF, QColor>> bubbles;
    std::vector<Picture> pictures;
    // Owns the scaled copies. Moving the Entry or growing this vector leaves the images where they
    // are, so the pointers in pictures stay good.
    std::vector<std::shared_ptr<QImage>> atSize;
    double height = 0;

    // Lays text out at a width; returns its size.
    QSizeF add(const Look&, const QString& s, const QFont& font, double width, QPointF at, QColor color) {
        auto layout = std::make_unique<QTextLayout>(s, font);
        // Without the cache QTextLayout drops most of its layout data at endLayout, and drawing
        // would have to work it out again.
        layout->setCacheEnabled(true);
        layout->beginLayout();
        double h = 0, w = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, h));
            h += line.height();
            // The widest line as really filled, not the width allowed, so that a short text gets a
            // narrow bubble.
            w = std::max(w, line.naturalTextWidth());
        }
        layout->endLayout();
        texts.push_back({std::move(layout), at, color});
        return {w, h};
    }
    void picture(const QImage& image, QRectF box) { pictures.push_back({&image, box}); }
    // The pictures scaled once to their boxes, as the page's images keep copies at their size on
    // screen for the frames after their first.
    void keepPicturesAtSize() {
        for (Picture& pic : pictures) {
            const QSize size(qRound(pic.box.width()), qRound(pic.box.height()));
            // A picture already at its size is left alone, as is a box that rounds to nothing, for
            // which no copy could be made.
            if (pic.image->size() == size || size.isEmpty()) continue;
            atSize.push_back(std::make_shared<QImage>(
                pic.image->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
            pic.image = atSize.back().get();
            // The box takes the rounded size so that paint need not scale the copy again: 69.6 by
            // 70.2 becomes 70 by 70, with the top left corner unmoved.
            pic.box.setSize(QSizeF(size));
        }
    }
    void bubble(QRectF box, QColor color) { bubbles.push_back({box, color}); }

    // The groups are painted in a fixed order, bubbles, pictures, texts, so build may add them in
    // any order; only within a group does a later element cover an earlier one.
    void paint(QPainter& p, double top) const {
        // The texts of the entry painted before leave their pen set, and it would outline these
        // bubbles.
        p.setPen(Qt::NoPen);
        for (const auto& [box, color] : bubbles) {
            p.setBrush(color);
            p.drawRoundedRect(box.translated(0, top), 22, 22);
        }
        for (const Picture& pic : pictures)
            p.drawImage(pic.box.translated(0, top), *pic.image);
        for (const Text& t : texts) {
            p.setPen(t.color);
            t.layout->draw(&p, t.at + QPointF(0, top));
        }
    }
};

// build has no default case: a kind added here without a case of its own gives an Entry with
// nothing in it and height 0.
enum class Kind {
    Left,
    Right,
    Status,
    Removed,
    NewMessage,
    Picture,
    Sticker,
    VoiceLeft,
    VoiceRight,
    Tile,
    Card,
    AddContact
};

// itemsOf fills this by brace lists, so the order of the fields matters. tile is a bare pointer
// and must still be valid when build runs, as a string literal is.
struct Item {
    Kind kind;
    QString text;
    bool avatar = true; // opens a run of its speaker
    const char* tile = "";
};

// The avatar circle at the left of a contact's entry, with its name in the bubble.
inline void contactHead(Entry& e, const Look& look, const QString& name, double bubbleX) {
    e.picture(look.picture("avatar_outline_details"), QRectF(10, 0, 70, 70));
    e.picture(look.picture("avatar_jonas"), QRectF(14, 4, 62, 62));
    e.picture(look.picture("bubble_arrow"), QRectF(bubbleX - 22, 15, 24, 20));
    e.add(look, name, look.name, 400, QPointF(bubbleX + 21, 15), look.nameColor);
}

// Lays out one entry with its top at y 0 and sets height to the room it takes in the list. Where a
// bubble's size depends on its text, the text is added first and measured.
inline Entry build(const Look& look, const Item& item) {
    Entry e;
    const double left = 95;
    switch (item.kind) {
    case Kind::Left: {
        // The name takes 33 above the text, only on an entry with the avatar. For a text 36 high,
        // h = 36 + 33 + 30 = 99, the time stands at 103 and the entry is 129 high; without the
        // name it is 96.
        const double nameH = item.avatar ? 33 : 0;
        const QSizeF size =
            e.add(look, item.text, look.text, 472, QPointF(left + 21, 15 + nameH), look.label);
        const double h = size.height() + nameH + 30;
        // The 42 is the text's margin of 21 on both sides; the minimum of 60 keeps a very short
        // text in a bubble 102 wide.
        e.bubble(QRectF(left, 0, std::max(size.width(), 60.0) + 42, h), look.bubbleLeft);
        if (item.avatar) contactHead(e, look, QStringLiteral("Jonas"), left);
        e.add(look, QStringLiteral("23:41"), look.time, 100, QPointF(left, h + 4), look.timeColor);
        e.height = h + 30;
        break;
    }
    case Kind::Right: {
        // The bubble is aligned to the right, so x is known only once the text is measured; the
        // text goes in at 0 and is moved. At 200 wide, w = 242, x = 640 - 36 - 242 = 362 and the
        // text starts at 383.
        const QSizeF size = e.add(look, item.text, look.text, 472, QPointF(0, 12), look.label);
        const double w = size.width() + 42, h = size.height() + 24;
        const double x = W - 36 - w;
        // This has to run before the time is added, because back() would then be the time.
        e.texts.back().at.setX(x + 21);
        e.bubble(QRectF(x, 0, w, h), look.bubbleRight);
        e.picture(look.picture("bubble_arrow_right"), QRectF(W - 40, 8, 24, 20));
        e.add(look, QStringLiteral("23:42"), look.time, 100, QPointF(W - 130, h + 4), look.timeColor);
        e.picture(look.picture("icon_tick"), QRectF(W - 70, h + 10, 32, 16));
        e.height = h + 30;
        break;
    }
    case Kind::Status:
    case Kind::Removed:
    case Kind::NewMessage: {
        const bool icon = item.kind == Kind::Status;
        const QSizeF size = e.add(look, item.text, look.small, 500, QPointF(0, 10), look.label);
        // The icon widens the pill by 40 and pushes the text by the same 40. A text 200 wide gives
        // a pill of 280 at x 180 with the text at 240; without the icon, 240 at x 200 with the
        // text at 220.
        const double w = size.width() + 40 + (icon ? 40 : 0);
        const double x = (W - w) / 2;
        e.texts.back().at.setX(x + 20 + (icon ? 40 : 0));
        e.bubble(QRectF(x, 0, w, size.height() + 20), look.pill);
        if (icon) e.picture(look.picture("icon-offline"), QRectF(x + 14, 12, 30, 30));
        e.height = size.height() + 20;
        break;
    }
    case Kind::Picture:
    case Kind::Sticker: {
        const bool sticker = item.kind == Kind::Sticker;
        if (item.avatar) {
            e.picture(look.picture("avatar_outline_details"), QRectF(10, 0, 70, 70));
            e.picture(look.picture("avatar_jonas"), QRectF(14, 4, 62, 62));
        }
        if (sticker) {
            e.picture(look.picture("sticker_ghost"), QRectF(108, 40, 170, 170));
        } else {
            e.bubble(QRectF(left, 0, 290, 290), look.bubbleLeft);
            e.picture(look.picture("flur"), QRectF(left + 10, 10, 270, 270));
        }
        e.add(look, QStringLiteral("23:44"), look.time, 100,
              QPointF(sticker ? 280 : left, sticker ? 226 : 294), look.timeColor);
        e.height = sticker ? 250 : 320;
        break;
    }
    case Kind::VoiceLeft:
    case Kind::VoiceRight: {
        const bool right = item.kind == Kind::VoiceRight;
        // The left side is 28 higher, 146 against 118, to make room for the name, and top moves
        // the player down by the same 28, 43 against 15.
        const double w = 463, h = right ? 118 : 146;
        const double x = right ? W - 36 - w : left;
        const double top = right ? 15 : 43;
        e.bubble(QRectF(x, 0, w, h), right ? look.bubbleRight : look.bubbleLeft);
        if (right)
            e.picture(look.picture("bubble_arrow_right"), QRectF(W - 40, 8, 24, 20));
        else
            contactHead(e, look, QStringLiteral("Jonas"), left);
        e.picture(look.picture("mediaplayer_play"), QRectF(x + 20, top + 15, 68, 70));
        e.picture(look.picture("mediaplayer_slider_line"), QRectF(x + 108, top + 46, 320, 6));
        e.picture(look.picture("mediaplayer_slider_btn"), QRectF(x + 100, top + 38, 22, 22));
        e.add(look, QStringLiteral("00:00"), look.small, 100, QPointF(x + 108, top + 67), look.label);
        e.add(look, QStringLiteral("00:06"), look.small, 100, QPointF(x + 370, top + 67), look.label);
        e.height = h;
        break;
    }
    case Kind::Tile: {
        contactHead(e, look, QStringLiteral("Jonas"), left);
        e.bubble(QRectF(left, 0, 136, 200), look.bubbleLeft);
        e.picture(look.picture(item.tile), QRectF(left + 16, 45, 104, 140));
        e.height = 200;
        break;
    }
    case Kind::Card:
    case Kind::AddContact: {
        const bool card = item.kind == Kind::Card;
        const double x = card ? W - 36 - 512 : left;
        e.bubble(QRectF(x, 0, 512, 196), card ? look.bubbleRight : look.bubbleLeft);
        // The empty name keeps contactHead's avatar and arrow but shows no speaker, whose line at
        // y 15 would run into the row that starts at y 20.
        if (!card) contactHead(e, look, QString(), left);
        e.picture(look.picture("avatar_outline_details"), QRectF(x + 28, 20, 70, 70));
        e.picture(look.picture(card ? "avatar_wendt" : "avatar_albrecht"), QRectF(x + 32, 24, 62, 62));
        e.add(look, card ? QStringLiteral("Wendt") : QStringLiteral("Albrecht"), look.text, 360,
              QPointF(x + 120, 30), look.label);
        // The dividing line is added after the card's own bubble, so it is painted over it.
        e.bubble(QRectF(x, 104, 512, 2), look.pill);
        e.add(look,
              card ? QStringLiteral("Chatverlauf weitergeleitet") : QStringLiteral("Kontakt hinzufügen"),
              look.text, 470, QPointF(x + 90, 130), look.label);
        e.add(look, QStringLiteral("23:46"), look.time, 100, QPointF(card ? W - 90 : left, 200),
              look.timeColor);
        e.height = 226;
        break;
    }
    }
    return e;
}

// The items of a page's history as the chat list shows them, from its nodes.
inline std::vector<Item> itemsOf(chatbench::World& w, const QList<Node*>& nodes, bool fill = false) {
    std::vector<Item> out;
    QString previous;
    for (Node* node : nodes) {
        const QString text = w.app->langModel()->getLang(node->nodePayload.value("text_id").toString());
        const QString type = node->typeName();
        const QString sub = node->nodePayload.value("type").toString();
        const bool right = node->nodePayload.value("side").toString() == QLatin1String("right");
        Item item{Kind::Left, text};
        // A type that no branch names stays a contact's text bubble. Among the images, sticker and
        // link are tested before the plain case, which would otherwise catch them.
        if (type == "textuser" || type == "decision")
            item.kind = Kind::Right;
        else if (type == "textstatus")
            item.kind = Kind::Status;
        else if (type == "removed")
            item = {Kind::Removed, QStringLiteral("Nachricht entfernt")};
        else if (type == "audioplayer")
            item.kind = right ? Kind::VoiceRight : Kind::VoiceLeft;
        else if (type == "displaytext")
            item = {Kind::Tile, QString(), true, "preview_diary"};
        else if (type == "linkchattype")
            item.kind = Kind::Card;
        else if (type == "chapteractivate")
            item.kind = Kind::AddContact;
        else if (type == "image" && sub == "sticker")
            item.kind = Kind::Sticker;
        else if (type == "image" && sub == "link")
            item = {Kind::Tile, QString(), true, "preview_map"};
        else if (type == "image")
            item.kind = Kind::Picture;
        // Set after the branches, since their brace lists overwrite the flag. Only a "text"
        // directly after a "text" loses the avatar: text, text, textuser, text gives true, false,
        // true, true.
        item.avatar = fill || !(type == "text" && previous == "text");
        previous = type;
        out.push_back(item);
    }
    return out;
}

// The frame around the list: ground, header with the contact, answer bar.
inline void paintGround(QPainter& p, const Look& look) {
    p.drawImage(QRectF(0, 0, W, 1136), look.ground);
}
inline void paintFrame(QPainter& p, const Look& look, const std::vector<Entry>& header) {
    // The header's ground: the theme colour, a little darker towards its foot.
    QLinearGradient shade(0, 0, 0, HEADER);
    shade.setColorAt(0, QColor(0x0e, 0x12, 0x1d));
    shade.setColorAt(0.8, QColor(0x0e, 0x12, 0x1d));
    shade.setColorAt(1, QColor(0x0b, 0x0f, 0x18));
    // This ground and the answer bar's are opaque and hide entries scrolled past the list's edges,
    // so the frame has to be painted after the entries.
    p.fillRect(QRectF(0, 0, W, HEADER), shade);
    p.drawImage(QRectF(0, 50, 30, 40), look.picture("backbtn"));
    p.drawImage(QRectF(530, 18, 86, 86), look.picture("avatar_jonas"));
    // The answer bar: its ground, the prompt pill and the send button.
    p.fillRect(QRectF(0, LIST_BOTTOM, W, BAR), QColor(0x0e, 0x12, 0x1d));
    p.setPen(QPen(QColor(0x9a, 0xa0, 0xaa), 3));
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(QRectF(50, LIST_BOTTOM + 16, 540, 64), 32, 32);
    p.drawImage(QRectF(524, LIST_BOTTOM + 26, 46, 46), look.picture("decision_sendcircle"));
    p.drawImage(QRectF(534, LIST_BOTTOM + 38, 26, 22), look.picture("decision_iconsend6"));
    for (const Entry& e : header)
        e.paint(p, 0);
}
inline std::vector<Entry> headerTexts(const Look& look, const QString& name) {
    // Sized up front because an Entry can be moved but not copied, which rules out an initializer
    // list. Its height stays 0: the header is painted at top 0 and takes no room in the list.
    std::vector<Entry> out(1);
    out[0].add(look, name.toUpper(), look.title, 400, QPointF(250, 20), look.label);
    out[0].add(look, QStringLiteral("Online"), look.name, 400, QPointF(280, 75), QColor(0x2a, 0xb7, 0xa9));
    return out;
}

inline std::vector<Item> historyOf(chatbench::World& w, int chatType) {
    return itemsOf(w, w.app->nodesModel()->getFinishedNodes(chatType, Chat::MAX_ENTRIES_INITIAL));
}

} // namespace chatfloor
