/*
 * Turns QVariants into SQLite parameters: bindValues walks a list, and bindValue picks the storage
 * class from the type each value holds.
 */
#include "data/SqliteBind.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <sqlite3.h>

namespace sqlitebind {

void bindValue(sqlite3_stmt* s, int index, const QVariant& value) {
    // Comes before the type switch, since a variant can have a type and still be null, and would
    // otherwise be stored as 0 or as empty text.
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(s, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        sqlite3_bind_int64(s, index, value.toLongLong());
        return;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // SQLite integers are signed 64-bit, so values from 2^63 up keep their bits but read back
        // negative: 18446744073709551615 is stored as -1.
        sqlite3_bind_int64(s, index, qint64(value.toULongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(s, index, value.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the data during the call. The local array dies at the
        // end of this block, before the statement runs; the text cases below need the copy for the
        // same reason.
        sqlite3_bind_blob(s, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QJsonObject:
    case QMetaType::QVariantMap:
    case QMetaType::QJsonArray:
    case QMetaType::QVariantList: {
        // Records and lists are stored as JSON text, as the payload columns hold them.
        const QJsonDocument doc =
            value.typeId() == QMetaType::QJsonObject || value.typeId() == QMetaType::QVariantMap
                ? QJsonDocument(QJsonObject::fromVariantMap(value.toMap()))
                : QJsonDocument(QJsonArray::fromVariantList(value.toList()));
        const QByteArray text = doc.toJson(QJsonDocument::Compact);
        sqlite3_bind_text(s, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(s, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

void bindValues(sqlite3_stmt* s, const QVariantList& values) {
    // SQLite counts parameters from 1 and the list from 0, so values.at(0) goes to the first "?".
    for (int i = 0; i < values.size(); ++i)
        bindValue(s, i + 1, values.at(i));
}

} // namespace sqlitebind
