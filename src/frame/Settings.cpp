/*
 * Puts together a page from a background, a header with a title, a content layer and the bottom
 * menu, all on first reaching the stage. It begins invisible. show marks the page in the menu and
 * listens for a press there, and hide ends that listening before the base class moves the page
 * out. Once the base class reports HIDE_FINISHED, the page becomes invisible.
 */
#include "frame/Settings.h"
#include "core/hub/DeviceServices.h"

#include "core/Config.h"
#include "frame/BottomMenu.h"
#include "frame/Header.h"
#include "frame/PageContent.h"
#include "frame/ThemesModel.h"
#include "frame/ViewSupport.h"
#include "platform/display/Button.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"

Settings::Settings(bool developmentMenu) : developmentMenu_(developmentMenu) {
    setName(PAGE_NAME);
    buildOnFirstStage([this] { build(); });
    addEventListener(HIDE_FINISHED, [this](const display::Event&) { setVisible(false); });
}

void Settings::build() {
    // body_ is the first thing created and so serves as the mark that the page is built.
    if (body_) return;
    const Config* config = Config::getInstance();
    const double sy = config->stageScaleY();

    body_ = addChild(new PageContent());
    body_->setBg(QStringLiteral("bg_chat"), false, true);

    const quint32 headerColor = viewsupport::themeRgb(QStringLiteral("Header.BackgroundDefault"));
    header_ = addChild(new Header(headerColor, true));

    display::TextFormat f;
    f.font = Config::DEFAULT_FONT_REG;
    f.size = 40 * sy;
    f.color = Qt::white;
    f.hAlign = display::HAlign::Center;
    f.vAlign = display::VAlign::Top;
    title_ = header_->addChild(new display::TextField(config->stageWidth(), 60 * sy,
                                                      viewsupport::lang(QStringLiteral("Einstellungen")), f));
    title_->setWordWrap(false);
    title_->setTouchable(false);
    title_->setY(header_->safeSpace() + 30 * sy);

    content_ = addChild(new display::Sprite());
    content_->setY(header_->headerHeight() + header_->safeSpace() - 11 * sy);

    if (developmentMenu_) {
        // The development menu holds one control, under the title: the log upload.
        auto* face = new display::Quad(300 * sy, 70 * sy, QColor(0x3a, 0x4a, 0x6e));
        face->setCornerRadius(14 * sy);
        sendLog_ = content_->addChild(
            new display::Button(face, viewsupport::lang(QStringLiteral("debug_sendlogs"))));
        sendLog_->setName(QStringLiteral("sendLogs"));
        // A copy of the title's format: font, colour and horizontal centring carry over.
        display::TextFormat label = f;
        label.size = 28 * sy;
        label.vAlign = display::VAlign::Center;
        sendLog_->setTextFormat(label);
        sendLog_->setPosition((config->stageWidth() - 300 * sy) / 2, 60 * sy);
        sendLog_->addEventListener(display::Button::TRIGGERED,
                                   [this](const display::Event&) { onSendLog(); });
    }

    bottomMenu_ = addChild(new BottomMenu());
    // The menu has to exist before its height can be used to set it against the stage's lower
    // edge.
    bottomMenu_->setY(config->stageHeight() - bottomMenu_->height());

    // Built invisible: shown only by show().
    setVisible(false);
}

void Settings::show(const QString& animation) {
    // Before build and after dispose there is no menu, and only the base class's show runs.
    if (bottomMenu_) {
        bottomMenu_->setCurrentPage(PAGE_NAME);
        // show can be called twice without a hide between; a listener that is still active is kept
        // instead of being replaced.
        if (!menuListener_.active())
            menuListener_ =
                bottomMenu_->listen(BottomMenu::BUTTON_CLICKED, [this](const display::Event&) { hide(); });
    }
    Page::show(animation);
}

void Settings::hide(const QString& direction) {
    // The page stops reacting to its menu as soon as hiding begins, so a second press cannot start
    // another hide.
    menuListener_.reset();
    Page::hide(direction);
}

void Settings::onSendLog() {
    if (app) DeviceServices::current().sendLogs();
}

void Settings::dispose() {
    // The pointers are cleared before the base class disposes of the page, so that show finds no
    // menu afterwards.
    bottomMenu_ = nullptr;
    header_ = nullptr;
    body_ = nullptr;
    sendLog_ = nullptr;
    Page::dispose();
}
