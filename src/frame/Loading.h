#pragma once
// The small looping spinner that pages, popups and pads put where they wait: three sequences
// ("white", "black", "blue") of the loading atlas, stacked in one holder centred on (x, y), all
// hidden until started. Built when added to the display, released when removed from it.
#include "core/MainView.h"

#include <QStringList>

namespace display {
class MovieClip;
}

class Loading : public MainView {
public:
    static constexpr double FPS = 60;

    // x, y and scale in stage pixels (the caller applies the stage scale).
    Loading(double x, double y, double scale);

    // Shows the holder and plays one sequence: "white", "black" (the default) or, for any other
    // value, "blue"; the other two are hidden.
    void startLoading(const QString& color = QStringLiteral("black"));
    void stopLoading();
    // The sequence playing ("white", "black", "blue"), empty while stopped.
    QString playing() const;
    display::Sprite* holder() const { return holder_; }

    void dispose() override;

private:
    void build();
    void release();
    void apply();
    double x_, y_, scale_;
    display::Sprite* holder_ = nullptr;
    display::MovieClip* clips_[3] = {nullptr, nullptr, nullptr};
    QStringList usedTextures_;
    QString color_; // the sequence asked for; kept while off the display
};
