#pragma once
// The end page the player sees when the story is over: a close button, a thank-you box, a paged
// carousel of the cross-promotion cards whose pictures are in, and the follow-us icons. The cards
// are taken once, when the page builds; without any the page shows without the carousel. The hub
// creates it on the first addPage("Reflinks") of a start and keeps it until the next reload.
#include "data/DBRow.h"
#include "frame/Page.h"

#include <QList>

namespace display {
class Button;
class Image;
class Sprite;
class TextField;
} // namespace display
namespace ui {
class ScrollContainer;
}
class HitArea;

class Reflinks : public Page {
public:
    static constexpr double CARD_WIDTH = 500;
    static constexpr double CARD_HEIGHT = 600;
    static constexpr qint64 ARROWS_DELAY_MS = 20;

    Reflinks();

    // Puts the tutorial "first_chatcode" back to 0 when it stands at 1, then shows the page.
    void show(const QString& animation = QStringLiteral("none")) override;

    const DBRows& reflinks() const { return reflinks_; }
    display::Button* closeButton() const { return close_; }
    display::Button* leftArrow() const { return left_; }
    display::Button* rightArrow() const { return right_; }
    ui::ScrollContainer* carousel() const { return carousel_; }
    display::Sprite* cardArea() const { return cardArea_; }
    const QList<HitArea*>& cardButtons() const { return cardButtons_; }
    const QList<display::Button*>& icons() const { return icons_; }
    display::TextField* followTitle() const { return followTitle_; }

private:
    void build();
    void loadCards();
    void buildCards();
    void setArrows();
    void onCardTapped(int index);

    DBRows reflinks_;
    display::Button* close_ = nullptr;
    display::Button* left_ = nullptr;
    display::Button* right_ = nullptr;
    display::Sprite* cardArea_ = nullptr;
    ui::ScrollContainer* carousel_ = nullptr;
    display::TextField* followTitle_ = nullptr;
    QList<HitArea*> cardButtons_;
    QList<display::Button*> icons_;
};
