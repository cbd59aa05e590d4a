/*
 * Plays adverts without a network: a timer stands in for the load and a drawn view with a
 * countdown for the advert. The service passes its host callback to each advert it makes; load
 * arms the advert, show spends that load on one view, and the view's single end report comes back
 * as a dismissal, preceded by the reward when a rewarded one ran its full time. Views and queued
 * reports can outlive the advert that began them, so they share a flag that its destructor clears.
 */
#include "platform/device/DesktopAdvertService.h"

#include "platform/display/Button.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"

#include <QPointer>
#include <algorithm>
#include <memory>

namespace device {
namespace {

display::TextField* label(double width, double height, double size, bool bold, const QColor& color) {
    display::TextFormat format;
    format.font = bold ? QStringLiteral("Lato-Bold") : QStringLiteral("Lato-Regular");
    format.size = size;
    format.color = color;
    auto* field = new display::TextField(width, height, QString(), format);
    field->setWordWrap(true);
    field->setTouchable(false);
    return field;
}

// The full-screen test advert: a dark screen that says what it stands for, counts down and has a
// close button at its top right. It takes every touch, as a real advert does.
class TestAdvertView : public display::Sprite {
public:
    // Places the parts by fractions of the given size: at 640 by 1136 the band spans 340.8 to
    // 681.6, the title starts at 380.8 and the countdown sits below the band at 721.6.
    TestAdvertView(double width, double height, bool rewarded, std::function<void(bool)> ended)
        : rewarded_(rewarded), ended_(std::move(ended)) {
        setName(QStringLiteral("testAdvert"));
        addChild(new display::Quad(width, height, QColor(0x14, 0x16, 0x1f)));
        auto* band = addChild(new display::Quad(width, height * 0.3, QColor(0x2b, 0x5c, 0xd6)));
        band->setY(height * 0.3);
        band->setTouchable(false);
        auto* title = addChild(label(width - 80, 70, 52, true, Qt::white));
        title->setText(rewarded ? QStringLiteral("Test video") : QStringLiteral("Test advert"));
        title->setPosition(40, height * 0.3 + 40);
        auto* note = addChild(label(width - 80, 120, 28, false, QColor(0xdd, 0xe4, 0xf8)));
        note->setText(rewarded ? QStringLiteral("A phone plays a rewarded video here.")
                               : QStringLiteral("A phone shows an advert here."));
        note->setPosition(40, height * 0.3 + 130);
        countdown_ = addChild(label(width - 80, 60, 32, true, QColor(0xff, 0xd2, 0x4a)));
        countdown_->setPosition(40, height * 0.6 + 40);

        auto* face = new display::Quad(150, 64, QColor(255, 255, 255, 40));
        close_ = addChild(new display::Button(face, QStringLiteral("Close")));
        display::TextFormat format;
        format.font = QStringLiteral("Lato-Bold");
        format.size = 28;
        format.color = Qt::white;
        close_->setTextFormat(format);
        close_->setName(QStringLiteral("testAdvertClose"));
        close_->setPosition(width - 150 - 24, 40);
        close_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) { end(false); });

        // Set before the first tick, which reads it; that tick fills the countdown at once rather
        // than a second later.
        endsAt_ = timekeeping::Clock::instance().elapsed() + DesktopAdvertService::SHOW_MS;
        tick();
        timekeeping::Clock::instance().repeating(
            1000, [this] { tick(); }, this);
        timekeeping::Clock::instance().singleShot(
            DesktopAdvertService::SHOW_MS, [this] { end(true); }, this);
    }

private:
    void tick() {
        // Rounds up to whole seconds, so 4001 ms left reads 5 and 4000 reads 4; a late tick past
        // the end is held at 0.
        const qint64 left = endsAt_ - timekeeping::Clock::instance().elapsed();
        const int seconds = int(std::max<qint64>(0, (left + 999) / 1000));
        countdown_->setText(rewarded_ ? QStringLiteral("Reward in %1 s").arg(seconds)
                                      : QStringLiteral("Closes in %1 s").arg(seconds));
    }
    // Once: completed (its time is up) or closed early. The view goes before the report, so that
    // whatever the report starts finds the screen free.
    void end(bool completed) {
        // The close button and the timer can both arrive here; only the first one counts, so
        // ended_ runs at most once.
        if (done_) return;
        done_ = true;
        // Moved to a local because removing the view with true may destroy it; from there on no
        // member is touched.
        const std::function<void(bool)> ended = std::move(ended_);
        removeFromParent(true);
        if (ended) ended(completed);
    }

