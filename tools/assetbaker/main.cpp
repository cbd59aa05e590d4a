// The asset baker: turns the SVG sources under assets/graphics/ into the pictures the game loads,
// and copies every other shipped file beside the executable.
//
//   assetbaker --source <repo>/assets --out <build>/assets --fonts <dir with Lato-*.ttf>
//
// What it writes under --out:
//   graphics/atlases/<atlas>.png + <atlas>.json   one atlas per folder assets/graphics/atlases/<atlas>/,
//                                                 in the format display::TextureAtlas reads
//                                                 (platform/display/Texture.h). Every *.svg (and
//                                                 *.png) in the folder, subfolders included, is one
//                                                 frame named after its file name without extension.
//                                                 Frames that do not fit one 2048 by 2048 page go on
//                                                 <atlas>_1, <atlas>_2, ...
//   graphics/content/<path>.png                   every *.svg under assets/graphics/content/, at the
//                                                 SVG's own size; other files there are copied.
//   fonts/Lato-*.ttf                              Regular, Bold and Light (required), Italic and
//                                                 BoldItalic when the fonts folder has them.
//   everything else                               every file of --source outside graphics/ and db/,
//                                                 at the same relative path.
//
// Nine-slice frames: the root <svg> element carries data-scale9="l t w h", the stretchable centre
// in frame pixels, e.g. <svg width="80" height="64" data-scale9="28 24 24 16" ...>.
//
// SVGs are rendered with QSvgRenderer into premultiplied ARGB32, with the copied Lato fonts
// registered first, so font-family="Lato" in an SVG renders with the shipped font. Qt 6.4 renders
// SVG Tiny: no clipPath, mask, pattern, filter or letter-spacing (cut shapes by hand, repeat with
// <use>, place letters one by one).
//
// Warm builds: an output is only rewritten when one of its inputs (or the baker itself) is newer.
// A broken SVG (also one Qt warns about while rendering), a bad data-scale9, a duplicate frame
// name or a missing required font fails the bake with a message naming the file.
#include "AtlasPacker.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSaveFile>
#include <QSet>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr int kPadding = 2;
constexpr int kMaxPageSide = 2048;

struct BakeError {
    QString message;
};

struct Stats {
    int atlases = 0, atlasesBaked = 0, textures = 0, texturesBaked = 0, copied = 0;
};

QDateTime bakerTime; // outputs older than the baker are rebuilt, its format may have changed

void say(const QString& line) {
    std::fprintf(stdout, "assetbaker: %s\n", qPrintable(line));
}

bool isHidden(const QString& name) {
    return name.startsWith('.');
}

// True when `output` exists and is at least as new as every input and the baker.
bool upToDate(const QString& output, const QList<QDateTime>& inputTimes) {
    const QFileInfo out(output);
    if (!out.exists()) return false;
    const QDateTime outTime = out.lastModified();
    if (outTime < bakerTime) return false;
    return std::all_of(inputTimes.begin(), inputTimes.end(),
                       [&](const QDateTime& t) { return t <= outTime; });
}

void ensureDir(const QString& dir) {
    if (!QDir().mkpath(dir)) throw BakeError{QStringLiteral("cannot create folder ") + dir};
}

void copyIfNewer(const QString& from, const QString& to, Stats& stats) {
    const QFileInfo src(from), dst(to);
    if (dst.exists() && dst.size() == src.size() && dst.lastModified() >= src.lastModified()) return;
    ensureDir(dst.absolutePath());
    if (dst.exists() && !QFile::remove(to)) throw BakeError{QStringLiteral("cannot replace ") + to};
    if (!QFile::copy(from, to)) throw BakeError{QStringLiteral("cannot copy ") + from + " to " + to};
    // QFile::copy keeps the source's permissions; a read-only source must not block the next copy.
    QFile(to).setPermissions(QFile(to).permissions() | QFileDevice::WriteOwner);
    ++stats.copied;
}

// The data-scale9 attribute of the root element, if any.
std::optional<QRect> readScale9(const QString& svgPath) {
    QFile file(svgPath);
    if (!file.open(QIODevice::ReadOnly)) throw BakeError{svgPath + ": cannot be read"};
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QString value = xml.attributes().value(QStringLiteral("data-scale9")).toString().simplified();
        if (value.isEmpty()) return std::nullopt;
        const QStringList parts = value.split(' ');
        QList<int> n;
        for (const QString& p : parts) {
            bool ok = false;
            n.append(p.toInt(&ok));
            if (!ok) break;
        }
        if (n.size() != 4 || parts.size() != 4)
            throw BakeError{svgPath + ": data-scale9 must be four whole numbers \"l t w h\", not \"" + value +
                            "\""};
        return QRect(n[0], n[1], n[2], n[3]);
    }
    throw BakeError{svgPath + ": not an SVG document (" + xml.errorString() + ")"};
}

// What Qt's SVG module says while one file is read and rendered. It also warns about things it
// silently drops (an unknown paint server, say), which would leave holes in the art.
QStringList svgMessages;
QtMessageHandler previousHandler = nullptr;

void collectSvgMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category && QByteArray(context.category) == "qt.svg")
        svgMessages.append(message);
    else if (previousHandler)
        previousHandler(type, context, message);
}

QImage renderSvg(const QString& path) {
    svgMessages.clear();
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        throw BakeError{path + ": broken SVG, cannot be rendered" +
                        (svgMessages.isEmpty() ? QString() : " (" + svgMessages.join("; ") + ")")};
    const QSize size = renderer.defaultSize();
    if (size.isEmpty()) throw BakeError{path + ": the SVG has no width and height"};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    if (!svgMessages.isEmpty()) throw BakeError{path + ": " + svgMessages.join("; ")};
    return image;
}

void savePng(const QImage& image, const QString& path) {
    ensureDir(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        throw BakeError{QStringLiteral("cannot write ") + path};
}

void saveJson(const QJsonObject& object, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(object).toJson()) < 0 || !file.commit())
        throw BakeError{QStringLiteral("cannot write ") + path};
}

QString pageName(const QString& atlas, int page) {
    return page == 0 ? atlas : atlas + "_" + QString::number(page);
}

// The page files an earlier bake of `atlas` left in outDir.
QStringList existingPages(const QString& outDir, const QString& atlas) {
    QStringList names;
    for (int page = 0; QFileInfo::exists(outDir + "/" + pageName(atlas, page) + ".json"); ++page)
        names.append(pageName(atlas, page));
    return names;
}

struct Frame {
    QString name;
    QString path;
    QImage image;
    std::optional<QRect> scale9;
};

