#pragma once
// The black start-up screen with the start-up animation, on the overlay layer while the models
// of a start come up. It has no operations: App adds it and removes it.
#include "core/MainView.h"

class PreLoading;

class Preloader : public MainView {
public:
    Preloader();

    PreLoading* animation() const { return animation_; }

private:
    void build();
    PreLoading* animation_ = nullptr;
};
