#pragma once
// The cross-promotion cards (table `reflinks`). A card shows once its picture is in; the list
// follows the server: after the first page of every start the model fetches "reflinks/get",
// writes what changed, and fetches again every ten minutes while the server has something.
#include "data/TableModel.h"

#include "platform/time/Clock.h"

#include <QJsonObject>

class ReflinksModel : public TableModel {
public:
    static constexpr qint64 FIRST_FETCH_MS = 25000;
    static constexpr qint64 NEXT_FETCH_MS = 600000;

    // The cards' own text keys begin with this; no text the game ships does, so a card can never
    // write or delete a text of the game's own.
    static inline const QString TEXT_KEY_PREFIX = QStringLiteral("ref_");
    static bool isCardTextKey(const QString& key);
    // A card picture's folder and file name as the server gives them: a folder of plain relative
    // parts ending in "/" and a plain file name; no "..", no "\", no leading "/", no
    // scheme or host. The picture then stays under storage and on the game server's host.
    static bool isSafeCardFile(const QString& filepath, const QString& filename);

    // Newest card first until the first synchronisation orders them by `sort`.
    ReflinksModel() : TableModel(QStringLiteral("SELECT * FROM reflinks ORDER BY id DESC")) {}
    // The cards whose picture is in, in cached order: what the end page shows.
    DBRows getReflinks() const;

    // Replaces a waiting fetch (and a pending ten-minute one) with one 25 s from now.
    void startFetchReflinks();
    void fetchReflinks();
    // Applies an answer of "reflinks/get"; true when it led to statements.
    bool synchronise(const QJsonObject& answer);
    void reloadReflinks();
    // A card picture's outcome as the download list stores it, so the end page sees a picture
    // loaded during this run.
    void noteLoadStatus(qint64 id, const QString& status, int loadtries);
    // A tap on a card of the end page, or on a store link of a story picture.
    void countclick(int id);
    void countclickNode(const QString& value);

private:
    void scheduleFetch(qint64 ms);
    timekeeping::Timer fetchTimer_; // the one waiting fetch; it goes with the model
};
