#include "story/NodesModel.h"
#include "core/Log.h"

#include "core/Start.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "platform/Trace.h"
#include "story/ChatTypesModel.h"
#include "story/PayloadValues.h"
#include "story/VariablesModel.h"

#include <QDateTime>
#include <QPointer>
#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// The id breaks ties, so the pages never overlap or leave a row out. One row more than a page
// tells whether another page follows, so a full last page costs no extra query.
const QString PAGE_SQL = QStringLiteral(
    "SELECT id, chapter_id, type, type_default, payload, status, sort, date_start, chat_type_id, clicks, day "
    "FROM nodes ORDER BY sort, chapter_id, id LIMIT ? OFFSET ?");

// Integer columns arrive as qint64; for them the generic conversion costs more than the read,
// at every start for every node. The result is toInt()'s.
int intOf(const QVariant& value) {
    return value.typeId() == QMetaType::LongLong ? int(*static_cast<const qint64*>(value.constData()))
                                                 : value.toInt();
}

bool matchesChat(const Node& n, int chatTypeId) {
    return chatTypeId == NodesModel::ANY_CHAT_TYPE || n.chat_type_id == chatTypeId;
}

bool isHistory(const Node& n) {
    return n.status == NodeStatus::Start || n.status == NodeStatus::Finished ||
           n.status == NodeStatus::Chosen;
}

// "HH:mm[:ss]", or "hh" (12-hour, no day period) for English; the digits are the same in
// every locale we format with, so no QLocale is needed.
QString clockText(int secondsOfDay, bool twelveHour, bool withSeconds) {
    // A step gives all the nodes it opens the same clock, and the next step mostly asks within
    // the same second: the last text of each form is kept.
    struct Kept {
        int secondsOfDay = -1;
        QString text;
    };
    static Kept kept[2][2];
    Kept& last = kept[twelveHour][withSeconds];
    if (last.secondsOfDay == secondsOfDay) return last.text;
    int h = secondsOfDay / 3600;
    const int m = (secondsOfDay / 60) % 60;
    const int sec = secondsOfDay % 60;
    if (twelveHour) {
        h %= 12;
        if (h == 0) h = 12;
    }
    const QChar text[8] = {QChar(u'0' + h / 10),   QChar(u'0' + h % 10),  QChar(u':'),
                           QChar(u'0' + m / 10),   QChar(u'0' + m % 10),  QChar(u':'),
                           QChar(u'0' + sec / 10), QChar(u'0' + sec % 10)};
    last.text = QString(text, withSeconds ? 8 : 5);
    last.secondsOfDay = secondsOfDay;
    return last.text;
}

// The local time of day now. The clock's time zone lookup is costly and a story step asks for
// many clocks within one second, so the answer is kept for that second.
int nowSecondsOfDay() {
    static qint64 cachedSecond = std::numeric_limits<qint64>::min();
    static int cachedValue = 0;
    const qint64 now = timekeeping::Clock::instance().now();
    const qint64 second = now >= 0 ? now / 1000 : (now - 999) / 1000;
    if (second != cachedSecond) {
        const QTime t = QDateTime::fromMSecsSinceEpoch(second * 1000).time();
        cachedValue = t.hour() * 3600 + t.minute() * 60 + t.second();
        cachedSecond = second;
    }
    return cachedValue;
}

// Seconds of the day of a "H:m[:s]" text; nullopt when a part is no number.
std::optional<qint64> secondsOf(const QString& time) {
    QStringList parts = time.split(QLatin1Char(':'));
    while (parts.size() < 3)
        parts << QStringLiteral("00");
    qint64 total = 0;
    const qint64 scale[3] = {3600, 60, 1};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const double v = parts.at(i).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v) || std::fabs(v) > 1e9) return std::nullopt;
        total += qint64(std::trunc(v)) * scale[i];
    }
    return total;
}

} // namespace

NodesModel::Relays& NodesModel::relays() {
    static Relays instance;
    return instance;
}

