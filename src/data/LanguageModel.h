#pragma once
// Every text the app shows, looked up by key in the current language, with the forms for the
// player's gender and orientation, the story variables' placeholders and the player's name.
#include "data/DBConnection.h"
#include "data/MainModel.h"

#include <QHash>
#include <QString>
#include <functional>

class VariableStore;

class LanguageModel : public MainModel {
public:
    static constexpr int PAGE_SIZE = 16000;
    // Stays in the stored texts; the player's current name is put in at lookup.
    static inline const QString USERNAME_PLACEHOLDER = QStringLiteral("%username%");

    LanguageModel();

    // The text of key for this player; the key itself (or "" with missingAsEmpty) when there is
    // none. raw gives the stored text with only its ends trimmed and the name put in.
    QString getLang(const QString& key, bool missingAsEmpty = false, bool raw = false);
    QString getLang(qint64 key, bool missingAsEmpty = false, bool raw = false) {
        return getLang(QString::number(key), missingAsEmpty, raw);
    }

    // Reads the texts again (after a language choice or new content); cb once when done.
    void reloadEntries(std::function<void()> cb = {});
    // Enters the pairs into the dictionary, replacing what is there; nothing is stored.
    void replaceEntries(const QHash<QString, QString>& pairs);
    // Stores the player's name, reloads the texts and announces "changeUsername" on App; cb once
    // the texts are in.
    void setUsername(const QString& newValue, std::function<void()> cb = {});

    qsizetype size() const { return entries_.size(); }
    // The story's variables: the gender and orientation forms and the placeholders; none until
    // installed.
    void setVariableStore(VariableStore* store) { variables_ = store; }
    // One page: bound with (language, last id of the page before, PAGE_SIZE + 1).
    static const QString& pageSql();

private:
    void readPage(qint64 afterId, bool firstLoad);
    // The first count rows into the dictionary.
    void enterRows(const DBRows& rows, qsizetype count);
    QString currentUsername() const;

    QHash<QString, QString> entries_;
    VariableStore* variables_ = nullptr;
    QString gender_;
    QString orientation_;
    std::function<void()> reloadCb_;
};
