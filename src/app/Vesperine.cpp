#include "app/Vesperine.h"

#include "app/App.h"
#include "apps/TestOverlay.h"
#include "core/Config.h"
#include "data/DBConnection.h"
#include "platform/display/Stage.h"
#include "story/NodesModel.h"

Vesperine::Vesperine(bool withWindow) : config(Config::getInstance()) {
    const QSize size = withWindow ? display::Stage::phoneWindowSize() : QSize(640, 1136);
    stage_ = std::make_unique<display::Stage>(size);
    stage_->addEventListener(display::Stage::RESIZE, [this](const display::Event& e) {
        const QVariantMap d = e.data.toMap();
        onResize(d.value("width").toInt(), d.value("height").toInt());
    });
    onResize(size.width(), size.height());
    if (withWindow) stage_->showWindow(size);
    // The root is built once the stage metrics are known; it sets itself up when it joins the stage.
    TestOverlay::registerFactory(); // the hidden pad code and the developer button open it
    auto* hub = new App();          // the stage owns it from here
    stage_->setRootObject(hub);
    stage_->start();
    hub->openDatabase();
}

Vesperine::~Vesperine() = default;

App* Vesperine::app() const {
    return App::existingInstance();
}

bool Vesperine::failed() const {
    const App* hub = app();
    return hub && hub->storageFailed();
}

void Vesperine::shutdown() {
    if (App* hub = app(); hub && hub->nodesModel()) hub->nodesModel()->flushWrites();
    DBConnection::getInstance()->waitForIdle();
}

void Vesperine::onResize(int width, int height) {
    // Before the stage is ready (no size yet) the metrics keep their previous values.
    config->updateMetrics(width, height);
}
