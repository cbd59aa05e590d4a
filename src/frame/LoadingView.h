#pragma once
// The modal loading screen above everything else, driven only by App's loading operations: a
// dark ground over the stage, the start-up animation, a progress line ("UPDATE" and a
// percentage) and the error panel: when an update step fails, the player can write to support
// or skip the update; when the storage cannot hold the game, it says what is wrong and where.
// The panel's texts come from the shipped database's text table, in the settings language.
#include "core/LoadingErrorKind.h"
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
    using ErrorKind = LoadingErrorKind;
    // Shows the view with the error panel of kind (built on first use) and stops the animation.
    // detail: the line under the message for the storage kinds.
    void showLoadingError(ErrorKind kind = ErrorKind::Update, const QString& detail = QString());
    void hideLoadingError();
    bool isErrorShown() const;
    ErrorKind errorKind() const { return errorKind_; }

    // The text keys of the panel of kind: the message, and the skip button's for an update.
    static QStringList errorKeys(ErrorKind kind);
    static inline const QString KEY_UPDATE = QStringLiteral("loading_error_update");
    static inline const QString KEY_SKIP = QStringLiteral("loading_error_skip");
    // The panel's language for a settings language: "de" and "fr" as they are, any other "en".
    static QString panelLanguage(const QString& language);

    // For tests and the hub: the parts of the view.
    display::Image* ground() const { return ground_; }
    PreLoading* animation() const { return animation_; }
    display::Sprite* progressBlock() const { return progressBlock_; }
    display::TextField* progressField() const { return progress_; }
    display::Sprite* errorPanel() const { return errorPanel_; }
    display::Button* supportButton() const { return supportButton_; }
    display::Button* skipButton() const { return skipButton_; }
    display::TextField* messageField() const { return message_; }
    display::TextField* detailField() const { return detail_; }

private:
    void build();
    void buildErrorPanel();
    void layoutErrorPanel();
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
    display::TextField* detail_ = nullptr;
    ErrorKind errorKind_ = ErrorKind::Update;
    bool whiteGround_ = false;
};
