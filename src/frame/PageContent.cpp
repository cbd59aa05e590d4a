/*
 * Creates the background when the body first joins the stage and passes the setters on to it;
 * calls made before that are dropped, not kept for later.
 */
#include "frame/PageContent.h"

PageContent::PageContent() {
    buildOnFirstStage([this] { onAddedToStage(); });
}

void PageContent::onAddedToStage() {
    // Index 0 puts it beneath children added earlier.
    pageBg_ = addChildAt(new PageBg(), 0);
}

void PageContent::setBg(const QString& name, bool scaleWidth, bool scaleHeight, PageBg::Filter filter) {
    if (pageBg_) pageBg_->loadBg(name, scaleWidth, scaleHeight, std::move(filter));
}

void PageContent::setBgTransparency(double alphaVal) {
    if (pageBg_) pageBg_->setTransparency(alphaVal);
}

void PageContent::setBgTouchable(bool isTouchable) {
    if (pageBg_) pageBg_->setTouchable(isTouchable);
}

void PageContent::dispose() {
    pageBg_ = nullptr; // disposed with the children
    MainView::dispose();
}
