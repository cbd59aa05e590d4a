/*
 * Decides which media files are still to be downloaded and keeps the result of each download. Day
 * files come from the rows held in records_, gallery pictures and cards from the rows of their own
 * models, and all three are handed out as records whose "type" tells them apart. A downloader
 * turns such a record into an address with remotePath() and a storage name with localFileName(),
 * then passes it back to save() with a new status and number of tries. save() picks the table by
 * the type, so a record has to keep its "type", "id" and, for galleries, "is_preview" on the way.
 * Due day files are chosen by isDue() under a Rule that ruleFor() builds anew for each question
 * from the settings and variables.
 */
#include "media/BackgroundloadsModel.h"

#include "core/AssetFiles.h"
#include "core/Start.h"
#include "data/DBConnection.h"
#include "data/SettingsModel.h"
#include "media/BgloadInline.h"
#include "media/GalleriesModel.h"
#include "media/ReflinksModel.h"
#include "story/Variable.h"
#include "story/VariablesModel.h"

#include <QUrl>
#include <algorithm>

namespace {

const QString kLoaded = QStringLiteral("loaded");
const QString kNotLoaded = QStringLiteral("notloaded");
const QString kDefault = QStringLiteral("default");

// A payload field or column value that is missing, null, empty or "null" counts as not set.
bool isSet(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return false;
    const QString s = v.toString();
    return !s.isEmpty() && s != QLatin1String("null");
}

// A missing key and a null value both come back as an empty string, so callers need not tell them
// apart. The word "null" passes through unchanged; isSet() is the test that rejects it.
QString text(const QVariantMap& r, const char* key) {
    const QVariant v = r.value(QLatin1String(key));
    return v.isNull() ? QString() : v.toString();
}

// A record for every language, or for this one.
bool isFor(const QVariantMap& r, const QString& language) {
    const QString lang = text(r, "lang");
    return lang == kDefault || lang == language;
}

// Reads numbers that may be stored as text: " 5 " gives 5, and "2.7" fails as an int, goes through
// the double and gives 2. A missing, empty or unreadable value gives 0, so a record without
// "loadtries" counts as never tried.
int whole(const QVariant& v) {
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : int(v.toDouble());
}

// A name from content or the server that becomes a part of a path in storage and of an address.
bool isPlainPart(const QString& part) {
    if (!assetFiles::isPlainName(part) || part == QLatin1String(".")) return false;
    // Besides control characters this refuses the marks with a meaning in an address or a drive
    // name: the colon, the percent sign and those that begin a query or a fragment.
    for (const QChar c : part)
        if (c.unicode() < 0x20 || c == QLatin1Char(':') || c == QLatin1Char('%') || c == QLatin1Char('?') ||
            c == QLatin1Char('#'))
            return false;
    return true;
}

// The parts of a server path such as "/galleries/ep2/"; none when any part is not plain.
std::optional<QStringList> pathParts(const QString& filepath) {
    QStringList parts;
    for (const QString& p : filepath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!isPlainPart(p)) return std::nullopt;
        parts << p;
    }
    return parts;
}

bool isMediaFolder(const QString& filetype) {
    return filetype == QLatin1String("picture") || filetype == QLatin1String("sound") ||
           filetype == QLatin1String("video");
}

// base + "_" + language + "." + extension, cut at the first dot (the extension ends at a second).
QString languageVersion(const QString& filename, const QString& language) {
    // "x.jpg" with "en" becomes "x_en.jpg", and "a.b.jpg" becomes "a_en.b". A name without a dot
    // just gets the ending.
    const QStringList parts = filename.split(QLatin1Char('.'));
    QString name = parts.value(0) + QLatin1Char('_') + language;
    if (parts.size() > 1) name += QLatin1Char('.') + parts.value(1);
    return name;
}

// The identity in the queue of a gallery entry's picture or its preview (see keyOf).
QString galleryKey(const QString& id, bool preview) {
    return QStringLiteral("gallery/") + id + (preview ? QStringLiteral("/1") : QStringLiteral("/0"));
}

// The columns of a gallery entry's preview carry this ending; its picture's none.
QString galleryColumn(const char* name, bool preview) {
    return QString::fromLatin1(name) + (preview ? QStringLiteral("_preview") : QString());
}