// Bakes one atlas folder; returns the page names that now belong to it.
QStringList bakeAtlas(const QString& sourceDir, const QString& outDir, Stats& stats) {
    const QString atlas = QFileInfo(sourceDir).fileName();
    QStringList files;
    QList<QDateTime> inputTimes;
    QDirIterator dirs(sourceDir, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    inputTimes.append(QFileInfo(sourceDir).lastModified()); // a removed frame changes its folder
    while (dirs.hasNext())
        inputTimes.append(QFileInfo(dirs.next()).lastModified());
    QDirIterator it(sourceDir, {"*.svg", "*.png"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (isHidden(it.fileName())) continue;
        files.append(path);
        inputTimes.append(it.fileInfo().lastModified());
    }
    files.sort();
    ++stats.atlases;

    const QStringList previous = existingPages(outDir, atlas);
    bool fresh = !previous.isEmpty();
    for (const QString& page : previous)
        fresh = fresh && upToDate(outDir + "/" + page + ".json", inputTimes) &&
                upToDate(outDir + "/" + page + ".png", inputTimes);
    if (fresh) return previous;
    if (files.isEmpty()) {
        say(QStringLiteral("warning: atlas folder without frames: ") + sourceDir);
        return {};
    }

    QList<Frame> frames;
    QSet<QString> names;
    for (const QString& path : files) {
        Frame frame;
        frame.path = path;
        frame.name = QFileInfo(path).completeBaseName();
        if (names.contains(frame.name))
            throw BakeError{path + ": a second frame named \"" + frame.name + "\" in atlas " + atlas};
        names.insert(frame.name);
        if (path.endsWith(".svg")) {
            frame.scale9 = readScale9(path);
            frame.image = renderSvg(path);
        } else {
            frame.image = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            if (frame.image.isNull()) throw BakeError{path + ": broken picture"};
        }
        if (frame.scale9 && (frame.scale9->isEmpty() || !frame.image.rect().contains(*frame.scale9)))
            throw BakeError{path + ": data-scale9 lies outside the picture or is empty"};
        frames.append(frame);
    }

    QList<QSize> sizes;
    for (const Frame& f : frames)
        sizes.append(f.image.size());
    const baker::PackResult packed = baker::packShelves(sizes, kPadding, kMaxPageSide);
    if (!packed.ok) throw BakeError{sourceDir + ": a frame is larger than an atlas page of 2048 by 2048"};

    QList<QImage> pages;
    QList<QJsonObject> pageFrames(packed.pages.size());
    for (const QSize& size : packed.pages) {
        QImage page(size, QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::transparent);
        pages.append(page);
    }
    for (int i = 0; i < frames.size(); ++i) {
        const baker::Placement& at = packed.placements[i];
        QPainter painter(&pages[at.page]);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(at.rect.topLeft(), frames[i].image);
        QJsonObject entry{
            {"x", at.rect.x()}, {"y", at.rect.y()}, {"w", at.rect.width()}, {"h", at.rect.height()}};
        if (const auto& g = frames[i].scale9)
            entry.insert("scale9", QJsonArray{g->x(), g->y(), g->width(), g->height()});
        pageFrames[at.page].insert(frames[i].name, entry);
    }

    ensureDir(outDir);
    QStringList written;
    for (int p = 0; p < pages.size(); ++p) {
        const QString name = pageName(atlas, p);
        savePng(pages[p], outDir + "/" + name + ".png");
        saveJson(QJsonObject{{"image", name + ".png"}, {"frames", pageFrames[p]}},
                 outDir + "/" + name + ".json");
        written.append(name);
    }
    // Pages a larger earlier version needed must not stay behind as atlases of their own.
    for (const QString& old : previous)
        if (!written.contains(old)) {
            QFile::remove(outDir + "/" + old + ".json");
            QFile::remove(outDir + "/" + old + ".png");
        }
    ++stats.atlasesBaked;
    say(QStringLiteral("atlas %1: %2 frames on %3 page(s)").arg(atlas).arg(frames.size()).arg(pages.size()));
    return written;
}

void bakeAtlases(const QString& sourceDir, const QString& outDir, Stats& stats) {
    QStringList keep;
    const QFileInfoList folders =
        QDir(sourceDir).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& folder : folders)
        keep += bakeAtlas(folder.absoluteFilePath(), outDir, stats);
    // Atlases whose source folder is gone.
    const QFileInfoList outputs = QDir(outDir).entryInfoList({"*.json", "*.png"}, QDir::Files);
    for (const QFileInfo& out : outputs)
        if (!keep.contains(out.completeBaseName())) QFile::remove(out.absoluteFilePath());
}

void bakeContent(const QString& sourceDir, const QString& outDir, Stats& stats) {
    QDirIterator it(sourceDir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (isHidden(it.fileName())) continue;
        const QString relative = QDir(sourceDir).relativeFilePath(path);
        if (!path.endsWith(".svg")) {
            copyIfNewer(path, outDir + "/" + relative, stats);
            continue;
        }
        ++stats.textures;
        const QString target = outDir + "/" + relative.chopped(4) + ".png";
        if (upToDate(target, {it.fileInfo().lastModified()})) continue;
        savePng(renderSvg(path), target);
        ++stats.texturesBaked;
    }
}

void copyOthers(const QString& sourceRoot, const QString& outRoot, Stats& stats) {
    const QFileInfoList top = QDir(sourceRoot).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : top) {
        if (isHidden(entry.fileName())) continue;
        // graphics/ holds sources (baked above); db/ is the database builder's.
        if (entry.isDir() && (entry.fileName() == "graphics" || entry.fileName() == "db")) continue;
        if (entry.isFile()) {
            copyIfNewer(entry.absoluteFilePath(), outRoot + "/" + entry.fileName(), stats);
            continue;
        }
        QDirIterator it(entry.absoluteFilePath(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (isHidden(it.fileName())) continue;
            copyIfNewer(path, outRoot + "/" + QDir(sourceRoot).relativeFilePath(path), stats);
        }
    }
}

void copyFonts(const QString& fontsDir, const QString& outDir, Stats& stats) {
    const QStringList required{"Lato-Regular.ttf", "Lato-Bold.ttf", "Lato-Light.ttf"};
    const QStringList optional{"Lato-Italic.ttf", "Lato-BoldItalic.ttf"};
    for (const QString& name : required + optional) {
        const QString from = fontsDir + "/" + name;
        if (!QFileInfo::exists(from)) {
            if (required.contains(name)) throw BakeError{from + ": required font is missing"};
            continue;
        }
        const QString to = outDir + "/" + name;
        copyIfNewer(from, to, stats);
        if (QFontDatabase::addApplicationFont(to) < 0) throw BakeError{to + ": font cannot be loaded"};
    }
}

QString argument(const QStringList& args, const QString& name) {
    const int at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? QDir(args[at + 1]).absolutePath() : QString();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts and SVG text need the GUI side of Qt
    const QStringList args = app.arguments();
    const QString source = argument(args, "--source");
    const QString out = argument(args, "--out");
    const QString fonts = argument(args, "--fonts");
    if (source.isEmpty() || out.isEmpty() || fonts.isEmpty()) {
        std::fprintf(stderr, "usage: assetbaker --source <assets> --out <build>/assets --fonts <dir>\n");
        return 2;
    }
    previousHandler = qInstallMessageHandler(collectSvgMessages);
    bakerTime = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();

    Stats stats;
    try {
        if (!QFileInfo(source).isDir()) throw BakeError{source + ": no such folder"};
        ensureDir(out);
        copyFonts(fonts, out + "/fonts", stats);
        const QString graphics = source + "/graphics";
        if (QFileInfo(graphics + "/atlases").isDir())
            bakeAtlases(graphics + "/atlases", out + "/graphics/atlases", stats);
        if (QFileInfo(graphics + "/content").isDir())
            bakeContent(graphics + "/content", out + "/graphics/content", stats);
        copyOthers(source, out, stats);
    } catch (const BakeError& e) {
        std::fprintf(stderr, "assetbaker: error: %s\n", qPrintable(e.message));
        return 1;
    }
    say(QStringLiteral("%1 atlas(es), %2 baked; %3 texture(s), %4 baked; %5 file(s) copied")
            .arg(stats.atlases)
            .arg(stats.atlasesBaked)
            .arg(stats.textures)
            .arg(stats.texturesBaked)
            .arg(stats.copied));
    return 0;
}
