// 200 small media files of a story day from a loopback file store into storage: through the
// game's download queue (a batch added at once runs one file after the other, each streamed into
// a temporary file and put in place), and, as the floor, by Debian's curl fetching the same files
// one after the other over one connection into the same kind of folder. The file store runs on
// its own thread, so both are served alike.
#include "BenchMain.h"
#include "core/Config.h"
#include "media/Backgroundloader.h"
#include "platform/device/Storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kFiles = 200;
constexpr int kFileBytes = 12 * 1024;

// An HTTP/1.1 file store on 127.0.0.1 with keep-alive: every GET gets the same small body.
class FileStore : public QObject {
public:
    FileStore() : body_(kFileBytes, 'x') {
        for (int i = 0; i < body_.size(); ++i)
            body_[i] = char('a' + i % 26);
    }
    quint16 start() {
        server_ = new QTcpServer(this);
        server_->listen(QHostAddress::LocalHost, 0);
        connect(server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_->nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [this, s] { serve(s); });
        });
        return server_->serverPort();
    }

private:
    void serve(QTcpSocket* s) {
        QByteArray& buffer = pending_[s];
        buffer += s->readAll();
        qsizetype end;
        while ((end = buffer.indexOf("\r\n\r\n")) >= 0) {
            const QByteArray head = buffer.left(end);
            buffer.remove(0, end + 4);
            const bool close = head.toLower().contains("connection: close");
            // The shortest valid head, so the figure is the client's and the disk's, not the store's.
            s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body_.size()) +
                     (close ? "\r\nConnection: close" : "") + "\r\n\r\n" + body_);
            if (close) {
                s->disconnectFromHost();
                pending_.remove(s);
                return;
            }
        }
    }
    QTcpServer* server_ = nullptr;
    QByteArray body_;
    QHash<QTcpSocket*, QByteArray> pending_;
};

struct Store {
    Store() {
        thread.start();
        store.moveToThread(&thread);
        QMetaObject::invokeMethod(
            &store, [this] { port = store.start(); }, Qt::BlockingQueuedConnection);
    }
    ~Store() {
        QMetaObject::invokeMethod(
            &store, [this] { store.setParent(nullptr); }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/store").arg(port); }
    QString url(int i) const {
        return base() + QStringLiteral("/backgroundloads/picture/default/ep1/f%1.jpg").arg(i);
    }
    QThread thread;
    FileStore store;
    quint16 port = 0;
};

Store& fileStore() {
    static Store store;
    return store;
}

bool allStored(const QString& folder) {
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
    if (files.size() != kFiles) return false;
    for (const QFileInfo& f : files)
        if (f.size() != kFileBytes) return false;
    return true;
}

void BM_Downloads200(benchmark::State& state) {
    Store& store = fileStore();
    Config::getInstance()->setUrl(store.base());
    QList<QVariantMap> records;
    for (int i = 0; i < kFiles; ++i)
        records << QVariantMap{{"id", i + 1},       {"type", "default"},
                               {"day", 1},          {"filetype", "picture"},
                               {"lang", "default"}, {"status", "notloaded"},
                               {"loadtries", 0},    {"filename", QStringLiteral("f%1.jpg").arg(i)}};
    for (auto _ : state) {
        state.PauseTiming();
        auto storage = std::make_unique<QTemporaryDir>();
        device::Storage::setApplicationStorage(storage->path());
        auto* queue = new Backgroundloader();
        bool finished = false;
        queue->addEventListener(Backgroundloader::BGLOAD_PROGRESS, [&](const display::Event& e) {
            if (e.data.toMap().value("kind").toString() == QLatin1String("finished")) finished = true;
        });
        state.ResumeTiming();
        queue->addFilesToLoad(records);
        while (!finished)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        if (!allStored(storage->filePath("assets/picture")))
            state.SkipWithError("not every file arrived whole");
        delete queue;
        QCoreApplication::processEvents();
        storage.reset(); // the clean-up is not part of the figure
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_Downloads200Curl(benchmark::State& state) {
    Store& store = fileStore();
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty()) {
        state.SkipWithError("curl is not installed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto storage = std::make_unique<QTemporaryDir>();
        const QString folder = storage->filePath("assets/picture");
        QDir().mkpath(folder);
        // No --parallel: the queue runs a batch one file at a time, so the floor does the same.
        QStringList args{"--silent", "--fail", "--noproxy", "*"};
        for (int i = 0; i < kFiles; ++i)
            args << "-o" << QDir(folder).filePath(QStringLiteral("f%1.jpg").arg(i)) << store.url(i);
        QProcess process;
        state.ResumeTiming();
        process.start(curl, args);
        process.waitForFinished(60000);
        state.PauseTiming();
        if (process.exitCode() != 0 || !allStored(folder))
            state.SkipWithError("curl did not fetch every file");
        storage.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

BENCHMARK(BM_Downloads200)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Downloads200Curl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto queue = reporter.best.find("BM_Downloads200");
    const auto curl = reporter.best.find("BM_Downloads200Curl");
    if (queue != reporter.best.end() && curl != reporter.best.end() && curl->second > 0)
        std::printf("queue %.1f ms, curl %.1f ms (best of each): ratio %.2f (at most 1.1 wanted)\n",
                    queue->second, curl->second, queue->second / curl->second);
    return 0;
}
