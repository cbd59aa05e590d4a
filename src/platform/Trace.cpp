#include "platform/Trace.h"

#include "platform/time/Clock.h"

#include <QFile>
#include <QJsonDocument>

namespace platform {

Trace& Trace::instance() {
    static Trace trace;
    return trace;
}

bool Trace::open(const QString& path) {
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
    // A file that opens may still take nothing (a full disk, /dev/full): every line would be
    // lost without a word. One byte is written and forced out to find out, then taken back
    // where the file can be cut (a pipe or a terminal keeps the blank line, which readers skip).
    if (file->write("\n") != 1 || !file->flush()) return false;
    if (!file->isSequential() && !file->resize(0)) return false;
    file_ = std::move(file);
    return true;
}

void Trace::close() {
    file_.reset();
}

void Trace::write(const QString& kind, const QString& name, const QJsonObject& extra) {
    if (!file_) return;
    QJsonObject line = extra;
    line.insert(QStringLiteral("t"), static_cast<double>(timekeeping::Clock::instance().elapsed()));
    line.insert(QStringLiteral("kind"), kind);
    line.insert(QStringLiteral("name"), name);
    file_->write(QJsonDocument(line).toJson(QJsonDocument::Compact));
    file_->write("\n");
    file_->flush();
}

} // namespace platform
