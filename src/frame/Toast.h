#pragma once
// The toast: a banner that slides down from the top for a few seconds to tell of something that
// happens outside the page on screen. Callers prepare one of five kinds and then call show():
// "chattype" (the next or the latest message of a chat; a tap opens that chat), "custom",
// "countdown" (stays until its duration is over, then calls back), "link" and "note". There is
// one toast, reached through App::toast(); each new show replaces the toast on screen.
#include "core/MainView.h"
#include "story/Node.h"

#include <QList>
#include <QVariantMap>
#include <functional>

namespace display {
class Image;
class TextField;
} // namespace display
class CountdownTimer;

class Toast : public MainView {
public:
    static constexpr int MAX_DESC_LENGTH = 32;
    static constexpr int MAX_DESC_LENGTH_SMILEYS = 28;
    static inline const QString DEFAULT_SOUND = QStringLiteral("popup_oben");
    static constexpr double PANEL_HEIGHT = 130; // design units, times the vertical stage scale
    static constexpr qint64 STAY_MS = 6000;

    Toast();
    ~Toast() override;

    // A message toast for the chat type record (`id`, `name`, `avatar`): its next message, or with
    // showLatestNode its latest one. A chat type whose message cannot be shown leaves the toast
    // without a chat type, so that show() does nothing.
    void setChatType(const QVariantMap& chatType, bool showLatestNode = false);
    // data: `chat_type_id`, `title_id`, `text_id`, `sound` (optional).
    bool setCustom(const QVariantMap& data);
    // Counts down countdown_start seconds of the node's payload; countdown_duration seconds after
    // this call, callback(node) runs once and the toast slides away.
    bool setCountdown(const Node& node, int chatTypeId, std::function<void(const Node&)> callback);
    bool setLink(int chatTypeId);
    bool setNote(int chatTypeId);

    void show();
    void hide();
    void setSmileys(int count, const QString& text, bool notext);
    void removeCdCountdown();

    // The description cut rule: at most the limit for that many smiley images (plus a share for
    // the full stops), else cut and followed by "...".
    static QString cutDescription(const QString& text, int smileyCount);
    static int descriptionLimit(const QString& text, int smileyCount);

    // What tests look at.
    QString kind() const { return kind_; }
    bool hasChatType() const { return !chatType_.isEmpty(); }
    const QVariantMap& chatType() const { return chatType_; }
    QString sound() const { return sound_; }
    display::TextField* title() const { return title_; }
    display::TextField* description() const { return desc_; }
    display::TextField* countdownLabel() const { return countdown_; }
    display::Image* avatar() const { return avatar_; }
    display::Image* panel() const { return bg_; }
    const QList<display::Image*>& smileys() const { return smileys_; }
    const QList<Node>& currentNodes() const { return currentNodes_; }
    double toastHeight() const;
    bool acceptsTaps() const { return acceptTaps_; }

private:
    void build();
    bool prepareFor(int chatTypeId, const QString& kind);
    void setAvatar(const QString& avatar);
    void setTexts(const QString& title, const QString& description);
    void showCountdownLabel(bool on);
    void clearSmileys();
    void placeSmileys();
    void slideUp();
    void onTouch(const display::Event& event);
    void openChat();

    QVariantMap chatType_;
    QString kind_;
    QString sound_ = DEFAULT_SOUND;
    QList<Node> currentNodes_;
    QList<display::Image*> smileys_;
    CountdownTimer* cdTimer_ = nullptr;
    int cdGeneration_ = 0; // the latest countdown; earlier ones still make their own calls
    bool countdownOver_ = false;
    bool acceptTaps_ = false;

    display::Image* bg_ = nullptr;
    display::Image* avatar_ = nullptr;
    display::TextField* title_ = nullptr;
    display::TextField* desc_ = nullptr;
    display::TextField* countdown_ = nullptr;
};