const QString& NodesModel::pageSql() {
    return PAGE_SQL;
}

NodesModel::NodesModel() {
    loadPage(1);
}

NodesModel::~NodesModel() {
    if (writesHeld_)
        dropWrites();
    else
        submitWrites(false);
}

// ---- loading ----

void NodesModel::loadPage(int page) {
    QPointer<NodesModel> self(this);
    // The connection parses the payloads while it still reads the page, and each run of rows
    // becomes nodes as it comes, while it is fresh in the cache.
    static const QStringList jsonColumns = {QStringLiteral("payload")};
    const qsizetype pageStart = nodes_.size();
    auto rowsSeen = std::make_shared<qsizetype>(0);
    DBConnection::getInstance()->queryInBlocks(
        pageSql(), {PAGE_SIZE + 1, qint64(PAGE_SIZE) * (page - 1)}, jsonColumns,
        [self, rowsSeen](const DBRows& rows) {
            if (!self) return;
            // The row past the page only tells that another page follows.
            const qsizetype wanted = qBound<qsizetype>(0, PAGE_SIZE - *rowsSeen, rows.size());
            *rowsSeen += rows.size();
            self->enterRows(rows, wanted);
        },
        [self, page, rowsSeen, pageStart](bool ok) {
            if (!self) return;
            if (!ok) {
                // A page is taken whole or not at all.
                self->dropNodesFrom(pageStart);
            } else if (*rowsSeen > PAGE_SIZE) {
                self->loadPage(page + 1);
                return;
            }
            self->dispatchEventWith(INIT);
        });
}

namespace {
// Whether a key of the record, or of a record inside it, holds a control character. No payload
// of ours has one; Qt orders such keys differently once written and read again (U+0000 most of
// all), so the record the game looks its keys up in would not be the one it writes back.
bool hasControlKeyIn(const QJsonValue& value, int depth);
bool hasControlKeyIn(const QJsonObject& object, int depth) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        for (const QChar c : it.key())
            if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
        if (hasControlKeyIn(it.value(), depth + 1)) return true;
    }
    return false;
}
bool hasControlKeyIn(const QJsonValue& value, int depth) {
    // Deeper than any payload of ours nests; the parser itself stops at a depth of its own.
    if (depth > 64) return false;
    if (value.isObject()) return hasControlKeyIn(value.toObject(), depth);
    if (value.isArray())
        for (const QJsonValue& item : value.toArray())
            if (hasControlKeyIn(item, depth + 1)) return true;
    return false;
}
} // namespace

bool NodesModel::hasControlKey(const QJsonObject& payload) {
    return hasControlKeyIn(payload, 0);
}

std::optional<Node> NodesModel::nodeFromRow(const DBRow& row) {
    // Every node of every page passes here: the values are read where they stand, not copied.
    static const QString id = QStringLiteral("id"), chapter = QStringLiteral("chapter_id"),
                         type = QStringLiteral("type"), typeDefault = QStringLiteral("type_default"),
                         status = QStringLiteral("status"), sort = QStringLiteral("sort"),
                         dateStart = QStringLiteral("date_start"), chatType = QStringLiteral("chat_type_id"),
                         clicks = QStringLiteral("clicks"), day = QStringLiteral("day"),
                         payloadKey = QStringLiteral("payload");
    Node n;
    n.id = intOf(row.valueRef(id));
    n.chapter_id = intOf(row.valueRef(chapter));
    n.setType(row.valueRef(type).toString());
    n.setTypeDefault(row.valueRef(typeDefault).toString());
    n.setStatus(row.valueRef(status).toString());
    n.sort = intOf(row.valueRef(sort));
    n.date_start = row.valueRef(dateStart).toString();
    n.chat_type_id = intOf(row.valueRef(chatType));
    n.clicks = intOf(row.valueRef(clicks));
    n.day = intOf(row.valueRef(day));
    const QVariant& payload = row.valueRef(payloadKey);
    if (payload.isNull()) return n; // no payload at all: a node without content
    // Parsed by the connection: a record, or a list that is valid JSON but no record.
    if (payload.typeId() == QMetaType::QJsonObject) {
        n.nodePayload = payload.toJsonObject();
        if (hasControlKey(n.nodePayload)) return std::nullopt;
        return n;
    }
    if (payload.typeId() == QMetaType::QJsonArray) return n;
    const QByteArray text = payload.toString().toUtf8();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error == QJsonParseError::NoError) {
        if (doc.isObject()) n.nodePayload = doc.object();
        if (hasControlKey(n.nodePayload)) return std::nullopt;
        return n;
    }
    // A single JSON value such as the column default "-1" is valid JSON but no record: the node
    // stays, without payload keys. Anything else does not parse.
    if (!text.trimmed().isEmpty()) {
        QJsonParseError wrapped;
        QJsonDocument::fromJson("[" + text + "]", &wrapped);
        if (wrapped.error == QJsonParseError::NoError) return n;
    }
    return std::nullopt;
}

