// The price list: replaced whole by a settings answer's offers, refused whole when an offer's
// amounts are bad, read afresh by each caller in order of sort and price, filtered by kind.
#include "EconomyStage.h"

namespace {

// Cases feed a settings answer in with offers() and look at the resulting table through getIaps,
// iaps() or plain SQL. The offer() arguments after the kind are sort, quantity and price, and the
// stored name is the kind followed by the quantity, so offer("herzen", 3, 1, 10) reads back as
// "herzen 1".
class IapsLifesModelTest : public EconomyStage {
protected:
    // The callback writes to locals of this method, so settle() has to deliver the answer before
    // the return. Counting the calls makes a missing or a doubled answer fail here, and not as a
    // puzzling list later on.
    QList<IapOffer> read(const QString& kind = QString()) {
        QList<IapOffer> got;
        int answers = 0;
        app->iapsLifesModel()->getIaps(
            [&](const QList<IapOffer>& offers) {
                got = offers;
                ++answers;
            },
            kind);
        settle();
        EXPECT_EQ(answers, 1);
        return got;
    }
    static QStringList names(const QList<IapOffer>& offers) {
        QStringList out;
        for (const IapOffer& o : offers)
            out << o.name;
        return out;
    }
};

TEST_F(IapsLifesModelTest, AnAnswerReplacesTheListAndEachCallerHearsItsOwnKind) {
    // A row from before the answer. The five rows counted below show that it was removed and not
    // merged with the new ones.
    run("INSERT INTO iaps_lifes (name, price, sort, quantity, kind) VALUES ('old', 1, 1, 1, 'herzen')");
    start();
    int updated = 0;
    app->iapsLifesModel()->addEventListener(IapsLifesModel::PAYMENTS_UPDATED,
                                            [&](const display::Event&) { ++updated; });
    QJsonObject odd = offer("herzen", 2, 5, 30);
    odd.insert("description", "Robert'); DROP TABLE iaps_lifes;--"); // a value, never SQL
    offers({offer("herzen", 3, 1, 10), offer("boost_key", 1, 2, 8), odd, offer("herzen", 2, 3, 20),
            offer("herzen", 1, 10, 50)});
    // One event for the whole answer, not one per offer.
    EXPECT_EQ(updated, 1);
    EXPECT_EQ(app->iapsLifesModel()->iaps().size(), 5);
    EXPECT_EQ(value("SELECT name FROM iaps_lifes WHERE price = 30"), "Robert'); DROP TABLE iaps_lifes;--");

    // By sort, then price; the kind filter per call; two calls at once are each answered.
    QList<IapOffer> hearts, all;
    app->iapsLifesModel()->getIaps([&](const QList<IapOffer>& o) { hearts = o; }, "herzen");
    app->iapsLifesModel()->getIaps([&](const QList<IapOffer>& o) { all = o; });
    settle();
    EXPECT_EQ(names(hearts),
              (QStringList{"herzen 10", "herzen 3", "Robert'); DROP TABLE iaps_lifes;--", "herzen 1"}));
    ASSERT_EQ(all.size(), 5);
    // Two offers have sort 1: the key at price 8 comes before the ten hearts at price 50.
    EXPECT_EQ(names(all).first(), "boost_key 2") << "sort 1, the cheaper first";
    const IapOffer& key = all[0];
    EXPECT_EQ(key.kind, "boost_key");
    EXPECT_EQ(key.identifier, "boost_key_1");
    EXPECT_EQ(key.icon, "icon");
    EXPECT_EQ(key.price, 8);
    EXPECT_EQ(key.quantity, 2);

    // An empty list empties the table.
    offers({});
    // An empty list is a valid answer, so it fires the event as well.
    EXPECT_EQ(updated, 2);
    EXPECT_TRUE(read().isEmpty());
}

TEST_F(IapsLifesModelTest, AnOfferWithABadAmountLeavesTheListAsItWas) {
    start();
    offers({offer("herzen", 1, 1, 5)});
    struct Case {
        const char* name;
        QJsonValue item;
    };
    // Builds a good offer and spoils one field of it. An undefined value stands for a field that
    // is absent.
    auto with = [](const char* field, const QJsonValue& v) {
        QJsonObject o = offer("herzen", 2, 3, 12);
        if (v.isUndefined())
            o.remove(QLatin1String(field));
        else
            o.insert(QLatin1String(field), v);
        return QJsonValue(o);
    };
    const Case cases[] = {
        {"negative price", with("price", -5)},
        {"price not a number", with("price", "teuer")},
        {"fractional quantity", with("quantity", 1.5)},
        {"no quantity", with("quantity", QJsonValue(QJsonValue::Undefined))},
        {"no record", QJsonValue("herzen")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int logged = int(amountRefusals().size());
        // The good offer goes first, so a model that stored rows while still checking would leave
        // "herzen 5" behind.
        offers({offer("herzen", 3, 5, 18), c.item});
        EXPECT_EQ(names(read()), QStringList{"herzen 1"});
        // The refusal also has to be logged, hence the count taken before the answer.
        EXPECT_GT(amountRefusals().size(), logged);
    }
}

TEST_F(IapsLifesModelTest, AHeartPackTakesItsPictureBySortAndAnyOtherOneStillHasOne) {
    IapOffer o;
    o.kind = "herzen";
    // Sort 4 has no picture of its own and falls back to pay6.
    for (const auto& [sort, picture] : {std::pair{1, "pay6"}, {2, "pay7"}, {3, "pay8"}, {4, "pay6"}}) {
        o.sort = sort;
        EXPECT_EQ(IapsLifesModel::iconOf(o), picture) << sort;
    }
    o.kind = "boost_key";
    o.sort = 1;
    EXPECT_EQ(IapsLifesModel::iconOf(o), "pay6");
}

} // namespace
