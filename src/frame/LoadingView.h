#pragma once
// The modal loading screen above everything else, driven only by App's loading operations: a
// dark ground over the stage, the start-up animation, a progress line ("UPDATE" and a
// percentage) and, when an update step fails, the update-error panel from which the player can
// write to support or skip the update.
#include "core/MainView.h"

#include <QVariantMap>

namespace display {
class Button;
class Image;
class TextField;
} // namespace display
class PreLoading;

class LoadingView : public MainView {
public:
    static constexpr quint32 TEXT_COLOR = 0x48876C;
    static constexpr quint32 DARK_COLOR = 0x18171D;

    LoadingView();

    // show true: visible, the ground set by options' "mode" ("black" or "white"), the progress
    // line emptied and hidden, the animation started. show false: hidden, the progress line and
    // the update-error panel too, the animation stopped.
    void setLoading(bool show, const QVariantMap& options = {});
    // text (or "UPDATE" when empty) and a line break, then for pct > -1 the rounded percentage
    // of pct × 100 and "%"; shows the progress line.
    void setProgress(const QString& text = QString(), double pct = -1);
    static QString progressText(const QString& text, double pct);
    // Shows the view with the update-error panel (built on first use) and stops the animation.
    void showLoadingError();
    void hideLoadingError();
    bool isErrorShown() const;

    // The panel's texts in the language of the settings ("de", "fr", anything else English).
    struct ErrorTexts {
        QString message;
        QString skip;
    };
    static ErrorTexts errorTexts(const QString& language);

    // For tests and the hub: the parts of the view.
    display::Image* ground() const { return ground_; }
    PreLoading* animation() const { return animation_; }
    display::Sprite* progressBlock() const { return progressBlock_; }
    display::TextField* progressField() const { return progress_; }
    display::Sprite* errorPanel() const { return errorPanel_; }
    display::Button* supportButton() const { return supportButton_; }
    display::Button* skipButton() const { return skipButton_; }
    display::TextField* appIdField() const { return appId_; }

private:
    void build();
    void buildErrorPanel();
    void onSkip();
    void onSupport();

    display::Image* ground_ = nullptr;
    PreLoading* animation_ = nullptr;
    display::Sprite* progressBlock_ = nullptr;
    display::TextField* progress_ = nullptr;
    display::Sprite* errorPanel_ = nullptr;
    display::TextField* message_ = nullptr;
    display::Button* supportButton_ = nullptr;
    display::Button* skipButton_ = nullptr;
    display::TextField* appId_ = nullptr;
    bool whiteGround_ = false;
};
