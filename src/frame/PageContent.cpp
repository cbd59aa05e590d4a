#include "frame/PageContent.h"

PageContent::PageContent() {
    buildOnFirstStage([this] { onAddedToStage(); });
}

void PageContent::onAddedToStage() {
    pageBg = addChildAt(new PageBg(), 0);
}

void PageContent::setBg(const QString& name, bool scaleWidth, bool scaleHeight, PageBg::Filter filter) {
    if (pageBg) pageBg->loadBg(name, scaleWidth, scaleHeight, std::move(filter));
}

void PageContent::setBgTransparency(double alphaVal) {
    if (pageBg) pageBg->setTransparency(alphaVal);
}

void PageContent::setBgTouchable(bool isTouchable) {
    if (pageBg) pageBg->setTouchable(isTouchable);
}

void PageContent::dispose() {
    pageBg = nullptr; // disposed with the children
    MainView::dispose();
}
