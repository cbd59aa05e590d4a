/*
 * Builds the tile when it is first added to a parent: the node's payload picks the picture and its
 * size, and a lock other than "normal" is laid on top. bg_, fg_ and shown_ stay empty until then,
 * so the tile must be added before bg() or its size is used.
 */
#include "entries/FileContainer.h"

#include "core/MyAssetManager.h"
#include "entries/ContactBubbleSupport.h"
#include "platform/display/Image.h"
#include "story/Node.h"
#include "story/PayloadValues.h"

using namespace contactBubble;

FileContainer::FileContainer(Node* node) : node_(node) {
    addEventListener(ADDED, [this](const display::Event& e) {
        // The target test lets only the tile's own adding through, and built_ keeps a tile that is
        // added again from stacking a second picture.
        if (e.target == this && !built_) build();
    });
}

FileContainer::~FileContainer() = default;

void FileContainer::build() {
    built_ = true;
    const bool sticker = payloadText(node_, "type") == QLatin1String("sticker");
    const QString name = payloadText(node_, sticker ? "filename" : "preview").trimmed();
    MyAssetManager* store = MyAssetManager::getInstance();
    shown_ = name;
    // A tile that names no picture is the plain document tile; one whose named picture is
    // missing shows it too, and the miss is reported. The chat goes on either way.
    if (name.isEmpty() || !store->checkStandaloneTextureName(name)) {
        if (!name.isEmpty()) reportMissing(QStringLiteral("File tile picture is missing: ") + name);
        shown_ = QStringLiteral("file_tile_default");
    }
    bg_ = image(shown_);
    // Both sizes follow sy() alone, so the proportions hold: at a scale of 2 a sticker is 300 by
    // 300 and any other tile 336 by 422.
    if (sticker)
        bg_->readjustSize(STICKER_SIZE * sy(), STICKER_SIZE * sy());
    else
        bg_->readjustSize(TILE_WIDTH * sy(), TILE_HEIGHT * sy());
    bg_->setTouchable(false);
    addChild(bg_);
    const QString lock = payloadText(node_, "lock").trimmed();
    if (story::isSetValue(lock) && lock != QLatin1String("normal")) {
        if (!store->checkStandaloneTextureName(lock))
            reportMissing(QStringLiteral("File tile lock is missing: ") + lock);
        fg_ = image(lock);
        fg_->readjustSize(TILE_WIDTH * sy(), TILE_HEIGHT * sy());
        fg_->setTouchable(false);
        addChild(fg_);
    }
    setTouchable(false);
}
