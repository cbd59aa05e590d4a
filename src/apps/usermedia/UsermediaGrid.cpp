#include "apps/usermedia/UsermediaGrid.h"

#include "apps/usermedia/UsermediaEntry.h"
#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"

#include <algorithm>

UsermediaGrid::UsermediaGrid() {
    setProfileOnly(false);
    setChatType({{QStringLiteral("id"), 0}});
}

void UsermediaGrid::setMedia() {
    QList<DetailsTile*> list;
    for (const DBRow& row : medias())
        list.append(new UsermediaEntry(row.toMap()));
    placeTiles(list, QStringLiteral("usermedia_nofiles"), 3, 50);
    // The page has its own title bar and divider: the section's are not shown here.
    titleLabel()->setVisible(false);
    separatorLine()->setVisible(false);
    const double columns = 3 * (DetailsTile::SIZE + 20) * viewsupport::scaleX() - 20 * viewsupport::scaleX();
    tileContainer()->setPosition((viewsupport::stageWidth() - columns) / 2, 0);
    for (display::DisplayObject* child : tileContainer()->children())
        if (auto* empty = dynamic_cast<display::TextField*>(child)) {
            empty->setX(-tileContainer()->x());
            empty->setWidth(viewsupport::stageWidth());
            empty->setHAlign(display::HAlign::Center);
        }
    // The ground comes a moment later, when the tiles stand: a drag that starts between two tiles
    // lands on it and scrolls the grid.
    const quint64 serial = ++groundSerial_;
    timekeeping::Clock::instance().singleShot(
        GROUND_DELAY_MS,
        [this, serial] {
            if (serial == groundSerial_) layGround();
        },
        this);
}

void UsermediaGrid::layGround() {
    if (ground_) ground_->removeFromParent(true);
    // Drawn nothing, touched everywhere: the game's transparent ground.
    ground_ = new HitArea(viewsupport::stageWidth(),
                          std::max(1.0, tileContainer()->y() + tileContainer()->height()));
    addChildAt(ground_, 0);
}
