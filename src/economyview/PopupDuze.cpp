/*
 * Stacks a title and a body text on an untouchable ground that gives the content its size.
 * Everything is built and measured in the constructor, in unscaled units.
 */
#include "economyview/PopupDuze.h"

#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "platform/display/TextField.h"

#include <algorithm>
#include <cmath>

namespace {

display::TextField* label(const QString& text, double size, const QString& colorKey) {
    display::TextFormat f;
    f.font = QStringLiteral("Lato-Regular");
    f.size = size;
    f.color = viewsupport::themeColor(colorKey);
    f.hAlign = display::HAlign::Center;
    f.vAlign = display::VAlign::Top;
    auto* field = new display::TextField(400, 10, text, f);
    field->setWordWrap(true);
    field->setAutoSize(display::TextAutoSize::Vertical);
    field->setTouchable(false);
    // A field of 400 at x 20 leaves a margin of 20 on both sides of the 440 wide ground.
    field->setX(20);
    return field;
}

} // namespace

PopupDuze::PopupDuze(double duze_needed, bool canGetMore) : needed_(duze_needed), canGetMore_(canGetMore) {
    setName(QStringLiteral("PopupDuze"));
    // Built at once: the popup measures its content as soon as it gets it.
    ground_ = addChild(new HitArea(440, 10));
    ground_->setTouchable(false);
    title_ = addChild(
        label(viewsupport::lang(QStringLiteral("duze_notenough")), 36, QStringLiteral("Popup.TitleLabel")));
    title_->setY(30);
    body_ = addChild(label(missingText(duze_needed, canGetMore), 26, QStringLiteral("Popup.ContentLabel")));
    body_->setY(title_->y() + title_->height() + 30);
    // The ground was added first so that it lies behind the texts, and gets its height now that
    // theirs are known, with 20 left below the body.
    ground_->setSize(440, body_->y() + body_->height() + 20);
}

QString PopupDuze::missingText(double duze_needed, bool canGetMore) {
    // A fraction of a unit still has to be paid in whole units.
    const double whole = std::ceil(std::max(0.0, duze_needed) - 1e-9);
    return viewsupport::replaceFirst(viewsupport::lang(canGetMore ? QStringLiteral("duze_missing")
                                                                  : QStringLiteral("duze_missing_nooffer")),
                                     QString::number(qint64(whole)));
}
