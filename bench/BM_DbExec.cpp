// 10,000 inserts through the statement queue: each as its own statement (one commit each) and
// all in one transaction (one commit, bulk pool size, the usual wait before the begin). The
// transaction is the floor; the figure to watch is how many times slower one by one is.
#include "BenchMain.h"
#include "data/DBConnection.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Also the divisor for the reported rate and the number of successful callbacks that a one by one
// pass must count, so changing it keeps both benchmarks comparable.
constexpr int kStatements = 10000;

struct Database {
    Database() {
        db.create(dir.filePath("bench.db"), [](bool, const QString&) {});
        db.exec("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT, amount INTEGER)", {},
                nullptr);
        // The table has to exist before timing starts, and its creation must not be counted in the
        // first pass.
        db.waitForIdle();
    }
    // Declared before db so that it is destroyed after it: the connection goes first, then the
    // folder that holds its file.
    QTemporaryDir dir;
    DBConnection db;
};

const QString kInsert = QStringLiteral("INSERT INTO t (kind, amount) VALUES (?, ?)");

void BM_ExecOneByOne(benchmark::State& state) {
    Database d;
    for (auto _ : state) {
        int done = 0;
        for (int i = 0; i < kStatements; ++i)
            d.db.exec(kInsert, {QStringLiteral("one"), i},
                      [&done](std::optional<qint64> id) { done += id ? 1 : 0; });
        // The callbacks write to done through a reference, so they must all have run before it is
        // read below and goes out of scope with the pass.
        d.db.waitForIdle();
        if (done != kStatements) state.SkipWithError("an insert failed");
    }
    state.SetItemsProcessed(state.iterations() * kStatements);
}

void BM_ExecTransaction(benchmark::State& state) {
    Database d;
    for (auto _ : state) {
        // The list is built inside the timed loop, so its cost counts towards the transaction just
        // as building the arguments counts towards the single inserts.
        QList<DBStatement> statements;
        statements.reserve(kStatements);
        for (int i = 0; i < kStatements; ++i)
            statements.append({kInsert, {QStringLiteral("tx"), i}});
        bool ok = false;
        d.db.transaction(
            statements, [&ok](bool result) { ok = result; }, false, DBConnection::BULK_POOL_SIZE);
        d.db.waitForIdle();
        if (!ok) state.SkipWithError("the transaction failed");
    }
    state.SetItemsProcessed(state.iterations() * kStatements);
}

// One iteration is already 10,000 inserts. Each repetition calls the function again and so starts
// with a new, empty database.
BENCHMARK(BM_ExecOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_ExecTransaction)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto one = reporter.best.find("BM_ExecOneByOne");
    const auto tx = reporter.best.find("BM_ExecTransaction");
    // A benchmark filter can leave either result out, and then no ratio is printed. With 500 ms
    // against 20 ms the line would show 25.0.
    if (one != reporter.best.end() && tx != reporter.best.end() && tx->second > 0)
        std::printf(
            "one by one %.1f ms, transaction %.1f ms (best of each): ratio %.1f (at least 20 wanted)\n",
            one->second, tx->second, one->second / tx->second);
    return 0;
}