void NodesModel::enterRows(const DBRows& rows, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i) {
        const DBRow& row = rows.at(i);
        std::optional<Node> n = nodeFromRow(row);
        if (!n) {
            // The table keeps the row; the story goes round it (a parent naming it finds no
            // child there).
            const int id = row.value(QStringLiteral("id")).toInt();
            logFault(QStringLiteral("payload/%1").arg(id), id,
                     QStringLiteral("payload is no JSON record the game can read; node left out"));
            continue;
        }
        appendNode(std::move(*n));
    }
}

Node& NodesModel::appendNode(Node node) {
    byId_.insert(node.id, nodes_.size());
    if (!chapterStarts_.contains(node.chapter_id) &&
        story::numberOr(node.nodePayload, QLatin1StringView("is_chapterstart")) == 1)
        chapterStarts_.insert(node.chapter_id, nodes_.size());
    nodes_.append(std::move(node));
    return nodes_.last();
}

void NodesModel::dropNodesFrom(qsizetype index) {
    nodes_.erase(nodes_.begin() + index, nodes_.end());
    byId_.removeFrom(index);
    chapterStarts_.removeIf([index](auto it) { return it.value() >= index; });
}

// ---- lookups ----

Node* NodesModel::getNodeById(int id) {
    const qsizetype place = byId_.find(id);
    return place < 0 ? nullptr : &nodes_[place];
}

void NodesModel::ensureClock(Node& node) {
    if (node.hasClock()) return;
    node.date_start =
        getNextNodeDate(story::textOf(node.nodePayload, QLatin1StringView("time")), SECONDS_PER_NODE);
    saveNode(node, Node::DATE_START);
}

NodeList NodesModel::getCurrentNodes(int chatTypeId) {
    NodeList out;
    for (Node& n : nodes_) {
        if (!n.isCurrent() || !matchesChat(n, chatTypeId)) continue;
        ensureClock(n);
        out.append(&n);
    }
    return out;
}

Node* NodesModel::getLatestNode(int chatTypeId) {
    Node* best = nullptr;
    for (Node& n : nodes_) {
        if (!matchesChat(n, chatTypeId)) continue;
        const bool decision = n.type == NodeType::Decision;
        const bool candidate = decision ? n.status == NodeStatus::Chosen
                                        : (n.status == NodeStatus::Finished || n.status == NodeStatus::Start);
        if (candidate && (!best || n.sort > best->sort)) best = &n;
    }
    return best;
}

Node* NodesModel::getLatestNodeBySort() {
    Node* latest = nullptr;
    for (Node& n : nodes_)
        if (!latest || n.sort > latest->sort) latest = &n;
    return latest;
}

