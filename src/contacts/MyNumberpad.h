#pragma once
// The two-row numeric pad of the add-contact page and of the story's code input: "1" to "5" and
// delete above, "6" to "9", "0" and confirm below. Keys report cb("input", digit), cb("x", "")
// and cb("confirm", ""), each after a "click". While waiting (startLoading) confirm and delete
// make way for the spinner; the digits stay usable.
#include "core/MainView.h"

#include <QMap>
#include <functional>

class Loading;

class MyNumberpad : public MainView {
public:
    static constexpr double KEY = 100;
    static constexpr double GAP = 3;

    explicit MyNumberpad(std::function<void(const QString& type, const QString& value)> cb);

    void startLoading();
    void stopLoading();
    bool isLoading() const { return loading_; }

    // The key of that name ("0" to "9", "x", "confirm"), for the tests.
    display::DisplayObject* key(const QString& name) const;
    Loading* spinner() const { return spinner_; }

private:
    void report(const QString& type, const QString& value);

    std::function<void(const QString&, const QString&)> cb_;
    QMap<QString, display::DisplayObject*> keys_;
    Loading* spinner_ = nullptr;
    bool loading_ = false;
};
