/*
 * Runs a two-pane form whose panes slide sideways in one page. Choosing a tile only marks it; the
 * first button turns the mark into the confirmed gender, and the second checks the typed name and
 * passes it to finishChoices, which saves both and leaves the page from a callback. The indicators
 * can switch panes without confirming anything, so a name may arrive before a gender, and the
 * player is then sent back to the first pane. The widget pointers are null before build and after
 * dispose, and the methods that can be called from outside test for that.
 */
#include "storyview/GenderChoice.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"

#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "frame/ContainerPage.h"
#include "frame/Loading.h"
#include "frame/PageContent.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/TextInput.h"
#include "story/ChatTypesModel.h"
#include "story/VariablesModel.h"

#include <QPointer>

namespace {

// The text "null" counts as no value, matching the marker that build puts into latestUsername_.
// The comparison is case-sensitive, so a player who enters "null" is stored as "Null" by
// formatUsername and still has a name.
bool isUnset(const QString& v) {
    return v.isEmpty() || v == QLatin1String("null");
}

// Returns a field without a parent; the caller adds and places it. It takes no touches, so text
// never gets in the way of a tile or button.
display::TextField* label(double width, double height, const QString& text, const QString& font, double size,
                          display::HAlign align = display::HAlign::Center) {
    display::TextFormat f;
    f.font = font;
    f.size = size;
    f.color = viewsupport::themeColor(QStringLiteral("Color"));
    f.hAlign = align;
    f.vAlign = display::VAlign::Top;
    auto* field = new display::TextField(width, height, text, f);
    field->setTouchable(false);
    return field;
}

// Shared by both panes, so their confirm buttons have the same size. The size is set here because
// the callers read it back to centre the button.
display::Button* confirmButton(const QString& text, double sy) {
    auto* button = new display::Button(
        MyAssetManager::getInstance()->getTexture(QStringLiteral("button_genderconfirm_bg")), text);
    button->setWidth(300 * sy);
    button->setHeight(97 * sy);
    display::TextFormat f;
    f.font = Config::DEFAULT_FONT_REG;
    f.size = 32; // the label lives in the face's space, which the button's size scales
    f.color = Qt::white;
    button->setTextFormat(f);
    return button;
}

} // namespace

GenderChoice::GenderChoice() {
    setName(QStringLiteral("GenderChoice"));
    buildOnFirstStage([this] { build(); });
    // The page is made invisible only when hiding has finished, not at its start, so that a hide
    // animation can still be seen.
    addEventListener(HIDE_FINISHED, [this](const display::Event&) { setVisible(false); });
}

void GenderChoice::build() {
    if (body_) return;
    const double sy = viewsupport::scaleY();
    const double width = viewsupport::stageWidth(), height = viewsupport::stageHeight();

    body_ = addChild(new PageContent());
    body_->setBg(QStringLiteral("bg_chat"), false, true);

    const QString stored = Start::current().settingsModel().getSettingString(QStringLiteral("username"));
    // Has to be set before buildUsernamePane, which fills the input from it.
    latestUsername_ = stored.isEmpty() ? QStringLiteral("null") : stored;

    buildGenderPane(width, height, sy);
    buildUsernamePane(width, height, sy);
    buildIndicators(width, height, sy);

    // The first choice: the stored gender when there is one.
    QString gender = QStringLiteral("male");
    // The variable may be missing, empty or "null"; "male" stands in all three cases. Any other
    // stored text than "male" ends up as "female" in choose.
    if (Variable* v = Start::current().variablesModel().getVariableByName(QStringLiteral("geschlecht"));
        v && !isUnset(v->value))
        gender = v->value;
    choose(gender);
    // The call to choose has just started a slide of the border. For the first layout it is
    // cancelled and the border put straight on its tile, so the page does not open with a moving
    // frame.
    anim::Juggler::main().removeTweens(border_);
    border_->setX(tile(choice_)->x());

    setVisible(false);
}

