/*
 * Runs the home screen: a header, a subheader with the tab buttons, and three tabs that slide past
 * each other. The tabs come from the ContainerTabs object; this page decides when each is built,
 * shown and hidden, and keeps header and tutorial circles in step with the choice. Nothing works
 * before the build on the first stage. From then on show connects the input handlers and opens a
 * tab, and hide disconnects them at once but hides page and tabs only when its animation has
 * ended. A first start also plays a timed call and popup before the adverts begin.
 */
#include "frame/ContainerPage.h"
#include "core/hub/EconomyCalls.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"
#include "core/hub/SoundAndVideo.h"

#include "core/Config.h"
#include "core/Hub.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/ContactAddButton.h"
#include "frame/ContactCallButton.h"
#include "frame/ContainerTabs.h"
#include "frame/CurrencyShow.h"
#include "frame/Header.h"
#include "frame/HeaderLabels.h"
#include "frame/HitArea.h"
#include "frame/LifesShow.h"
#include "frame/PageContent.h"
#include "frame/Subheader.h"
#include "frame/ThemesModel.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"
#include "story/Node.h"
#include "story/TutorialsModel.h"

#include <QDebug>
#include <QPointer>

namespace {

// What the header shows for one tab; the texts are language keys, looked up when the tab opens.
struct TabRule {
    QString titleKey;
    QString subtitleKey;
    bool callButton; // shown while a number to call is pending
};

// Any name other than "apps" and "media" gets the chat rule.
TabRule ruleOf(const QString& tab) {
    if (tab == QLatin1String("apps"))
        return {QStringLiteral("Apps"), QStringLiteral("header_subtitle_apps"), false};
    // The tab holds the player's profile: its header says so, as its tab does.
    if (tab == QLatin1String("media"))
        return {QStringLiteral("Profil"), QStringLiteral("header_subtitle_media"), true};
    return {QStringLiteral("Chat"), QStringLiteral("header_subtitle_chat"), true};
}

// The index is also the tab's slot in tabPages_, and its order decides the direction of a slide.
// Unknown names give -1, and so does the empty selection before the first tab is opened.
int tabIndex(const QString& tab) {
    if (tab == QLatin1String("chats")) return 0;
    if (tab == QLatin1String("apps")) return 1;
    if (tab == QLatin1String("media")) return 2;
    return -1;
}

bool callNumberPending() {
    return !Start::current().settingsModel().pendingCallNumber().isEmpty();
}

// As used here, 1 marks a step whose circle is to be shown and 2 one that is done.
int tutorialStatus(const QString& kind) {
    return Start::current().tutorialsModel().getStatusByKind(kind);
}

} // namespace

// The page owns the tabs object and stays hidden until it is shown.
ContainerPage::ContainerPage(std::unique_ptr<ContainerTabs> tabs) : tabs_(std::move(tabs)) {
    setVisible(false);
    buildOnFirstStage([this] { onAddedToStage(); });
}

// Defined here, where ContainerTabs is a complete type that the unique_ptr can delete.
ContainerPage::~ContainerPage() = default;

