/*
 * Cuts a script at each ";" that sqlite3_complete accepts as the end of a statement, and strips
 * the comments that lead each piece.
 */
#include "data/SqlScript.h"

#include <sqlite3.h>

namespace {

// The text with leading blanks and "--" line comments removed; empty when nothing else is left.
QString stripLeadingComments(const QString& text) {
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        if (text.at(i).isSpace()) {
            ++i;
        } else if (text.mid(i, 2) == QLatin1String("--")) {
            while (i < n && text.at(i) != u'\n')
                ++i;
        } else {
            break;
        }
    }
    return text.mid(i);
}

} // namespace

QStringList SqlScript::splitStatements(const QString& script) {
    QStringList statements;
    qsizetype start = 0;
    for (qsizetype i = script.indexOf(u';'); i >= 0; i = script.indexOf(u';', i + 1)) {
        const QString candidate = script.mid(start, i - start + 1);
        // start stays where it is, so the piece grows to the next ";". For "VALUES('a;b');" the
        // first try ends inside the literal and fails, the second takes the whole.
        if (!sqlite3_complete(candidate.toUtf8().constData())) continue;
        QString stmt = stripLeadingComments(candidate);
        stmt.chop(1);
        stmt = stmt.trimmed();
        if (!stmt.isEmpty()) statements.append(stmt);
        start = i + 1;
    }
    // Text after the last accepted ";" still becomes a statement, so a script need not end with
    // one.
    const QString rest = stripLeadingComments(script.mid(start)).trimmed();
    if (!rest.isEmpty()) statements.append(rest);
    return statements;
}
