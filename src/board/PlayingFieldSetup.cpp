// Building the board: the layout the level plays, its cell codes turned into records, the
// colours of new blocks, the wildcards of the start.
#include "board/PlayingField.h"
#include "core/Log.h"

#include "core/Config.h"
#include "platform/Trace.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace {

struct OverlayToken {
    const char* name;
    RecordKind kind;
    std::uint8_t layer;
};

constexpr OverlayToken OVERLAYS[] = {
    {"g1", RecordKind::Ice, 1},      {"g2", RecordKind::Ice, 2},   {"g3", RecordKind::Ice, 3},
    {"g4", RecordKind::Ice, 4},      {"c1", RecordKind::Cross, 1}, {"c2", RecordKind::Cross, 2},
    {"l1", RecordKind::Lock, 1},     {"l2", RecordKind::Lock, 2},  {"o1", RecordKind::Obstacle, 1},
    {"o2", RecordKind::Obstacle, 2},
};

bool isNoCell(const QString& code) {
    return code.isEmpty() || code == QLatin1String("0");
}

// A layout argument as the number it stands for; NaN when it is not one.
float number(const QString& text) {
    bool ok = false;
    const float value = text.trimmed().toFloat(&ok);
    return ok && !text.trimmed().isEmpty() ? value : std::nanf("");
}

} // namespace

void PlayingField::chooseLayout() {
    if (!BoardLevel::isUnset(level_.playingfield_current)) {
        QString error;
        const auto saved = BoardLevel::parseLayoutText(level_.playingfield_current, &error);
        const QString fault = saved ? level_.layoutFault(*saved) : QString();
        if (saved && !saved->isEmpty() && fault.isEmpty()) {
            options_ = *saved;
            return;
        }
        if (saved) error = fault.isEmpty() ? QStringLiteral("it has no rows") : fault;
        // A saved board that cannot be read is dropped: the level starts from its own layout.
        const QString message =
            QStringLiteral("level %1: saved board not used: %2").arg(level_.id).arg(error);
        reportError(message);
    }
    const BoardLevel::Layout* layout = &level_.playingfield;
    if (level_.stars_earned == 1 && !level_.playingfield2.isEmpty()) layout = &level_.playingfield2;
    if (level_.stars_earned == 2 && !level_.playingfield3.isEmpty()) layout = &level_.playingfield3;
    // A deep copy: the codes gain their colour tokens, the level's own lists stay as they are.
    options_.clear();
    for (const QStringList& row : *layout)
        options_.append(QStringList(row.begin(), row.end()));
}

void PlayingField::reportError(const QString& message) const {
    if (quiet_) return;
    qCWarning(logBoard).noquote() << "board:" << message;
    platform::trace(QStringLiteral("error"), QStringLiteral("board"), {{QStringLiteral("message"), message}});
}

