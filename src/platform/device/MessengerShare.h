#pragma once
// The messenger's send screen with a text ready to go: phones open the messenger app with it;
// the desktop has no messenger, so its form says it is unsupported and takes no text. Whether
// the player then sends the text is never reported back.
#include <QString>
#include <memory>

namespace device {

class MessengerShare {
public:
    virtual ~MessengerShare() = default;

    virtual bool isSupported() const = 0;
    // Opens the send screen with text; true when the messenger took it.
    virtual bool sendText(const QString& text) = 0;

    static std::unique_ptr<MessengerShare> create();
};

} // namespace device
