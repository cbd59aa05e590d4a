/*
 * Builds the page where the player types a numeric code and decides by the code's length what it
 * is: a theme, a chapter skip, a test switch or a contact's activation code. confirm() takes the
 * text from the pad, sets checking_ and hands over to one of the checks. These end in
 * finishCheck(), which frees the pad again, except that a theme change ends in a reload. The skip
 * code is answered through a callback and the contact code after a delay, so both can finish well
 * after the key press. show() prepares the page anew: typed text, pending code, pad slide and back
 * listener.
 */
#include "contacts/ContactAdd.h"
#include "core/Start.h"
#include "core/hub/FlowTestHooks.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"
#include "core/hub/SoundAndVideo.h"

#include "contacts/CallSupport.h"
#include "contacts/MyNumberpad.h"
#include "core/Config.h"
#include "core/Hub.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/BackButton.h"
#include "frame/Header.h"
#include "frame/HeaderLabels.h"
#include "frame/PageContent.h"
#include "frame/ThemesModel.h"
#include "frame/ViewSupport.h"
#include "media/BackgroundloadsModel.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"
#include "story/ChapterProgression.h"
#include "story/ChaptersModel.h"
#include "story/ChatTypesModel.h"
#include "story/NodesModel.h"
#include "story/PayloadValues.h"
#include "story/TutorialsModel.h"

#include <QJsonObject>
#include <QPointer>

namespace {

// One pointer for the whole program, not one per page, so the statistics outlive the page that
// switched them on. As a QPointer it turns null when the field is deleted.
QPointer<display::TextField>& statsDisplay() {
    static QPointer<display::TextField> display;
    return display;
}

} // namespace

ContactAdd::ContactAdd() {
    setVisible(false);
    buildOnFirstStage([this] { build(); });
    // Once the page is out of sight the pad is parked just below the stage, ready to slide in
    // again. pad_ is still null if the page was not built.
    addEventListener(HIDE_FINISHED, [this](const display::Event&) {
        setVisible(false);
        if (pad_) {
            padSlide_.reset();
            anim::Juggler::main().removeTweens(pad_);
            pad_->setY(Config::getInstance()->stageHeight());
        }
    });
    // Off the display (a reload) the pad's slide and the pending lookup go.
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        padSlide_.reset();
        contactDelay_.reset();
    });
}

