#pragma once
// One offer of the price list (a row of `iaps_lifes`): what it grants (`kind`, `quantity`) and
// what it costs in the in-game currency (`price`). `name`, `identifier` and `icon` are kept as
// the server sent them; no view shows them.
#include <QString>

struct IapOffer {
    qint64 id = 0;
    QString name;
    QString identifier;
    qint64 price = 0;
    QString icon;
    qint64 sort = 0;
    qint64 quantity = 0;
    QString kind; // "herzen", "boost_key", "boost_bomb", "boost_block", or one no view lists
};
