#pragma once
// The story's variables as the data layer reads and writes them: the language, the device's
// system, the player's avatar, gender and orientation, and the placeholders in texts. The
// story's VariablesModel implements it; the hub hands it to the settings and language models
// once the variables are built, so the data layer needs nothing of the story.
#include <QString>
#include <optional>

class VariableStore {
public:
    // The value of the first variable of that name; nullopt when there is none.
    virtual std::optional<QString> variableValue(const QString& name) const = 0;
    // Sets and saves the first variable of that name; nothing when there is none.
    virtual void setVariableValue(const QString& name, const QString& value) = 0;
    // Every "%name%" of an "input" variable becomes its value.
    virtual QString insertVars(const QString& text) const = 0;

protected:
    ~VariableStore() = default;
};
