/*
 * Opens a connection on a database in a temporary folder and turns its callback jobs into plain
 * return values. Each helper starts one job, and its callback fills a local variable, so
 * waitForIdle() must come before the return. Constructor and destructor change settings of a
 * connection that others may share.
 */
#include "support/DbFixture.h"

#include <QFile>

QString DbFixture::shippedPath() {
    return QStringLiteral(TEST_ASSETS_DIR "/db/VesperineDB.db");
}

DbFixture::DbFixture(DBConnection* db) : db_(db) {
    db_->close();
    db_->setTransactionDelay(0);
    db_->setErrorReporter([this](const QString& sql, const QString& error) { reports.append({sql, error}); });
    db_->open(path(), shippedPath(), [this](bool ok, const QString& error) {
        if (!ok) openError_ = error;
    });
    db_->waitForIdle();
}

DbFixture::~DbFixture() {
    // Jobs still queued end first, while their errors can go into reports. The reporter holds this
    // object, so it must be taken off before the object is gone.
    db_->waitForIdle();
    db_->close();
    db_->setErrorReporter(nullptr);
    db_->setTransactionDelay(DBConnection::TRANSACTION_DELAY_MS);
}

QString DbFixture::path() const {
    return dir_.filePath(QStringLiteral("assets/db/VesperineDB.db"));
}

std::optional<DBRows> DbFixture::query(const QString& sql, const QVariantList& values) {
    std::optional<DBRows> result;
    db_->query(sql, values, [&](std::optional<DBRows> rows) { result = std::move(rows); });
    db_->waitForIdle();
    return result;
}

std::optional<qint64> DbFixture::exec(const QString& sql, const QVariantList& values) {
    std::optional<qint64> result;
    db_->exec(sql, values, [&](std::optional<qint64> id) { result = id; });
    db_->waitForIdle();
    return result;
}

bool DbFixture::transaction(const QList<DBStatement>& statements, int poolSize) {
    bool result = false;
    db_->transaction(
        statements, [&](bool ok) { result = ok; }, false, poolSize);
    db_->waitForIdle();
    return result;
}

// A failed query and one without rows look the same here; reports tells them apart.
QVariant DbFixture::scalar(const QString& sql, const QVariantList& values) {
    const std::optional<DBRows> rows = query(sql, values);
    if (!rows || rows->isEmpty() || rows->first().isEmpty()) return QVariant();
    return rows->first().first();
}