// Takes one part at a time, because a slash inside the text would be encoded too. The encoded form
// is pure ASCII, so reading it as Latin-1 loses nothing.
QString encoded(const QString& part) {
    return QString::fromLatin1(QUrl::toPercentEncoding(part));
}

} // namespace

// This order is carried over into records_ and from there into each list of day files; the id
// settles ties between files of the same sort and day.
BackgroundloadsModel::BackgroundloadsModel()
    : TableModel(QStringLiteral("SELECT * FROM backgroundloads ORDER BY sort ASC, day ASC, id ASC")) {}

void BackgroundloadsModel::init(const DBRows& rows) {
    TableModel::init(rows);
    records_.clear();
    records_.reserve(rows.size());
    for (const DBRow& row : rows)
        records_ << row.toMap();
    // A failed read leaves loaded_ false, which lets hasDayFinishedLoading() tell a list that
    // could not be read from one that is really empty.
    loaded_ = !loadFailed();
}

QString BackgroundloadsModel::settingLanguage() const {
    return Start::current().settingsModel().getSettingString(QStringLiteral("language"));
}

// The finished test and the lists read the same settings slightly differently, and forFinishedTest
// selects between them. Both must go through here so that isDue() itself stays the same for either
// question.
BackgroundloadsModel::Rule BackgroundloadsModel::ruleFor(bool forFinishedTest, bool restOfFiles) const {
    Rule rule{};
    rule.restOfFiles = restOfFiles;
    int p = int(Start::current().settingsModel().getSettingInt(QStringLiteral("bgloadsortpreload")));
    // In the finished test a preload setting of 0 or less becomes -1, so a file with a sort of -1
    // or above does not hold the day up. Files without a sort are not touched by this limit.
    if (forFinishedTest && p <= 0) p = -1;
    rule.preload = p;
    // When this is false, the word "null" in "languages" is searched like any other list. It does
    // not contain "en" or "de", so such a file is then not due.
    rule.nullMeansAll = !forFinishedTest;
    const Variable* gender =
        Start::current().variablesModel().getVariableByName(QStringLiteral("geschlecht"));
    // Without the variable the finished test compares with "male", while the lists compare with an
    // empty string, which no file set for a gender matches.
    rule.gender = gender ? gender->value : (forFinishedTest ? QStringLiteral("male") : QString());
    rule.onlyThatDay = false;
    return rule;
}

// The tests run from the file's rank to its progress, and one failure is enough to drop the file.
// With a preload of 10, a file of sort 9 goes on to the other tests and one of sort 10 is dropped,
// unless restOfFiles is set. A file with no sort passes this first test in either case.
bool BackgroundloadsModel::isDue(const QVariantMap& r, int day, const Rule& rule,
                                 const QString& language) const {
    // 1. Preload: without restOfFiles a file ranked at or above P is left for the background.
    const QVariant sort = r.value(QStringLiteral("sort"));
    if (!rule.restOfFiles && !sort.isNull() && sort.isValid() && whole(sort) >= rule.preload) return false;
    // 2. Languages: a plain substring test, as the content writes the list.
    const QVariant languagesValue = r.value(QStringLiteral("languages"));
    const QString languages = languagesValue.isNull() ? QString() : languagesValue.toString();
    const bool listed = !languages.isEmpty() && (!rule.nullMeansAll || languages != QLatin1String("null"));
    if (listed && !languages.contains(language)) return false;
    // 3. Gender: a file not set for a gender is for every player.
    const QString gender = text(r, "gender");
    if (isSet(gender) && gender != kDefault && gender != rule.gender) return false;
    // 4. Still to load.
    if (!isFor(r, language)) return false;
    const int d = whole(r.value(QStringLiteral("day")));
    if (rule.onlyThatDay ? d != day : d > day) return false;
    // A file that has used up its tries is no longer due although it was never loaded, so it stops
    // holding a day up. With a limit of 5, a file with 4 tries gets one more and a file with 5
    // gets none until its tries are reset.
    return text(r, "status") != kLoaded && whole(r.value(QStringLiteral("loadtries"))) < MAX_LOADTRIES;
}

bool BackgroundloadsModel::hasDayFinishedLoading(int day, bool restOfFiles) const {
    // A list that could not be read counts as finished, so whoever waits for the day is not held
    // up by it. An empty list gives the same answer through none_of.
    if (!loaded_) return true;
    const Rule rule = ruleFor(true, restOfFiles);
    const QString language = settingLanguage();
    return std::none_of(records_.begin(), records_.end(),
                        [&](const QVariantMap& r) { return isDue(r, day, rule, language); });
}

