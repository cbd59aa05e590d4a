// Where the story branches: the first condition among a node's children that holds, and the
// changes an option of a decision makes to story variables and to a contact's relationship.
#include "core/Hub.h"
#include "core/Start.h"
#include "core/hub/Overlays.h"
#include "data/SettingsModel.h"
#include "story/ChatTypesModel.h"
#include "story/NodesModel.h"
#include "story/PayloadValues.h"
#include "story/TutorialsModel.h"
#include "story/VariablesModel.h"

#include <QJsonArray>
#include <QPointer>
#include <algorithm>

namespace {

// The wait before the tutorial circle appears, counted from the first relationship change in
// resolveDecision.
constexpr qint64 TUTORIAL_CIRCLE_DELAY_MS = 2000;

// The tests of "condition_type"; v the variable's value, c the condition's value.
bool compares(const QString& type, const QString& v, const QString& c) {
    // lt and gt compare as integers, so "9" is less than "10" although as text it would sort after
    // it.
    if (type == QLatin1String("lt")) return story::integerValue(v) < story::integerValue(c);
    if (type == QLatin1String("gt")) return story::integerValue(v) > story::integerValue(c);
    // eq and ne compare text without regard to case: "Ja" equals "ja", but "05" and "5" differ
    // because nothing is parsed as a number.
    if (type == QLatin1String("eq")) return v.compare(c, Qt::CaseInsensitive) == 0;
    if (type == QLatin1String("ne")) return v.compare(c, Qt::CaseInsensitive) != 0;
    // Unlike eq, this containment test respects case.
    if (type == QLatin1String("like")) return v.contains(c);
    if (type == QLatin1String("notlike")) return !v.contains(c);
    if (type == QLatin1String("inlist") || type == QLatin1String("notinlist")) {
        // The items are not trimmed, so a blank after a comma belongs to the item.
        const QStringList items = c.split(QLatin1Char(','));
        // An item matches when it occurs anywhere in the variable's value: with the items "b,x"
        // the value "abc" matches through "b".
        const bool any =
            std::any_of(items.begin(), items.end(), [&](const QString& item) { return v.contains(item); });
        return type == QLatin1String("inlist") ? any : !any;
    }
    // An unknown or empty condition type never holds, not even where a negated test might be
    // expected to.
    return false;
}

} // namespace

// Two tests joined by "or": the relationship with a contact, then a story variable. A failed
// relationship comparison still leads on to the variable, while a missing chat type ends the test
// with false.
bool NodesModel::conditionHolds(const Node& condition) {
    const QJsonObject& p = condition.nodePayload;

    // The relationship test comes first; when it holds, the variable is not asked.
    const std::optional<double> threshold = story::numberOf(p.value(QLatin1StringView("beziehungsstatus")));
    // A threshold that is absent, not a number or 0 means that the condition has no relationship
    // part.
    if (threshold && *threshold != 0) {
        const int chatTypeId = int(story::integerValue(story::textOf(p, QLatin1StringView("chat_type_id"))));
        const DBRow* chatType = chatTypeRecord(chatTypeId);
        if (!chatType) {
            logFault(QStringLiteral("condition-chattype/%1").arg(condition.id), condition.id,
                     QStringLiteral("condition names chat type %1, which does not exist").arg(chatTypeId));
            return false;
        }
        // Both comparisons are strict: with a limit of 50, "gt" holds from 51 on and "lt" up to
        // 49. Any other type never holds here and leaves the decision to the variable.
        const qint64 limit = story::integerValue(story::textOf(p, QLatin1StringView("beziehungsstatus")));
        const int relationship = chatType->value(QStringLiteral("relationship")).toInt();
        const QString type = story::textOf(p, QLatin1StringView("beziehungsstatus_type"));
        if ((type == QLatin1String("lt") && relationship < limit) ||
            (type == QLatin1String("gt") && relationship > limit))
            return true;
    }

    const QString variableId = story::textOf(p, QLatin1StringView("variable_id"));
    Variable* variable = Start::current().variablesModel().getVariableById(variableId);
    if (!variable) {
        // A relationship-only condition names no variable at all; only a dangling id is a fault.
        if (!variableId.isEmpty() && variableId != QLatin1String("0"))
            logFault(QStringLiteral("condition-variable/%1").arg(condition.id), condition.id,
                     QStringLiteral("condition names variable %1, which does not exist").arg(variableId));
        return false;
    }
    // This variable has a test of its own; condition_type and condition_value are not read for it.
    if (variable->name == QLatin1String("geschlecht")) {
        const QString gendertype = story::textOf(p, QLatin1StringView("condition_id_gendertype"));
        // Without a particular gendertype the condition holds whatever the variable's value is.
        if (gendertype.isEmpty() || gendertype == QLatin1String("default")) return true;
        // The answer depends on two variables, this one and popup_orientierung.
        return gendertypeAdmits(gendertype, variable->value,
                                variableValue(QStringLiteral("popup_orientierung")));
    }
    return compares(story::textOf(p, QLatin1StringView("condition_type")), variable->value,
                    story::textOf(p, QLatin1StringView("condition_value")));
}

// The order of the candidates decides when several hold. getNextNodesFinish passes children in
// store order and uses the result unchecked, so a non-empty list of non-null candidates must
// always yield a node. Null entries are skipped by the test, but the fallback returns the first
// entry as it is.
Node* NodesModel::resolveCondition(const NodeList& candidates) {
    for (Node* candidate : candidates)
        if (candidate && conditionHolds(*candidate)) return candidate;
    // None holds: the first goes on, so a branch never stops for lack of a match.
    return candidates.isEmpty() ? nullptr : candidates.first();
}

