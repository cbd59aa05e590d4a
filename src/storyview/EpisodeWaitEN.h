#pragma once
// The page at the end of an episode whose successor is not out yet (in English): the release
// date of the next episode, our other two games, a store rating and the game's social pages.
#include "frame/Page.h"
#include "platform/display/ListenerHandle.h"

#include <QList>
#include <QString>

class PageContent;
namespace display {
class Button;
class Image;
class Sprite;
class TextField;
} // namespace display

class EpisodeWaitEN : public Page {
public:
    EpisodeWaitEN();

    void setEpisode(int episode);
    void show(const QString& animation = QStringLiteral("none")) override;

    display::TextField* endLabel() const { return end_; }
    display::TextField* releaseLabel() const { return release_; }
    display::TextField* dateLabel() const { return date_; }
    display::TextField* ratingLabel() const { return rating_; }
    display::Button* closeButton() const { return close_; }
    // The follow buttons shown now, in their order.
    const QList<display::Button*>& followButtons() const { return follow_; }
    display::Sprite* followRow() const { return followRow_; }
    // The store address each tile opens.
    static QString otherGameStoreLink(int tile, const QString& os);

private:
    void build();
    void layout();
    void rebuildFollowRow();
    display::Sprite* tile(int which, const QString& logo, const QString& title, const QString& subtitle,
                          const QString& line);

    PageContent* body_ = nullptr;
    display::Sprite* content_ = nullptr;
    display::Sprite* titleBlock_ = nullptr;
    display::Image* titlePlate_ = nullptr;
    display::TextField* end_ = nullptr;
    display::TextField* release_ = nullptr;
    display::TextField* date_ = nullptr;
    display::TextField* waiting_ = nullptr;
    display::Sprite* tiles_ = nullptr;
    display::Sprite* ratingBlock_ = nullptr;
    display::TextField* rating_ = nullptr;
    display::Sprite* followBlock_ = nullptr;
    display::TextField* followTitle_ = nullptr;
    display::Sprite* followRow_ = nullptr;
    display::Button* close_ = nullptr;
    QList<display::Button*> follow_;
    display::ListenerHandle closeListener_;
};
