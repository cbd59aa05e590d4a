/*
 * Shows a button that opens a full-screen text layer with the story variables, and swaps the two
 * so that only one is visible at a time. Both are created on the first stage; open and close do
 * nothing before that.
 */
#include "apps/VariablesOverlay.h"

#include "apps/DebugTextLayer.h"
#include "core/Start.h"
#include "frame/ViewSupport.h"
#include "platform/display/Button.h"
#include "story/Variable.h"
#include "story/VariablesModel.h"

using namespace viewsupport;

VariablesOverlay::VariablesOverlay() {
    setName(QStringLiteral("variablesOverlay"));
    buildOnFirstStage([this] { build(); });
}

void VariablesOverlay::build() {
    // Placed again on every new top layer: built once, shown as it was left.
    if (vars_) return;
    const double s = scaleY();
    vars_ = addChild(DebugTextLayer::textButton(QStringLiteral("vars"), lang(QStringLiteral("debug_vars")),
                                                90 * s, 44 * s, QColor(0, 0, 0, 200)));
    // The button's own width is subtracted, so its right edge meets the screen edge.
    vars_->setPosition(stageWidth() - vars_->width(), 350 * s);
    vars_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) { open(); });
    layer_ = addChild(new DebugTextLayer());
    // The layer closes itself through this callback, which also brings the button back.
    layer_->setOnClose([this] { close(); });
    layer_->setVisible(false);
}

QString VariablesOverlay::listText() {
    QString text;
    for (const Variable& variable : Start::current().variablesModel().variables())
        text += variable.name + QStringLiteral(":\n") + variable.value + QStringLiteral("\n\n");
    return text;
}

void VariablesOverlay::open() {
    // layer_ is created after vars_, so this one test covers both pointers.
    if (!layer_) return;
    // The text is set before the layer appears, so the list of the last opening is not seen.
    layer_->setText(listText());
    layer_->setVisible(true);
    vars_->setVisible(false);
}

void VariablesOverlay::close() {
    if (!layer_) return;
    layer_->setVisible(false);
    vars_->setVisible(true);
}
