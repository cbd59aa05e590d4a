#pragma once
// The body of an entry's first form: a plain bar of the entry's width, shown and hidden as the
// contract says, so that lists can be laid out and tested before the real entry exists.
#include "chat/ChatEntry.h"
#include "core/Config.h"
#include "platform/display/Quad.h"

namespace placeholderEntry {
inline void build(ChatEntry* entry) {
    Config* config = Config::getInstance();
    const double width = config ? config->stageWidth * 0.7 : 448;
    const double height = config ? 70 * config->stageScaleY : 70;
    auto* bar = new display::Quad(width, height, QColor(0x1a, 0x25, 0x40));
    if (entry->type() == QLatin1String("messageright") && config) bar->setX(config->stageWidth - width - 10);
    entry->addChild(bar);
}
inline void show(ChatEntry* entry) {
    entry->setStatus(ChatEntry::STATUS_SHOWN);
    entry->setAlpha(1);
    entry->setVisible(true);
}
inline void hide(ChatEntry* entry) {
    entry->setStatus(ChatEntry::STATUS_HIDDEN);
    entry->setVisible(false);
}
} // namespace placeholderEntry
