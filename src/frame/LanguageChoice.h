#pragma once
// The full-screen page on which the player picks the game's language at the first start: one
// tile per offered language (always in the order German, English, French, Spanish), the tile of
// the device's language preselected, and a confirm button. The title follows the selected tile's
// language. Confirming stores the language,
// reloads the language-bound pictures and the texts, then hands back to App, which removes the
// page; the spinner runs meanwhile and the confirmation runs once per page.
#include "core/MainView.h"

#include <QList>
#include <QStringList>

namespace display {
class Button;
class Image;
class TextField;
} // namespace display
class LanguageChoiceOption;
class Loading;
class PageContent;

class LanguageChoice : public MainView {
public:
    static constexpr qint64 CONFIRM_DELAY_MS = 700;
    static inline const QString PAGE_NAME = QStringLiteral("LanguageChoice");

    // deviceLanguage: the code compared with the tiles for the preselection; empty means the
    // device's own (device_lang of Config).
    explicit LanguageChoice(const QString& deviceLanguage = QString());

    // The tile codes in the order shown, for the offered languages.
    static QStringList tileOrder(const QStringList& offered);

    const QList<LanguageChoiceOption*>& options() const { return options_; }
    LanguageChoiceOption* selectedOption() const;
    display::Button* confirmButton() const { return confirmButton_; }
    display::TextField* title() const { return title_; }
    Loading* spinner() const { return spinner_; }
    bool isConfirming() const { return confirming_; }

    void dispose() override;

private:
    void build();
    void select(LanguageChoiceOption* option);
    void confirm();
    void confirmFinished();

    QString deviceLanguage_;
    PageContent* body_ = nullptr;
    display::TextField* title_ = nullptr;
    QList<LanguageChoiceOption*> options_;
    display::Button* confirmButton_ = nullptr;
    Loading* spinner_ = nullptr;
    bool confirming_ = false;
};
