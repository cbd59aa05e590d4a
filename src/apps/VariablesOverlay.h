#pragma once
// The developers' list of the story variables: a button "Vars" at the right screen edge opens a
// full-screen layer with every variable of the story's model, in the model's order, as its name,
// ":" and its value below it; the list is read anew at every opening. A development build lays it
// on the top layer (the hub keeps it over reloads).
#include "core/MainView.h"

namespace display {
class Button;
}
class DebugTextLayer;

class VariablesOverlay : public MainView {
public:
    VariablesOverlay();

    void open();
    void close();
    // The text the layer shows: "name:\nvalue\n\n" for every variable.
    static QString listText();

    display::Button* varsButton() const { return vars_; }
    DebugTextLayer* layer() const { return layer_; }

private:
    void build();
    display::Button* vars_ = nullptr;
    DebugTextLayer* layer_ = nullptr;
};
