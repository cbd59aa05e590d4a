#pragma once
// The intro page of an episode: its title and description over a background picture, and a start
// button that shows once the media of the current story day are in. Episode 1's start hands back
// to App::loadFirstPage; later episodes play their intro video, where they have one, and open
// their chapter.
#include "frame/Page.h"
#include "story/Node.h"

#include <QString>
#include <optional>

class PageContent;
namespace display {
class Button;
class Sprite;
class TextField;
} // namespace display

class Episodeinfo : public Page {
public:
    struct EpisodeInfo {
        QString background;
        QString title;       // text key
        QString description; // text key
        QString video;       // played by the start button; empty for none
    };
    // The row of an episode; a number without its own row takes episode 1's texts.
    static EpisodeInfo episodeInfo(int episode);
    static constexpr double NEXT_CHAPTER_DELAY = 1.2;
    static constexpr double LATER_FADE_DELAY = 0.3;

    Episodeinfo();

    void setEpisode(int episode, const std::optional<Node>& node = std::nullopt, bool skipBgload = false);
    void show(const QString& animation = QStringLiteral("none")) override;
    void hide(const QString& direction = QStringLiteral("none")) override;
    void dispose() override;

    int currentEpisode() const { return currentEpisode_; }
    bool skipBgload() const { return skipBgload_; }

    display::Button* startButton() const { return startButton_; }
    display::TextField* titleLabel() const { return title_; }
    display::TextField* descriptionLabel() const { return description_; }
    display::Sprite* pictureGroup() const { return pictures_; }
    PageContent* background() const { return bg_; }
    // The plate with the day's download bar; made on first need.
    display::Sprite* downloadGroup() const { return downloadGroup_; }

private:
    void build();
    void checkDownload();
    void downloadEnded(bool success);
    void start();
    void nextChapter();
    void pressStartForFlowTest();

    int currentEpisode_ = 1;
    std::optional<Node> currentNode_; // the chapter end that led here; none for episode 1
    bool skipBgload_ = false;
    display::Sprite* pictures_ = nullptr;
    display::Sprite* texts_ = nullptr;
    PageContent* bg_ = nullptr;
    display::Sprite* titlePlate_ = nullptr;
    display::Sprite* descriptionPlate_ = nullptr;
    display::TextField* title_ = nullptr;
    display::TextField* description_ = nullptr;
    display::Button* startButton_ = nullptr;
    display::Sprite* downloadGroup_ = nullptr;
    class Bgload* downloadBar_ = nullptr;
    bool starting_ = false;
};