// Reached from the first stage and from show(), whichever comes first; built_ keeps the second
// call from adding the children twice. The layout runs downwards, with positions taken from the
// elements above.
void ContactAdd::build() {
    if (built_) return;
    built_ = true;
    Config* config = Config::getInstance();
    const double sY = config->stageScaleY();
    const double W = config->stageWidth();
    const double H = config->stageHeight();
    const double safe = config->getSafeSpace();
    ThemesModel& themes = Start::current().themesModel();

    PageContent* body = addChild(new PageContent());
    body->setBg(themes.getBackground(QStringLiteral("ContactAdd.Background")), false, true);

    // The mask drops the alpha byte that rgb() puts on top: 0xFF0A0A0A becomes 0x0A0A0A.
    const quint32 headerColor =
        viewsupport::themeColor(QStringLiteral("Header.BackgroundDefault"), 0x0A0A0A).rgb() & 0xFFFFFF;
    Header* header = addChild(new Header(headerColor, false));
    back_ = header->addChild(new BackButton());
    back_->setPosition(20, safe);
    display::TextField* headerTitle = header->addChild(headerlabels::title(
        viewsupport::lang(QStringLiteral("contact_add")), 32,
        viewsupport::themeColor(QStringLiteral("ContactAdd.HeaderTitleColor"), 0xFFFFFF)));
    headerTitle->setY(safe + 50 * sY);
    headerTitle->setTouchable(false);
    const double headerBottom = Header::HEADER_HEIGHT * sY + safe;

    const QString iconName = themes.getBackground(QStringLiteral("ContactAdd.TitleIcon"));
    // An empty name and "bg_chat" both lead to the built-in title icon.
    display::Image* icon = addChild(callsupport::image(
        iconName.isEmpty() || iconName == QLatin1String("bg_chat") ? QStringLiteral("contact_add_title")
                                                                   : iconName,
        120 * sY, 117 * sY, viewsupport::themeColor(QStringLiteral("ContactAdd.TitleIconColor"), 0xFFFFFF)));
    // The icon is placed by its centre, so one of another height does not move the title. At 117
    // high it starts 82 - 58.5 = 23.5 below the header.
    const double iconCentre = headerBottom + 82 * sY;
    icon->setPosition((W - icon->width()) / 2, iconCentre - icon->height() / 2);

    display::TextField* title = addChild(callsupport::label(
        viewsupport::lang(QStringLiteral("contact_add")), QStringLiteral("Lato-Regular"), 38,
        viewsupport::themeColor(QStringLiteral("ContactAdd.TitleColor"), 0xFFFFFF), W));
    title->setY(iconCentre + 80 * sY);

    display::Image* divider = addChild(callsupport::image(QStringLiteral("line"), 650 * sY, 2 * sY));
    divider->setPosition((W - divider->width()) / 2, title->y() + 120 * sY);

    display::TextField* desc = addChild(callsupport::label(
        viewsupport::lang(QStringLiteral("enterid_title")), QStringLiteral("Lato-Regular"), 36,
        viewsupport::themeColor(QStringLiteral("ContactAdd.DescColor"), 0xFFFFFF), W - 40 * sY, true));
    desc->setPosition(20 * sY, divider->y() + 40 * sY);

    name_ = addChild(callsupport::label(
        QString(), QStringLiteral("Lato-Bold"), 36,
        viewsupport::themeColor(QStringLiteral("ContactAdd.CallerNameColor"), 0xFFFFFF), W - 40 * sY, true));
    // Uses the description's real height, since that text may wrap onto several lines.
    name_->setPosition(20 * sY, desc->y() + desc->height() + 50 * sY);
    code_ = addChild(callsupport::label(
        QString(), QStringLiteral("Lato-Regular"), 32,
        viewsupport::themeColor(QStringLiteral("ContactAdd.CallerNumberColor"), 0xFFFFFF), W - 40 * sY));
    // The name line is one line high until a name fills it.
    code_->setPosition(20 * sY, name_->y() + 36 * sY * 1.3 + 20 * sY);

    const callsupport::InputBox box = callsupport::inputBox(
        viewsupport::lang(QStringLiteral("enterid")), 32,
        viewsupport::themeColor(QStringLiteral("ContactAdd.InputPromptColor"), 0xCACACA), 40,
        viewsupport::themeColor(QStringLiteral("ContactAdd.InputTextColor"), 0xFFFFFF),
        viewsupport::themeColor(QStringLiteral("ContactAdd.InputBackground"), 0x000000));
    input_ = addChild(box.box);
    prompt_ = box.prompt;
    text_ = box.text;
    // Placed once, from the code line's first position; setPendingCode() later moves the code line
    // alone.
    input_->setPosition((W - 500 * sY) / 2, code_->y() + 120 * sY);

    pad_ = addChild(
        new MyNumberpad([this](const QString& type, const QString& value) { onNumpadClicked(type, value); }));
    // Starts just below the stage, out of sight until show() slides it up.
    pad_->setPosition((W - pad_->width()) / 2, H);
}

// Typed text changes through here, so typed_ and the input box stay the same.
void ContactAdd::setTyped(const QString& text) {
    typed_ = text;
    callsupport::showTyped(text_, prompt_, typed_);
}

