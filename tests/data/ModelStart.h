#pragma once
// A start made of the few models a data test builds itself (the settings, the variables, the
// texts, ...), for tests of one model on its own database, clock and server, where a whole start
// on a stage would build far more than the model reads. It is the start in progress while it
// lives. Asking it for a model it does not hold stops the test, as the game's start does.
#include "core/Start.h"

#include <QtGlobal>

class ModelStart final : public Start {
public:
    ModelStart() = default;
    ~ModelStart() override { deactivate(); }

#define MODEL_START_SLOT(Type, name)                                                                         \
    Type* name##_ = nullptr;                                                                                 \
    Type& name() const override {                                                                            \
        return held(name##_, #Type);                                                                         \
    }
    VESPERINE_FIRST_MODEL(MODEL_START_SLOT)
    VESPERINE_START_MODELS(MODEL_START_SLOT)
#undef MODEL_START_SLOT

    SettingsModel* settingsModelIfBuilt() const override {
        return settingsModel_;
    }
    // Never all of them: the run objects that wait for a complete start skip this one.
    bool modelsBuilt() const override {
        return false;
    }
    DateUtil& dateUtil() const override {
        return held(static_cast<DateUtil*>(nullptr), "DateUtil");
    }
    WritingQueue& writingQueue() const override {
        return held(static_cast<WritingQueue*>(nullptr), "WritingQueue");
    }
    ChapterProgression& chapterProgression() const override {
        return held(static_cast<ChapterProgression*>(nullptr), "ChapterProgression");
    }
    ResetGameProgress& resetGameProgress() const override {
        return held(static_cast<ResetGameProgress*>(nullptr), "ResetGameProgress");
    }

private:
    template <class T> static T& held(T* model, const char* name) {
        if (!model) qFatal("ModelStart: the test holds no %s", name);
        return *model;
    }
};
