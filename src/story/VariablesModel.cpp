/*
 * Reads the rows of `variables` once, when the model is made, into one list with two indexes that
 * map a name or an id to a position in it. Lookups hand out pointers into that list, so a change
 * made through them also shows in insertVars(); the database learns of it only through
 * saveVariable(). Until the rows are in, lookups find nothing and texts keep their placeholders.
 */
#include "story/VariablesModel.h"

#include "core/Start.h"
#include "data/DBConnection.h"
#include "data/SettingsModel.h"

#include <QPointer>

VariablesModel::VariablesModel() {
    QPointer<VariablesModel> self(this);
    DBConnection::getInstance()->query(QStringLiteral("SELECT * FROM variables"), {},
                                       [self](std::optional<DBRows> rows) {
                                           // The answer may come after the model is gone; self is
                                           // null then and the rows are dropped.
                                           if (self) self->init(rows);
                                       });
}

void VariablesModel::init(const std::optional<DBRows>& rows) {
    if (rows) {
        variables_.reserve(rows->size());
        for (const DBRow& row : *rows) {
            Variable v;
            v.id = row.value(QStringLiteral("id")).toInt();
            v.type = row.value(QStringLiteral("type")).toString();
            v.name = row.value(QStringLiteral("name")).toString();
            v.value = row.value(QStringLiteral("value")).toString();
            v.value_default = row.value(QStringLiteral("value_default")).toString();
            v.keep_on_restart = row.value(QStringLiteral("keep_on_restart")).toInt();
            // The size before the append is the position v takes. Names "a", "b", "a" give a = 0
            // and b = 1; the third row stays in the list, but its name leads to the first.
            if (!byName_.contains(v.name)) byName_.insert(v.name, variables_.size());
            if (!byId_.contains(v.id)) byId_.insert(v.id, variables_.size());
            variables_.append(v);
        }
    }
    // Sent even when the query gave no rows, so listeners are told either way.
    dispatchEventWith(INIT);
}

Variable* VariablesModel::getVariableByName(const QString& name) {
    auto it = byName_.constFind(name);
    return it == byName_.constEnd() ? nullptr : &variables_[*it];
}

Variable* VariablesModel::getVariableById(int id) {
    auto it = byId_.constFind(id);
    if (it == byId_.constEnd()) return nullptr;
    Variable* v = &variables_[*it];
    if (v->name == QLatin1String("currency"))
        v->value =
            QString::number(Start::current().settingsModel().getSettingInt(QStringLiteral("currency")));
    return v;
}

Variable* VariablesModel::getVariableById(const QString& id) {
    bool ok = false;
    // " 12 " gives 12; an empty text or "12a" fails and gives null rather than a lookup of id 0.
    const int number = id.trimmed().toInt(&ok);
    return ok ? getVariableById(number) : nullptr;
}

void VariablesModel::saveVariable(const Variable& variable, std::function<void(bool)> cb) {
    DBConnection::getInstance()->exec(
        QStringLiteral("UPDATE variables SET value = ?, value_default = ? WHERE id = ?"),
        {variable.value, variable.value_default, variable.id}, [cb](std::optional<qint64> result) {
            if (cb) cb(result.has_value());
        });
}

std::optional<QString> VariablesModel::variableValue(const QString& name) const {
    auto it = byName_.constFind(name);
    if (it == byName_.constEnd()) return std::nullopt;
    return variables_.at(*it).value;
}

void VariablesModel::setVariableValue(const QString& name, const QString& value) {
    if (Variable* v = getVariableByName(name)) {
        v->value = value;
        saveVariable(*v);
    }
}

QString VariablesModel::insertVars(const QString& text) const {
    QString result = text;
    for (const Variable& v : variables_) {
        if (v.type != QLatin1String("input")) continue;
        const QString placeholder = QLatin1Char('%') + v.name + QLatin1Char('%');
        // The result is searched again for each later variable, so a value that itself holds
        // "%name%" of a later one is filled in too.
        if (result.contains(placeholder)) result.replace(placeholder, v.value);
    }
    return result;
}