Node* NodesModel::getLatestTextNode(int chatTypeId) {
    Node* best = nullptr;
    for (Node& n : nodes_) {
        if (!matchesChat(n, chatTypeId)) continue;
        bool candidate = false;
        if (n.type == NodeType::Text || n.type == NodeType::Image) {
            candidate = n.status == NodeStatus::Start || n.status == NodeStatus::Open ||
                        n.status == NodeStatus::Writing || n.status == NodeStatus::Finished;
            if (candidate && n.type == NodeType::Text)
                candidate = !textOfKey(story::textOf(n.nodePayload, QLatin1StringView("text_id")), true)
                                 .trimmed()
                                 .isEmpty();
        } else if (n.type == NodeType::Decision) {
            candidate = n.status == NodeStatus::Open || n.status == NodeStatus::Chosen;
        }
        if (!candidate || (best && n.sort <= best->sort)) continue;
        best = &n;
        ensureClock(n);
    }
    return best;
}

Node* NodesModel::getLatestTextNodeFinished(int chatTypeId) {
    Node* best = nullptr;
    for (Node& n : nodes_) {
        if (!matchesChat(n, chatTypeId)) continue;
        bool candidate = false;
        if (n.type == NodeType::Text || n.type == NodeType::Image)
            candidate = n.status == NodeStatus::Start || n.status == NodeStatus::Finished;
        else if (n.type == NodeType::Decision)
            candidate = n.status == NodeStatus::Chosen;
        if (!candidate || (best && n.sort <= best->sort)) continue;
        best = &n;
        ensureClock(n);
    }
    return best;
}

bool NodesModel::gendertypeAdmits(const QString& gendertype, const QString& gender,
                                  const QString& orientation) {
    const bool homo = orientation == QLatin1String("homo");
    const qsizetype cut = gendertype.indexOf(QLatin1Char('_'));
    if (cut < 0) return gendertype == gender;
    const bool sameGender = gendertype.left(cut) == gender;
    return (sameGender && !homo) || (!sameGender && homo);
}

NodeList NodesModel::getFinishedNodes(int chatTypeId, int limit) {
    bool hasGender = false;
    const QString gender = variableValue(QStringLiteral("geschlecht"), &hasGender);
    const QString orientation = variableValue(QStringLiteral("popup_orientierung"));
    // From the newest back, so that a long story stops at the limit.
    NodeList out;
    for (auto it = nodes_.rbegin(); it != nodes_.rend() && (limit <= 0 || out.size() < limit); ++it) {
        Node& n = *it;
        if (n.chat_type_id != chatTypeId || !isHistory(n)) continue;
        if (hasGender) {
            const QString gendertype = story::textOf(n.nodePayload, QLatin1StringView("gendertype"));
            if (!gendertype.isEmpty() && gendertype != QLatin1String("default") &&
                !gendertypeAdmits(gendertype, gender, orientation))
                continue;
        }
        out.append(&n);
    }
    std::reverse(out.begin(), out.end());
    return out;
}

QString NodesModel::getChatEntryTime(const Node& node, int) {
    if (node.hasClock() && node.date_start != QLatin1String("00:00") &&
        node.date_start != QLatin1String("NaN:NaN"))
        return node.date_start;
    // Rare once every shown node keeps its clock; in the language's format all the same, so that
    // one chat never mixes the 12-hour and the 24-hour clock.
    return clockText(nowSecondsOfDay(), clocksInEnglish(), false);
}

bool NodesModel::clocksInEnglish() const {
    return Start::current().settingsModel().getLangugeString() == QLatin1String("en");
}

int NodesModel::clockSeconds(const QString& time, int secondsToAdd) {
    std::optional<qint64> seconds;
    if (!time.isEmpty() && time != QLatin1String("null")) seconds = secondsOf(time);
    // No usable fixed clock: the current time of day.
    if (!seconds) seconds = nowSecondsOfDay();
    qint64 total = (*seconds + secondsToAdd) % 86400;
    if (total < 0) total += 86400;
    return int(total);
}

