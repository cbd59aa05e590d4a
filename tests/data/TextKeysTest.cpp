// A text key without a row in the player's language shows on screen as the raw key. These tests
// hold the shipped database to the list of keys the interface asks for, hold the code's call
// sites to that list, and keep the three languages of every text in step.
#include "data/TextKeys.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

const QStringList kLanguages = {QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fr")};

struct TextRow {
    QString identifier;
    QString language;
    QString text;
    QString gender; // "" for the common form
};

// The built database, read-only: nothing here may change what ships.
class ShippedTexts {
public:
    ShippedTexts() {
        const QByteArray path = QByteArrayLiteral(TEST_ASSETS_DIR "/db/VesperineDB.db");
        if (sqlite3_open_v2(path.constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            error_ = QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : "out of memory");
            return;
        }
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT identifier, language, text, gender FROM texts ORDER BY id", -1,
                               &stmt, nullptr) != SQLITE_OK) {
            error_ = QString::fromUtf8(sqlite3_errmsg(db_));
            return;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            TextRow row{column(stmt, 0), column(stmt, 1), column(stmt, 2), column(stmt, 3)};
            // The same forms the language model treats as the common one.
            if (row.gender == QLatin1String("null")) row.gender.clear();
            rows_.append(row);
        }
        sqlite3_finalize(stmt);
        loaded_ = true;
    }
    ~ShippedTexts() { sqlite3_close(db_); }
    ShippedTexts(const ShippedTexts&) = delete;
    ShippedTexts& operator=(const ShippedTexts&) = delete;

    bool loaded() const { return loaded_; }
    QString error() const { return error_; }
    const QList<TextRow>& rows() const { return rows_; }

    // The common form of key in language, or nullptr.
    const TextRow* common(const QString& key, const QString& language) const {
        for (const TextRow& row : rows_)
            if (row.identifier == key && row.language == language && row.gender.isEmpty()) return &row;
        return nullptr;
    }

    QStringList column(const char* sql) const {
        QStringList values;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) return values;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            values.append(column(stmt, 0));
        sqlite3_finalize(stmt);
        return values;
    }

private:
    static QString column(sqlite3_stmt* stmt, int i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        return text ? QString::fromUtf8(text) : QString();
    }

    sqlite3* db_ = nullptr;
    QList<TextRow> rows_;
    QString error_;
    bool loaded_ = false;
};

// What a text takes from the game at lookup: "%s" values (counted) and %name% placeholders.
QStringList placeholders(const QString& text) {
    static const QRegularExpression token(QStringLiteral("%s|%[A-Za-z_][A-Za-z0-9_]*%"));
    QStringList found;
    for (auto it = token.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    found.sort();
    return found;
}

// Skips a string or character literal that starts at i; returns the index after it.
qsizetype skipLiteral(const QString& s, qsizetype i) {
    const QChar quote = s[i];
    for (++i; i < s.size() && s[i] != quote; ++i)
        if (s[i] == u'\\') ++i;
    return i + 1;
}

// The text keys written as literals at the call sites of the lookups in source: the first
// argument when it is a literal, or a literal branch of a ?: there. A key computed at run time
// (a contact's name, a node's text id) is not a literal and is not found.
QStringList literalKeysIn(const QString& source) {
    static const QRegularExpression call(
        QStringLiteral("(?<![A-Za-z0-9_])(?:lang|langOrEmpty|getLang|showPopupKey|textOfKey)\\("));
    static const QRegularExpression literal(
        QStringLiteral("^\\s*(?:(?:QStringLiteral|QLatin1String|QLatin1StringView|QString)\\(\\s*)?\"((?:[^"
                       "\"\\\\]|\\\\.)*)\"\\s*\\)?\\s*$"));
    QStringList keys;
    for (auto it = call.globalMatch(source); it.hasNext();) {
        qsizetype i = it.next().capturedEnd();
        // The first argument, split at the top level of its ?: operators.
        QStringList pieces{QString()};
        int depth = 0;
        while (i < source.size()) {
            const QChar c = source[i];
            if (c == u'"' || c == u'\'') {
                const qsizetype end = skipLiteral(source, i);
                pieces.last() += source.mid(i, end - i);
                i = end;
                continue;
            }
            if (c == u'(' || c == u'[' || c == u'{') ++depth;
            if (c == u')' || c == u']' || c == u'}') {
                if (depth == 0) break;
                --depth;
            }
            if (depth == 0 && c == u',') break;
            const bool scope = c == u':' && ((i + 1 < source.size() && source[i + 1] == u':') ||
                                             (i > 0 && source[i - 1] == u':'));
            if (depth == 0 && (c == u'?' || (c == u':' && !scope))) {
                pieces.append(QString());
            } else {
                pieces.last() += c;
            }
            ++i;
        }
        for (const QString& piece : pieces) {
            const QRegularExpressionMatch m = literal.match(piece);
            if (m.hasMatch()) keys.append(m.captured(1));
        }
    }
    return keys;
}

class TextKeys : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(texts.loaded()) << texts.error().toStdString(); }
    ShippedTexts texts;
};

