// The downloads' services of the hub: the downloader of the run, and the start-of-day gate that
// holds the player on the download screen until the day's preload media are in.
#include "app/App.h"

#include "core/Config.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "media/Backgroundloader.h"
#include "media/BackgroundloadsModel.h"
#include "media/BgloadWrapper.h"
#include "platform/anim/Juggler.h"
#include "platform/time/Clock.h"

namespace {

constexpr int BACKGROUND_START_DELAY_MS = 10000;
constexpr double FADE_SECONDS = 0.4;

int currentDay(App* app) {
    return app->settingsModel() ? int(app->settingsModel()->getSettingInt(QStringLiteral("current_day"))) : 1;
}

} // namespace

BackgroundDownloads* App::backgroundDownloads() const {
    return backgroundloadsModel_;
}

bool App::checkBackgroundload() {
    const int day = currentDay(this);
    const bool finished = !backgroundloadsModel_ || backgroundloadsModel_->hasDayFinishedLoading(day);
    if (!bgloadFailed_ && !finished) {
        // The download screen takes as long as the day's media take: no start-up time-out
        // behind it.
        waitsForPlayer_ = true;
        showBgloadWrapper();
        return true;
    }
    // Every pass starts its own timer; the loader itself ignores a start while it has work.
    timekeeping::Clock::instance().singleShot(
        BACKGROUND_START_DELAY_MS,
        [this] {
            if (backgroundLoader) backgroundLoader->startLoadingInBackground();
        },
        this);
    return false;
}

void App::showBgloadWrapper() {
    auto finish = [this](bool accepted) {
        if (!accepted) {
            // The player declined: in without the gate, and no background download scheduled.
            startApp(true, true);
            return;
        }
        if (bgloadWrapper_) bgloadWrapper_->removeFromParent(true);
        QPointer<App> self(this);
        auto* wrapper = new BgloadWrapper(
            currentDay(this), QStringLiteral("default"),
            [self](bool success) {
                if (!self) return;
                self->bgloadFailed_ = !success;
                if (success)
                    self->dispatchEventWith(BGLOAD_NEEDED);
                else
                    self->dispatchEventWith(BGLOAD_NEEDED, false, QVariantMap{{"day", currentDay(self)}});
                auto hidden = [self] {
                    if (!self) return;
                    if (self->bgloadWrapper_) self->bgloadWrapper_->removeFromParent(true);
                    self->bgloadWrapper_ = nullptr;
                    self->startApp();
                };
                // The screen may report while it is being added (nothing missing): let that call
                // return before it is faded and removed.
                timekeeping::Clock::instance().singleShot(
                    0,
                    [self, hidden] {
                        if (!self) return;
                        if (!self->bgloadWrapper_) {
                            hidden();
                            return;
                        }
                        anim::Juggler::main().removeTweens(self->bgloadWrapper_.data());
                        anim::Juggler::main().tween(self->bgloadWrapper_.data(), FADE_SECONDS,
                                                    {{"alpha", 0.0}}, hidden);
                    },
                    self.data());
            },
            false);
        bgloadWrapper_ = wrapper;
        wrapper->setAlpha(0);
        addChild(wrapper);
        QPointer<BgloadWrapper> view(wrapper);
        anim::Juggler::main().tween(wrapper, FADE_SECONDS, {{"alpha", 1.0}}, [view] {
            if (view && !view->hasCalledBack()) view->startBgload();
        });
    };
    quint32 size = 0;
    if (config_ && config_->os() == QLatin1String("ios") && backgroundloadsModel_)
        size = backgroundloadsModel_->getUnfinishedFilesizeUntilDay(1);
    if (size == 0) {
        finish(true);
        return;
    }
    const QString text = viewsupport::replaceFirst(
        viewsupport::lang(QStringLiteral("foregroundload_request")), Config::formatBytes(size));
    showPopup(text, QStringLiteral("choice"), finish);
}

void App::prepareDownloads() {
    // Once per run: the queue outlives reloads and reads the models of the current start.
    if (!backgroundLoader) backgroundLoader = new Backgroundloader(this);
}