    bool rewarded_;
    std::function<void(bool)> ended_;
    display::TextField* countdown_ = nullptr;
    display::Button* close_ = nullptr;
    qint64 endsAt_ = 0;
    bool done_ = false;
};

class DesktopAdvert : public AdvertObject {
public:
    DesktopAdvert(QString adUnitId, bool rewarded, std::function<display::DisplayObjectContainer*()> host)
        : id_(std::move(adUnitId)), rewarded_(rewarded), host_(std::move(host)) {}
    // A test advert on screen stays to its end but reports to nobody.
    ~DesktopAdvert() override { *alive_ = false; }

    QString adUnitId() const override { return id_; }
    void setHandlers(AdHandlers handlers) override { handlers_ = std::move(handlers); }
    void load(const AdRequest&) override {
        // A second load while one is running or waiting to be shown does nothing, and loaded is
        // not reported again.
        if (loaded_ || loading_.active()) return;
        loading_.start(DesktopAdvertService::LOAD_MS, [this] {
            loaded_ = true;
            report(handlers_.loaded);
        });
    }
    bool isLoaded() const override { return loaded_; }
    void show() override {
        display::DisplayObjectContainer* host = host_ ? host_() : nullptr;
        // Failure is reported later, not inside this call. With no host, loaded_ keeps its value,
        // so a loaded advert can still be shown afterwards without a new load.
        if (!loaded_ || !host) {
            later([this] { report(handlers_.showFailed); });
            return;
        }
        // One load serves one show; the next show needs another load first.
        loaded_ = false;
        double width = 640, height = 1136;
        if (const display::Stage* stage = host->stage()) {
            width = stage->stageWidth();
            height = stage->stageHeight();
        }
        // The view holds its own copy of the flag, since it may still be on screen after this
        // advert is gone.
        std::shared_ptr<bool> alive = alive_;
        auto* view = new TestAdvertView(width, height, rewarded_, [this, alive](bool completed) {
            if (!*alive) return;
            view_ = nullptr;
            // The reward comes before the dismissal. Its handler may destroy this advert, so the
            // flag is read again before handlers_ is touched.
            if (completed && rewarded_) report(handlers_.rewardEarned);
            if (*alive) report(handlers_.dismissed);
        });
        view_ = view;
        host->addChild(view);
        later([this] { report(handlers_.shown); });
    }

private:
    static void report(const std::function<void()>& handler) {
        if (handler) {
            const std::function<void()> copy = handler; // a handler may replace the handlers
            copy();
        }
    }
    // Runs fn from the clock after the current call has returned, or drops it if the advert has
    // been destroyed by then; the flag is checked first because fn uses this.
    void later(std::function<void()> fn) {
        std::shared_ptr<bool> alive = alive_;
        timekeeping::Clock::instance().singleShot(0, [alive, fn] {
            if (*alive) fn();
        });
    }

    QString id_;
    bool rewarded_;
    std::function<display::DisplayObjectContainer*()> host_;
    AdHandlers handlers_;
    bool loaded_ = false;
    timekeeping::Timer loading_;
    QPointer<TestAdvertView> view_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace

std::unique_ptr<AdvertService> AdvertService::create(std::function<display::DisplayObjectContainer*()> host) {
    return std::make_unique<DesktopAdvertService>(std::move(host));
}

DesktopAdvertService::DesktopAdvertService(std::function<display::DisplayObjectContainer*()> host)
    : host_(std::move(host)) {}

// Copies the callback out of setup, which is only a reference and may be gone when the timer
// fires.
void DesktopAdvertService::initialise(const AdvertSetup& setup) {
    // Nothing to configure: ready on the next turn of the loop.
    const std::function<void()> initialised = setup.initialised;
    timekeeping::Clock::instance().singleShot(0, [initialised] {
        if (initialised) initialised();
    });
}

std::unique_ptr<AdvertObject> DesktopAdvertService::createRewardedVideo(const QString& adUnitId) {
    return std::make_unique<DesktopAdvert>(adUnitId, true, host_);
}

std::unique_ptr<AdvertObject> DesktopAdvertService::createInterstitial(const QString& adUnitId) {
    return std::make_unique<DesktopAdvert>(adUnitId, false, host_);
}

} // namespace device
