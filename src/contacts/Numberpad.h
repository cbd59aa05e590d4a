#pragma once
// What the two numeric pads share: a key reports cb(type, value) after a "click", and while
// waiting (startLoading) the confirm and delete keys make way for the spinner; the digits stay
// usable.
#include "core/MainView.h"

#include <functional>

class Loading;

class Numberpad : public MainView {
public:
    // "input" with a digit, "x", "confirm".
    using Callback = std::function<void(const QString& type, const QString& value)>;

    void startLoading();
    void stopLoading();
    bool isLoading() const { return loading_; }
    Loading* spinner() const { return spinner_; }

protected:
    explicit Numberpad(Callback cb) : cb_(std::move(cb)) {}

    void report(const QString& type, const QString& value);
    // The keys that hide while waiting, and the spinner in their place.
    void setWaitingParts(display::DisplayObject* confirm, display::DisplayObject* del, Loading* spinner);

private:
    Callback cb_;
    display::DisplayObject* confirm_ = nullptr;
    display::DisplayObject* delete_ = nullptr;
    Loading* spinner_ = nullptr;
    bool loading_ = false;
};
