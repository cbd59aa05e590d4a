#pragma once
// What a page background asks of the background downloads, which stand above the frame: whether
// a picture is one of the downloaded ones and in storage yet, and the inline download bar that
// fetches it. The downloads model implements it; a page background reaches it through App.
#include <QString>
#include <functional>

class MainView;
namespace display {
class DisplayObjectContainer;
} // namespace display

class BackgroundDownloads {
public:
    // Whether the downloads list the picture (a file of any language, name.jpg or name.png).
    virtual bool listsPicture(const QString& name) const = 0;
    // Whether that picture is in storage already.
    virtual bool pictureStored(const QString& name) const = 0;
    // The inline download bar of the picture, width wide, added to holder centred on its origin
    // and started; done once it ended, whatever came (it may run before this returns).
    virtual MainView* downloadPicture(display::DisplayObjectContainer* holder, const QString& name,
                                      double width, std::function<void(bool)> done) = 0;

protected:
    ~BackgroundDownloads() = default;
};