QString NodesModel::clockOf(int secondsOfDay, bool english, bool withSeconds) {
    return clockText(secondsOfDay, english, withSeconds);
}

void NodesModel::storeNodeTime(int secondsOfDay, bool english) {
    const QString text = clockText(secondsOfDay, english, true);
    Start::current().settingsModel().setSetting(QStringLiteral("node_time"), text, false);
    markNodeTime(text);
}

QString NodesModel::getNextNodeDate(const QString& time, int secondsToAdd) {
    const bool english = clocksInEnglish();
    const int seconds = clockSeconds(time, secondsToAdd);
    storeNodeTime(seconds, english);
    return clockText(seconds, english, false);
}

QList<int> NodesModel::getGroupMembers(const QVariantMap& chatType, bool onlyactive) {
    QList<int> members;
    const QString title = chatType.value(QStringLiteral("groupchat_title")).toString();
    if (!title.isEmpty()) {
        for (const QString& part : title.split(QLatin1Char(','))) {
            const std::optional<qint64> id = story::leadingInteger(part);
            if (id) members.append(int(*id));
        }
    }
    const int ownId = chatType.value(QStringLiteral("id")).toInt();
    for (const StatusLine& line : statusLinesOf(ownId)) {
        const Node& n = nodes_.at(line.index);
        if (n.chat_type_id != ownId || n.type_default != NodeType::Textstatus) continue;
        if (onlyactive && n.status == NodeStatus::Closed) continue;
        const QString& member = line.said.member(n.nodePayload);
        if (member.isEmpty() || member == QLatin1String("0")) continue;
        const int memberId = int(story::integerValue(member));
        if (memberId == ownId) continue;
        const QString& statusType = line.said.statusType(n.nodePayload);
        if (statusType.isEmpty() || statusType == QLatin1String("addgroupmember")) {
            if (!members.contains(memberId)) members.append(memberId);
        } else if (statusType == QLatin1String("removegroupmember")) {
            members.removeAll(memberId);
        }
    }
    return members;
}

const QList<NodesModel::StatusLine>& NodesModel::statusLinesOf(int chatTypeId) {
    if (statusLinesSize_ != nodes_.size() || statusLinesData_ != nodes_.constData()) {
        statusLines_.clear();
        for (qsizetype i = 0; i < nodes_.size(); ++i)
            if (nodes_.at(i).type_default == NodeType::Textstatus)
                statusLines_[nodes_.at(i).chat_type_id].append(StatusLine{i, {}});
        statusLinesSize_ = nodes_.size();
        statusLinesData_ = nodes_.constData();
    }
    static const QList<StatusLine> none;
    const auto it = statusLines_.constFind(chatTypeId);
    return it == statusLines_.constEnd() ? none : *it;
}

QString NodesModel::getGroupchatTitle(const QVariantMap& chatType) {
    const QString header = textOfKey(QStringLiteral("groupmembers_header"), true);
    if (header.isEmpty()) return QString();
    return header + QString::number(chatType.value(QStringLiteral("id")).toInt());
}

Node* NodesModel::getNodeByPhonenumber(const QString& nummer) {
    Node* found = nullptr;
    for (Node& n : nodes_)
        if (n.type == NodeType::Anruf && story::textOf(n.nodePayload, QLatin1StringView("nummer")) == nummer)
            found = &n;
    return found;
}

Node* NodesModel::getFirstTextStatusFromChapter(int chapterSort) {
    for (Node& n : nodes_)
        if (n.chapter_id == chapterSort && n.type == NodeType::Textstatus) return &n;
    return nullptr;
}

Node* NodesModel::getChapterstartNode(int chapterSort) {
    // Chapter starts are content: the one found at loading stands unless a rewrite took the
    // mark away, and then the store is searched.
    auto it = chapterStarts_.constFind(chapterSort);
    if (it != chapterStarts_.constEnd()) {
        Node& n = nodes_[*it];
        if (n.chapter_id == chapterSort &&
            story::numberOr(n.nodePayload, QLatin1StringView("is_chapterstart")) == 1)
            return &n;
    }
    for (Node& n : nodes_)
        if (n.chapter_id == chapterSort &&
            story::numberOr(n.nodePayload, QLatin1StringView("is_chapterstart")) == 1)
            return &n;
    return nullptr;
}

