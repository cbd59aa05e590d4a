#include "platform/media/AudioOutput.h"

#include <QAudioDevice>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMediaDevices>
#include <QMutex>
#include <cstdint>

namespace media {

namespace {
std::optional<bool> overrideAvailable;
std::optional<bool> systemAvailable;

quint32 be32(const uchar* p) {
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}
quint32 le32(const uchar* p) {
    return (quint32(p[3]) << 24) | (quint32(p[2]) << 16) | (quint32(p[1]) << 8) | p[0];
}

qint64 wavDurationMs(const QByteArray& data) {
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype n = data.size();
    quint32 byteRate = 0;
    for (qsizetype pos = 12; pos + 8 <= n;) {
        const QByteArray id = data.mid(pos, 4);
        const quint32 size = le32(p + pos + 4);
        if (id == "fmt " && pos + 8 + 16 <= n) byteRate = le32(p + pos + 8 + 8);
        if (id == "data") return byteRate ? qint64(size) * 1000 / byteRate : -1;
        pos += 8 + size + (size & 1);
    }
    return -1;
}

// Walks the MPEG audio frames and adds up their samples; a Xing/Info header frame counts too,
// which errs by one frame (26 ms at 44.1 kHz) on the long side.
qint64 mp3DurationMs(const QByteArray& data) {
    static const int bitratesV1L3[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int bitratesV2L3[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    static const int bitratesV1L2[16] = {0,   32,  48,  56,  64,  80,  96,  112,
                                         128, 160, 192, 224, 256, 320, 384, 0};
    static const int bitratesV1L1[16] = {0,   32,  64,  96,  128, 160, 192, 224,
                                         256, 288, 320, 352, 384, 416, 448, 0};
    static const int bitratesV2L1[16] = {0,   32,  48,  56,  64,  80,  96,  112,
                                         128, 144, 160, 176, 192, 224, 256, 0};
    static const int rates[3] = {44100, 48000, 32000};
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype n = data.size();
    qsizetype pos = 0;
    if (n >= 10 && data.startsWith("ID3")) {
        const qint64 tagSize =
            (qint64(p[6] & 0x7f) << 21) | ((p[7] & 0x7f) << 14) | ((p[8] & 0x7f) << 7) | (p[9] & 0x7f);
        pos = 10 + tagSize + ((p[5] & 0x10) ? 10 : 0);
    }
    // Reads the header at `at`: false when it is none; else the frame's length and samples.
    auto frameAt = [&](qsizetype at, int* length, int* samples, int* rate) {
        if (at + 4 > n) return false;
        const quint32 h = be32(p + at);
        if ((h & 0xffe00000u) != 0xffe00000u) return false;
        const int version = (h >> 19) & 3; // 0: 2.5, 2: 2, 3: 1
        const int layer = (h >> 17) & 3;   // 1: III, 2: II, 3: I
        const int bitrateIndex = (h >> 12) & 15;
        const int rateIndex = (h >> 10) & 3;
        const int padding = (h >> 9) & 1;
        if (version == 1 || layer == 0 || rateIndex == 3 || bitrateIndex == 0 || bitrateIndex == 15)
            return false;
        *rate = rates[rateIndex] / (version == 3 ? 1 : version == 2 ? 2 : 4);
        const bool v1 = version == 3;
        int kbps = 0;
        if (layer == 3) { // Layer I
            kbps = v1 ? bitratesV1L1[bitrateIndex] : bitratesV2L1[bitrateIndex];
            *samples = 384;
            *length = (12 * kbps * 1000 / *rate + padding) * 4;
        } else if (layer == 2) { // Layer II
            kbps = v1 ? bitratesV1L2[bitrateIndex] : bitratesV2L3[bitrateIndex];
            *samples = 1152;
            *length = 144 * kbps * 1000 / *rate + padding;
        } else { // Layer III
            kbps = v1 ? bitratesV1L3[bitrateIndex] : bitratesV2L3[bitrateIndex];
            *samples = v1 ? 1152 : 576;
            *length = (v1 ? 144 : 72) * kbps * 1000 / *rate + padding;
        }
        return *length >= 4;
    };
    // The first frame must be followed by a second one (or the end of the file), so stray sync
    // bits in other formats are not taken for audio; the search gives up after 64 KiB.
    int length = 0, samples = 0, rate = 0, nextLength = 0, nextSamples = 0, nextRate = 0;
    const qsizetype searchEnd = qMin<qsizetype>(n, pos + 65536);
    while (pos < searchEnd) {
        if (frameAt(pos, &length, &samples, &rate) &&
            (pos + length == n || frameAt(pos + length, &nextLength, &nextSamples, &nextRate)))
            break;
        ++pos;
    }
    if (pos >= searchEnd) return -1;
    double seconds = 0;
    int frames = 0;
    while (frameAt(pos, &length, &samples, &rate)) {
        seconds += double(samples) / rate;
        ++frames;
        pos += length;
    }
    return frames > 0 ? qint64(seconds * 1000 + 0.5) : -1;
}
} // namespace

bool hasAudioOutput() {
    if (overrideAvailable) return *overrideAvailable;
    if (!systemAvailable) systemAvailable = !QMediaDevices::audioOutputs().isEmpty();
    return *systemAvailable;
}

void setAudioOutputOverride(std::optional<bool> available) {
    overrideAvailable = available;
    if (!available) systemAvailable.reset();
}

qint64 soundDurationMs(const QString& path) {
    // An effect plays again and again and every player asks for its length: a file is read
    // whole once, and again only when its size or time of change says it was replaced.
    struct Known {
        qint64 size;
        qint64 modified;
        qint64 durationMs;
    };
    static QMutex mutex;
    static QHash<QString, Known> known;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QFileInfo info(path);
    const qint64 size = info.size();
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    {
        const QMutexLocker lock(&mutex);
        const auto it = known.constFind(path);
        if (it != known.constEnd() && it->size == size && it->modified == modified) return it->durationMs;
    }
    const QByteArray data = file.readAll();
    const qint64 durationMs = data.size() >= 12 && data.startsWith("RIFF") && data.mid(8, 4) == "WAVE"
                                  ? wavDurationMs(data)
                                  : mp3DurationMs(data);
    const QMutexLocker lock(&mutex);
    known.insert(path, Known{size, modified, durationMs});
    return durationMs;
}

} // namespace media
