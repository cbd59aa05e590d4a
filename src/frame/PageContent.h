#pragma once
// The page body that most pages put first into themselves: it carries the page's background
// picture under the page's own content. The background exists once the body is on the display
// tree, so a page adds the body first and sets its background afterwards.
#include "core/MainView.h"
#include "frame/PageBg.h"

class PageContent : public MainView {
public:
    PageContent();

    // Handed unchanged to the background's loadBg; an empty name keeps the picture named before.
    void setBg(const QString& name = QString(), bool scaleWidth = false, bool scaleHeight = false,
               PageBg::Filter filter = {});
    void setBgTransparency(double alphaVal);
    // The background takes no touches unless told so.
    void setBgTouchable(bool isTouchable);

    // Created as the body's first child when the body joins the display tree; null before.
    PageBg* pageBg() const { return pageBg_; }

    void dispose() override;

private:
    void onAddedToStage();

    PageBg* pageBg_ = nullptr;
};
