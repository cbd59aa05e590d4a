// The semicolon-separated import format and the content-update file converter: the first byte
// picks a table and a mode, the rest is the file. Whatever the file holds, it is parsed, checked
// and converted without a fault, its statements run on a scratch copy of the shipped database,
// and none of its text reaches the schema (no value or name ever becomes SQL text).
#include "FuzzHarness.h"

#include "data/Appupdate.h"
#include "data/CsvImport.h"
#include "data/ZipUtil.h"

#include <QSet>
#include <cstddef>
#include <cstdint>

namespace {

struct Shared {
    fuzz::ScratchDb db;
    QStringList tables;
    QString schema;
    Shared() {
        tables = db.tables();
        tables << QStringLiteral("custom") << QStringLiteral("no_such_table");
        schema = db.schema();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    static Shared shared;
    if (size < 1) return 0;
    const QString table = shared.tables.at(data[0] % shared.tables.size());
    static const QString modes[] = {QStringLiteral("add"), QStringLiteral("update"),
                                    QStringLiteral("remove")};
    const QString& mode = modes[(data[0] / shared.tables.size()) % 3];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QStringList columnList = shared.db.columnsOf(table);
    const QSet<QString> columns(columnList.begin(), columnList.end());

    // The import format on its own, as the build's content loader reads it.
    CsvFile file;
    QString error;
    if (CsvImport::parse(bytes, &file, &error)) {
        for (const ImportMode importMode : {ImportMode::Add, ImportMode::Update}) {
            if (!CsvImport::validate(file, table, columns, importMode).isEmpty()) continue;
            const QList<DBStatement> statements = importMode == ImportMode::Add
                                                      ? CsvImport::processCSVAdd(table, file)
                                                      : CsvImport::processCSVUpdate(table, file);
            shared.db.run(statements);
            if (shared.db.schema() != shared.schema) fuzz::fail("an import changed the schema", table);
            shared.db.reset();
        }
    } else if (error.isEmpty()) {
        fuzz::fail("a refused file without a reason");
    }

    // The content-update converter, as a package's file goes through it.
    QList<DBStatement> statements;
    const QString why = Appupdate::convertFile(bytes, table, mode, columns, &statements);
    if (!why.isEmpty() && !statements.isEmpty()) fuzz::fail("a refused file left statements", why);
    if (why.isEmpty()) {
        shared.db.run(statements);
        // Raw statements of the "custom" file may change the schema: that is what they are for.
        if (table != QLatin1String("custom") && shared.db.schema() != shared.schema)
            fuzz::fail("a converted file changed the schema", table);
        shared.db.reset();
    }
    return 0;
}
