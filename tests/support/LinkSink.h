#pragma once
// Catches every web address a test hands to the browser: no browser ever starts in a test, and
// a test can read what would have opened.
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace testsupport {

class LinkSink : public QObject {
    Q_OBJECT
public:
    static LinkSink& instance();
    // Makes it the handler of http and https (the test main does so once).
    static void install();
    QStringList opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened << url.toString(); }
};

} // namespace testsupport