// The same choice for a list of copies. The result is a copy too, so a change made to it reaches
// the store's record only through saveNode.
std::optional<Node> NodesModel::resolveCondition(const QList<Node>& candidates) {
    for (const Node& candidate : candidates)
        if (conditionHolds(candidate)) return candidate;
    // No value is returned only for an empty list; otherwise the first candidate is the fallback,
    // as in the pointer overload.
    if (candidates.isEmpty()) return std::nullopt;
    return candidates.first();
}

// Applies the variable changes first and the relationship change last. A fault in one variable
// entry skips just that entry, whereas a fault in the relationship part ends the method with the
// variables already changed.
void NodesModel::resolveDecision(Node& node) {
    const QJsonObject& p = node.nodePayload;
    VariablesModel& variables = Start::current().variablesModel();

    const QJsonArray changes = p.value(QLatin1StringView("variables")).toArray();
    // Entries are applied in order, each on the result of the one before: a value of "5" with add
    // 3 and then sub 1 ends as "7".
    for (const QJsonValue& entry : changes) {
        const QJsonObject change = entry.toObject();
        const QString id = story::textOf(change, QLatin1StringView("variable_id"));
        Variable* variable = variables.getVariableById(id);
        if (!variable) {
            logFault(QStringLiteral("decision-variable/%1/%2").arg(node.id).arg(id), node.id,
                     QStringLiteral("decision changes variable %1, which does not exist").arg(id));
            continue;
        }
        const QString type = story::textOf(change, QLatin1StringView("change_type"));
        const QString value = story::textOf(change, QLatin1StringView("change_val"));
        // The variable is changed in memory at once, so a condition tested later in the same turn
        // sees the new value. An unknown change type leaves the value as it was.
        if (type == QLatin1String("set"))
            variable->value = value;
        else if (type == QLatin1String("add"))
            variable->value =
                QString::number(story::integerValue(variable->value) + story::integerValue(value));
        else if (type == QLatin1String("sub"))
            variable->value =
                QString::number(story::integerValue(variable->value) - story::integerValue(value));
        // Only marks the variable; several changes in one turn end in a single UPDATE with the
        // last value.
        markVariable(*variable);
    }

    const QJsonValue amount = p.value(QLatin1StringView("beziehungsstatus"));
    const std::optional<double> amountNumber = story::numberOf(amount);
    // No amount, or 0, means no relationship change, and then neither the event nor the tutorial
    // below follows.
    if (!story::isSet(amount) || (amountNumber && *amountNumber == 0)) return;
    const std::optional<qint64> change = story::leadingInteger(story::textOf(amount));
    if (!change) {
        logFault(QStringLiteral("decision-relationship/%1").arg(node.id), node.id,
                 QStringLiteral("relationship change is no number"));
        return;
    }
    const int namedId =
        int(story::integerValue(story::textOf(p, QLatin1StringView("beziehungsstatus_chattypeid"))));
    // The contact named in the payload takes precedence. If none is named, or the named one does
    // not exist, the change applies to the contact the node belongs to.
    DBRow* chatType = namedId > 0 ? chatTypeRecord(namedId) : nullptr;
    if (!chatType) chatType = chatTypeRecord(node.chat_type_id);
    if (!chatType) {
        logFault(QStringLiteral("decision-chattype/%1").arg(node.id), node.id,
                 QStringLiteral("relationship change for a chat type that does not exist"));
        return;
    }
    const qint64 old = chatType->value(QStringLiteral("relationship")).toLongLong();
    // "additiv" adds to the old value and keeps the sum within 0 to 100: 95 plus 10 gives 100, and
    // 5 minus 10 gives 0. Any other kind replaces the old value, so a change of 10 on 40 gives 10
    // instead of 50.
    const qint64 relationship =
        story::textOf(p, QLatin1StringView("beziehungsstatus_art")) == QLatin1String("additiv")
            ? std::clamp<qint64>(old + *change, 0, 100)
            : *change;
    // Read from the row itself, because the fallback may have picked another contact than namedId.
    const int chatTypeId = chatType->value(QStringLiteral("id")).toInt();
    // The row must be changed before it is marked and announced: markRelationship reads the value
    // from it, and listeners that look it up should find the new one.
    chatType->insert(QStringLiteral("relationship"), relationship);
    markRelationship(chatTypeId);
    const Start& start = Start::current();
    // Sent even if clamping left the value unchanged. The database write is still pending at this
    // point.
    start.chatTypesModel().dispatchEventWith(ChatTypesModel::CHATTYPE_CHANGED, false,
                                             QVariantMap{{QStringLiteral("chattype_id"), chatTypeId}});

    // The first relationship change points the player at the contact's details.
    if (start.tutorialsModel().markShown(QStringLiteral("chatdetails"))) {
        // The hub may be gone when the timer fires, so the callback holds a guarded pointer and
        // tests it. The timer is also bound to this model and lapses with it.
        HubPointer hub(app);
        timekeeping::Clock::instance().singleShot(
            TUTORIAL_CIRCLE_DELAY_MS,
            [hub] {
                if (hub) Overlays::current().showTutCircle(QStringLiteral("chatdetails"));
            },
            this);
    }
}
