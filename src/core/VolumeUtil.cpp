/*
 * Puts a supported() check before the volume service's work: monitoring runs from construction to
 * destruction unless removeEvents ends it sooner, and the getters ask the service anew each time.
 */
#include "core/VolumeUtil.h"

#include "platform/Guard.h"

VolumeUtil::VolumeUtil(QObject* parent, std::unique_ptr<device::VolumeService> service)
    : QObject(parent), service_(service ? std::move(service) : device::VolumeService::create()) {
    if (!supported()) return;
    platform::guarded("VolumeUtil", [this] {
        service_->useMediaVolumeKeys();
        setupEvents();
    });
}

VolumeUtil::~VolumeUtil() {
    if (supported() && service_->isMonitoring()) service_->stopMonitoring();
}

bool VolumeUtil::supported() const {
    return service_ && service_->supported();
}

void VolumeUtil::setupEvents() {
    // A repeated call while monitoring runs changes nothing.
    if (!supported() || service_->isMonitoring()) return;
    // The gates read the state when they are asked; a change needs no handling of its own.
    platform::guarded("VolumeUtil.setupEvents", [this] { service_->startMonitoring([](double, bool) {}); });
}

void VolumeUtil::removeEvents() {
    if (!supported()) return;
    platform::guarded("VolumeUtil.removeEvents", [this] { service_->stopMonitoring(); });
}

bool VolumeUtil::isMonitoring() const {
    return supported() && service_->isMonitoring();
}

bool VolumeUtil::isMuted() const {
    if (!supported()) return false;
    // Volume 0 with the mute flag off gives true, 0.2 gives false.
    return service_->isMuted() || service_->volume() <= 0;
}

double VolumeUtil::getVolume() const {
    // The -1 is also below 0, so tell silence by isMuted(), which gives false here.
    return supported() ? service_->volume() : -1;
}
