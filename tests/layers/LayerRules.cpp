/*
 * Reads an ordered list of rooms out of a markdown text and checks a source tree against it.
 * readRooms turns the fenced block into a Rooms value or gives a reason for refusing it. check
 * then makes two passes over the tree: the first reports folders that belong to no room, the
 * second resolves the quoted includes of each file in a room and reports those that point the
 * wrong way. Paths are kept relative to the source root throughout, because a path's first segment
 * decides its room.
 */
#include "LayerRules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace layers {

namespace {

const QString PLATFORM = QStringLiteral("platform");

// The added slash keeps whole names apart: "database" is not inside "data", while "data/cache" is.
bool inRoom(const QString& path, const QString& room) {
    return path == room || path.startsWith(room + QLatin1Char('/'));
}

// The file an include names, relative to root: beside the including file first, then from root,
// as the compiler looks for a quoted include; "" when it is no file under root.
QString resolve(const QDir& root, const QString& includingDir, const QString& include) {
    for (const QString& candidate :
         {QDir::cleanPath(includingDir + QLatin1Char('/') + include), QDir::cleanPath(include)}) {
        // Both candidates are already cleaned, so a leading ".." can only mean a path that climbs
        // out of root. From "data", "../core/Config.h" becomes "core/Config.h" and stays.
        if (candidate.startsWith(QLatin1String("../")) || candidate == QLatin1String("..")) continue;
        if (QFileInfo(root.filePath(candidate)).isFile()) return candidate;
    }
    return QString();
}

QString shown(const QString& relative) {
    return QStringLiteral("src/") + relative;
}

} // namespace

// Only the first segment counts, so "data/cache/a.h" belongs to "data". A file directly under the
// root yields its own name, which is normally no room, hence "".
QString Rooms::roomOf(const QString& path) const {
    const QString top = path.section(QLatin1Char('/'), 0, 0);
    return order.contains(top) ? top : QString();
}

// Returns nullopt at the first fault, with the reason in error unless that is null.
std::optional<Rooms> readRooms(const QString& markdown, QString* error) {
    auto fail = [error](const QString& why) -> std::optional<Rooms> {
        if (error) *error = why;
        return std::nullopt;
    };
    static const QRegularExpression name(QStringLiteral("^[a-z][a-z0-9_]*$"));
    static const QRegularExpression subFolder(QStringLiteral("^[a-z][a-z0-9_]*(/[a-z][a-z0-9_]*)+$"));
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    qsizetype i = 0;
    while (i < lines.size() && lines[i].trimmed() != QLatin1String("```rooms"))
        ++i;
    if (i == lines.size()) return fail(QStringLiteral("no ```rooms block"));
    Rooms rooms;
    for (++i; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        // Tested before the name rules, which would otherwise refuse the closing fence as a folder
        // name.
        if (line.startsWith(QLatin1String("```"))) break;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        // A sub-folder as a room would make its folder hold two rooms.
        if (subFolder.match(line).hasMatch())
            return fail(QStringLiteral("a room is a top folder of src/, not a sub-folder: ") + line);
        if (!name.match(line).hasMatch()) return fail(QStringLiteral("not a folder name: ") + line);
        if (rooms.order.contains(line)) return fail(QStringLiteral("listed twice: ") + line);
        rooms.order << line;
    }
    // A closing fence leaves the loop by break with i still on its line, so i reaches the size
    // only when the text ran out first.
    if (i == lines.size()) return fail(QStringLiteral("the ```rooms block is not closed"));
    // Must come before the next check, since first() needs a non-empty list.
    if (rooms.order.isEmpty()) return fail(QStringLiteral("the ```rooms block lists no room"));
    if (rooms.order.first() != PLATFORM) return fail(QStringLiteral("the lowest room must be platform"));
    return rooms;
}

QStringList check(const QString& srcRoot, const Rooms& rooms) {
    const QDir root(srcRoot);
    QStringList problems;

    // Every folder in a room; below an unplaced folder only that folder is named.
    QStringList unplaced;
    QDirIterator folders(srcRoot, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (folders.hasNext()) {
        const QString folder = root.relativeFilePath(folders.next());
        if (rooms.roomOf(folder).isEmpty()) unplaced << folder;
    }
    // Sorting puts a parent ahead of its sub-folders, so it is already in named when they are
    // tested. All of named is searched because a sibling can fall between: "new", "new-old",
    // "new/sub".
    std::sort(unplaced.begin(), unplaced.end());
    QStringList named;
    for (const QString& folder : unplaced) {
        if (std::any_of(named.begin(), named.end(), [&](const QString& n) { return inRoom(folder, n); }))
            continue;
        named << folder;
        problems << shown(folder) + QStringLiteral(": no room holds this folder; place it in the room order "
                                                   "of docs/architecture.md");
    }

    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    QStringList sources;
    QDirIterator files(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        sources << root.relativeFilePath(files.next());
    // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
    std::sort(sources.begin(), sources.end());
    for (const QString& file : sources) {
        const QString dir = QFileInfo(file).path();
        if (dir == QLatin1String(".")) continue; // the entry point stands above the rooms
        const QString from = rooms.roomOf(file);
        if (from.isEmpty()) continue; // its folder is named above
        QFile text(root.filePath(file));
        if (!text.open(QIODevice::ReadOnly)) {
            problems << shown(file) + QStringLiteral(": cannot be read");
            continue;
        }
        int lineNumber = 0;
        while (!text.atEnd()) {
            const QString line = QString::fromUtf8(text.readLine());
            ++lineNumber;
            const QRegularExpressionMatch m = include.match(line);
            if (!m.hasMatch()) continue;
            const QString target = resolve(root, dir, m.captured(1));
            if (target.isEmpty()) continue; // not a file of ours
            const QString to = rooms.roomOf(target);
            if (to.isEmpty()) continue; // its folder is named above
            // Including within one room is fine, as the ranks are equal. With data ranked 1 and
            // story 2, story may include data but not the reverse.
            const bool wrongWay = from == PLATFORM ? to != PLATFORM : rooms.rank(to) > rooms.rank(from);
            if (wrongWay)
                problems << QStringLiteral("%1:%2: \"%3\": %4 may not include %5")
                                .arg(shown(file))
                                .arg(lineNumber)
                                .arg(m.captured(1), from, to);
        }
    }
    return problems;
}

} // namespace layers
