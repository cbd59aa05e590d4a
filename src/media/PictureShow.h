#pragma once
// One picture full screen over a dimmed screen. It grows from the size of what was tapped to
// the largest size that fits (a wide picture is turned a quarter unless the request asks for it
// upright), places up to two markers and a description, and closes on a tap, shrinking back and
// calling the opener back once. The picture is taken in the player's language from storage or
// the application folder; a pending download runs inline first. A damaged file shows the
// placeholder picture instead; a missing one closes the viewer at once.
#include "core/MainView.h"

#include <QPointer>
#include <QVariantMap>
#include <functional>

namespace display {
class Button;
class Image;
class Sprite;
} // namespace display
class BgloadInline;
class PictureShowMarker;

class PictureShow : public MainView {
public:
    // Texture shown for a picture file that exists but cannot be read.
    static inline const QString PLACEHOLDER = QStringLiteral("picture_broken");

    PictureShow(const QVariantMap& pictureData, double contentWidth, double contentHeight,
                std::function<void()> cbClose = {});
    ~PictureShow() override;

    virtual void onPictureLoaded();
    virtual void show();
    virtual void hide();
    void moveMarkers();

    // Where a name is found for a language: the file of storage or of the application folder,
    // by the viewer's rules. filepath: a folder below "assets", or empty for the story pictures.
    static QString findPictureFile(const QString& name, const QString& filepath, const QString& language);
    // The listed name of a picture (as named, or with ".png" or ".jpg" when it has none) whose
    // download is still due, or empty.
    static QString pendingDownload(const QString& name, const QString& language);
    // The texture already in memory for name: as named, then its language version; or empty.
    static QString loadedTexture(const QString& name, const QString& language);
    static bool hasTexture(const QString& textureName);
    // The shown size and turn of a picture of w x h on a stage of W x H.
    static void fitSize(double w, double h, double W, double H, bool vertical, double* targetW,
                        double* targetH, double* rotation);

    // The texture shown: the picture's, or the placeholder.
    const QString& actualTextureName() const { return actualTextureName_; }

    display::Image* picture() const { return picture_; }
    display::Button* closeButton() const { return closeButton_; }
    PictureShowMarker* marker() const { return marker_; }
    PictureShowMarker* marker2() const { return marker2_; }
    display::Sprite* descriptionGroup() const { return description_; }
    BgloadInline* inlineDownload() const { return bgload_; }
    display::Image* dimLayer() const { return dim_; }
    bool showsPlaceholder() const { return placeholder_; }
    bool isFinished() const { return finished_; }

    void dispose() override;

protected:
    // The tapped size the picture grows from and shrinks back to.
    double contentWidth() const { return contentWidth_; }
    double contentHeight() const { return contentHeight_; }
    // The picture's own size, and the size it is shown at.
    double startWidth() const { return startWidth_; }
    double startHeight() const { return startHeight_; }
    double targetWidth() const { return targetWidth_; }
    double targetHeight() const { return targetHeight_; }

    void prepareBackgroundload();
    void onBgloadFinished(bool success);
    void preparePicture();
    // What grows from the tapped size and turns: the picture itself here.
    virtual display::DisplayObject* openingPart() const;
    virtual void showFinished();
    void hideFinished();
    // The picture image and the close button over the stage (the layout of the base).
    void makePictureAndCloseButton(display::DisplayObject* pictureParent);
    void buildDescription();
    void releasePicture();

    display::Image* dim_ = nullptr;
    display::Image* picture_ = nullptr;
    display::Button* closeButton_ = nullptr;
    PictureShowMarker* marker_ = nullptr;
    PictureShowMarker* marker2_ = nullptr;
    display::Sprite* description_ = nullptr;
    BgloadInline* bgload_ = nullptr;
    bool placeholder_ = false;
    bool closing_ = false;
    bool finished_ = false;

private:
    void onAdded();
    void loaded(const QString& textureName, bool damaged);
    PictureShowMarker* placeMarker(PictureShowMarker* current, const QString& prefix);
    bool textureHeld_ = false;
    QVariantMap pictureData_;
    double contentWidth_ = 0, contentHeight_ = 0;
    std::function<void()> cbClose_;
    QString filename_, filepath_, language_, actualTextureName_;
    double startWidth_ = 0, startHeight_ = 0, targetWidth_ = 0, targetHeight_ = 0, targetRotation_ = 0;
};
