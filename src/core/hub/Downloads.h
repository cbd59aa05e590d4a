#pragma once
// The hub's service of downloads in the background: the loader at work, the page backgrounds, their end. The
// hub (app/App.h) implements it; a room reaches it as Downloads::current() and includes this header alone, so
// it can ask the hub nothing else and a change of another service rebuilds nothing of it. Only forward
// declarations here.
#include <QString>
#include <QVariantMap>
#include <QtGlobal>
#include <functional>

class Backgroundloader;
class BackgroundDownloads;

class Downloads {
public:
    // The hub as this service; asking when there is none stops the process, as Hub::current().
    static Downloads& current();
    // The hub as this service, or null when there is none.
    static Downloads* active();

    virtual Backgroundloader* activeBackgroundLoader() const = 0;
    virtual BackgroundDownloads* backgroundDownloads() const = 0;
    virtual void dispatchBgLoadFinished() = 0;

    Downloads(const Downloads&) = delete;
    Downloads& operator=(const Downloads&) = delete;

protected:
    Downloads() = default;
    virtual ~Downloads() = default;
};