QList<QVariantMap> BackgroundloadsModel::getUnfinishedFilesUntilDay(int day, bool restOfFiles) const {
    QList<QVariantMap> out;
    const Rule rule = ruleFor(false, restOfFiles);
    const QString language = settingLanguage();
    for (const QVariantMap& r : records_)
        if (isDue(r, day, rule, language)) {
            // The type is put into a copy, so the list's own records stay as they came from the
            // table.
            QVariantMap record = r;
            record.insert(QStringLiteral("type"), kDefault);
            out << record;
        }
    return out;
}

// Counts the files of exactly this day: for day 3, a day 2 file still due appears in
// getUnfinishedFilesUntilDay() but adds nothing here.
quint32 BackgroundloadsModel::getUnfinishedFilesizeUntilDay(int day, bool restOfFiles) const {
    Rule rule = ruleFor(false, restOfFiles);
    rule.onlyThatDay = true;
    const QString language = settingLanguage();
    quint32 sum = 0;
    for (const QVariantMap& r : records_)
        if (isDue(r, day, rule, language)) {
            bool ok = false;
            const qulonglong size = text(r, "filesize").trimmed().toULongLong(&ok);
            // A size that is missing or not a whole number adds nothing, so the sum can be lower
            // than what is really loaded.
            if (ok) sum += quint32(size);
        }
    return sum;
}

// Lays the status and tries kept by save() over a card's row, so a result saved in this run wins
// over what the row says. Records of other types come back unchanged.
QVariantMap BackgroundloadsModel::withOutcome(const QVariantMap& record) const {
    QVariantMap r = record;
    const QString type = typeOf(record);
    if (type == QLatin1String("reflink")) {
        const auto it = outcomes_.constFind(keyOf(record));
        if (it != outcomes_.constEnd())
            for (auto f = it->constBegin(); f != it->constEnd(); ++f)
                r.insert(f.key(), f.value());
    }
    return r;
}

QList<QVariantMap> BackgroundloadsModel::galleryEntries(int gallery_group_id) const {
    QList<QVariantMap> out;
    for (const DBRow& row : Start::current().galleriesModel().rows()) {
        if (whole(row.value(QStringLiteral("gallery_group_id"))) != gallery_group_id) continue;
        out << row.toMap();
    }
    // The sort is stable, so entries with equal "sort" keep the order in which the galleries model
    // holds them.
    std::stable_sort(out.begin(), out.end(), [](const QVariantMap& a, const QVariantMap& b) {
        return whole(a.value(QStringLiteral("sort"))) < whole(b.value(QStringLiteral("sort")));
    });
    return out;
}

// One entry can yield two records, the picture and its preview, with the same id, folder and size.
// Each has its own name, status and tries, and "is_preview" is what later leads save() to the
// right columns.
QList<QVariantMap> BackgroundloadsModel::getUnfinishedGalleryFiles(int gallery_group_id) const {
    QList<QVariantMap> out;
    const QString language = settingLanguage();
    for (const QVariantMap& e : galleryEntries(gallery_group_id)) {
        // Entries not yet made available are passed over, so they do not keep a group from
        // counting as finished.
        if (whole(e.value(QStringLiteral("is_available"))) != 1 || !isFor(e, language)) continue;
        const QString lang = text(e, "lang");
        QVariantMap base{{"id", e.value(QStringLiteral("id"))},
                         {"type", QStringLiteral("gallery")},
                         {"filepath", e.value(QStringLiteral("filepath"))},
                         {"filesize", e.value(QStringLiteral("filesize"))},
                         {"lang", lang},
                         {"filetype", e.value(QStringLiteral("filetype"))}};
        // The picture, then its preview when the entry has one.
        for (bool preview : {false, true}) {
            const QVariant name = e.value(galleryColumn("filename", preview));
            const QVariant status = e.value(galleryColumn("status", preview));
            // The picture's tries are a number and the preview's are text; whole() reads both.
            const int tries = whole(e.value(galleryColumn("loadtries", preview)));
            // Only the preview is skipped for want of a name, since an entry may have none.
            if ((preview && !isSet(name)) || status.toString() == kLoaded || tries >= MAX_LOADTRIES) continue;
            QVariantMap file = base;
            file.insert(QStringLiteral("is_preview"), preview);
            file.insert(QStringLiteral("filename"), name);
            file.insert(QStringLiteral("status"), status);
            file.insert(QStringLiteral("loadtries"), tries);
            out << file;
        }
    }
    return out;
}

