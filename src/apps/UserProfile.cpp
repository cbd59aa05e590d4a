/*
 * Builds the settings page once, when it first joins the stage, as a single column laid out from
 * top to bottom by a running y. Each toggle row starts from the stored setting, and its event
 * carries the chosen icon name to onToggled, which turns it back into a stored value. Reading and
 * writing therefore depend on the same icon names, which rowSpecs defines for both. The height may
 * be set before or after the build, and show and hide only change visibility and scroll position,
 * so the rows are not read anew from the settings.
 */
#include "apps/UserProfile.h"
#include "core/hub/SoundAndVideo.h"

#include "apps/UserProfileTogglebutton.h"
#include "apps/settings/UserProfileContact.h"
#include "apps/settings/UserProfileDebug.h"
#include "apps/settings/UserProfileRestart.h"
#include "apps/settings/UserProfileSavegame.h"
#include "apps/settings/UserProfileShop.h"
#include "apps/settings/UserProfileSocial.h"
#include "apps/settings/UserProfileTitle.h"
#include "apps/settings/UserProfileWyndrel.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/PageContent.h"
#include "frame/ViewSupport.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"

namespace {

using Icon = UserProfileTogglebutton::Icon;

// Describes one toggle row before it is built: title is a text key that the row translates itself,
// setting is the key in the settings model.
struct RowSpec {
    QString title;
    QString setting;
    // The order matters for on/off rows: markCurrent takes entry 0 for a stored 1 and entry 1 for
    // a stored 0.
    QList<Icon> icons;
};

// Which icon shows the stored choice: the on/off rows store 0 and 1, the others a name.
QList<Icon> markCurrent(QList<Icon> icons, const QString& setting) {
    // Works on its own copy of the icons and returns it with is_active set. With "sound" stored as
    // 1, current becomes "soundon", so that icon gets 1 and "soundoff" gets 0.
    const SettingsModel& settings = Start::current().settingsModel();
    QString current;
    if (setting == QLatin1String("push_auth")) {
        // Only the exact text "denied" shows push as off; every other stored text, an empty one
        // included, shows it as on.
        current = settings.getSettingString(setting) == QLatin1String("denied") ? QStringLiteral("pushoff")
                                                                                : QStringLiteral("pushon");
    } else if (setting == QLatin1String("writingspeed") || setting == QLatin1String("answerstyle")) {
        // These two settings store the icon name itself, so no translation is needed. A stored
        // name that no icon has leaves the whole row dimmed.
        current = settings.getSettingString(setting);
    } else {
        // A number other than 0 or 1 leaves current empty and no icon active. value(i) yields a
        // default Icon instead of failing if the list is too short.
        const qint64 value = settings.getSettingInt(setting);
        if (value == 1)
            current = icons.value(0).name;
        else if (value == 0)
            current = icons.value(1).name;
    }
    // Every flag is written, not just the matching one, so flags already set in the list passed in
    // do not survive.
    for (Icon& icon : icons)
        icon.is_active = icon.name == current ? 1 : 0;
    return icons;
}

// The list order is the order of the rows on the page. A new on/off setting needs only an entry
// here, because the last branches of markCurrent and onToggled handle any key they do not know by
// name.
QList<RowSpec> rowSpecs() {
    // Builds the icon names from the prefix, "push" giving "pushon" and "pushoff". The ending
    // "off" is what onToggled tests for, and the push names must match those in markCurrent.
    auto onOff = [](const QString& prefix) {
        return QList<Icon>{
            {44, 44, QStringLiteral("userprofile_profil-on"), prefix + QStringLiteral("on"), 0},
            {44, 44, QStringLiteral("userprofile_profil-off"), prefix + QStringLiteral("off"), 0}};
    };
    return {
        {QStringLiteral("userprofile_soundeffekte"), QStringLiteral("sound"), onOff(QStringLiteral("sound"))},
        {QStringLiteral("userprofile_music"), QStringLiteral("music"), onOff(QStringLiteral("music"))},
        {QStringLiteral("userprofile_colorblind"), QStringLiteral("colorblind"),
         onOff(QStringLiteral("colorblind"))},
        {QStringLiteral("userprofile_push"), QStringLiteral("push_auth"), onOff(QStringLiteral("push"))},
        {QStringLiteral("userprofile_textspeed"),
         QStringLiteral("writingspeed"),
         {{44, 44, QStringLiteral("userprofile_textspeed1"), QStringLiteral("normal"), 0},
          {44, 44, QStringLiteral("userprofile_textspeed2"), QStringLiteral("faster"), 0},
          {44, 44, QStringLiteral("userprofile_textspeed3"), QStringLiteral("fastest"), 0}}},
        {QStringLiteral("userprofile_answerstyle"),
         QStringLiteral("answerstyle"),
         {{54, 41, QStringLiteral("userprofile_bg-bright"), QStringLiteral("light"), 0},
          {54, 41, QStringLiteral("userprofile_bg-dark"), QStringLiteral("dark"), 0}}},
    };
}

} // namespace

