#include "minigameview/MinigameDialogContent.h"

#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

#include <algorithm>

MinigameDialogContent::MinigameDialogContent() {
    buildOnFirstStage([this] { build(); });
}

display::TextField* MinigameDialogContent::addText(const QString& text, double size, const QString& colorKey,
                                                   double gap, double width) {
    display::TextFormat format;
    format.font = QStringLiteral("Lato-Regular");
    format.size = size;
    format.color = viewsupport::themeColor(colorKey);
    format.hAlign = display::HAlign::Center;
    format.vAlign = display::VAlign::Top;
    format.leading = 7;
    auto* field = addChild(new display::TextField(width, 10, text, format));
    field->setWordWrap(true);
    field->setAutoSize(display::TextAutoSize::Vertical);
    field->setTouchable(false);
    field->setPosition((WIDTH - width) / 2, bottom_ + gap);
    bottom_ = field->y() + field->height();
    return field;
}

display::Image* MinigameDialogContent::addPicture(const QString& name, double width, double height,
                                                  double gap) {
    display::Image* picture = addChild(viewsupport::image(name));
    picture->setWidth(width);
    picture->setHeight(height);
    picture->setTouchable(false);
    picture->setPosition((WIDTH - width) / 2, bottom_ + gap);
    bottom_ = picture->y() + height;
    return picture;
}

display::TextField* MinigameDialogContent::makeLabel(const QString& text, double size, const QColor& color) {
    display::TextFormat format;
    format.font = QStringLiteral("Lato-Regular");
    format.size = size;
    format.color = color;
    auto* field = new display::TextField(10, 10, text, format);
    field->setWordWrap(false);
    field->setAutoSize(display::TextAutoSize::Both);
    field->setTouchable(false);
    return field;
}

void MinigameDialogContent::finish(double margin) {
    if (!extent_) {
        extent_ = addChildAt(new HitArea(), 0);
        extent_->setTouchable(false);
    }
    extent_->setSize(WIDTH, bottom_ + margin);
}

display::Sprite* MinigameDialogContent::addRewardRow(const QList<RewardItem>& items, double gap,
                                                     double spacing) {
    auto* row = addChild(new display::Sprite());
    row->setTouchable(false);
    double x = 0;
    for (const RewardItem& item : items) {
        auto* cell = row->addChild(new display::Sprite());
        display::Image* picture = cell->addChild(viewsupport::image(item.picture));
        picture->setWidth(item.width);
        picture->setHeight(item.height);
        auto* label = cell->addChild(makeLabel(item.text, 28, viewsupport::themeColor(item.colorKey)));
        double lineWidth = label->width();
        display::Image* beside = nullptr;
        if (!item.besideText.isEmpty()) {
            beside = cell->addChild(viewsupport::image(item.besideText));
            beside->setWidth(36);
            beside->setHeight(24);
            lineWidth += 8 + beside->width();
        }
        const double cellWidth = std::max(item.width, lineWidth);
        picture->setX((cellWidth - item.width) / 2);
        label->setPosition((cellWidth - lineWidth) / 2, item.height + 6);
        if (beside)
            beside->setPosition(label->x() + label->width() + 8, label->y() + (label->height() - 24) / 2);
        cell->setX(x);
        x += cellWidth + spacing;
    }
    row->setPosition((WIDTH - row->width()) / 2, bottom_ + gap);
    bottom_ = row->y() + row->height();
    return row;
}
