#pragma once
// A contact typing a message: one queue for the whole app, one timer per node being typed,
// whether or not that contact's chat page is on screen. It marks the node "open", waits the
// typing time, optionally lets the contact erase what was typed and type again, and reports
// every step as "writingIsFinished" on the hub ({node: {id}, chat_type_id, status}).
#include "platform/time/Clock.h"

#include <QObject>
#include <QVariantMap>
#include <list>

struct Node;

class WritingQueue : public QObject {
public:
    static inline const QString FINISHED = QStringLiteral("finished");
    static inline const QString WRITECANCEL = QStringLiteral("writecancel");
    static inline const QString WRITEREPEAT = QStringLiteral("writerepeat");
    static inline const QString REMOVED = QStringLiteral("removed");
    // The phases' length while the delays are skipped.
    static constexpr qint64 SKIP_PHASE_MS = 20;

    explicit WritingQueue(QObject* parent = nullptr);
    ~WritingQueue() override;

    void startWriting(const QVariantMap& chatType, Node* node);
    // Cancels every pending timer and forgets the list; nothing is reported afterwards.
    void dispose();

    struct Entry {
        int nodeId = 0;
        QVariantMap chatType;
        double delay_writing = 0;
        bool writecancel_done = false;
        bool writerepeat_done = false;
        timekeeping::Timer timeout;
    };
    const std::list<Entry>& writingQueue() const { return queue_; }

    // The payload's phase length in seconds; 0 when missing, empty, "0" or no number.
    static double phaseSeconds(const Node& node, const QString& key);

private:
    void advance(int nodeId);
    void report(int nodeId, const QVariantMap& chatType, const QString& status);
    std::list<Entry>::iterator find(int nodeId);
    std::list<Entry> queue_;
    bool disposed_ = false;
};