TEST_F(TextKeys, EveryRequiredKeyHasATextInGermanEnglishAndFrench) {
    QStringList missing;
    for (const QString& language : kLanguages)
        for (const QString& key : kRequiredTextKeys) {
            const TextRow* row = texts.common(key, language);
            // Blank texts are never loaded, so they show the key just as a missing row does.
            if (!row || row->text.trimmed().isEmpty()) missing.append(language + QStringLiteral(": ") + key);
        }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();

    QStringList twice;
    QSet<QString> seen;
    for (const QString& key : kRequiredTextKeys) {
        if (seen.contains(key) && !twice.contains(key)) twice.append(key);
        seen.insert(key);
    }
    EXPECT_TRUE(twice.isEmpty()) << "listed more than once: " << twice.join(u", ").toStdString();
}

struct ScanCase {
    const char* source;
    QStringList keys;
};

TEST_F(TextKeys, TheCallSiteScanFindsLiteralKeysAndOnlyThose) {
    const ScanCase cases[] = {
        {R"(viewsupport::lang(QStringLiteral("Chat")))", {"Chat"}},
        {R"(lang(QStringLiteral("Benutzername nicht verfügbar")))", {"Benutzername nicht verfügbar"}},
        {R"(app->showPopupKey(QStringLiteral("con_error_1571"), QStringLiteral("info")))",
         {"con_error_1571"}},
        {R"(langModel->getLang(QStringLiteral("a"), true))", {"a"}},
        {R"(lang(observer ? QStringLiteral("Beobachtungsmodus") : QStringLiteral("new_contact_added")))",
         {"Beobachtungsmodus", "new_contact_added"}},
        {R"(lang(kind == QLatin1String("video") ? QStringLiteral("v") : kind == QLatin1String("image") ? QStringLiteral("i") : QStringLiteral("f")))",
         {"v", "i", "f"}},
        // Keys computed at run time: the literals inside are field names, not keys.
        {R"(lang(payloadText(*preview, "text_id")))", {}},
        {R"(lang(chatType.value(QStringLiteral("name")).toString()))", {}},
        {R"(lang(QString::fromLatin1(def.textKey)))", {}},
        {R"(textOfKey(story::textOf(n.nodePayload, QLatin1StringView("text_id")), true))", {}},
        // Not a lookup: a name that merely ends in one of the lookups' names.
        {R"(getLanguage(QStringLiteral("de")); blang(QStringLiteral("x")))", {}},
        {R"(lang(c == ')' ? QStringLiteral("p") : QString()))", {"p"}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(literalKeysIn(QString::fromUtf8(c.source)), c.keys);
    }
}

TEST_F(TextKeys, EveryKeyTheCodeNamesAsALiteralIsOnTheList) {
    const QSet<QString> listed(kRequiredTextKeys.begin(), kRequiredTextKeys.end());
    QMap<QString, QStringList> unlisted; // key -> files
    QSet<QString> found;
    QDirIterator files(QStringLiteral(TEST_SOURCE_DIR "/src"),
                       {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString relative = file.fileName().mid(qsizetype(sizeof(TEST_SOURCE_DIR)));
        for (const QString& key : literalKeysIn(QString::fromUtf8(file.readAll()))) {
            found.insert(key);
            if (!listed.contains(key) && !unlisted[key].contains(relative)) unlisted[key].append(relative);
        }
    }
    // A scan that finds nothing would pass for the wrong reason.
    for (const char* known : {"new_contact_added", "writing", "waiting", "Benutzername eingeben"})
        EXPECT_TRUE(found.contains(QString::fromUtf8(known))) << "the scan no longer sees " << known;

    QStringList report;
    for (auto it = unlisted.cbegin(); it != unlisted.cend(); ++it)
        report.append(QStringLiteral("\"%1\" (%2)").arg(it.key(), it.value().join(QStringLiteral(", "))));
    EXPECT_TRUE(report.isEmpty()) << "add to kRequiredTextKeys and to the texts files:\n"
                                  << report.join(u'\n').toStdString();
}

TEST_F(TextKeys, EveryTextHasAllThreeLanguagesWithTheSamePlaceholders) {
    QMap<QString, QMap<QString, const TextRow*>> common; // identifier -> language -> row
    QSet<QString> forms;
    QStringList faults;
    for (const TextRow& row : texts.rows()) {
        const QString form = row.identifier + u'\x1f' + row.language + u'\x1f' + row.gender;
        // Two rows for one form: which one a player sees depends on the import order.
        if (forms.contains(form)) {
            faults.append(
                QStringLiteral("%1 %2 %3: more than one row").arg(row.language, row.identifier, row.gender));
            continue;
        }
        forms.insert(form);
        if (!kLanguages.contains(row.language))
            faults.append(QStringLiteral("%1: unknown language %2").arg(row.identifier, row.language));
        if (row.gender.isEmpty()) common[row.identifier][row.language] = &row;
    }
    for (auto it = common.cbegin(); it != common.cend(); ++it) {
        const TextRow* german = it.value().value(QStringLiteral("de"));
        for (const QString& language : kLanguages) {
            const TextRow* row = it.value().value(language);
            if (!row) {
                faults.append(QStringLiteral("%1: no %2 text").arg(it.key(), language));
                continue;
            }
            if (german && placeholders(row->text) != placeholders(german->text))
                faults.append(QStringLiteral("%1 %2: placeholders differ from de").arg(language, it.key()));
        }
    }
    // A form for one gender serves only those players: everyone else needs the common form.
    for (const TextRow& row : texts.rows()) {
        if (row.gender.isEmpty()) continue;
        const TextRow* base = common.value(row.identifier).value(row.language);
        if (!base)
            faults.append(
                QStringLiteral("%1 %2 %3: no common form").arg(row.language, row.identifier, row.gender));
        else if (placeholders(base->text) != placeholders(row.text))
            faults.append(QStringLiteral("%1 %2 %3: placeholders differ from the common form")
                              .arg(row.language, row.identifier, row.gender));
        static const QRegularExpression gender(QStringLiteral("^(male|female)(_gay)?$"));
        if (!gender.match(row.gender).hasMatch())
            faults.append(QStringLiteral("%1 %2: unknown gender form %3")
                              .arg(row.language, row.identifier, row.gender));
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(TextKeys, EveryContactNameHasATextInEveryLanguage) {
    const QStringList names = texts.column("SELECT name FROM chat_types");
    ASSERT_FALSE(names.isEmpty());
    QStringList missing;
    for (const QString& name : names) {
        if (name == QLatin1String("%username%")) continue; // the player's own chat type
        for (const QString& language : kLanguages) {
            const TextRow* row = texts.common(name, language);
            if (!row || row->text.trimmed().isEmpty()) missing.append(language + QStringLiteral(": ") + name);
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
}

} // namespace
