// The hub's life cycle: background and foreground, the periodic server-settings fetch and the
// device services that live for the whole run.
#include "app/App.h"

#include "core/ApplicationUtil.h"
#include "core/Config.h"
#include "core/NetworkUtil.h"
#include "core/VolumeUtil.h"
#include "data/SettingsModel.h"
#include "platform/Guard.h"
#include "platform/device/ApplicationState.h"
#include "platform/display/Stage.h"
#include "platform/media/VideoView.h"
#include "platform/time/Clock.h"

#include <algorithm>

namespace {
constexpr qint64 MIN_FETCH_PERIOD_MS = 60000;
constexpr qint64 MAX_TIMEOUT_SETTINGS_S = 86400;
constexpr qint64 FIRST_ACTIVATION_STEP_MS = 750;
constexpr qint64 SECOND_ACTIVATION_STEP_MS = 5000;

// The native phone services are absent on a desktop system, and their steps are skipped.
bool isPhone(const Config* config) {
    return config && config->os() != QLatin1String("win");
}
} // namespace

qint64 App::settingsFetchPeriodMs(qint64 timeoutSettings) {
    const qint64 seconds = std::clamp<qint64>(timeoutSettings, 0, MAX_TIMEOUT_SETTINGS_S);
    return std::max(MIN_FETCH_PERIOD_MS, seconds * 1000);
}

void App::onFetchSettings(std::function<void(std::optional<QJsonObject>)> cb) {
    timekeeping::Clock& clock = timekeeping::Clock::instance();
    settingsFetchTimer.stop();
    // Read before the request starts, so each period follows what the previous answer stored.
    const qint64 period = settingsFetchPeriodMs(
        settingsModel_ ? settingsModel_->getSettingInt(QStringLiteral("timeout_settings")) : 0);
    if (settingsModel_) {
        SettingsModel* store = settingsModel_;
        platform::guarded("App.onFetchSettings", [store, &cb] { store->deviceSaveStart(std::move(cb)); });
    } else if (cb) {
        // No store in this moment (a reload is under way): the caller still hears, on a later turn.
        clock.singleShot(
            0, [cb] { cb(std::nullopt); }, this);
    }
    settingsFetchTimer.start(period, [this] { onFetchSettings(); });
}

void App::onAppDeactivate() {
    const bool phone = isPhone(config_);
    if (phone && applicationUtil) applicationUtil->setKeepAwake(false);
    appActive = false;
    if (phone) {
        activationTimer1.stop();
        activationTimer2.stop();
        if (display::Stage* s = stage()) s->stop();
    }
    if (_bgMusic) stopMusic();
    if (volumeUtil) volumeUtil->removeEvents();
    if (videoContainer_) videoContainer_->pause();
}

void App::onAppActivate() {
    timekeeping::Clock& clock = timekeeping::Clock::instance();
    // A phone suspends timers in the background: a fetch that fell due meanwhile runs now.
    if (latestAppStart > 0 && settingsModel_) {
        const qint64 period =
            settingsFetchPeriodMs(settingsModel_->getSettingInt(QStringLiteral("timeout_settings")));
        if (clock.now() - latestAppStart >= period) onFetchSettings();
    }
    if (volumeUtil) volumeUtil->setupEvents();
    if (isPhone(config_)) {
        if (display::Stage* s = stage()) s->start();
        activationTimer1.start(FIRST_ACTIVATION_STEP_MS, [this] {
            if (display::Stage* s = stage()) s->markDirty();
            if (applicationUtil) applicationUtil->setStatusBar();
        });
        activationTimer2.start(SECOND_ACTIVATION_STEP_MS, [this] {
            if (applicationUtil) applicationUtil->setKeepAwake(true);
        });
    }
    if (videoContainer_) videoContainer_->resume();
    appActive = true;
    // Stopped and started again, so the music fades in anew.
    if (_bgMusic) stopMusic();
    startMusic();
    // The pages that listen (a shown chat) measure and scroll anew.
    dispatchEventWith(APP_ACTIVATED);
}

void App::registerLifecycleHandlers() {
    if (applicationState_) return;
    applicationState_ = new device::ApplicationState(
        [this](bool active) {
            if (active)
                onAppActivate();
            else
                onAppDeactivate();
        },
        this);
}

void App::buildDeviceServices() {
    if (!applicationUtil) applicationUtil = new ApplicationUtil(this);
    if (!volumeUtil) volumeUtil = new VolumeUtil(this);
    if (!networkUtil) networkUtil = new NetworkUtil(this);
}