void ContainerPage::onAddedToStage() {
    built_ = true;
    const double sX = viewsupport::scaleX();
    const double sY = viewsupport::scaleY();
    const double W = viewsupport::stageWidth();
    const double H = viewsupport::stageHeight();
    const double safe = Config::getInstance()->getSafeSpace();
    const double headerHeight = Header::HEADER_HEIGHT * sY + safe;

    // The ground gives the page the stage's size, which its slides are measured by.
    ground_ = addChild(new HitArea(W, H));
    content_ = addChild(new PageContent());
    content_->setBg(viewsupport::themeBackground(QStringLiteral("ContainerPage.HeaderBackground")), false,
                    true);

    // With a stage 1136 high, scale 1 and no safe space this is 1136 - 242 = 894. The container
    // starts at 142 + 78 = 220, so a tab ends at 1114, 22 above the bottom edge.
    tabHeight_ = H - (headerHeight + 100 * sY);
    tabContainer_ = addChild(new display::Sprite());
    tabContainer_->setY(headerHeight + 78 * sY);
    // Only the chats tab is built with the page; the other two wait until they are first needed.
    tabPages_[0] = tabs_->buildTab(*this, QStringLiteral("chats"));

    const quint32 headerColor =
        viewsupport::themeRgb(QStringLiteral("Header.BackgroundContainerPage"), 0x0A0A0A);
    // Added after the tab container, so the header is drawn over the tabs.
    header_ = addChild(new Header(headerColor, false));
    contactAddButton_ = header_->addChild(new ContactAddButton());
    contactAddButton_->setPosition(20 * sX, safe);
    contactCallButton_ = header_->addChild(new ContactCallButton());
    contactCallButton_->setPosition(contactAddButton_->x() + contactAddButton_->width() + 5, safe);
    setCallButtonVisible(false);
    // The lives counter takes the contact-add button's place while a minigame app is open; it
    // keeps asking for the countdown while hidden.
    lifesShow_ = header_->addChild(new LifesShow());
    lifesShow_->setPosition(20 * sX, safe);
    lifesShow_->setVisible(false);
    currencyShow_ = header_->addChild(new CurrencyShow(QStringLiteral("right")));
    // Aligned to the right edge, so the counter must exist and know its width before it is placed.
    currencyShow_->setPosition(W - 15 * sX - currencyShow_->width(), safe);

    titleBlock_ = header_->addChild(new display::Sprite());
    titleBlock_->setTouchable(false);
    title_ = titleBlock_->addChild(
        headerlabels::title(viewsupport::lang(QStringLiteral("Chat")), 48,
                            viewsupport::themeColor(QStringLiteral("Header.TitleLabel"))));
    subtitle_ = titleBlock_->addChild(
        headerlabels::subtitle(viewsupport::lang(QStringLiteral("header_subtitle_chat")),
                               viewsupport::themeColor(QStringLiteral("Header.SubtitleLabel"))));
    subtitle_->setY(52 * sY);
    placeTitleBlock();

    subheader_ = addChild(new Subheader());
    subheader_->setY(headerHeight);

    // Held apart from shownHandlers_, which hide clears, so the button also follows the pending
    // number while the page is hidden.
    callUpdateListener_ = app->sprite().listen(Hub::CONTACTCALL_UPDATE, [this](const display::Event& e) {
        setCallButtonVisible(!e.data.toMap().value(QStringLiteral("nummer")).toString().isEmpty());
    });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { onRemovedFromStage(); });
}

void ContainerPage::placeTitleBlock() {
    const double headerHeight =
        Header::HEADER_HEIGHT * viewsupport::scaleY() + Config::getInstance()->getSafeSpace();
    const double blockHeight = titleBlock_->height();
    // The block sits 18 units below the header's middle: at scale 1, with a header of 142 and a
    // block of 82, y is 71 - 41 + 18 = 48. The height depends on the labels, so this must run
    // again after each change of text.
    titleBlock_->setY(headerHeight / 2 - blockHeight / 2 + 18 * viewsupport::scaleY());
}

void ContainerPage::setCallButtonVisible(bool visible) {
    if (contactCallButton_) contactCallButton_->setVisible(visible);
}

// Null for an unknown name and also for a tab that has not been built yet.
Page* ContainerPage::tabPage(const QString& name) const {
    const int index = tabIndex(name);
    return index < 0 ? nullptr : tabPages_[index];
}

void ContainerPage::prepareApps() {
    // Builds the tab once; later calls return here, as do calls made before the page has its
    // container.
    if (tabPages_[1] || !tabContainer_) return;
    tabPages_[1] = tabs_->buildTab(*this, QStringLiteral("apps"));
}

