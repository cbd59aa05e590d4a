#pragma once
// The full-screen picture behind a page. A picture is taken from the asset store when it holds
// one of that name, else loaded once per run from the shipped backgrounds; every background
// waiting for the same picture is told by one event on App ("onBackgroundloaded_" + name).
#include "core/MainView.h"

#include <QImage>
#include <QSet>
#include <functional>

namespace display {
class Image;
}

class PageBg : public MainView {
public:
    // A display filter for the picture, applied once to its pixels when it is set up (the chat
    // page passes one that removes the colour of observer chats).
    using Filter = std::function<QImage(const QImage&)>;

    explicit PageBg(const QString& name = QString());

    // Shows the named picture (empty: the current one again), fitted to the stage width and/or
    // height as the flags say.
    void loadBg(const QString& name = QString(), bool scaleWidth = false, bool scaleHeight = false,
                Filter filter = {});
    // Tints the picture (white: no tint), also one that arrives later.
    void setColor(quint32 color);
    void setTransparency(double alphaVal);
    void setTouchable(bool isTouchable);

    QString current_bg() const { return current_bg_; }
    display::Image* image() const { return image_; }

    // Names whose loading has started in this run; a name never leaves it.
    static QSet<QString>& bgEnques();

    void dispose() override;

private:
    void onAddedToStage();
    void loadShipped();
    void setUp();

    QString initialName_;
    QString current_bg_;
    bool scaleWidth_ = false;
    bool scaleHeight_ = false;
    Filter filter_;
    quint32 color_ = 0xffffff;
    display::Image* image_ = nullptr;
    QString shownName_; // the texture whose use the shown image counts
    QSet<QString> listening_;
};
