#pragma once
// The story variables in memory, loaded from `variables`.
#include "data/DBConnection.h"
#include "data/MainModel.h"
#include "data/VariableStore.h"
#include "story/Variable.h"

#include <QHash>
#include <QList>
#include <functional>

class VariablesModel : public MainModel, public VariableStore {
public:
    VariablesModel();

    const QList<Variable>& variables() const { return variables_; }

    // The in-memory record of that name (the first one), null while not loaded or unknown.
    Variable* getVariableByName(const QString& name);
    // The first record with that id, null when none. The "currency" variable first takes the
    // balance of the setting "currency", so conditions test what the player holds now.
    Variable* getVariableById(int id);
    Variable* getVariableById(const QString& id);
    // Writes value and value_default of the record's row (values bound); the caller changes the
    // record first. cb(ok) once the statement has run; memory keeps the change either way.
    void saveVariable(const Variable& variable, std::function<void(bool ok)> cb = {});
    // Every "%name%" of an "input" variable becomes its value, in the order of the list.
    QString insertVars(const QString& text) const override;

    // The store as the data layer sees it.
    std::optional<QString> variableValue(const QString& name) const override;
    void setVariableValue(const QString& name, const QString& value) override;

private:
    void init(const std::optional<DBRows>& rows);

    QList<Variable> variables_;
    QHash<QString, qsizetype> byName_;
    QHash<int, qsizetype> byId_;
};