void PlayingField::setupField() {
    BoardState fresh;
    s_ = fresh;
    kinds_.clear();
    defaults_.clear();
    portals_.clear();
    topExits_.clear();
    if (!level_.bonus_chance) level_.bonus_chance = BoardLevel::BONUS_CHANCE_DEFAULT;
    // Entry i is the chance for r = i, so the bonus chance is exactly its percentage.
    for (int i = 0; i < 100; ++i)
        s_.bonuschance[std::size_t(i)] = *level_.bonus_chance >= i + 1 ? 1 : 0;

    if (level_.colorshift_amount >= 999)
        s_.pendingColorshifts.push_back({1, true});
    else if (level_.colorshift_amount > 0)
        s_.pendingColorshifts.assign(std::size_t(level_.colorshift_amount + 1), {1, false});

    kinds_.push_back(BlockKind::wildcard());
    s_.colorCount = std::min(int(level_.colors.size()), 127);
    for (int bonus = 0; bonus < 2; ++bonus)
        for (const BoardLevel::Color& entry : level_.colors) {
            const int palette = BlockKind::paletteIndex(entry.color);
            BlockKind kind = palette < 0 ? BlockKind{entry.color, BlockKind::Type::Block, "", ""}
                             : bonus     ? BlockKind::bonus(palette)
                                         : BlockKind::plain(palette);
            if (palette < 0 && bonus) kind.type = BlockKind::Type::Bonus;
            kinds_.push_back(kind);
        }
    // Each kind's colour by the first level colour of that value, so equal colours share a number.
    colorCodes_.assign(kinds_.size(), 0);
    for (std::size_t k = 1; k < kinds_.size(); ++k)
        for (int i = 0; i < s_.colorCount; ++i)
            if (level_.colors[i].color == kinds_[k].color) {
                colorCodes_[k] = std::uint8_t(i + 1);
                break;
            }

    // The level format allows no larger board; a layout made in code is cut to that size.
    s_.rows = std::min(int(options_.size()), BoardLevel::MAX_ROWS);
    s_.cols = s_.rows ? std::min(int(options_.first().size()), BoardLevel::MAX_COLS) : 0;

    // Hints come by themselves on easy levels only: by the level's difficulty, or without one,
    // while a third of the stars or fewer are earned. Read once: the moves ask on every turn.
    const bool derived = BoardLevel::isUnset(level_.difficulty);
    hintsEasy_ =
        level_.id != VIDEOHINT_EXCLUDE_ID &&
        (level_.difficulty == QLatin1String("leicht") ||
         (derived && level_.stars_max > 0 && double(level_.stars_earned) / level_.stars_max * 100 <= 33));

    // The level's weights and anchor columns do not change during a play.
    colorSteps_.clear();
    for (const BoardLevel::Color& entry : level_.colors) {
        const double weight = level_.calcColorPct(entry);
        colorSteps_.push_back(!(weight > 0) ? 0 : weight >= 1e6 ? 1000000 : int(std::ceil(weight)));
    }
    // Running sums of the steps, and per colour the steps of all colours of its value, so no draw
    // sums the weights again.
    const std::size_t count = colorSteps_.size();
    colorPrefix_.assign(count, 0);
    colorValueSteps_.assign(count, 0);
    for (std::size_t i = 0, sum = 0; i < count; ++i) {
        sum += std::size_t(colorSteps_[i]);
        colorPrefix_[i] = int(sum);
        for (std::size_t j = 0; j < count; ++j)
            if (level_.colors[qsizetype(j)].color == level_.colors[qsizetype(i)].color)
                colorValueSteps_[j] += colorSteps_[i];
    }
    // For the usual small totals, each step's colour in a table: one read instead of a walk.
    colorOfStep_.clear();
    if (count > 0 && count <= 256 && colorPrefix_.back() <= 4096)
        for (std::size_t i = 0; i < count; ++i)
            colorOfStep_.resize(std::size_t(colorPrefix_[i]), std::uint8_t(i));
    plainKindOf_.clear();
    bonusKindOf_.clear();
    for (const BoardLevel::Color& entry : level_.colors) {
        plainKindOf_.push_back(kindOfColor(entry.color, false));
        bonusKindOf_.push_back(kindOfColor(entry.color, true));
    }
    // The refill's draw: per step of the sums its colour's plain kind, then per step its bonus
    // kind, where every step's colour has both (else the general draw serves).
    kindOfStep_.clear();
    stepTotal_ = colorOfStep_.empty() || s_.colorCount == 0 ? 0 : colorPrefix_.back();
    for (int bonus = 0; bonus < 2 && stepTotal_ > 0; ++bonus)
        for (std::uint8_t color : colorOfStep_)
            kindOfStep_.push_back(std::uint8_t((bonus ? bonusKindOf_ : plainKindOf_)[color]));
    if (std::any_of(plainKindOf_.begin(), plainKindOf_.end(), [](int k) { return k < 0; }) ||
        std::any_of(bonusKindOf_.begin(), bonusKindOf_.end(), [](int k) { return k < 0; }))
        kindOfStep_.clear();
    ankerCols_.assign(std::size_t(s_.cols), true);
    const QString& limit = level_.anker_collimit;
    if (!BoardLevel::isUnset(limit) && limit != QLatin1String("undefined")) {
        const QStringList items = limit.split(u',');
        for (int col = 0; col < s_.cols; ++col)
            ankerCols_[std::size_t(col)] = items.contains(QString::number(col));
    }
    s_.cells.reset(s_.cols * s_.rows);
    s_.codes.fill(0);
    s_.topRow.fill(-1);
    s_.bottomRow.fill(-1);
    std::vector<ResolveEntry> water;
    for (int row = 0; row < s_.rows; ++row) {
        QStringList& codes = options_[row];
        for (int col = 0; col < s_.cols && col < codes.size(); ++col) {
            if (isNoCell(codes[col])) continue;
            if (s_.topRow[std::size_t(col)] < 0) s_.topRow[std::size_t(col)] = row;
            s_.bottomRow[std::size_t(col)] = row;
            s_.cellRows[std::size_t(col)] |= 1u << unsigned(row);
            setupCell(col, row, codes[col], water);
        }
    }
    for (int col = 0; col < s_.cols; ++col)
        for (int exit : portals_) {
            const BoardRecord& x = rec(exit);
            if (x.kind == RecordKind::PortalExit && x.col == col && x.row == getTopRow(col))
                topExits_.push_back({exit, getPortalentry(x.group)});
        }
    // The random bomb's pick goes by the blocks' places in their list, which never change.
    blockPlace_.assign(s_.blocks.size(), 0);
    for (std::size_t place = 0; place < defaults_.size(); ++place)
        blockPlace_[std::size_t(defaults_[place])] = std::uint8_t(place);
    fillRandomWildcards();
    rebuildFireBlockGroups();
    if (!water.empty() && listener_) listener_->processBlockResolve(water, false);
}

