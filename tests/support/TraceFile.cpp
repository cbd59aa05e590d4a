/*
 * Splits the whole file on newlines and parses each piece separately, so malformed lines become
 * empty objects instead of vanishing.
 */
#include "support/TraceFile.h"

#include <QFile>
#include <QJsonDocument>

namespace testsupport {

QList<QJsonObject> traceLines(const QString& file) {
    QList<QJsonObject> lines;
    QFile f(file);
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.trimmed().isEmpty()) lines << QJsonDocument::fromJson(line).object();
    return lines;
}

} // namespace testsupport
