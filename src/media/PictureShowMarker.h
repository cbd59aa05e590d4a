#pragma once
// A marker picture on the full-screen picture: 100 x 100, centred on its point in stage
// coordinates and turned by its rotation; its picture is found like the viewer's (default
// "pos-x"). A marker whose picture is in no place shows nothing.
#include "core/MainView.h"

#include <QVariantMap>

namespace display {
class Image;
}
class BgloadInline;

class PictureShowMarker : public MainView {
public:
    static inline const QString DEFAULT_FILENAME = QStringLiteral("pos-x");

    explicit PictureShowMarker(const QVariantMap& markerData);
    ~PictureShowMarker() override;

    // The marker picture asked for (the default one when none is named).
    const QString& filename() const { return filename_; }
    bool markerLoaded() const { return markerLoaded_; }
    display::Image* markerImage() const { return image_; }

private:
    void onAdded();
    void preparePicture();
    void showTexture(const QString& textureName);

    display::Image* image_ = nullptr;
    BgloadInline* bgload_ = nullptr;
    QString textureName_;
    QVariantMap markerData_;
    QString filename_;
    QString language_;
    bool markerLoaded_ = false;
};