void ContainerPage::prepareUserProfile() {
    if (tabPages_[2] || !tabContainer_) return;
    tabPages_[2] = tabs_->buildTab(*this, QStringLiteral("media"));
}

// Changes the tab in a fixed order: tell the old tab, settle the tutorials, set the header, start
// the slides, and store the new name last. An unknown name, or a call before the build, changes
// nothing.
void ContainerPage::showSubPage(const QString& name) {
    const int to = tabIndex(name);
    if (to < 0 || !built_) return;
    const int from = tabIndex(currentSelection_);
    // Null on the first opening and when the same tab is asked for again; the tab is then put in
    // place without a slide.
    Page* leaving = from >= 0 && from != to ? tabPage(currentSelection_) : nullptr;
    if (leaving) tabs_->tabLeft(*this, currentSelection_);

    QString slide;
    switch (to) {
    case 0: {
        // The order is a priority, as only one circle is shown: if both "first_chatcode" and
        // "first_call" stand at 1, the first of them wins.
        for (const QString& kind : {QStringLiteral("first_chatcode"), QStringLiteral("first_call"),
                                    QStringLiteral("first_diarynote")})
            if (tutorialStatus(kind) == 1) {
                Overlays::current().showTutCircle(kind);
                break;
            }
        if (leaving) slide = QStringLiteral("left");
        break;
    }
    case 1: {
        prepareApps();
        TutorialsModel& tutorials = Start::current().tutorialsModel();
        // Opening this tab is what completes the minigame step, so its status goes to 2 in memory
        // and is saved.
        if (tutorialStatus(QStringLiteral("first_minigame")) == 1) {
            if (Tutorial* t = tutorials.getTutorialByKind(QStringLiteral("first_minigame"))) {
                t->status = 2;
                tutorials.saveTutorial(*t, {{QStringLiteral("status"), 2}});
            }
            Overlays::current().hideTutCircle();
        } else if (tutorialStatus(QStringLiteral("first_chatcode")) == 1 ||
                   tutorialStatus(QStringLiteral("first_call")) == 1) {
            // Only the circle goes; the status stays 1, so it comes back when the chats or media
            // tab is opened.
            Overlays::current().hideTutCircle();
        }
        // Tested on its own and not in the chain above, so the diary step is completed here even
        // when another step was handled too.
        if (tutorialStatus(QStringLiteral("first_diarynote")) == 1) {
            if (Tutorial* t = tutorials.getTutorialByKind(QStringLiteral("first_diarynote"))) {
                t->status = 2;
                tutorials.saveTutorial(*t, {{QStringLiteral("status"), 2}});
                Overlays::current().hideTutCircle();
            }
        }
        // A tab with a higher index comes in from the left and one with a lower index from the
        // right: from chats the slide is "right", from media "left".
        if (leaving) slide = from == 0 ? QStringLiteral("right") : QStringLiteral("left");
        break;
    }
    case 2: {
        prepareUserProfile();
        for (const QString& kind : {QStringLiteral("first_chatcode"), QStringLiteral("first_call"),
                                    QStringLiteral("first_diarynote")})
            if (tutorialStatus(kind) == 1) {
                Overlays::current().showTutCircle(kind);
                break;
            }
        if (leaving) slide = QStringLiteral("right");
        break;
    }
    }

    // The header follows the tab.
    if (lifesShow_) lifesShow_->setVisible(false);
    // Together with hiding the lives counter this undoes showLife, which swaps the two.
    contactAddButton_->setVisible(true);
    const TabRule rule = ruleOf(name);
    // Both must hold: on the apps tab the button stays hidden even with a number pending.
    setCallButtonVisible(rule.callButton && callNumberPending());
    title_->setText(viewsupport::lang(rule.titleKey));
    subtitle_->setText(viewsupport::lang(rule.subtitleKey));
    // The new texts may have another height, so the block is centred again.
    placeTitleBlock();

    Page* arriving = tabPage(name);
    anim::Juggler& juggler = anim::Juggler::main();
    if (leaving) juggler.removeTweens(leaving);
    // The arriving tab may still be sliding out from a quick change before. Left alone, that tween
    // would go on moving it and hide it at its end, although it is the chosen tab again.
    juggler.removeTweens(arriving);
    arriving->show();

    const double W = viewsupport::stageWidth();
    if (slide.isEmpty()) {
        arriving->setX(0);
    } else {
        // The sign is the way the leaving tab moves; the arriving one starts on the opposite side.
        // From chats to apps with tabs 640 wide, chats goes from 0 to 640 while apps goes from
        // -640 to 0.
        const double sign = slide == QLatin1String("left") ? -1 : 1;
        // The tab may be deleted before the slide ends, so the callback checks for it.
        QPointer<Page> gone(leaving);
        leaving->setX(0);
        juggler.tween(leaving, SLIDE_SECONDS, {{"x", sign * leaving->width()}}, [gone] {
            if (gone) gone->hide();
        });
        arriving->setX(sign < 0 ? W : -arriving->width());
        juggler.tween(arriving, SLIDE_SECONDS, {{"x", 0.0}});
    }

    // Changed only now, because the steps above find the leaving tab by the old name.
    currentSelection_ = name;
    subheader_->setButtonActive(name);
}

