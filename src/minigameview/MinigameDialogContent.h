#pragma once
// The content of a minigame dialog: a 440-wide column of centred lines and pictures, built from
// the top down when it joins the stage; its height is what it holds plus a margin below.
#include "core/MainView.h"

namespace display {
class Image;
class TextField;
} // namespace display
class HitArea;

class MinigameDialogContent : public MainView {
public:
    static constexpr double WIDTH = 440;

protected:
    MinigameDialogContent();
    // Builds the column (addText, addPicture, ...); runs once, when the view joins the stage.
    virtual void build() = 0;
    // A wrapped, centred text of that width, gap below what stands above it.
    display::TextField* addText(const QString& text, double size, const QString& colorKey, double gap,
                                double width = 400);
    display::Image* addPicture(const QString& name, double width, double height, double gap);
    // One item of a reward row: a picture above a text, optionally a small picture right of it.
    struct RewardItem {
        QString picture;
        double width, height;
        QString text;
        QString colorKey;
        QString besideText; // a picture right of the text ("videoicon"), or none
    };
    // The items side by side, spacing apart, the row centred as a whole; returns the row.
    display::Sprite* addRewardRow(const QList<RewardItem>& items, double gap, double spacing);
    // A text of one line, as wide as it needs.
    static display::TextField* makeLabel(const QString& text, double size, const QColor& color);
    // Ends the column margin below the lowest thing in it.
    void finish(double margin);
    double bottom_ = 0;

private:
    HitArea* extent_ = nullptr;
};
