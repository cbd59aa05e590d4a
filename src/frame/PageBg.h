#pragma once
// The full-screen picture behind a page. A picture is taken from the asset store when it holds
// one of that name; else, when the background downloads list it, from application storage
// (downloaded first, with an inline download bar at the centre of the stage, while it is not
// there yet); else from the shipped backgrounds. Pictures are loaded once per run and stay in
// the store for every page that shows them later; every background waiting for the same picture
// is told by one event on App ("onBackgroundloaded_" + name).
#include "core/MainView.h"

#include <QImage>
#include <QSet>
#include <functional>

class BackgroundDownloads;
namespace display {
class Image;
class Sprite;
} // namespace display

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
    // The inline download while a downloaded picture is missing; null otherwise.
    MainView* inlineDownload() const { return bgload_; }

    // Names whose loading has started in this run; a name never leaves it.
    static QSet<QString>& bgEnques();

    void dispose() override;

    // How long a picture already in the store waits after its download before it shows.
    static constexpr qint64 STORED_SETUP_DELAY_MS = 1000;

private:
    void onAddedToStage();
    void startInlineDownload(BackgroundDownloads& downloads, const QString& name);
    void loadFromStorage(const QString& name);
    // Loads the files once per run for every background waiting for name, and announces it.
    void loadOnce(const QString& name, const QStringList& files);
    void setUp();

    QString initialName_;
    QString current_bg_;
    bool scaleWidth_ = false;
    bool scaleHeight_ = false;
    Filter filter_;
    quint32 color_ = 0xffffff;
    display::Image* image_ = nullptr;
    display::Sprite* holder_ = nullptr; // the inline download's place at the stage's centre
    MainView* bgload_ = nullptr;
    QSet<QString> listening_;
};
