#pragma once
// Reading a game's trace file (one JSON object a line) back in a test.
#include <QJsonObject>
#include <QList>
#include <QString>

namespace testsupport {

// The lines of a trace file, decoded, in order; blank lines left out, nothing when there is no file.
QList<QJsonObject> traceLines(const QString& file);

} // namespace testsupport