// The pane itself is moved down by the safe space, so every y in here counts from below it.
void GenderChoice::buildGenderPane(double width, double height, double sy) {
    const double safe = Config::getInstance()->getSafeSpace();
    genderPane_ = addChild(new display::Sprite());
    genderPane_->setName(QStringLiteral("ChooseGender"));
    genderPane_->setY(safe);

    auto* title =
        genderPane_->addChild(label(width, 70 * sy, viewsupport::lang(QStringLiteral("Erstelle dein Profil")),
                                    Config::DEFAULT_FONT_BOLD, 44 * sy));
    title->setY(60 * sy);

    const double tileW = 299 * sy, tileH = 329 * sy, gap = 5 * sy;
    // Centres the two tiles as one block: with width 640 and sy = 1 the block is 603 wide, so left
    // is 18.5 and the second tile starts at 322.5.
    const double left = (width - (2 * tileW + gap)) / 2, top = 170 * sy;
    male_ = genderPane_->addChild(viewsupport::image(QStringLiteral("gender_male")));
    female_ = genderPane_->addChild(viewsupport::image(QStringLiteral("gender_female")));
    for (display::Image* t : {male_, female_}) {
        t->readjustSize(tileW, tileH);
        t->setY(top);
    }
    // The names are also data: the loop below reads them back as the gender handed to choose, so
    // they must be set before it.
    male_->setName(QStringLiteral("male"));
    female_->setName(QStringLiteral("female"));
    male_->setX(left);
    female_->setX(left + tileW + gap);
    for (display::Image* t : {male_, female_}) {
        const QString gender = t->name();
        // The tile and its gender are captured by value, as the loop variables are gone when a
        // touch arrives. Only the end of a touch on this tile counts.
        t->addEventListener(display::TouchEvent::TOUCH, [this, t, gender](const display::Event& e) {
            const auto* touch = display::TouchEvent::from(e);
            if (touch && touch->getTouch(t, display::TouchPhase::Ended)) choose(gender);
        });
    }
    // Added after the tiles so that it is drawn over them, and made untouchable so that taps still
    // reach the tile below.
    border_ = genderPane_->addChild(viewsupport::image(QStringLiteral("choice_border")));
    border_->readjustSize(tileW, tileH);
    border_->setPosition(left, top);
    border_->setTouchable(false);

    // Stays empty here; choose fills in the text that belongs to the marked tile.
    choiceLabel_ =
        genderPane_->addChild(label(width, 50 * sy, QString(), Config::DEFAULT_FONT_BOLD, 34 * sy));
    choiceLabel_->setY(top + tileH + 30 * sy);

    auto* desc = genderPane_->addChild(label(width - 100 * sy, 10,
                                             viewsupport::lang(QStringLiteral("genderchoice_desc")),
                                             Config::DEFAULT_FONT_REG, 28 * sy, display::HAlign::Left));
    desc->setAutoSize(display::TextAutoSize::Vertical);
    desc->setPosition(50 * sy, choiceLabel_->y() + 80 * sy);

    weiter_ = genderPane_->addChild(confirmButton(viewsupport::lang(QStringLiteral("weiter")), sy));
    weiter_->setName(QStringLiteral("weiter"));
    // The safe space is taken off because the pane already starts that much lower. With height
    // 960, sy = 1 and a safe space of 40, y is 673 in the pane and 713 on the stage, so the 97
    // high button ends at 810, which is 150 above the bottom.
    weiter_->setPosition((width - weiter_->width()) / 2, height - 150 * sy - weiter_->height() - safe);
    weiter_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) {
        viewsupport::playSound(QStringLiteral("click"));
        // The one place where the marked tile becomes the confirmed gender. Moving on by the
        // indicator skips it, and onUsernameChosen relies on that difference.
        chosenGender_ = choice_;
        gotoUsername();
    });
}

