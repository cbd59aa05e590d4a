#pragma once
// The one-way rooms of src/: their order, read from the fenced "rooms" block of
// docs/architecture.md, and the check of every quoted include against it.
#include <QString>
#include <QStringList>
#include <optional>

namespace layers {

struct Rooms {
    QStringList order; // lowest first

    // The room of a path relative to src/ (a file or a folder): its top folder when that is a
    // room, else "". A folder and everything under it is one room.
    QString roomOf(const QString& path) const;
    int rank(const QString& room) const { return int(order.indexOf(room)); }
};

// The room order of a document: the lines of its block fenced as ```rooms, lowest room first,
// blank lines and lines starting with '#' aside; each room is one top folder of src/. nullopt and
// *error when the document has no such block, or one with an empty, malformed or repeated room,
// a sub-folder listed as a room of its own, or one that does not begin with platform.
std::optional<Rooms> readRooms(const QString& markdown, QString* error);

// Every folder under srcRoot that no room holds and every include that runs the wrong way, one
// line each, the folders first, then by file and line:
//   src/frame/X.cpp:3: "apps/Apps.h": frame may not include apps
// A room may include itself, platform and the rooms below it, nothing else: the hub's header
// app/App.h is app's like any other. Files directly in srcRoot (main.cpp) stand above the rooms.
QStringList check(const QString& srcRoot, const Rooms& rooms);

} // namespace layers
