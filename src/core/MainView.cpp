/*
 * Takes the active hub at construction and builds a view once: the listener is made before its id
 * is known, so it reads the id through shared memory.
 */
#include "core/MainView.h"

#include "core/Config.h"
#include "core/Hub.h"

#include <memory>

MainView::MainView() : app(Hub::active()) {}

void MainView::buildOnFirstStage(std::function<void()> build) {
    auto id = std::make_shared<display::ListenerId>(0);
    *id = addEventListener(ADDED_TO_STAGE, [this, id, build = std::move(build)](const display::Event&) {
        removeEventListener(*id);
        build();
    });
}

int MainView::randomRange(int minNum, int maxNum) {
    return Config::getInstance()->randomRange(minNum, maxNum);
}
