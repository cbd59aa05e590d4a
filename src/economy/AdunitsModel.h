#pragma once
// The advert unit identifiers by type (table `adunits`). The server may replace them: after the
// first page of every start the model fetches "adunits/get" once and stores what it names.
#include "data/TableModel.h"

#include "platform/time/Clock.h"

#include <QJsonObject>

class AdunitsModel : public TableModel {
public:
    static constexpr qint64 FETCH_DELAY_MS = 15000;

    AdunitsModel();

    // Replaces a waiting fetch with one 15 s from now.
    void startFetchAdunits();
    void fetchAdunits();
    // Applies an answer of "adunits/get": each named type updates its row or gets a new one;
    // rows the answer does not name stay. True when it wrote anything.
    bool storeAdunits(const QJsonObject& answer);
    void reloadAdunits();
    // Cancels a fetch not sent yet (the hub's reload calls it).
    void cleanup();

private:
    timekeeping::Timer fetchTimer_; // the one waiting fetch; it goes with the model
};
