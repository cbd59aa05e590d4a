#pragma once
// The messenger's send screen as a test scripts it: it takes every text (or, not installed,
// none) and keeps them in order.
#include "platform/device/MessengerShare.h"

#include <QStringList>

namespace testsupport {

class FakeMessengerShare : public device::MessengerShare {
public:
    bool installed = true;
    QStringList sent;

    bool isSupported() const override { return installed; }
    bool sendText(const QString& text) override {
        if (!installed) return false;
        sent << text;
        return true;
    }
};

} // namespace testsupport
