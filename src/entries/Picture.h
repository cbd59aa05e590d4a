#pragma once
// A picture, chat screenshot, video or file in the speaker's bubble: a square preview of the
// picture (or the file's tile) that a tap opens in its viewer, in the browser or as a video. A
// live picture arrives blurred with a spinner and sharpens after the node's writing delay. Two
// events on the entry, both with the data {"node": the node's id}, tell the chat page when the
// story may go on: "pictureIsReady" once the picture is revealed (or on the first tap of a node
// that waits for it) and "pictureWasClosed" when what a tap opened has closed again. A node with
// a clicked state switches to its other preview, file and kind after the first tap.
#include "entries/ChatEntry.h"

#include <QVariantMap>

class ChatEntryAvatar;
class EntryTapArea;
class FileContainer;
class Loading;
class BgloadInline;
namespace display {
class Image;
class TextField;
} // namespace display

class Picture : public ChatEntry {
public:
    static inline const QString EVENT_PICTUREREADY = QStringLiteral("pictureIsReady");
    static inline const QString EVENT_PICTURECLOSED = QStringLiteral("pictureWasClosed");
    static constexpr double CLICK_FINGER_DELAY = 10; // s before the click hint first shows
    static constexpr double BOX_SIZE = 271;          // the square preview, design px
    static constexpr double PICTURE_SIDE = 300;      // a picture's shorter side, design px
    // The store pages that the links "kelvaro_store_link" and "kelvaro2_store_link" open.
    static inline const QString KELVARO_STORE_IOS = QStringLiteral("https://kelvaro.example/store/ios");
    static inline const QString KELVARO_STORE_ANDROID =
        QStringLiteral("https://kelvaro.example/store/android");
    static inline const QString KELVARO2_STORE_IOS = QStringLiteral("https://corvundel.example/store/ios");
    static inline const QString KELVARO2_STORE_ANDROID =
        QStringLiteral("https://corvundel.example/store/android");

    Picture(ChatHost* parentChat, Node* node, bool sound = true, bool showArrow = true, double gap = 0);
    ~Picture() override;

    void show() override;
    void hide() override;
    void updateTime(int day) override;
    void hideTime() override;
    QVariantMap getChatType() const override { return chatType_; }
    bool arrowShown() const override { return showArrow_; }
    void dispose() override;

    // Starts the reveal timer: current_pct goes to pct over delay seconds and the reveal ends
    // when it gets there (at once, inside the call, for a delay of 0).
    void setPct(int pct, double delay = 0);
    // What a tap does (the tap button calls it; the flow test taps through it too).
    void onTap();

    // "current_pct" and "current_blur" for the tweens.
    double animProperty(const QString& name) const override;
    void setAnimProperty(const QString& name, double value) override;

    bool isLeft() const { return left_; }
    // False when the payload shows as a file tile instead of the square preview.
    bool isPicture() const { return isPicture_; }
    int current_blur() const { return current_blur_; }
    // The node is in its clicked state: tapped before and with a clicked file.
    bool isClicked() const;
    display::Sprite* bubbleGroup() const { return bubbleGroup_; }
    display::Image* bubble() const { return bubble_; }
    display::Image* arrow() const { return arrow_; }
    display::TextField* nameLabel() const { return nameLabel_; }
    display::TextField* timeLabel() const { return timeLabel_; }
    // The clipping box of a picture preview (null for a file tile) and the picture in it.
    display::Sprite* previewBox() const { return box_; }
    display::Image* pictureImage() const { return picture_; }
    display::Image* blurImage() const { return blur_; }
    FileContainer* tile() const { return tile_; }
    Loading* spinner() const { return spinner_; }
    display::Image* errorIcon() const { return errorIcon_; }
    display::Image* clickFinger() const { return finger_; }
    EntryTapArea* tapButton() const { return tapButton_; }
    BgloadInline* inlineDownload() const { return inline_; }
    ChatEntryAvatar* avatar() const { return avatar_; }
    // The texture shown in the box; "picture_missing" when the picture could not be found.
    QString shownTexture() const { return shownTexture_; }

private:
    ChatHost* parentChat_ = nullptr;
    bool sound_ = true;
    bool showArrow_ = true;
    QString language_;
    QVariantMap chatTypeChapter_;
    QVariantMap chatType_;
    QString filename_;
    QString filename_preview_;
    bool isPicture_ = true;
    int current_pct_ = 0;
    int current_blur_ = 10;
    bool initialized_ = false;
    void build();
    void choosePreview();
    void startInlineDownload(const QString& name);
    void loadPicture();
    void layoutPicture(const QString& texture);
    void layoutTile();
    void addBlur(display::DisplayObject* over, const QRectF& area, const display::Image* source);
    void addTapButton();
    void startReveal();
    void revealEnded();
    void sharpened();
    bool holdsStory() const; // load_next_node set and not 1: the story waits for the viewer
    void dispatchReady();
    void dispatchClosed();
    void releaseTexture();
    void startHint(double delay);
    void stopHint();
    void placeTime();
    QRectF bubbleRect() const;

    bool built_ = false;
    bool left_ = true;
    bool downloaded_ = false;
    bool hintRunning_ = false;
    bool hintShownOnce_ = false;
    int hintCycle_ = 0;
    QString shownTexture_;
    bool holdsTexture_ = false;
    ChatEntryAvatar* avatar_ = nullptr;
    display::Sprite* bubbleGroup_ = nullptr;
    display::Image* arrow_ = nullptr;
    display::Image* bubble_ = nullptr;
    display::TextField* nameLabel_ = nullptr;
    display::TextField* timeLabel_ = nullptr;
    display::Sprite* box_ = nullptr;
    display::Image* picture_ = nullptr;
    display::Image* blur_ = nullptr;
    FileContainer* tile_ = nullptr;
    Loading* spinner_ = nullptr;
    display::Image* errorIcon_ = nullptr;
    display::Image* finger_ = nullptr;
    EntryTapArea* tapButton_ = nullptr;
    BgloadInline* inline_ = nullptr;
    QObject* hintOwner_ = nullptr; // the hint's timers and tweens; dropped to stop them all
};
