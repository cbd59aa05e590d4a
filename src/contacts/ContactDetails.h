#pragma once
// The details of one contact or group chat above the pages: the big avatar, the note, the
// relationship score on a bar (contacts only), and the sections of what the story has given the
// player: group members (groups only), gallery, media, links and notes. It slides in from the
// right; hidden to the right it slides out, empties its sections and leaves the page layer
// disposed, so nothing of it keeps listening. The back button hands back to the hub.
#include "frame/Page.h"

#include "platform/display/EventDispatcher.h"
#include "platform/display/ListenerHandle.h"
#include "platform/time/Clock.h"

#include <QVariantMap>

class BackButton;
class Header;
class PageContent;
class GroupmembersDetails;
class GalleryDetails;
class MediaDetails;
class LinksDetails;
class NotesDetails;
namespace display {
class Image;
class Sprite;
class TextField;
} // namespace display
namespace ui {
class ScrollContainer;
}

class ContactDetails : public Page {
public:
    static constexpr double SHOW_SECONDS = 0.3;
    static constexpr double SHOW_DELAY = 0.1;
    static constexpr qint64 FILL_DELAY_MS = 350;
    static constexpr qint64 SHOW_LAYOUT_MS = 40;
    static constexpr qint64 BGLOAD_LAYOUT_MS = 250;

    explicit ContactDetails(const QVariantMap& chatType);
    ~ContactDetails() override;

    // The chat-type record the page shows.
    const QVariantMap& chatType() const { return chatType_; }
    void show(const QString& animation = QStringLiteral("none")) override;
    void hide(const QString& direction = QStringLiteral("none")) override;
    void dispose() override;
    void positionItems();

    // The smiley texture and its centre x (design px, h) for a relationship score.
    static std::pair<QString, double> relationshipSmiley(int relationship);

    BackButton* backButton() const { return backButton_; }
    display::TextField* nameLabel() const { return nameLabel_; }
    display::TextField* noteLabel() const { return noteLabel_; }
    display::TextField* relationshipLabel() const { return relationshipLabel_; }
    display::Image* relationshipSmileyImage() const { return smiley_; }
    display::Sprite* relationshipBlock() const { return relationship_; }
    display::Image* avatar() const { return avatar_; }
    display::Sprite* avatarGroup() const { return avatarGroup_; }
    ui::ScrollContainer* scrollContainer() const { return scroll_; }
    GroupmembersDetails* groupmembersDetails() const { return groupmembers_; }
    GalleryDetails* galleryDetails() const { return gallery_; }
    MediaDetails* mediaDetails() const { return media_; }
    LinksDetails* linksDetails() const { return links_; }
    NotesDetails* notesDetails() const { return notes_; }
    // Whether the page hears the hub's "galleryBgloadFinished" (tests check that a closed page does not).
    bool listensToBgload() const { return bgloadListener_.active(); }

private:
    void build();
    void setRelationship();
    void fillSections();
    void setClickable(bool clickable);
    void runTutorials();
    void likeStep();
    void closeLikeTutorial();
    void onHideFinished();
    bool isGroupchat() const;

    PageContent* body_ = nullptr;
    Header* header_ = nullptr;
    BackButton* backButton_ = nullptr;
    display::Sprite* wrapper_ = nullptr;
    display::Image* contentBg_ = nullptr;
    ui::ScrollContainer* scroll_ = nullptr;
    display::TextField* nameLabel_ = nullptr;
    display::TextField* noteLabel_ = nullptr;
    display::Sprite* relationship_ = nullptr;
    display::Image* bar_ = nullptr;
    display::TextField* relationshipLabel_ = nullptr;
    display::Image* relationshipLine_ = nullptr;
    display::Image* smiley_ = nullptr;
    display::Sprite* avatarGroup_ = nullptr;
    display::Image* avatarOutline_ = nullptr;
    display::Image* avatar_ = nullptr;
    GroupmembersDetails* groupmembers_ = nullptr;
    GalleryDetails* gallery_ = nullptr;
    MediaDetails* media_ = nullptr;
    LinksDetails* links_ = nullptr;
    NotesDetails* notes_ = nullptr;
    display::ListenerHandle backListener_;
    display::ListenerHandle bgloadListener_;
    timekeeping::Timer positionTimeout_;
    timekeeping::Timer bgloadLayout_;
    QVariantMap chatType_;
};