void GenderChoice::buildUsernamePane(double width, double height, double sy) {
    const double safe = Config::getInstance()->getSafeSpace();
    usernamePane_ = addChild(new display::Sprite());
    usernamePane_->setName(QStringLiteral("ChooseUsername"));
    // Waits hidden, one stage width to the right, which is where gotoGender also sends it.
    usernamePane_->setPosition(width, safe);
    usernamePane_->setVisible(false);

    auto* title = usernamePane_->addChild(label(width, 70 * sy,
                                                viewsupport::lang(QStringLiteral("Erstelle dein Profil")),
                                                Config::DEFAULT_FONT_BOLD, 44 * sy));
    title->setY(60 * sy);

    const double fieldW = 500 * sy, fieldH = 110 * sy;
    const double fieldY = title->y() + title->height() + 200 * sy;
    auto* ground = usernamePane_->addChild(viewsupport::image(QStringLiteral("username_input_bg")));
    ground->readjustSize(fieldW, fieldH);
    ground->setPosition((width - fieldW) / 2, fieldY);
    ground->setTouchable(false);

    display::TextFormat f;
    f.font = QStringLiteral("Arial");
    f.size = 52 * sy;
    f.color = Qt::white;
    f.hAlign = display::HAlign::Center;
    f.vAlign = display::VAlign::Center;
    input_ = usernamePane_->addChild(new ui::TextInput(fieldW, fieldH, f));
    input_->setName(QStringLiteral("username"));
    input_->setPosition(ground->x(), fieldY);
    // The limit applies to what is typed, blanks included, before confirmUsername trims it.
    input_->setMaxChars(MAX_NAME_CHARS);
    input_->setPadding(20 * sy, 0, 20 * sy, 0);
    // Keeps the "null" marker from showing up as a name in the field.
    if (!isUnset(latestUsername_)) input_->setText(latestUsername_);
    // Return only closes the keyboard; "fertig" confirms.
    input_->addEventListener(ui::TextInput::ENTER, [this](const display::Event&) { input_->clearFocus(); });

    auto* nameLabel =
        usernamePane_->addChild(label(width, 50 * sy, viewsupport::lang(QStringLiteral("Dein Vorname")),
                                      Config::DEFAULT_FONT_BOLD, 34 * sy));
    nameLabel->setY(fieldY + fieldH + 150 * sy - 50 * sy);
    auto* desc = usernamePane_->addChild(label(width - 100 * sy, 10,
                                               viewsupport::lang(QStringLiteral("usernamechoice_desc")),
                                               Config::DEFAULT_FONT_REG, 28 * sy, display::HAlign::Left));
    desc->setAutoSize(display::TextAutoSize::Vertical);
    desc->setPosition(50 * sy, nameLabel->y() + 90 * sy);

    fertig_ = usernamePane_->addChild(confirmButton(viewsupport::lang(QStringLiteral("fertig")), sy));
    fertig_->setName(QStringLiteral("fertig"));
    // Same formula as for the first pane's button, so both appear at the same spot.
    fertig_->setPosition((width - fertig_->width()) / 2, height - 150 * sy - fertig_->height() - safe);
    fertig_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) {
        viewsupport::playSound(QStringLiteral("click"));
        confirmUsername();
    });
    // Centred on the button it stands in for while the choice is processed, so the button must be
    // placed first.
    spinner_ = usernamePane_->addChild(
        new Loading(fertig_->x() + fertig_->width() / 2, fertig_->y() + fertig_->height() / 2, 0.6 * sy));
}

// Builds one touchable pair of images for each step. The "on" image lies over the "off" one, so
// switching a step only means showing or hiding the upper image.
void GenderChoice::buildIndicators(double width, double height, double sy) {
    const double size = 24 * sy, gap = 20 * sy;
    // With width 640 and sy = 1 the two dots take 68, so they start at x 286 and 330.
    const double left = (width - (2 * size + gap)) / 2;
    for (int i = 0; i < 2; ++i) {
        auto* pair = addChild(new display::Sprite());
        pair->setName(QStringLiteral("indicator%1").arg(i));
        auto* off = pair->addChild(viewsupport::image(QStringLiteral("page_indicator_off")));
        auto* on = pair->addChild(viewsupport::image(QStringLiteral("page_indicator_on")));
        off->readjustSize(size, size);
        on->readjustSize(size, size);
        pair->setPosition(left + i * (size + gap), height - 50 * sy - size);
        pair->addEventListener(display::TouchEvent::TOUCH, [this, pair, i](const display::Event& e) {
            const auto* touch = display::TouchEvent::from(e);
            if (!touch || !touch->getTouch(pair, display::TouchPhase::Ended)) return;
            if (i == 0)
                gotoGender();
            else
                gotoUsername();
        });
        indicators_[i] = pair;
        indicatorOn_[i] = on;
    }
}

