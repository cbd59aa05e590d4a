// Page navigation: the one switch between the full-screen pages of the page layer.
#include "app/App.h"
#include "core/Config.h"
#include "core/Log.h"

#include "app/HomeTabs.h"
#include "apps/Apps.h"
#include "frame/ContainerPage.h"
#include "frame/Page.h"
#include "frame/Settings.h"
#include "minigameview/Minigame.h"
#include "platform/Trace.h"
#include "platform/time/Clock.h"
#include "story/TutorialsModel.h"

#include <QDebug>
#include <QPointer>

// Pages of the navigation that this build has: the frame's own, the story's first pages, and
// those of each area (chat, contacts, end pages), which each area lists itself; the download
// screen lies on the hub above the layers, not among the pages. addPage refuses any other name
// and leaves the player where they are.
bool App::isPageAvailable(const QString& name) const {
    return name == QLatin1String("ContainerPage") || name == QLatin1String("Settings") ||
           name == QLatin1String("Minigame") || name == QLatin1String("GenderChoice") ||
           name == QLatin1String("Episodeinfo") || chatAreaPageNames().contains(name) ||
           contactsAreaPageNames().contains(name) || endAreaPageNames().contains(name);
}

QString App::tutorialKindForPage(const QString& name) const {
    if (!tutorialsModel_) return QString();
    auto first = [this](const QStringList& kinds) {
        for (const QString& kind : kinds)
            if (tutorialsModel_->getStatusByKind(kind) == 1) return kind;
        return QString();
    };
    if (name == QLatin1String("ContainerPage"))
        return first(
            {"first_minigame", "first_chatcode", "first_diarynote", "first_call", "first_chapterend"});
    if (name == QLatin1String("ContactAdd")) return first({"first_minigame"});
    if (name == QLatin1String("Chat")) {
        if (tutorialsModel_->getStatusByKind(QStringLiteral("first_chapterend")) == 1)
            return QStringLiteral("first_chapterend");
        return first({"first_minigame", "chatdetails", "first_diarynote", "first_chatcode", "first_call"});
    }
    return QString();
}

void App::addPage(const QString& name, const QVariantMap& chatType, const QString& hideCurrent,
                  const QVariantMap& options) {
    if (!_bottomLayer) return;
    if (!isPageAvailable(name)) {
        // Sending the current page away for a page that is not there would leave a blank screen
        // (the story's end asks for "Reflinks", the bottom menu for its own names).
        qCWarning(logApp).noquote() << "addPage: no page named" << name << "in this build; staying on"
                                    << currentPageName;
        log(QStringLiteral("no page named ") + name);
        return;
    }

    // 1. The current page leaves, and the contact details open over it close.
    if (!hideCurrent.isEmpty() && currentPage) {
        QPointer<App> self(this);
        popContactDetails(true);
        if (!self || !currentPage) return;
        Page* leaving = currentPage.data();
        if (!leaving->isHidden()) leaving->hide(hideCurrent);
        if ((currentPageName == QLatin1String("Episodeinfo") ||
             currentPageName == QLatin1String("GenderChoice")) &&
            leaving->parent() == _bottomLayer)
            _bottomLayer->setChildIndex(leaving, 0);
    }

    // 2. The name, and the announcement.
    const QString previousName = currentPageName;
    currentPageName = name;
    platform::trace(QStringLiteral("page"), name);
    QPointer<App> self(this);
    dispatchEventWith(CHANGE_PAGE);
    if (!self) return;

    // 3. The page to its place, shown at once.
    Page* page = nullptr;
    if (name == QLatin1String("ContainerPage")) {
        if (!containerPage) containerPage = new ContainerPage(std::make_unique<HomeTabs>());
        page = containerPage.data();
    } else if (name == QLatin1String("Settings")) {
        if (!settings) settings = new Settings(Config::DEBUG != 0);
        page = settings.data();
    } else if (name == QLatin1String("Minigame")) {
        if (!minigame) minigame = new Minigame();
        page = minigame.data();
    } else {
        page = storyPage(name, options); // "GenderChoice", "Episodeinfo"
        if (!page && chatAreaPageNames().contains(name)) page = chatAreaPage(name, chatType, options);
        if (!page && contactsAreaPageNames().contains(name)) page = contactsAreaPage(name, chatType, options);
        if (!page && endAreaPageNames().contains(name)) page = endAreaPage(name, chatType, options);
    }
    if (page) {
        // The progress pages cover the leaving page at once; every other page comes in at the
        // bottom, uncovered as the leaving page slides or fades away.
        const bool onTop = name == QLatin1String("Episodeinfo") || name == QLatin1String("Episodewait") ||
                           name == QLatin1String("GenderChoice");
        _bottomLayer->addChildAt(page, onTop ? _bottomLayer->numChildren() : 0);
        currentPage = page;
        page->show();
        if (page == containerPage.data()) {
            ContainerPage* container = containerPage.data();
            const QString subpage = options.value(QStringLiteral("subpage")).toString();
            if (!subpage.isEmpty())
                container->showSubPage(subpage);
            else if (previousName == QLatin1String("Chat"))
                container->showSubPage(QStringLiteral("chats"));
            const QString activeApp = options.value(QStringLiteral("activeApp")).toString();
            if (!activeApp.isEmpty()) {
                // On the next turn, so that the apps screen's own show does not close the app again.
                QPointer<ContainerPage> target(container);
                timekeeping::Clock::instance().singleShot(
                    0,
                    [target, activeApp] {
                        if (!target) return;
                        target->prepareApps();
                        if (target->apps()) target->apps()->showApp(activeApp);
                    },
                    container);
            }
        }
    }

    // 4. The tutorial circle follows the page.
    const QString kind = tutorialKindForPage(name);
    if (!kind.isEmpty())
        showTutCircle(kind);
    else
        hideTutCircle();
}