// Fills the two lines with the contact and code the story has handed out, or hides both when no
// code is active. A contact that cannot be found leaves the name empty but still shows the code.
void ContactAdd::setPendingCode() {
    Chapter* chapter = Start::current().chaptersModel().getActiveActivationcode();
    name_->setVisible(chapter != nullptr);
    code_->setVisible(chapter != nullptr);
    if (!chapter) return;
    code_->setText(chapter->activationcode);
    QString name;
    ChatType* contact = Start::current().chatTypesModel().getTypeById(chapter->chat_type_id);
    if (contact) {
        name = viewsupport::lang(contact->value(QStringLiteral("name")).toString());
        if (contact->value(QStringLiteral("is_groupchat")).toInt() == 1) {
            // A group's code names the member whose arrival the chapter tells.
            if (Node* status = Start::current().nodesModel().getFirstTextStatusFromChapter(chapter->sort)) {
                const int memberId =
                    int(story::numberOr(status->nodePayload, QLatin1StringView("chat_type_id")));
                // A member id of 0 means that none is given, and the group's own name stands.
                // Otherwise the line reads "Member (Group)".
                if (ChatType* member =
                        memberId ? Start::current().chatTypesModel().getTypeById(memberId) : nullptr)
                    name = viewsupport::lang(member->value(QStringLiteral("name")).toString()) +
                           QStringLiteral(" (") + name + QStringLiteral(")");
            }
        }
    }
    name_->setText(name);
    // Has to follow setText(), because the name's height depends on how its text wraps.
    code_->setY(name_->y() + name_->height() + 20 * Config::getInstance()->stageScaleY());
}

// Resets the page before it appears. The build comes first, as the steps after it use the children
// without null checks.
void ContactAdd::show(const QString& animation) {
    if (!built_) build();
    setTyped(QString());
    setPendingCode();

    Config* config = Config::getInstance();
    const double sY = config->stageScaleY();
    // 70 below the input box; kept on screen however the texts wrapped.
    const double target = std::min(input_->y() + 80 * sY + 70 * sY,
                                   config->stageHeight() - config->getSafeSpace() - pad_->height() - 10 * sY);
    anim::Juggler& juggler = anim::Juggler::main();
    // Two things may be left from an earlier show: the delayed call, held by padSlide_, and the
    // slide it started, which belongs to the pad. Either would move the pad while it is being set
    // back.
    padSlide_.reset();
    juggler.removeTweens(pad_);
    pad_->setY(config->stageHeight());
    QPointer<MyNumberpad> pad(pad_);
    padSlide_ = {juggler,
                 juggler.delayCall(
                     [pad, target] {
                         if (pad) anim::Juggler::main().tween(pad.data(), PAD_SLIDE_SECONDS, {{"y", target}});
                     },
                     PAD_DELAY_SECONDS)};

    // A second show() without a hide() between them finds the listener active and adds no other,
    // so one tap does not go back twice.
    if (!backListener_.active())
        backListener_ = back_->listen(BackButton::BACK_CLICKED, [this](const display::Event&) { onBack(); });
    if (Tutorial* tut = Start::current().tutorialsModel().getTutorialByKind(QStringLiteral("first_chatcode"));
        tut && tut->status == 1) {
        // Back to 0, so the next code the story hands out points here again.
        tut->status = 0;
        Start::current().tutorialsModel().saveTutorial(*tut, {{QStringLiteral("status"), 0}});
        Overlays::current().hideTutCircle();
    }
    // Comes last, so the page's contents are set before its animation starts.
    Page::show(animation);
}

// Keys other than confirm are taken even while a check is pending, which matters to
// checkContactcode(). No length limit is passed here; confirm() sorts out codes that are too long.
void ContactAdd::onNumpadClicked(const QString& type, const QString& value) {
    if (type == QLatin1String("confirm"))
        confirm();
    else
        setTyped(callsupport::typedAfterKey(typed_, type, value));
}