// The page starts invisible and stays so until show(); its children are created only on the first
// stage, so scroll_ is null before that.
UserProfile::UserProfile(bool developerSection) : withDebug_(developerSection) {
    setVisible(false);
    buildOnFirstStage([this] { onAddedToStage(); });
}

void UserProfile::onAddedToStage() {
    const double sY = viewsupport::scaleY();
    const double W = viewsupport::stageWidth();

    auto* content = addChild(new PageContent());
    content->setBg(QStringLiteral("bg_clear"));
    // rgb() carries alpha in its top byte; the mask keeps only the colour, so 0xFF102030 becomes
    // 0x102030.
    if (content->pageBg())
        content->pageBg()->setColor(viewsupport::themeColor(QStringLiteral("BackgroundColor")).rgb() &
                                    0xFFFFFF);

    // maxHeight_ is still 0 if setMaxHeight has not been called yet, so the area gets a height of
    // at least 1.
    scroll_ = addChild(new ui::ScrollContainer(W, std::max(1.0, maxHeight_)));
    scroll_->setHorizontalScrollPolicy(ui::ScrollPolicy::Off);
    scroll_->setHasElasticEdges(true);
    scroll_->setDecelerationRate(0.998);
    scroll_->setThrowElasticity(0.05);
    scroll_->setVerticalScrollBarThumb(MyAssetManager::getInstance()->getTexture(QStringLiteral("scrollbar")),
                                       7 * sY, 169 * sY);
    display::Sprite* column = scroll_->content();

    auto* title = column->addChild(new UserProfileTitle(QStringLiteral("userprofile_einstellungen")));
    title->setY(40 * sY);

    // From here on y is the top edge of the next item in the column, and each block advances it by
    // its own height plus any gap.
    double y = title->y() + UserProfileSection::bottomOf(title->label()) + 40 * sY;
    for (const RowSpec& spec : rowSpecs()) {
        auto* row =
            column->addChild(new UserProfileTogglebutton(spec.title, markCurrent(spec.icons, spec.setting)));
        // The row creates its children only once it is on the stage, so it has to be in the column
        // before its height is read. Rows follow each other without a gap.
        row->setY(y);
        y += row->height();
        // The handler outlives the loop and the temporary list, so it captures a copy of the key,
        // not a reference to spec.
        const QString setting = spec.setting;
        row->addEventListener(UserProfileTogglebutton::ONTOGGLE, [this, setting](const display::Event& e) {
            onToggled(setting, e.data.toMap().value(QStringLiteral("name")).toString());
        });
        rows_.append(row);
    }
    // The sections: follow-us 70 px below the settings block, the others 20 px apart; the shop
    // only in German.
    const bool german = Start::current().settingsModel().getLangugeString() == QLatin1String("de");
    // The list order is the order on the page. As with the rows, each section is added to the
    // column before its height is used.
    QList<UserProfileSection*> sections{new UserProfileSocial(), new UserProfileSavegame(),
                                        new UserProfileRestart(), new UserProfileContact(),
                                        new UserProfileWyndrel()};
    if (german) sections << new UserProfileShop();
    y += 70 * sY;
    for (UserProfileSection* section : sections) {
        column->addChild(section);
        section->setY(y);
        // The gap is added after the last section too, so the developer section or the version
        // label starts 20 units below it.
        y += section->height() + 20 * sY;
        sections_ << section;
    }
    if (withDebug_) {
        debug_ = column->addChild(new UserProfileDebug());
        debug_->setY(y);
        y += debug_->height() + 20 * sY;
    }

    display::TextFormat versionFormat;
    versionFormat.font = QStringLiteral("Lato-Regular");
    versionFormat.size = 24 * sY;
    versionFormat.color = viewsupport::themeColor(QStringLiteral("UserProfile.VersionLabelColor"));
    versionFormat.vAlign = display::VAlign::Top;
    // The width leaves a margin of 40 units on both sides; the height starts at 0 because the
    // vertical auto-size below sets it from the text.
    version_ = column->addChild(
        new display::TextField(W - 80 * sY, 0, QStringLiteral("V. ") + Config::APP_VERSION, versionFormat));
    version_->setWordWrap(false);
    version_->setAutoSize(display::TextAutoSize::Vertical);
    version_->setPosition(40 * sY, y);
    // Room below the label, so the column does not end flush with the screen.
    scroll_->setContentSize(-1, version_->y() + version_->height() + 40 * sY);
    scroll_->refreshContent();
}

