#pragma once
// The hub's service of pages and navigation: which page shows, the way between them, links out, reloads. The
// hub (app/App.h) implements it; a room reaches it as Navigation::current() and includes this header alone,
// so it can ask the hub nothing else and a change of another service rebuilds nothing of it. Only forward
// declarations here.
#include <QString>
#include <QVariantMap>
#include <QtGlobal>
#include <functional>

class ContainerPage;
class Page;

class Navigation {
public:
    // The hub as this service; asking when there is none stops the process, as Hub::current().
    static Navigation& current();
    // The hub as this service, or null when there is none.
    static Navigation* active();

    virtual void addPage(const QString& name, const QVariantMap& chatType = {},
                         const QString& hideCurrent = QStringLiteral("left"),
                         const QVariantMap& options = {}) = 0;
    virtual QString activePageName() const = 0;
    virtual Page* activePage() const = 0;
    virtual ContainerPage* activeContainerPage() const = 0;
    virtual void gotoCurrentChat() = 0;
    virtual void pushContactDetails(const QVariantMap& chatType, const QVariantMap& chapterChatType = {}) = 0;
    virtual void popContactDetails(bool popupAll = false) = 0;
    virtual void gotoContactForm() = 0;
    virtual void gotoStore(const QString& force = QString()) = 0;
    virtual bool openLink(const QString& url) = 0;
    // Whether a link may be opened or played: https with a host and no user part, or plain http
    // to this machine.
    static bool isSafeLink(const QString& url);
    virtual void reload() = 0;
    virtual void reloadFiles(std::function<void()> cb = {}) = 0;
    virtual void loadFirstPage(bool skipBgload = false) = 0;
    virtual void checkLanguageFinished() = 0;

    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

protected:
    Navigation() = default;
    virtual ~Navigation() = default;
};
