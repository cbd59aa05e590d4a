/*
 * Stacks a title and one text line, both looked up through lang(), and calls finish() once both
 * are in place.
 */
#include "minigameview/PopupWinInfo.h"

#include "frame/ViewSupport.h"

using namespace viewsupport;

void PopupWinInfo::build() {
    setName(QStringLiteral("PopupWinInfo"));
    addText(lang(QStringLiteral("win_title1_popup")), 36, QStringLiteral("PopupWininfo.TitleLabel"), 10);
    addText(lang(QStringLiteral("win_title2_popup")), 30, QStringLiteral("PopupWininfo.TextLabel"), 12);
    finish(20 * scaleY());
}
