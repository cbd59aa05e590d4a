#include "core/MainView.h"

#include "core/Config.h"
#include "core/Hub.h"

MainView::MainView() : app(Hub::active()) {}

int MainView::randomRange(int minNum, int maxNum) {
    return Config::getInstance()->randomRange(minNum, maxNum);
}