int PlayingField::addOverlay(RecordKind kind, int col, int row, std::uint8_t layer, char direction,
                             bool isInit) {
    // Live from the start, so it goes straight onto its cell's list of live records (giveView
    // would move it there from the list of dead ones).
    const int index = appendRecord(kind, col, row, s_.nextId++);
    BoardRecord& r = rec(index);
    r.payload = layer;
    // Set before the view is made: a view shows its record as it is when it comes.
    r.direction = direction;
    r.isInit = isInit;
    reportViewAdded(index);
    return index;
}

void PlayingField::setupCell(int col, int row, QString& code, std::vector<ResolveEntry>& water) {
    bool startsEmpty = false, wildcard = false, hasColor = false, fire = false, hidesBlock = false;
    int colorNumber = 0;
    for (const QString& token : code.split(u'_')) {
        const QStringList parts = token.split(u'-');
        const QString& name = parts.first();
        const QString arg = parts.size() > 1 ? parts.at(1) : QString();
        if (name == QLatin1String("1")) continue;
        if (name == QLatin1String("2")) {
            startsEmpty = true;
        } else if (name == QLatin1String("color")) {
            hasColor = true;
            colorNumber = arg.toInt(); // missing or not a number: 0
        } else if (name == QLatin1String("wc")) {
            wildcard = true;
        } else if (name == QLatin1String("porte") || name == QLatin1String("porta")) {
            const float group = number(arg);
            if (std::isnan(group)) continue;
            const int index =
                addOverlay(name == QLatin1String("porte") ? RecordKind::PortalEntry : RecordKind::PortalExit,
                           col, row, 0);
            rec(index).group = group;
        } else if (name == QLatin1String("chain")) {
            if (arg.isEmpty()) continue;
            // A side of more than one letter is a side it can never be hit from.
            addOverlay(RecordKind::Chain, col, row, 0, arg.size() == 1 ? arg.at(0).toLatin1() : '?');
            hidesBlock = true;
        } else if (name == QLatin1String("ank")) {
            addOverlay(RecordKind::Anker, col, row, 0);
        } else if (name == QLatin1String("wass")) {
            const int index = addOverlay(RecordKind::Water, col, row, 0);
            water.push_back({ResolveEntry::Kind::Water, rec(index).id, col, row, 0});
            BoardEvent e;
            e.type = BoardEvent::Type::WaterTile;
            e.index = index;
            e.id = rec(index).id;
            emit(e);
        } else if (name == QLatin1String("fire")) {
            const int index = addOverlay(RecordKind::Fire, col, row, 0, 0, true);
            addFireBlockToGroup(index);
            fire = true;
        } else if (name == QLatin1String("cs")) {
            const int index = addOverlay(RecordKind::Colorshift, col, row, 0);
            rec(index).is_original = true;
        } else if (name == QLatin1String("b")) {
            if (parts.size() < 3) continue;
            if (parts.at(2) == QLatin1String("0"))
                placeBomb(col, row, number(parts.at(1)), 0);
            else
                s_.pendingBombs.push_back({col, row, number(parts.at(1)), number(parts.at(2))});
        } else {
            for (const OverlayToken& overlay : OVERLAYS)
                if (name == QLatin1String(overlay.name)) {
                    addOverlay(overlay.kind, col, row, overlay.layer);
                    if (overlay.kind == RecordKind::Obstacle) hidesBlock = true;
                }
        }
    }

    // The cell's colour: its token where the level uses that colour, a plain kind of the level
    // for a palette colour it does not use, a draw by weight otherwise.
    int kind = -1;
    if (hasColor && colorNumber >= 0 && colorNumber < BlockKind::PALETTE_SIZE) {
        kind = kindOfColor(BlockKind::AVAILABLE_COLORS[std::size_t(colorNumber)], false);
        if (kind < 0 && s_.colorCount > 0) kind = 1 + random_.randomRange(0, s_.colorCount - 1);
    }
    if (kind < 0) kind = getRandomBlockKind(-1, true);

    const int index = appendRecord(RecordKind::Default, col, row);
    BoardRecord& block = rec(index);
    block.payload = std::uint8_t(wildcard ? 0 : kind);
    block.isHidden = fire;
    block.is_wildcard = wildcard;
    if (!startsEmpty && !hidesBlock) giveView(index);

    if (!hasColor)
        code += QStringLiteral("_color-%1").arg(BlockKind::paletteIndex(kinds_[std::size_t(kind)].color));
}