void ContainerPage::connectHandlers() {
    // A show may follow another without a hide between them; without this each handler would be
    // connected twice and a tap would act twice.
    shownHandlers_.clear();
    auto on = [this](display::EventDispatcher* source, const QString& type, display::Listener fn) {
        shownHandlers_.add(source->listen(type, std::move(fn)));
    };
    on(subheader_, Subheader::MENUBUTTON_CLICKED, [this](const display::Event& e) {
        playSound();
        showSubPage(e.data.toString());
    });
    on(contactAddButton_, ContactAddButton::CONTACTADD_CLICKED,
       [this](const display::Event&) { leaveFor(QStringLiteral("ContactAdd"), QStringLiteral("right")); });
    on(contactCallButton_, ContactCallButton::CONTACTCALL_CLICKED,
       [this](const display::Event&) { leaveFor(QStringLiteral("ContactCall"), QStringLiteral("right")); });
    // The chats tab is the one built with the page, so it is there to listen to whenever handlers
    // are connected.
    on(tabPages_[0], tabs_->chatChosenEvent(), [this](const display::Event& e) {
        leaveFor(QStringLiteral("Chat"), QStringLiteral("left"), e.data.toMap());
    });
}

void ContainerPage::leaveFor(const QString& pageName, const QString& direction, const QVariantMap& chatType) {
    // The change of page may delete this one, so it is checked before the navigation's answer is
    // acted on.
    QPointer<ContainerPage> self(this);
    Navigation::current().addPage(pageName, chatType);
    // A page this build cannot show is refused by the navigation: the home screen stays.
    if (self && Navigation::current().activePageName() == pageName) hide(direction);
}

void ContainerPage::show(const QString& animation) {
    if (!built_) {
        Page::show(animation);
        return;
    }
    connectHandlers();
    // If the page is shown again while still hiding, the end of that hide must not reach
    // onHideFinished, which would make the page and its tabs invisible.
    hideFinishedListener_.reset();
    // Returns to the tab that was open last, or to chats the first time. As that is the same tab
    // again, nothing slides.
    showSubPage(currentSelection_.isEmpty() ? QStringLiteral("chats") : currentSelection_);
    Page::show(animation);

    Tutorial* firststart =
        Start::current().tutorialsModel().getTutorialByKind(QStringLiteral("popup_firststart"));
    // Without the tutorial's row there is no first start to play: the game goes on as after one.
    if (firststart && firststart->status != 2) {
        startFirstStart();
    } else {
        // Each show asks; the hub builds the advert layer only once.
        EconomyCalls::current().initAdverts();
    }
}