// Sorts the code by its length. A branch that neither calls finishCheck() nor reloads would leave
// checking_ set, and later confirms would be ignored.
void ContactAdd::confirm() {
    // One check at a time: a confirm while one is pending is not a second code.
    if (checking_) return;
    checking_ = true;
    pad_->startLoading();
    const QString code = typed_;
    if (!callsupport::isDigits(code)) {
        Overlays::current().showPopupKey(QStringLiteral("code_notfound"));
        return finishCheck();
    }
    switch (code.size()) {
    case THEMECODE_LENGTH:
        return checkThemecode(code);
    case SKIPCODE_LENGTH:
        return checkSkipcode(code);
    case TESTCODE_LENGTH:
        return checkTestcode(code);
    case 7:
        // No code of this length exists.
        Overlays::current().showPopupKey(QStringLiteral("code_notfound"));
        return finishCheck();
    default:
        // The remaining lengths below 10 are tried as a contact code; from 10 digits on the answer
        // is immediate.
        if (code.size() >= 10) {
            Overlays::current().showPopupKey(QStringLiteral("code_notfound"));
            return finishCheck();
        }
        anim::Juggler& juggler = anim::Juggler::main();
        // The handle is kept because the delayed call uses this page directly: resetting it in
        // dispose() or on leaving the stage cancels the call.
        contactDelay_ = {juggler,
                         juggler.delayCall([this] { checkContactcode(); }, CONTACTCODE_DELAY_SECONDS)};
    }
}

// Undoes what confirm() began, so that the next code can be checked.
void ContactAdd::finishCheck() {
    checking_ = false;
    if (pad_) pad_->stopLoading();
}

// An unknown code ends like the other failures, with a popup and finishCheck(). A known one
// changes the theme.
void ContactAdd::checkThemecode(const QString& code) {
    Theme* theme = Start::current().themesModel().getByCode(code);
    if (!theme) {
        Overlays::current().showPopupKey(QStringLiteral("code_notfound"));
        return finishCheck();
    }
    Theme* active = Start::current().themesModel().getActive();
    // The code of the theme in use switches back to the default one.
    if (!active || active->id == theme->id)
        Start::current().themesModel().activateDefault();
    else
        Start::current().themesModel().setActive(theme);
    // The reload takes the place of finishCheck() here, so checking_ and the pad's loading state
    // are left as they are.
    Navigation::current().reload();
}

// The answer arrives through a callback, by which time the page may be gone. The skip needs only
// the hub and is carried out regardless; self is used just to free the pad. No id, or one of 0 or
// less, counts as not found.
void ContactAdd::checkSkipcode(const QString& code) {
    QPointer<ContactAdd> self(this);
    HubPointer hub(app);
    Start::current().chaptersModel().checkSkipcode(code, [self, hub](std::optional<int> chapterId) {
        if (!hub) return;
        if (chapterId && *chapterId > 0) {
            Start::current().chaptersModel().skipToChapter(*chapterId);
            Start::current().settingsModel().saveEvent(
                QJsonObject{{QStringLiteral("kind"), QStringLiteral("skipcode")},
                            {QStringLiteral("chapter_id"), *chapterId}});
        } else {
            Overlays::current().showPopupKey(QStringLiteral("code_notfound"));
        }
        if (self) self->finishCheck();
    });
}

// Runs a switch at once and clears the typed text; an unknown code stays in the box beside the
// popup.
void ContactAdd::checkTestcode(const QString& code) {
    if (code == CODE_SKIPDELAYS) {
        Start::current().settingsModel().toggleSkipDelays();
        setTyped(QString());
    } else if (code == CODE_BGLOADRESET) {
        setTyped(QString());
        HubPointer hub(app);
        // Holds the hub and not the page, since the reset may call it after the page has gone.
        // finishCheck() below does not wait for it.
        auto openScreen = [hub] {
            if (hub) Overlays::current().showBgloadWrapper();
        };
        Start::current().backgroundloadsModel().resetFailedFiles(true, openScreen);
    } else if (code == CODE_RENDERSTATS) {
        toggleRenderStats();
        setTyped(QString());
    } else if (code == CODE_ABLAUFTEST) {
        FlowTestHooks::current().toggleAblauftest(true);
        setTyped(QString());
    } else {
        Overlays::current().showPopupKey(QStringLiteral("code_notfound"));
    }
    finishCheck();
}

