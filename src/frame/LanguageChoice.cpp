/*
 * Runs the page in two stages: build() lays out the tiles, title, confirm button and spinner, and
 * the touch handlers then carry one choice to its end. A touch on a tile goes to select(), which
 * moves the highlight and reveals the button; the button goes to confirm(), which stores the code,
 * waits, and chains two reloads into confirmFinished(). The choice has no field of its own:
 * selectedOption() reads it from the tiles in options_. Once confirming_ is set, nothing here
 * clears it, so select() and confirm() both ignore further input.
 */
#include "frame/LanguageChoice.h"
#include "core/hub/Navigation.h"

#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "frame/LanguageChoiceOption.h"
#include "frame/Loading.h"
#include "frame/PageContent.h"
#include "frame/ViewSupport.h"
#include "platform/Trace.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/time/Clock.h"

#include <QJsonObject>
#include <QPointer>

LanguageChoice::LanguageChoice(const QString& deviceLanguage)
    : deviceLanguage_(deviceLanguage.isEmpty() ? Config::getInstance()->device_lang() : deviceLanguage) {
    setName(PAGE_NAME);
    buildOnFirstStage([this] { build(); });
    // spinner_ is null until build() has run and again after dispose(), so a removal at either
    // time finds nothing to stop.
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        if (spinner_) spinner_->stopLoading();
    });
}

// Walks the fixed list and not the offered one, so a code outside these four gets no tile and a
// duplicate yields one: es, it, de, de becomes de, es.
QStringList LanguageChoice::tileOrder(const QStringList& offered) {
    QStringList order;
    for (const QString& code :
         {QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("es")})
        if (offered.contains(code)) order << code;
    return order;
}

void LanguageChoice::build() {
    platform::trace(QStringLiteral("page"), PAGE_NAME);
    const Config* config = Config::getInstance();
    const double sy = config->stageScaleY();
    const double width = config->stageWidth();

    QStringList offered;
    for (const LangEntry& entry : Start::current().settingsModel().getSupportedLanguages())
        offered << entry.lang;

    body_ = addChild(new PageContent());
    body_->setBg(QStringLiteral("bg_chat"), false, true);

    display::Image* strip = addChild(viewsupport::image(QStringLiteral("trans_white")));
    strip->readjustSize(width, 60 * sy);
    strip->setY(60 * sy);
    strip->setAlpha(0.5);
    strip->setTouchable(false);

    display::TextFormat f;
    f.font = Config::DEFAULT_FONT_REG;
    f.size = 36 * sy;
    f.color = Qt::black;
    f.leading = 7 * sy;
    f.hAlign = display::HAlign::Center;
    f.vAlign = display::VAlign::Top;
    // An empty code gives the English title, which stays until a tile is preselected or touched.
    title_ = addChild(new display::TextField(width, 50 * sy, LanguageChoiceOption::titleFor(QString()), f));
    title_->setY(strip->y() + 13 * sy);
    title_->setTouchable(false);

    auto* tiles = addChild(new display::Sprite());
    tiles->setY(strip->y() + strip->height() + 20 * sy);
    double y = 0;
    bool preselected = false;
    for (const QString& code : tileOrder(offered)) {
        auto* option = tiles->addChild(new LanguageChoiceOption(code));
        option->setPosition((width - 300 * sy) / 2, y);
        // After the loop y is the height of the whole stack including a last gap, and the button
        // is placed with it. With tiles 193 * sy high, two of them leave y at 426 * sy.
        y += option->height() + 20 * sy;
        option->addEventListener(display::TouchEvent::TOUCH, [this, option](const display::Event& event) {
            const display::TouchEvent* touch = display::TouchEvent::from(event);
            if (touch && touch->getTouch(option, display::TouchPhase::Ended)) select(option);
        });
        // When the device's language has no tile, nothing is selected and the button stays hidden
        // until the player touches one.
        if (code == deviceLanguage_) {
            option->setSelected(true);
            title_->setText(LanguageChoiceOption::titleFor(code));
            preselected = true;
        }
        options_ << option;
    }

    display::TexturePtr okSkin =
        MyAssetManager::getInstance()->getTexture(QStringLiteral("flag_choice_btn_ok"));
    confirmButton_ = addChild(new display::Button(okSkin));
    confirmButton_->setName(QStringLiteral("confirmButton"));
    confirmButton_->setWidth(140 * sy);
    confirmButton_->setHeight(140 * sy);
    confirmButton_->setPosition((width - confirmButton_->width()) / 2, tiles->y() + y);
    confirmButton_->setVisible(preselected);
    confirmButton_->addEventListener(display::Button::TRIGGERED,
                                     [this](const display::Event&) { confirm(); });

    // Centred on the button, so it turns in the place the button leaves when confirm() hides it.
    spinner_ = addChild(new Loading(confirmButton_->x() + confirmButton_->width() / 2,
                                    confirmButton_->y() + confirmButton_->height() / 2, 0.5 * sy));
}

LanguageChoiceOption* LanguageChoice::selectedOption() const {
    for (LanguageChoiceOption* option : options_)
        if (option->selected()) return option;
    return nullptr;
}

void LanguageChoice::select(LanguageChoiceOption* option) {
    // The choice is made once the confirmation runs; later touches change nothing.
    if (confirming_) return;
    // One pass both sets and clears, so at most one tile is selected, and touching the selected
    // tile again keeps it.
    for (LanguageChoiceOption* other : options_)
        other->setSelected(other == option);
    // The page speaks the language chosen, so the player sees the choice took.
    title_->setText(LanguageChoiceOption::titleFor(option->language));
    confirmButton_->setVisible(true);
}

void LanguageChoice::confirm() {
    LanguageChoiceOption* chosen = selectedOption();
    if (confirming_ || !chosen) return;
    // Set before the delay starts, so a tile touched during the wait cannot make the highlight
    // differ from the stored code.
    confirming_ = true;
    confirmButton_->setVisible(false);
    spinner_->startLoading(QStringLiteral("white"));
    const QString code = chosen->language;
    SettingsModel& settings = Start::current().settingsModel();
    settings.saveEvent(QJsonObject{{"kind", "language_choice_init"}, {"language", code}});
    // Set before the timer is started, so the reloads begin with the new language already in the
    // settings.
    settings.setLanguage(code);
    // The page may be dropped while the pictures or the texts load: then nobody is told.
    QPointer<LanguageChoice> self(this);
    timekeeping::Clock::instance().singleShot(
        CONFIRM_DELAY_MS,
        [self] {
            if (!self || !self->app) return;
            // The steps are nested to keep their order: the texts are requested from the pictures'
            // callback, and the page hands back from the texts' callback.
            Navigation::current().reloadFiles([self] {
                if (!self) return;
                Start::current().langModel().reloadEntries([self] {
                    if (self) self->confirmFinished();
                });
            });
        },
        this);
}

// Tests app again, since the check in confirm() was made before both reloads.
void LanguageChoice::confirmFinished() {
    if (app) Navigation::current().checkLanguageFinished();
}

// The pointers are cleared before the base class disposes, so a removal from the stage during that
// call finds spinner_ null.
void LanguageChoice::dispose() {
    options_.clear();
    confirmButton_ = nullptr;
    spinner_ = nullptr;
    MainView::dispose();
}
