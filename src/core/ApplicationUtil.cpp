/*
 * Passes status bar and keep-awake requests to a device service, the caller's or else one created
 * here. Without a supported service each request returns early; otherwise it runs inside
 * platform::guarded under its own name, the constructor's first one included.
 */
#include "core/ApplicationUtil.h"

#include "platform/Guard.h"

ApplicationUtil::ApplicationUtil(QObject* parent, std::unique_ptr<device::ApplicationService> service)
    : QObject(parent), service_(service ? std::move(service) : device::ApplicationService::create()) {
    if (supported()) setStatusBar();
}

ApplicationUtil::~ApplicationUtil() = default;

bool ApplicationUtil::supported() const {
    return service_ && service_->supported();
}

void ApplicationUtil::setStatusBar() {
    if (!supported()) return;
    platform::guarded("ApplicationUtil.setStatusBar", [this] { service_->hideStatusBar(); });
}

void ApplicationUtil::setKeepAwake(bool on) {
    if (!supported()) return;
    platform::guarded("ApplicationUtil.setKeepAwake", [this, on] { service_->setKeepAwake(on); });
}