// Runs when the delay is over. The code must be well formed, belong to a chapter and still be
// active there; then a chapter not yet running is activated, while a running one gives
// "code_alreadyadded".
void ContactAdd::checkContactcode() {
    const QString code = typed_; // digits typed during the wait count
    Chapter* chapter = nullptr;
    if (!code.isEmpty() && ChapterProgression::isValidActivationcode(code))
        chapter = Start::current().chaptersModel().getChapterByActivationcode(code);
    if (!chapter || chapter->activationcode_active != 1) {
        Overlays::current().showPopupKey(QStringLiteral("code_notfound"));
    } else if (chapter->is_active == 0) {
        Start::current().chapterProgression().activateChapter(code);
        setTyped(QString());
        Overlays::current().showPopupKey(QStringLiteral("code_success_contact"));
        // The code is used up: typed again, it fails the test for 1 above and ends in
        // "code_notfound".
        chapter->activationcode_active = 0;
        Start::current().chaptersModel().saveChapter(*chapter,
                                                     {{QStringLiteral("activationcode_active"), 0}});
    } else {
        Overlays::current().showPopupKey(QStringLiteral("code_alreadyadded"));
    }
    finishCheck();
}

display::DisplayObject* ContactAdd::renderStats() {
    return statsDisplay().data();
}

// Switches the small statistics display on or off. The pointer is cleared by hand after the
// removal, so the next call builds a new one.
void ContactAdd::toggleRenderStats() {
    if (statsDisplay()) {
        statsDisplay()->removeFromParent(true);
        statsDisplay() = nullptr;
        return;
    }
    display::Stage* stage = app->sprite().stage();
    if (!stage) return;
    // Frames and the time of the latest paint, at the stage's right edge, at twice the size.
    auto* field = callsupport::label(QString(), QStringLiteral("Lato-Regular"), 14, Qt::white, 90, false,
                                     display::HAlign::Right);
    // Size and scale come before the position, which is worked out from the field's width and
    // height.
    field->setSize(90, 40);
    field->setScale(2);
    field->setPosition(Config::getInstance()->stageWidth() - field->width(),
                       (Config::getInstance()->stageHeight() - field->height()) / 2);
    // Added to the application's sprite and not to this page, so it stays when the page is left.
    app->sprite().addChild(field);
    statsDisplay() = field;
    QPointer<display::TextField> target(field);
    auto update = [target] {
        // The timer may fire after the field is deleted or taken off the stage; there is nothing
        // to read then.
        if (!target || !target->stage()) return;
        display::Stage* s = target->stage();
        target->setText(QStringLiteral("%1 f\n%2 ms").arg(s->frameCount()).arg(s->lastPaintMs(), 0, 'f', 1));
    };
    // Fills the text now; the first timed update comes after 500 ms.
    update();
    timekeeping::Clock::instance().repeating(500, update, field);
}

// The listener goes first, so a second quick tap does not add the page twice. show() attaches it
// again.
void ContactAdd::onBack() {
    backListener_.reset();
    if (app) {
        SoundAndVideo::current().playSound(QStringLiteral("click"));
        Navigation::current().addPage(QStringLiteral("ContainerPage"));
    }
}

// Stops back taps from the start of the hiding. The pad stays where it is until HIDE_FINISHED.
void ContactAdd::hide(const QString& direction) {
    backListener_.reset();
    Page::hide(direction);
}

// The delayed calls are cancelled before the base class takes the page down, so none runs on a
// disposed page.
void ContactAdd::dispose() {
    padSlide_.reset();
    contactDelay_.reset();
    Page::dispose();
}
