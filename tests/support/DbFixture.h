#pragma once
// A temporary copy of the shipped database, opened on a connection (by default the game's shared
// one, so models that use DBConnection::getInstance() see it). Transactions begin without their
// wait, and failed statements are collected in `reports` instead of going to the server.
#include "data/DBConnection.h"

#include <QPair>
#include <QTemporaryDir>
#include <QVariant>

class DbFixture {
public:
    explicit DbFixture(DBConnection* db = DBConnection::getInstance());
    ~DbFixture();
    DbFixture(const DbFixture&) = delete;
    DbFixture& operator=(const DbFixture&) = delete;

    // The database the build made: <build>/assets/db/VesperineDB.db.
    static QString shippedPath();

    bool isOpen() const { return db_->isOpen(); }
    QString openError() const { return openError_; }
    DBConnection* db() const { return db_; }
    // The working copy and its folder.
    QString path() const;
    QString dir() const { return dir_.path(); }

    // Each runs one job through the queue and waits for its callback.
    std::optional<DBRows> query(const QString& sql, const QVariantList& values = {});
    std::optional<qint64> exec(const QString& sql, const QVariantList& values = {});
    bool transaction(const QList<DBStatement>& statements, int poolSize = 0);
    // The value of a one-column query's first row; an invalid QVariant when there is none.
    QVariant scalar(const QString& sql, const QVariantList& values = {});

    // (SQL text, error text) of every failed statement the connection reported.
    QList<QPair<QString, QString>> reports;

private:
    DBConnection* db_;
    QTemporaryDir dir_;
    QString openError_;
};