// Everything but "male" gives the female tile, the same rule as in choose. Null before build.
display::Image* GenderChoice::tile(const QString& gender) const {
    return gender == QLatin1String("male") ? male_ : female_;
}

// A step outside 0 and 1 gives null instead of reading past the array.
display::Image* GenderChoice::indicatorOn(int step) const {
    return step == 0 || step == 1 ? indicatorOn_[step] : nullptr;
}
display::Sprite* GenderChoice::indicator(int step) const {
    return step == 0 || step == 1 ? indicators_[step] : nullptr;
}

// Only marks a tile; the confirmed gender is left alone. Before build there is no border, so just
// the choice is remembered.
void GenderChoice::choose(const QString& gender) {
    choice_ = gender == QLatin1String("male") ? QStringLiteral("male") : QStringLiteral("female");
    if (!border_) return;
    anim::Juggler& juggler = anim::Juggler::main();
    // Drops a slide still under way, so that two tweens never pull at the same x; the new one
    // starts from wherever the border is.
    juggler.removeTweens(border_);
    juggler.tween(border_, BORDER_SECONDS, {{"x", tile(choice_)->x()}});
    choiceLabel_->setText(viewsupport::lang(choice_ == QLatin1String("male")
                                                ? QStringLiteral("genderchoice_male_desc")
                                                : QStringLiteral("genderchoice_female_desc")));
}

// Slides one pane to x 0 and the other to outX at the same time. The leaving pane is hidden at the
// end of its slide, and then done is called if there is one.
void GenderChoice::moveTo(display::Sprite* in, display::Sprite* out, double outX,
                          const std::function<void()>& done) {
    anim::Juggler& juggler = anim::Juggler::main();
    // Without this, a quick change back would let the earlier move finish and hide the pane that
    // is now coming in.
    juggler.removeTweens(in);
    juggler.removeTweens(out);
    in->setVisible(true);
    juggler.tween(in, STEP_SECONDS, {{"x", 0.0}});
    // The pane may be deleted while the tween runs; the guarded pointer then reads as null.
    QPointer<display::Sprite> leaving(out);
    juggler.tween(out, STEP_SECONDS, {{"x", outX}}, [leaving, done] {
        if (leaving) leaving->setVisible(false);
        if (done) done();
    });
}

void GenderChoice::gotoGender() {
    if (!genderPane_) return;
    step_ = QStringLiteral("gender");
    indicatorOn_[0]->setVisible(true);
    indicatorOn_[1]->setVisible(false);
    if (input_) input_->clearFocus();
    // The name pane leaves to the right, and the empty callback means nothing follows the slide.
    moveTo(genderPane_, usernamePane_, viewsupport::stageWidth(), {});
}

void GenderChoice::gotoUsername() {
    if (!usernamePane_) return;
    step_ = QStringLiteral("username");
    indicatorOn_[0]->setVisible(false);
    indicatorOn_[1]->setVisible(true);
    QPointer<GenderChoice> self(this);
    // The gender pane leaves to the left, the mirror image of gotoGender. Once finishing_ is set,
    // the callback must not bring the button back, or the spinner would vanish while the choices
    // are still being stored.
    moveTo(usernamePane_, genderPane_, -viewsupport::stageWidth(), [self] {
        if (!self || self->finishing_) return;
        // The name step is ready for typing: its button back, its spinner away.
        self->fertig_->setVisible(true);
        self->spinner_->stopLoading();
        self->input_->setFocus();
    });
}

void GenderChoice::show(const QString& animation) {
    if (genderPane_) {
        // A slide left over from the last showing would otherwise move the panes away from the
        // positions set here. The marked tile and the typed name are kept.
        anim::Juggler::main().removeTweens(genderPane_);
        anim::Juggler::main().removeTweens(usernamePane_);
        genderPane_->setX(0);
        genderPane_->setVisible(true);
        usernamePane_->setX(viewsupport::stageWidth());
        usernamePane_->setVisible(false);
        step_ = QStringLiteral("gender");
        indicatorOn_[0]->setVisible(true);
        indicatorOn_[1]->setVisible(false);
    }
    Page::show(animation);
}

