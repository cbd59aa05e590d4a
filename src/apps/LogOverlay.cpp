/*
 * Collects the hub's log messages and shows them in a layer that the count button opens. The
 * controls are built on the first arrival on stage, while the listener lives only from each
 * arrival to the next removal: messages sent in between are not collected, but those already held
 * stay. Adding, opening and resetting all end in refresh, which brings the count, the headline and
 * a visible layer's text up to date.
 */
#include "apps/LogOverlay.h"
#include "core/hub/Overlays.h"

#include "apps/DebugTextLayer.h"
#include "apps/LogsModel.h"
#include "core/Hub.h"
#include "data/Network.h"
#include "frame/ViewSupport.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"

#include <QJsonArray>
#include <QPointer>

using namespace viewsupport;

LogOverlay::LogOverlay() {
    setName(QStringLiteral("logOverlay"));
    // The overlay can come on stage more than once. The build returns early after the first time,
    // and the check for an active listener keeps a message from being added twice.
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) {
        build();
        if (!listener_.active())
            listener_ = app->sprite().listen(Hub::LOG_MESSAGE_RECEIVED, [this](const display::Event& event) {
                add(event.data.toMap().value(QStringLiteral("message")).toString());
            });
    });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { listener_.reset(); });
}

void LogOverlay::build() {
    // The count button doubles as the sign that everything is built, and refresh relies on it too
    // before it touches the headline and the layer.
    if (count_) return;
    const double s = scaleY();
    count_ = addChild(DebugTextLayer::textButton(QStringLiteral("logCount"), QStringLiteral("0"), 90 * s,
                                                 44 * s, QColor(0, 0, 0, 200)));
    count_->setPosition(stageWidth() - count_->width(), 410 * s);
    count_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) { open(); });

    // The layer: the count and the two actions under the close button, the messages below.
    layer_ = addChild(new DebugTextLayer(160 * s));
    layer_->setOnClose([this] { close(); });
    // Starts at 20 and ends 170 scaled px before the right edge; the close button begins at 130,
    // so 40 stay free between them.
    headline_ = layer_->addChild(new display::TextField(stageWidth() - 190 * s, 50 * s, QString(),
                                                        DebugTextLayer::labelFormat(26 * s)));
    headline_->setWordWrap(false);
    headline_->setTouchable(false);
    headline_->setPosition(20 * s, 28 * s);
    send_ = layer_->addChild(DebugTextLayer::textButton(QStringLiteral("send"),
                                                        lang(QStringLiteral("debug_send")), 180 * s, 50 * s,
                                                        QColor(0x2e, 0x7d, 0x4f)));
    reset_ = layer_->addChild(DebugTextLayer::textButton(QStringLiteral("reset"),
                                                         lang(QStringLiteral("debug_reset")), 180 * s, 50 * s,
                                                         QColor(0x9c, 0x2f, 0x2f)));
    send_->setPosition(20 * s, 90 * s);
    reset_->setPosition(220 * s, 90 * s);
    send_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) { send(); });
    reset_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) { reset(); });
    layer_->setVisible(false);
    refresh();
}

void LogOverlay::add(const QString& message) {
    messages_ << LogsModel::timestamp() + QStringLiteral(": ") + message;
    // The oldest go first, so a long session keeps its latest messages.
    if (messages_.size() > LOG_ENTRY_MAX) messages_.erase(messages_.begin(), messages_.end() - LOG_ENTRY_MAX);
    refresh();
}

void LogOverlay::refresh() {
    if (!count_) return;
    count_->setText(QString::number(messages_.size()));
    headline_->setText(QString::number(messages_.size()) + QLatin1Char(' ') +
                       lang(QStringLiteral("debug_logentries")));
    // The text is joined only while it can be seen, since the list may hold thousands of lines.
    // Setting it also scrolls the layer back to its top.
    if (layer_->visible()) layer_->setText(messages_.join(QLatin1Char('\n')));
}

void LogOverlay::open() {
    if (!layer_) return;
    // The layer has to be visible before refresh runs, because refresh skips the text of a hidden
    // one and old messages would show.
    layer_->setVisible(true);
    count_->setVisible(false);
    refresh();
}

void LogOverlay::close() {
    if (!layer_) return;
    layer_->setVisible(false);
    count_->setVisible(true);
}

void LogOverlay::send() {
    Overlays::current().startLoading();
    // The callback captures this pointer to the hub and nothing of the panel. The messages go into
    // the request as they stand now, and sending does not empty the list.
    HubPointer hub(app);
    Network::getInstance()->sendRequest(
        LogsModel::URL_SENDLOGS,
        QJsonObject{{QStringLiteral("messages"), QJsonArray::fromStringList(messages_)}},
        [hub](const QJsonObject&) {
            if (hub) Overlays::current().stopLoading();
        },
        false, false); // no owner: the loading view goes off even when the panel has gone
}

void LogOverlay::reset() {
    messages_.clear();
    refresh();
}
