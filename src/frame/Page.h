#pragma once
// The base of every page: it leaves by a slide to the left or right, a fade, or at once, and
// comes back at once or with a fade. Every departure ends with "hideIsFinished" on the page,
// on which the page makes itself invisible (each page decides what else it releases).
//
// Pages build their content when they join the display tree, invisible until first shown.
// A page's show() connects its own buttons before calling the base; its hide() disconnects
// them before calling the base.
#include "core/MainView.h"
#include "frame/IPage.h"

class Page : public MainView, public IPage {
public:
    static inline const QString HIDE_FINISHED = QStringLiteral("hideIsFinished");
    static constexpr double HIDE_SECONDS = 0.4;
    static constexpr double FADE_IN_SECONDS = 1.0;

    Page();

    void show(const QString& animation = QStringLiteral("none")) override;
    void hide(const QString& direction = QStringLiteral("none")) override;
    void dispose() override;

    // True from construction and from the start of each hide; false from the start of each show.
    bool isHidden() const { return isHidden_; }

protected:
    // For a page that shows and hides by its own means, without the base's departure.
    void setHidden(bool hidden) { isHidden_ = hidden; }

private:
    void finishHide();

    bool isHidden_ = true;
};
