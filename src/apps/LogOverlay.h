#pragma once
// The developers' on-screen log: every "logMessageReceived" of the hub, stamped with the date and
// time, the last LOG_ENTRY_MAX of them kept. A button showing the count opens a full-screen
// layer with the messages, where "senden" posts them to the server's log receiver, "reset"
// empties the list and "close" closes the layer.
#include "core/MainView.h"
#include "platform/display/ListenerHandle.h"

#include <QStringList>

namespace display {
class Button;
class TextField;
} // namespace display
class DebugTextLayer;

class LogOverlay : public MainView {
public:
    static constexpr int LOG_ENTRY_MAX = 10000;

    LogOverlay();

    // The buttons, also for tests.
    void open();
    void close();
    void send();
    void reset();

    const QStringList& messages() const { return messages_; }
    display::Button* countButton() const { return count_; }
    display::Button* sendButton() const { return send_; }
    display::Button* resetButton() const { return reset_; }
    display::TextField* headline() const { return headline_; }
    DebugTextLayer* layer() const { return layer_; }

private:
    void build();
    void add(const QString& message);
    void refresh();

    QStringList messages_;
    display::ListenerHandle listener_;
    display::Button* count_ = nullptr;
    display::Button* send_ = nullptr;
    display::Button* reset_ = nullptr;
    display::TextField* headline_ = nullptr;
    DebugTextLayer* layer_ = nullptr;
};
