/*
 * Shared parts for the savegame popups, so that they look alike: a scroll area, a text, a button,
 * and the check that decides whether a popup may be laid out yet. The widths fit an area 440 wide.
 */
#include "storyview/SavegameViews.h"
#include "core/hub/Downloads.h"

#include "core/Start.h"
#include "frame/ViewSupport.h"
#include "media/Backgroundloader.h"
#include "media/BackgroundloadsModel.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"

namespace savegameviews {

// The invisible ground gives the view its full extent however little the scroller holds. The
// returned scroller already belongs to the view.
ui::ScrollContainer* area(display::DisplayObjectContainer* view, double width, double height) {
    auto* ground = view->addChild(viewsupport::image(QStringLiteral("trans_white")));
    ground->readjustSize(width, height);
    ground->setAlpha(0);
    auto* scroll = view->addChild(new ui::ScrollContainer(width, height));
    scroll->setHorizontalScrollPolicy(ui::ScrollPolicy::Off);
    scroll->setVerticalScrollPolicy(ui::ScrollPolicy::On);
    return scroll;
}

// The caller adds the field. At x 10 its width of 420 leaves 10 on either side of a 440 wide area,
// and its height follows the text.
display::TextField* description(const QString& key) {
    display::TextFormat f;
    f.font = QStringLiteral("Lato-Regular");
    f.size = 23;
    f.color = Qt::white;
    f.hAlign = display::HAlign::Center;
    f.vAlign = display::VAlign::Top;
    auto* field = new display::TextField(420, 10, viewsupport::lang(key), f);
    field->setAutoSize(display::TextAutoSize::Vertical);
    field->setTouchable(false);
    field->setPosition(10, 20);
    return field;
}

// At x 20 the 400 wide face is centred in 440. The caller adds the button and sets its y.
display::Button* button(const QString& name, const QString& key) {
    auto* face = viewsupport::image(QStringLiteral("trans_white"));
    face->setColor(QColor(0x48, 0x48, 0x48));
    face->readjustSize(400, 55); // its own size, so that the label is laid out at full size
    auto* b = new display::Button(face, viewsupport::lang(key));
    b->setName(name);
    display::TextFormat f;
    f.font = QStringLiteral("Lato-Regular");
    f.size = 22;
    f.color = Qt::white;
    b->setTextFormat(f);
    b->setX(20);
    return b;
}

// More than a query: while files are missing it also asks an active loader to start fetching them.
// The answer is taken before that, so the call that starts the loading still returns true.
bool picturesPending() {
    // The download list's rule, which also knows the pictures that came in during this run.
    const bool pending = !Start::current().backgroundloadsModel().getUnfinishedReflinkFiles().isEmpty();
    // The loader is the hub's run object, not the start's.
    if (pending && Downloads::current().activeBackgroundLoader())
        Downloads::current().activeBackgroundLoader()->startLoadingReflinks();
    return pending;
}

} // namespace savegameviews