int NodesModel::countNodesCurrentChapter(int chapterSort) {
    // The whole store: after a reload the played nodes stand behind the unopened ones of later
    // chapters, so stopping at the first later chapter would miss them.
    int count = 0;
    for (const Node& n : nodes_)
        if (n.chapter_id == chapterSort && n.type != NodeType::Decision &&
            (n.status == NodeStatus::Finished || n.status == NodeStatus::Open))
            ++count;
    return count;
}

void NodesModel::dispatchChatChange(int chat_type_id) {
    // The record only for a listener: the chat page asks at every message it shows.
    dispatchEventWith(CHAT_CHANGED, false,
                      hasEventListener(CHAT_CHANGED)
                          ? QVariant(QVariantMap{{QStringLiteral("chat_type_id"), chat_type_id}})
                          : QVariant());
}

// ---- small services ----

QString NodesModel::textOfKey(const QString& key, bool missingAsEmpty) {
    return Start::current().langModel().getLang(key, missingAsEmpty);
}

QString NodesModel::writingSpeed() const {
    return Start::current().settingsModel().getSettingString(QStringLiteral("writingspeed"));
}

bool NodesModel::isSkipDelayActive() const {
    if (skipDelayHeld_ >= 0) return skipDelayHeld_ == 1;
    return Start::current().settingsModel().isSkipDelayActive();
}

QString NodesModel::variableValue(const QString& name, bool* found) {
    Variable* v = Start::current().variablesModel().getVariableByName(name);
    if (found) *found = v != nullptr;
    return v ? v->value : QString();
}

DBRow* NodesModel::chatTypeRecord(int id) {
    return Start::current().chatTypesModel().getTypeById(id);
}

void NodesModel::logFault(const QString& key, int nodeId, const QString& message) {
    if (faultKeys_.contains(key)) return;
    faultKeys_.insert(key);
    const QString line = QStringLiteral("node %1: %2").arg(nodeId).arg(message);
    faults_.append(line);
    qCWarning(logStory).noquote() << "story:" << line;
    platform::trace(QStringLiteral("error"), QStringLiteral("story"),
                    {{QStringLiteral("node_id"), nodeId}, {QStringLiteral("message"), message}});
}

// ---- timers of the chapter progression ----

void NodesModel::setNextNodesTimeout(qint64 delayMs, std::function<void()> fn) {
    cancelNextNodesTimeout();
    timekeeping::Clock& clock = timekeeping::Clock::instance();
    nextNodesFn_ = std::move(fn);
    nextNodesDue_ = clock.elapsed() + delayMs;
    nextNodesTimeout_.start(delayMs, [this] {
        auto fn = std::move(nextNodesFn_);
        nextNodesFn_ = nullptr;
        if (fn) fn();
    });
}

void NodesModel::cancelNextNodesTimeout() {
    nextNodesTimeout_.stop();
    nextNodesFn_ = nullptr;
    heldRemaining_ = -1;
}

void NodesModel::holdNextNodesTimeout() {
    holdWrites();
    if (!nextNodesTimeout_.active()) return;
    nextNodesTimeout_.stop();
    heldRemaining_ = std::max<qint64>(0, nextNodesDue_ - timekeeping::Clock::instance().elapsed());
}

void NodesModel::resumeNextNodesTimeout() {
    releaseWrites();
    if (heldRemaining_ < 0 || !nextNodesFn_) return;
    const qint64 remaining = heldRemaining_;
    heldRemaining_ = -1;
    auto fn = std::move(nextNodesFn_);
    setNextNodesTimeout(remaining, std::move(fn));
}