// Chains the steps by callbacks: a delay, the phone call, a second delay, the popup, and the
// adverts once the popup calls back. The page may be deleted during any wait, so each step checks
// it first.
void ContainerPage::startFirstStart() {
    // One sequence at a time: a second show before its end must not ring a second call.
    if (firstStartPending_) return;
    firstStartPending_ = true;
    QPointer<ContainerPage> self(this);
    auto afterCall = [self] {
        if (!self) return;
        timekeeping::Clock::instance().singleShot(
            FIRSTSTART_DELAY_MS,
            [self] {
                if (!self) return;
                // The flag is cleared and the status saved as 2 before the popup opens, so a later
                // show takes the advert path and does not begin the sequence again.
                self->firstStartPending_ = false;
                TutorialsModel& tutorials = Start::current().tutorialsModel();
                if (Tutorial* t = tutorials.getTutorialByKind(QStringLiteral("popup_firststart"))) {
                    t->status = 2;
                    tutorials.saveTutorial(*t, {{QStringLiteral("status"), 2}});
                }
                Overlays::current().showPopup(QStringLiteral("\n") +
                                                  viewsupport::lang(QStringLiteral("new_message_popup")) +
                                                  QStringLiteral("\n"),
                                              QStringLiteral("info"), [self](bool) {
                                                  // The first start is over: from here on the adverts run.
                                                  if (self) EconomyCalls::current().initAdverts();
                                              });
            },
            self);
    };
    timekeeping::Clock::instance().singleShot(
        FIRSTSTART_DELAY_MS,
        [self, afterCall] {
            if (!self) return;
            // The story's first call: an unknown caller, answered or not, then the popup.
            Node call;
            call.nodePayload = QJsonObject{{"filename", "firstcall"},
                                           {"name_anruf", viewsupport::lang(QStringLiteral("Unbekannt"))},
                                           {"avatar_anruf", "avatar_moerder"}};
            SoundAndVideo::current().startPhoneCall(call, [afterCall](const Node&) { afterCall(); });
        },
        this);
}

void ContainerPage::hide(const QString& direction) {
    // A second hide during the animation keeps the listener it has, so the end is handled once.
    if (!hideFinishedListener_.active())
        hideFinishedListener_ = listen(HIDE_FINISHED, [this](const display::Event&) { onHideFinished(); });
    // Input ends at once and not with the animation, so a tap on the departing page cannot open
    // another one.
    shownHandlers_.clear();
    Page::hide(direction);
}

// Runs when the animation is over, so the page stays visible while it moves. All built tabs are
// hidden as well; showSubPage shows the chosen one again.
void ContainerPage::onHideFinished() {
    hideFinishedListener_.reset();
    setVisible(false);
    for (Page* tab : tabPages_)
        if (tab) tab->hide();
}

void ContainerPage::onRemovedFromStage() {
    shownHandlers_.clear();
    callUpdateListener_.reset();
    // The counters go with the page: a dropped page's lives counter asks the server nothing more.
    for (display::DisplayObject* counter : {static_cast<display::DisplayObject*>(lifesShow_),
                                            static_cast<display::DisplayObject*>(currencyShow_)})
        if (counter) counter->removeFromParent(true);
    // The counters are gone now; the null checks in showSubPage and showLife depend on these
    // pointers being cleared.
    lifesShow_ = nullptr;
    currencyShow_ = nullptr;
}

void ContainerPage::reloadContactList() {
    tabs_->reloadChats(*this);
}

// Lasts until the next showSubPage, which brings the contact-add button back.
void ContainerPage::showLife() {
    if (lifesShow_) lifesShow_->setVisible(true);
    if (contactAddButton_) contactAddButton_->setVisible(false);
}

void ContainerPage::playSound() {
    viewsupport::playSound(QStringLiteral("click"));
}