bool BackgroundloadsModel::hasGalleryFinishedLoading(int gallery_group_id) const {
    // A group without entries counts as finished, and so does one whose remaining files have used
    // up their tries.
    return getUnfinishedGalleryFiles(gallery_group_id).isEmpty();
}

QList<QVariantMap> BackgroundloadsModel::getUnfinishedReflinkFiles() const {
    QList<QVariantMap> out;
    for (const DBRow& row : Start::current().reflinksModel().rows()) {
        QVariantMap r = row.toMap();
        // The type has to be in place before withOutcome(), which looks for it and builds the key
        // from it.
        r.insert(QStringLiteral("type"), QStringLiteral("reflink"));
        r = withOutcome(r);
        if (text(r, "status") != kLoaded && whole(r.value(QStringLiteral("loadtries"))) < MAX_LOADTRIES)
            out << r;
    }
    return out;
}

bool BackgroundloadsModel::isFileInBackgroundload(const QString& filename, const QString& language,
                                                  bool checkStartwith) const {
    for (const QVariantMap& r : records_) {
        if (!isFor(r, language)) continue;
        const QString name = text(r, "filename");
        // With checkStartwith, "forest" finds "forest.jpg" but also "forest2.jpg", and an empty
        // name finds the first record that fits the language.
        if (name == filename || (checkStartwith && name.startsWith(filename))) return true;
    }
    return false;
}

bool BackgroundloadsModel::isFileLoaded(const QString& filename, const QString& language) const {
    return std::any_of(records_.begin(), records_.end(), [&](const QVariantMap& r) {
        return isFor(r, language) && text(r, "filename") == filename && text(r, "status") == kLoaded;
    });
}

bool BackgroundloadsModel::listsPicture(const QString& name) const {
    // The name comes without an extension, hence the test on its beginning. With "default" as the
    // language, isFor() accepts just the records meant for every language; a picture listed only
    // under "en" is not found.
    return isFileInBackgroundload(name, QStringLiteral("default"), true);
}

// Goes by the status in the list and does not look into storage.
bool BackgroundloadsModel::pictureStored(const QString& name) const {
    const QString any = QStringLiteral("default");
    return isFileLoaded(name + QStringLiteral(".jpg"), any) ||
           isFileLoaded(name + QStringLiteral(".png"), any);
}

MainView* BackgroundloadsModel::downloadPicture(display::DisplayObjectContainer* holder, const QString& name,
                                                double width, std::function<void(bool)> done) {
    auto* bar = new BgloadInline({name + QStringLiteral(".jpg"), name + QStringLiteral(".png")}, width,
                                 QStringLiteral("default"), std::move(done));
    holder->addChild(bar);
    // Centres the bar on the holder's origin: a bar 300 wide reaches from -150 to 150.
    bar->setPosition(-bar->width() / 2, -bar->height() / 2);
    bar->startBgload();
    return bar;
}

QList<QVariantMap> BackgroundloadsModel::getFilesByFilenames(const QStringList& filenames,
                                                             const QString& lang) const {
    QList<QVariantMap> out;
    // The names form the outer loop, so the result follows their order. A name given twice brings
    // its records twice.
    for (const QString& name : filenames)
        for (const QVariantMap& r : records_)
            if (text(r, "filename") == name && isFor(r, lang) && text(r, "status") != kLoaded) out << r;
    return out;
}

QVariantMap BackgroundloadsModel::getFileByFilename(const QString& filename, const QString& lang) const {
    const QList<QVariantMap> found = getFilesByFilenames({filename}, lang);
    return found.isEmpty() ? QVariantMap() : found.first();
}

// The first record in list order decides when a name is listed for several languages. An empty
// result means an unlisted name or a record without a language.
QString BackgroundloadsModel::getLangOfFile(const QString& filename) const {
    for (const QVariantMap& r : records_)
        if (text(r, "filename") == filename) return text(r, "lang");
    return QString();
}