// The counterpart of markCurrent: it receives the icon name from the row's event and stores the
// value that markCurrent would map back to the same icon. The row has already changed its icons by
// then.
void UserProfile::onToggled(const QString& setting, const QString& name) {
    SettingsModel* settings = &Start::current().settingsModel();
    if (setting == QLatin1String("push_auth")) {
        settings->setSetting(setting, name == QLatin1String("pushoff") ? QStringLiteral("denied")
                                                                       : QStringLiteral("authorized"));
    } else if (setting == QLatin1String("writingspeed")) {
        settings->setSetting(setting, name);
    } else if (setting == QLatin1String("answerstyle")) {
        // The answer style goes through its own method of the model, not through setSetting like
        // the text speed.
        settings->changeAnswerstyle(name);
    } else {
        // sound, music, colorblind: "...off" writes 0, any other name 1. Sounds and blocks read
        // the switch each time; the music follows it at once.
        const bool on = !name.endsWith(QLatin1String("off"));
        // The music switch is handed to SoundAndVideo, and this branch writes no setting itself.
        // For the others "colorblindoff" is stored as 0 and "colorblindon" as 1.
        if (setting == QLatin1String("music"))
            SoundAndVideo::current().setMusicSwitch(on);
        else
            settings->setSetting(setting, on ? 1 : 0);
    }
}

// Before the build the value is only kept for the scroll area's constructor; afterwards the area
// is resized at once. A height of 0 still gives it 1.
void UserProfile::setMaxHeight(double height) {
    maxHeight_ = height;
    if (scroll_) scroll_->setSize(viewsupport::stageWidth(), std::max(1.0, height));
}

// The animation argument is ignored. Before the first stage there is no scroll area to reset, and
// the page is just made visible.
void UserProfile::show(const QString&) {
    setHidden(false);
    if (scroll_) {
        // Scrolling is stopped first, since a throw still running could move the column away from
        // the top again.
        scroll_->stopScrolling();
        scroll_->setVerticalScrollPosition(0);
    }
    setVisible(true);
}

// The direction is ignored and the page disappears at once. The scroll position is left alone
// here, as show() resets it.
void UserProfile::hide(const QString&) {
    setHidden(true);
    setVisible(false);
}

void UserProfile::dispose() {
    Page::dispose();
}
