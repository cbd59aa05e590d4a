#include "apps/usermedia/UsermediaGrid.h"

#include "apps/usermedia/UsermediaEntry.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

UsermediaGrid::UsermediaGrid() {
    profileOnly = false;
    setChatType({{QStringLiteral("id"), 0}});
}

void UsermediaGrid::setMedia() {
    QList<DetailsTile*> list;
    for (const DBRow& row : medias)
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
}