void BackgroundloadsModel::resetFileByFilename(const QString& filename) {
    for (QVariantMap& r : records_)
        if (text(r, "filename") == filename) {
            r.insert(QStringLiteral("status"), kNotLoaded);
            r.insert(QStringLiteral("loadtries"), 0);
            // save() goes over records_ again while this loop is running. That works because it
            // only changes values in place; adding or removing records there would break the
            // loop's reference.
            save(r);
        }
}

// Resets the rows in memory first, so the files are due again before the tables are written.
// resetAll widens only this part, to files already loaded; the updates below touch just the rows
// marked "error".
void BackgroundloadsModel::resetFailedFiles(bool resetAll, std::function<void()> cb) {
    for (DBRow& row : Start::current().galleriesModel().galleries())
        for (bool preview : {false, true})
            if (resetAll || row.value(galleryColumn("status", preview)).toString() != kLoaded) {
                row.insert(galleryColumn("status", preview), kNotLoaded);
                // The preview's tries are text here for the same reason as in save().
                row.insert(galleryColumn("loadtries", preview),
                           preview ? QVariant(QStringLiteral("0")) : QVariant(0));
            }
    for (QVariantMap& r : records_)
        if (resetAll || text(r, "status") != kLoaded) {
            r.insert(QStringLiteral("status"), kNotLoaded);
            r.insert(QStringLiteral("loadtries"), 0);
        }
    DBConnection* db = DBConnection::getInstance();
    db->exec(QStringLiteral("UPDATE backgroundloads SET status = ?, loadtries = 0 WHERE status = ?"),
             {kNotLoaded, QStringLiteral("error")}, {});
    db->exec(QStringLiteral("UPDATE reflinks SET status = ?, loadtries = 0 WHERE status = ?"),
             {kNotLoaded, QStringLiteral("error")}, {});
    db->exec(QStringLiteral("UPDATE galleries SET status = ?, loadtries = 0 WHERE status = ?"),
             {kNotLoaded, QStringLiteral("error")}, {});
    // Only this last of the four updates carries cb, so one reset does not call it several times.
    // The update's result is not looked at.
    db->exec(QStringLiteral(
                 "UPDATE galleries SET status_preview = ?, loadtries_preview = 0 WHERE status_preview = ?"),
             {kNotLoaded, QStringLiteral("error")}, [cb](std::optional<qint64>) {
                 if (cb) cb();
             });
}

void BackgroundloadsModel::save(const QVariantMap& entry, std::function<void()> cb) {
    const QString type = typeOf(entry);
    const QVariant id = entry.value(QStringLiteral("id"));
    const QString status = text(entry, "status");
    const int tries = whole(entry.value(QStringLiteral("loadtries")));
    const bool preview =
        type == QLatin1String("gallery") && entry.value(QStringLiteral("is_preview")).toBool();
    // A gallery entry keeps its preview's tries in a text column.
    const QVariant triesValue = preview ? QVariant(QString::number(tries)) : QVariant(tries);
    QString sql;
    if (type == QLatin1String("reflink")) {
        // Kept under the same key that withOutcome() looks up, so the next
        // getUnfinishedReflinkFiles() sees the new status.
        outcomes_.insert(keyOf(entry), QVariantMap{{"status", status}, {"loadtries", tries}});
        Start::current().reflinksModel().noteLoadStatus(id.toLongLong(), status, tries);
        sql = QStringLiteral("UPDATE reflinks SET status = ?, loadtries = ? WHERE id = ?");
    } else if (type == QLatin1String("gallery")) {
        // The gallery's own rows hold the outcome, in memory and in the table: the gallery
        // section reads them, and making a picture available again writes them back whole.
        Start::current().galleriesModel().save(QVariantMap{{QStringLiteral("id"), id},
                                                           {galleryColumn("status", preview), status},
                                                           {galleryColumn("loadtries", preview), triesValue}},
                                               [cb](std::optional<DBRows>) {
                                                   if (cb) cb();
                                               });
        // The galleries model has taken over both the write and cb, so the update at the end must
        // not run as well.
        return;
    } else {
        // Changes the list before the table, so a file just saved as loaded is no longer handed
        // out while the write is pending.
        for (QVariantMap& r : records_)
            if (r.value(QStringLiteral("id")) == id) {
                r.insert(QStringLiteral("status"), status);
                r.insert(QStringLiteral("loadtries"), tries);
            }
        sql = QStringLiteral("UPDATE backgroundloads SET status = ?, loadtries = ? WHERE id = ?");
    }
    // Both statements take status, tries and id in this order. cb runs when the database reports
    // back, whatever the result.
    DBConnection::getInstance()->exec(sql, {status, triesValue, id}, [cb](std::optional<qint64>) {
        if (cb) cb();
    });
}

