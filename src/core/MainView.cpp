#include "core/MainView.h"

#include "app/App.h"
#include "core/Config.h"

MainView::MainView() : app(App::existingInstance()) {}

int MainView::randomRange(int minNum, int maxNum) {
    return Config::getInstance()->randomRange(minNum, maxNum);
}
