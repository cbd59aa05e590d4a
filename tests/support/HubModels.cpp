/*
 * Fills the hub's slots through add, which keeps ownership here; the first two models finish
 * loading before the later ones are built, and wireStartModels needs the language slot filled.
 */
#include "support/HubModels.h"

#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "frame/ThemesModel.h"
#include "story/ChatTypesModel.h"
#include "story/TutorialsModel.h"
#include "story/VariablesModel.h"
#include "support/QueueFixture.h"

#include <gtest/gtest.h>

namespace testsupport {

void HubModels::buildCore(App* app) {
    add(app->settingsModel);
    add(app->variablesModel);
    settleQueue();
    add(app->langModel);
    app->wireStartModels();
    add(app->themesModel);
    add(app->tutorialsModel);
    add(app->chatTypesModel);
}

} // namespace testsupport
