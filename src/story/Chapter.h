#pragma once
// One row of `chapters`. `sort` is the place in the story order (what nodes, static groups and
// the episode table name a chapter by); `chapter_id` is the story identifier (what chapter-end
// targets, activation payloads, the dynamic group and the server name it by).
#include <QString>
#include <QVariant>

struct Chapter {
    int id = 0;
    int sort = 0;
    int chapter_id = 0;
    QString day;
    QString start;
    QString activationcode;
    int activationcode_active = 0;
    int is_active = 0;
    int is_active_default = 0;
    int chat_kind_id = 0;
    int online_status = 0;
    int chat_type_id = 0;
    int individuelles_angebot = 0;
    int chapter_group_id = 0;
    QString time_start;
    int group_dynamic_id = 0; // 0 also for SQL NULL

    // Empty, null and the text "null" all mean "none" in the content.
    static bool isSet(const QString& text) { return !text.isEmpty() && text != QLatin1String("null"); }
    bool hasActivationcode() const { return isSet(activationcode); }
    bool hasTimeStart() const { return isSet(time_start); }
    int dayNumber() const { return day.toInt(); }

    // A column by its name, for callers that read records generically; invalid for unknown names.
    QVariant value(const QString& column) const;
    // Sets a column by its name; false for a name the record does not hold.
    bool set(const QString& column, const QVariant& value);
};