void GenderChoice::hide(const QString& direction) {
    // Takes the focus from the input first, so that it does not keep the keyboard while the page
    // goes.
    if (input_) input_->clearFocus();
    Page::hide(direction);
}

// True means the name may be used, although the model's method is named after the blacklist.
bool GenderChoice::usernameAllowed(const QString& name) const {
    return Start::current().chatTypesModel().checkUsernameBlacklist(name);
}

// Checks run from cheap to final: a run already finishing, an empty name, a refused name. A failed
// name check shows a popup and leaves the pane as it was, so the player can correct the text.
void GenderChoice::confirmUsername() {
    if (finishing_ || !input_) return;
    // Blanks around a name are no part of it, and blanks alone are no name: the texts would
    // greet the player with nothing.
    const QString text = input_->text().trimmed();
    if (text.isEmpty()) {
        if (app) Overlays::current().showPopupKey(QStringLiteral("Benutzername eingeben"));
        return;
    }
    if (!usernameAllowed(text)) {
        if (app) Overlays::current().showPopupKey(QStringLiteral("Benutzername nicht verfügbar"));
        return;
    }
    // Hiding the button also prevents a second tap. If the gender is still missing, it comes back
    // when gotoUsername has finished its slide.
    fertig_->setVisible(false);
    spinner_->startLoading(QStringLiteral("white"));
    onUsernameChosen(text);
}

// Keeps the name even when the gender is missing, but the flow goes on only after the player
// confirms it again.
void GenderChoice::onUsernameChosen(const QString& name) {
    chosenUsername_ = name;
    if (chosenGender_.isEmpty()) {
        // Reached by its indicator: the gender comes first, then the name once more.
        gotoGender();
        return;
    }
    finishChoices();
}

// "ANNA MARIA" becomes "Anna maria": only the very first character is raised, not each word. The
// test for empty protects the access to index 0.
QString GenderChoice::formatUsername(const QString& name) {
    QString formatted = name.toLower();
    if (!formatted.isEmpty()) formatted[0] = formatted[0].toUpper();
    return formatted;
}

void GenderChoice::finishChoices() {
    if (finishing_ || !app) return;
    // Set before anything is stored, so that a repeated call cannot save or report twice, and late
    // slide callbacks leave the spinner alone.
    finishing_ = true;
    const Start& start = Start::current();
    // When the story has no such variable, this part is skipped and the settings are still
    // written.
    if (Variable* gender = start.variablesModel().getVariableByName(QStringLiteral("geschlecht"))) {
        gender->value = chosenGender_;
        // The default is set along with the value, so both hold the player's choice when the
        // variable is saved.
        gender->value_default = chosenGender_;
        start.variablesModel().saveVariable(*gender);
    }
    const QString formatted = formatUsername(chosenUsername_);
    start.settingsModel().setSetting(QStringLiteral("username"), formatted);
    start.settingsModel().setSetting(QStringLiteral("genderchoice"), 1);
    // The texts keep the placeholder for the name and put the stored name in when read, so the
    // previous name is never searched for in them: reading them again is the whole rename.
    QPointer<GenderChoice> self(this);
    // Runs when the language model calls it, which may be after the page is gone. The contact list
    // is reloaded only if a container page exists, and loading the first page comes last because
    // it replaces this one.
    auto done = [self] {
        if (!self) return; // the page went with its start
        Start::current().settingsModel().sendGenderChoice();
        if (Navigation::current().activeContainerPage())
            Navigation::current().activeContainerPage()->reloadContactList();
        Navigation::current().loadFirstPage();
    };
    start.langModel().setUsername(formatted, done);
}

void GenderChoice::dispose() {
    // The pointers are cleared together and before the base class disposes, so the null tests in
    // the other methods stop late calls. One tested pointer can thus stand for the whole group, as
    // genderPane_ does for the indicators.
    body_ = nullptr;
    genderPane_ = usernamePane_ = nullptr;
    male_ = female_ = border_ = nullptr;
    choiceLabel_ = nullptr;
    weiter_ = fertig_ = nullptr;
    input_ = nullptr;
    spinner_ = nullptr;
    indicators_[0] = indicators_[1] = nullptr;
    indicatorOn_[0] = indicatorOn_[1] = nullptr;
    Page::dispose();
}
