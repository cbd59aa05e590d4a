#pragma once
// Where a game file named by its path under the application ("assets/sound/click.mp3") lies:
// shipped with the game (the read-only application folder) or in the writable storage
// (downloads, copies). Paths that leave their folder are refused.
#include <QString>
#include <QStringList>

namespace assetFiles {
// The shipped file, or empty when there is none.
QString shipped(const QString& relative);
// Whether file (an absolute path, as shipped() gives it) lies in the shipped application folder.
bool isShipped(const QString& file);
// The file in application storage, or empty when there is none.
QString stored(const QString& relative);
// The stored file; else the shipped one copied into storage first (players play from storage),
// or the shipped file itself where the copy cannot be made (a full disk); empty when neither is.
QString storedCopy(const QString& relative);
// A name callers pass for a sound, a track or a picture: a plain file name, never a path.
bool isPlainName(const QString& name);
// The files of a story picture under "assets/picture/<folder>" (folder empty or ending in "/"):
// the stored copy before the shipped one, ".png" before ".jpg"; none for a name that is a path.
QStringList pictureCandidates(const QString& folder, const QString& name);
// A story picture in the player's language: for a language other than "de" its own version
// ("assets/picture/<L>/<name>_<L>"), else, and where that language has none, the base picture;
// shipped or stored, ".png" or ".jpg" as pictureCandidates orders them. textureName (when given)
// becomes the texture the files load as.
QStringList localizedPicture(const QString& language, const QString& name, QString* textureName = nullptr);
// The part of a file name before its first dot ("pic.de.png" gives "pic").
QString baseName(const QString& filename);
} // namespace assetFiles
