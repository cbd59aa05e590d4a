#pragma once
// One picture of the story over the dimmed screen, until the player taps anywhere. It downloads
// the picture first when the day's media still lack it, finds the language's own version when
// there is one, and loads it into the asset store under its texture name.
#include "core/MainView.h"

#include <QStringList>
#include <functional>

namespace display {
class Image;
}

class PopupPicture : public MainView {
public:
    using Callback = std::function<void(const QString&)>;

    PopupPicture(const QString& pictureName, Callback cb_close = {});

    // Invisible at once: no animation, no sound, no callback.
    void hideFinished();
    void dispose() override;

    // Where the picture of name may be for language, in the order tried (storage before the
    // application folder, ".png" before ".jpg"), with the texture name they load under. A name
    // that is not a plain file name has no candidates.
    struct Candidates {
        QString textureName;
        QStringList files; // those that exist
    };
    static Candidates findPicture(const QString& name, const QString& language);

    QString pictureName() const { return pictureName_; }
    QString textureName() const { return textureName_; }
    display::Image* picture() const { return picture_; }
    display::Sprite* content() const { return content_; }
    bool acceptsTaps() const { return acceptTaps_; }

private:
    void build();
    void startDownload();
    void findAndLoad();
    void showPicture();
    void startShowAnimation();
    void onTouch(const display::Event& event);
    void stopAnimations();

    QString pictureName_;
    QString textureName_;
    QString language_;
    Callback cb_;
    display::Image* dim_ = nullptr;
    display::Sprite* content_ = nullptr;
    display::Image* picture_ = nullptr;
    display::DisplayObject* download_ = nullptr;
    bool acceptTaps_ = false;
    bool holdsTexture_ = false;
};
