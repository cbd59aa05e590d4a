#pragma once
// The theme chooser, the app behind the themes tile: one page per listed theme, paged sideways
// with arrows and bullets. Choosing an available theme makes it the active one and reloads the
// app in it. Every showing rebuilds the pages from the current list, after the previews that are
// still missing have come: they are queued at the front of the downloads (nothing else is stopped)
// and the previews in storage are loaded into the asset store first.
#include "data/DBRow.h"
#include "frame/Page.h"

#include <QList>
#include <QVariantMap>

struct Theme;
class BackButton;
class Loading;
class ThemechoiceEntry;
namespace display {
class Button;
class Image;
class Sprite;
} // namespace display
namespace ui {
class ScrollContainer;
}

class ThemeChoiceList : public Page {
public:
    ThemeChoiceList();

    // After the chooser is on the display tree: the page area's height, the navigation row 40 px
    // above its bottom.
    void setMaxHeight(double height);
    void show(const QString& animation = QStringLiteral("none")) override;
    void hide(const QString& direction = QStringLiteral("none")) override;
    void dispose() override;

    const QList<ThemechoiceEntry*>& entries() const { return entries_; }
    const QList<display::Button*>& bullets() const { return bullets_; }
    display::Button* leftArrow() const { return left_; }
    display::Button* rightArrow() const { return right_; }
    ui::ScrollContainer* area() const { return area_; }
    BackButton* backButton() const { return back_; }
    Loading* loading() const { return loading_; }

    // The previews' downloads report here ({object, success}).
    void onFileReport(const QVariantMap& report);
    static constexpr double NAV_HEIGHT = 55;
    bool loadingFinished() const { return loadingFinished_; }
    int currentIndex() const { return currentIndex_; }

private:
    void onAddedToStage();
    void loadImagesBgLoad();
    void loadQueueTheme();
    void setContent();
    void scrollTo(int page);
    void onScrollEnded();
    void updateArrows();
    void onSetTheme(int id);
    void onGoBack();

    BackButton* back_ = nullptr;
    ui::ScrollContainer* area_ = nullptr;
    display::Sprite* nav_ = nullptr;
    display::Sprite* bulletRow_ = nullptr;
    display::Button* left_ = nullptr;
    display::Button* right_ = nullptr;
    Loading* loading_ = nullptr;
    QList<ThemechoiceEntry*> entries_;
    QList<display::Button*> bullets_;
    quint64 batch_ = 0; // the download batch whose reports count
    QList<Theme*> themes_;
    QList<QVariantMap> filesToBgload_;
    int loadingCountMax_ = 0, loadingCountCurrent_ = 0, loadingCountCurrentSuccess_ = 0;
    bool loadingFinished_ = true;
    int currentIndex_ = 0;
    int slideCount_ = 0;
    double maxHeight_ = 0;
};
