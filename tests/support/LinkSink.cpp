/*
 * Routes QDesktopServices::openUrl for both web schemes to one process-wide object, whose open
 * slot is invoked by name.
 */
#include "support/LinkSink.h"

#include <QDesktopServices>

namespace testsupport {

LinkSink& LinkSink::instance() {
    static LinkSink sink;
    return sink;
}

void LinkSink::install() {
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &instance(), "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &instance(), "open");
}

} // namespace testsupport