QString BackgroundloadsModel::typeOf(const QVariantMap& record) {
    const QString type = text(record, "type");
    return type.isEmpty() ? kDefault : type;
}

// Gives for example "default/12", "reflink/3" or "gallery/7/1" for a preview. The kind keeps equal
// ids from different tables apart.
QString BackgroundloadsModel::keyOf(const QVariantMap& record) {
    const QString type = typeOf(record);
    const QString id = record.value(QStringLiteral("id")).toString();
    if (type == QLatin1String("gallery"))
        return galleryKey(id, record.value(QStringLiteral("is_preview")).toBool());
    return type + QLatin1Char('/') + id;
}

QString BackgroundloadsModel::localFileName(const QVariantMap& record, const QString& language) {
    const QString type = typeOf(record);
    const QString filename = text(record, "filename");
    if (!isPlainPart(filename)) return QString();
    // A card's folder and name come from the server as they stand: the card rule first.
    if (type == QLatin1String("reflink") &&
        !ReflinksModel::isSafeCardFile(text(record, "filepath"), filename))
        return QString();
    const QString lang = text(record, "lang");
    // German files and files for every language keep their plain name. With language "en", a
    // picture "x.jpg" of lang "en" becomes "assets/picture/en/x_en.jpg"; with "de" it is
    // "assets/picture/x.jpg". Cards have no language versions.
    const bool version =
        language != QLatin1String("de") && lang != kDefault && type != QLatin1String("reflink");
    if (version && !isPlainPart(language)) return QString();
    QStringList parts{QStringLiteral("assets")};
    if (type == QLatin1String("reflink") || isSet(record.value(QStringLiteral("filepath")))) {
        const auto folder = pathParts(text(record, "filepath"));
        // A card comes this way even without a folder, and is refused here rather than placed
        // directly under "assets".
        if (!folder || folder->isEmpty()) return QString();
        parts << *folder;
    } else {
        const QString filetype = text(record, "filetype");
        // The type becomes a folder name, so only the three known words get through.
        if (!isMediaFolder(filetype)) return QString();
        parts << filetype;
    }
    if (version)
        parts << language << languageVersion(filename, language);
    else
        parts << filename;
    return parts.join(QLatin1Char('/'));
}

// Unlike localFileName(), this uses the record's own language and leaves the filename without a
// language ending, so the two results differ in more than their first folders.
QString BackgroundloadsModel::remotePath(const QVariantMap& record) {
    const QString type = typeOf(record);
    const QString filename = text(record, "filename");
    if (!isPlainPart(filename)) return QString();
    if (type == QLatin1String("reflink") &&
        !ReflinksModel::isSafeCardFile(text(record, "filepath"), filename))
        return QString();
    QStringList parts;
    if (type == QLatin1String("reflink")) {
        const auto folder = pathParts(text(record, "filepath"));
        if (!folder) return QString();
        parts << *folder;
    } else {
        const QString lang = text(record, "lang");
        if (!isPlainPart(lang)) return QString();
        if (isSet(record.value(QStringLiteral("filepath")))) {
            const auto folder = pathParts(text(record, "filepath"));
            if (!folder) return QString();
            // A record with its own folder gets only the language added; the day plays no part in
            // its address.
            parts << *folder << lang;
        } else {
            const QString filetype = text(record, "filetype");
            if (!isMediaFolder(filetype)) return QString();
            // Day 3 gives the folder "ep3"; a missing day is read as 0 and gives "ep0".
            parts << QStringLiteral("backgroundloads") << filetype << lang
                  << QStringLiteral("ep") + QString::number(whole(record.value(QStringLiteral("day"))));
        }
    }
    parts << filename;
    QString path;
    // The slashes are added outside encoded(), so they remain separators while "a b.jpg" turns
    // into "a%20b.jpg".
    for (const QString& p : parts)
        path += QLatin1Char('/') + encoded(p);
    return path;
}
