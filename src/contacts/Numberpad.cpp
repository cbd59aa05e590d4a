/*
 * Passes key presses to the owner's callback and swaps two keys for a spinner while waiting.
 */
#include "contacts/Numberpad.h"
#include "core/hub/SoundAndVideo.h"

#include "frame/Loading.h"

// Call this before startLoading or stopLoading, since both use the three pointers directly.
void Numberpad::setWaitingParts(display::DisplayObject* confirm, display::DisplayObject* del,
                                Loading* spinner) {
    confirm_ = confirm;
    delete_ = del;
    spinner_ = spinner;
    // The spinner takes no touches of its own.
    spinner_->setTouchable(false);
}

void Numberpad::report(const QString& type, const QString& value) {
    if (app) SoundAndVideo::current().playSound(QStringLiteral("click"));
    if (cb_) cb_(type, value);
}

void Numberpad::startLoading() {
    loading_ = true;
    confirm_->setVisible(false);
    delete_->setVisible(false);
    spinner_->startLoading(QStringLiteral("white"));
}

void Numberpad::stopLoading() {
    loading_ = false;
    spinner_->stopLoading();
    confirm_->setVisible(true);
    delete_->setVisible(true);
}
