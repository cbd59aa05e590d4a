#include "entries/FileContainer.h"

#include "core/MyAssetManager.h"
#include "entries/ContactBubbleSupport.h"
#include "platform/display/Image.h"
#include "story/Node.h"
#include "story/PayloadValues.h"

using namespace contactBubble;

FileContainer::FileContainer(Node* node) : node(node) {
    addEventListener(ADDED, [this](const display::Event& e) {
        if (e.target == this && !built_) build();
    });
}

FileContainer::~FileContainer() = default;

void FileContainer::build() {
    built_ = true;
    const bool sticker = payloadText(node, "type") == QLatin1String("sticker");
    const QString name = payloadText(node, sticker ? "filename" : "preview").trimmed();
    MyAssetManager* store = MyAssetManager::getInstance();
    shown_ = name;
    // A tile that names no picture is the plain document tile; one whose named picture is
    // missing shows it too, and the miss is reported. The chat goes on either way.
    if (name.isEmpty() || !store->checkStandaloneTextureName(name)) {
        if (!name.isEmpty()) reportMissing(QStringLiteral("File tile picture is missing: ") + name);
        shown_ = QStringLiteral("file_tile_default");
    }
    bg = image(shown_);
    if (sticker)
        bg->readjustSize(STICKER_SIZE * sy(), STICKER_SIZE * sy());
    else
        bg->readjustSize(TILE_WIDTH * sy(), TILE_HEIGHT * sy());
    bg->setTouchable(false);
    addChild(bg);
    const QString lock = payloadText(node, "lock").trimmed();
    if (story::isSetValue(lock) && lock != QLatin1String("normal")) {
        if (!store->checkStandaloneTextureName(lock))
            reportMissing(QStringLiteral("File tile lock is missing: ") + lock);
        fg = image(lock);
        fg->readjustSize(TILE_WIDTH * sy(), TILE_HEIGHT * sy());
        fg->setTouchable(false);
        addChild(fg);
    }
    setTouchable(false);
}
