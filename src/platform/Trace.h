#pragma once
// The run's trace: one JSON object per line, {"t": ms, "kind": ..., "name": ..., ...}.
// Tests and testers read it; when no file is open every call returns at once.
#include <QJsonObject>
#include <QString>
#include <memory>

class QFile;

namespace platform {

class Trace {
public:
    static Trace& instance();

    // Opens (truncates) the trace file; false when it cannot be written.
    bool open(const QString& path);
    void close();
    bool enabled() const { return file_ != nullptr; }

    // kind is one of step, event, page, popup, request, answer, error, log, node. A node line
    // is written for every story node a chat shows: name is the node's id, with "chat_type_id"
    // (the chat it is shown in) and "time" (the time of day shown with it).
    void write(const QString& kind, const QString& name, const QJsonObject& extra = {});

private:
    Trace() = default;
    std::unique_ptr<QFile> file_;
};

// Shorthand for Trace::instance().write(...), cheap when tracing is off.
inline void trace(const QString& kind, const QString& name, const QJsonObject& extra = {}) {
    Trace& t = Trace::instance();
    if (t.enabled()) t.write(kind, name, extra);
}

} // namespace platform