int PlayingField::kindOfColor(std::uint32_t color, bool bonus) const {
    const int first = bonus ? 1 + s_.colorCount : 1;
    for (int k = first; k < first + s_.colorCount; ++k)
        if (kinds_[std::size_t(k)].color == color) return k;
    return -1;
}

void PlayingField::fillRandomWildcards() {
    if (level_.wildcard_startrng <= 0) return;
    std::vector<int> candidates;
    for (int index : defaults_) {
        const BoardRecord& r = rec(index);
        if (r.live() && !r.isHidden && !r.is_wildcard) candidates.push_back(index);
    }
    for (int n = 0; n < level_.wildcard_startrng && !candidates.empty(); ++n) {
        const int pick = random_.randomRange(0, int(candidates.size()) - 1);
        const int index = candidates[std::size_t(pick)];
        candidates.erase(candidates.begin() + pick);
        rec(index).is_wildcard = true;
        shiftColorTo(index, 0, true, false);
    }
}

// Each colour is drawn with the chance of its share of the whole steps below its weight (a
// weight of 2.5 counts three steps, 0 or less none): one draw over the summed steps gives
// exactly the chances that a list holding each colour once per step would. The draw over all
// colours stands in the same file as its callers, so the block draw inlines it.
inline int PlayingField::drawColorIndex() const {
    const std::size_t count = colorPrefix_.size();
    const int total = colorPrefix_[count - 1];
    if (total == 0) return random_.randomRange(0, int(count) - 1);
    // A colour without steps never ends a run: the first sum above the pick is the colour's.
    const int pick = random_.randomRange(0, total - 1);
    if (!colorOfStep_.empty()) return colorOfStep_[std::size_t(pick)];
    int i = 0;
    while (pick >= colorPrefix_[std::size_t(i)])
        ++i;
    return i;
}

int PlayingField::getColorIndex(const std::uint32_t* exclude) const {
    const QList<BoardLevel::Color>& colors = level_.colors; // read only: no copy-on-write checks
    const int count = int(colorSteps_.size());
    if (count == 0) return -1;
    int excluded = -1;
    if (exclude)
        for (int i = 0; i < count && excluded < 0; ++i)
            if (colors[i].color == *exclude) excluded = i;
    if (excluded < 0) return drawColorIndex();
    const int total = colorPrefix_[std::size_t(count - 1)] - colorValueSteps_[std::size_t(excluded)];
    if (total == 0) return random_.randomRange(0, count - 1);
    int pick = random_.randomRange(0, total - 1);
    for (int i = 0; i < count; ++i) {
        if (colors[i].color == *exclude) continue;
        if (pick < colorSteps_[std::size_t(i)]) return i;
        pick -= colorSteps_[std::size_t(i)];
    }
    return count - 1;
}

std::uint32_t PlayingField::getColorOption(const std::uint32_t* exclude) const {
    const int index = getColorIndex(exclude);
    return index < 0 ? 0 : level_.colors[index].color;
}

int PlayingField::getRandomBlockKind(int colorIndex, bool init, const std::uint32_t* exclude) {
    const int r = random_.randomRange(0, 99);
    const bool bonus = !init && s_.bonuschance[std::size_t(r)] == 1;
    if (s_.colorCount == 0) return 0;
    int kind = -1;
    if (colorIndex >= 0 && colorIndex < BlockKind::PALETTE_SIZE) {
        kind = kindOfColor(BlockKind::AVAILABLE_COLORS[std::size_t(colorIndex)], bonus);
    } else {
        // A level colour's kind was found at set-up.
        const int index = !exclude && !colorPrefix_.empty() ? drawColorIndex() : getColorIndex(exclude);
        kind = index < 0 ? kindOfColor(0, bonus) : (bonus ? bonusKindOf_ : plainKindOf_)[std::size_t(index)];
    }
    if (kind >= 0) return kind;
    return (bonus ? 1 + s_.colorCount : 1) + random_.randomRange(0, s_.colorCount - 1);
}
