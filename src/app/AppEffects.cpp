// Display effects over the whole hub, particle bursts above it, and the three relays of the story
// engine and the chat page to the chat page of a chat type.
//
// The display tree paints with QPainter and has no GPU filters, so an effect is post-processing:
// while one runs, the hub paints its children into one cached image of the stage, the filter
// works on that image, and the result is drawn in their place.
#include "app/App.h"
#include "chat/ChatRelay.h"

#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "platform/Guard.h"
#include "platform/Trace.h"
#include "platform/anim/Advanceable.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "story/Node.h"

#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QtMath>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

struct Param {
    const char* name;
    double start;
    double end;
};

struct EffectSpec {
    const char* name;
    double seconds; // one pass
    std::vector<Param> params;
};

const std::array<EffectSpec, 5>& effectSpecs() {
    static const std::array<EffectSpec, 5> specs{{
        {"blur", 1.4, {{"angle", 0, 5}, {"centerX", 0, 0.5}, {"centerY", 0, 0.5}}},
        {"sine", 3.4, {{"amplitude", 0, 5}, {"frequency", 0, 160}, {"ticker", 0, 11}}},
        {"pixelate", 0.4, {{"pixelWidth", 1, 17}, {"pixelHeight", 1, 17}}},
        {"line", 2.4, {{"angle", 0, 0.1}, {"distance", 0, 0.004}, {"size", 0, 1}}},
        {"newspaper", 4.4, {{"size", 180, 240}, {"scale", 3, 6}, {"angle", 10, 36}}},
    }};
    return specs;
}

const EffectSpec* findSpec(const QString& name) {
    for (const EffectSpec& spec : effectSpecs())
        if (name == QLatin1String(spec.name)) return &spec;
    return nullptr;
}

// A whole number from a payload field that may hold a number or its text; 0 when it is neither.
int payloadInt(const QJsonObject& payload, const QString& key) {
    const QJsonValue v = payload.value(key);
    if (v.isString()) return v.toString().trimmed().toInt();
    if (v.isDouble()) return int(std::floor(v.toDouble()));
    return 0;
}

// Cheap deterministic noise: the glitch must not draw on the game's one random source, or a
// replay would depend on the frame rate.
quint32 hash32(quint32 a, quint32 b) {
    quint32 h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// The filter of a running effect: its parameters are what the tween moves.
class FilterEffect : public QObject, public anim::Animatable {
public:
    FilterEffect(App* hub, const EffectSpec& spec) : hub_(hub), spec_(spec) {
        setParent(hub);
        for (const Param& p : spec.params)
            params_.insert(QLatin1String(p.name), p.start);
    }

    QString name() const { return QLatin1String(spec_.name); }
    const EffectSpec& spec() const { return spec_; }
    double param(const QString& name) const {
        return params_.value(name, std::numeric_limits<double>::quiet_NaN());
    }

    double animProperty(const QString& name) const override { return params_.value(name, 0); }
    void setAnimProperty(const QString& name, double value) override {
        if (!params_.contains(name)) return;
        params_[name] = value;
        hub_->setRequiresRedraw();
    }

    // The cached layer the hub paints into, at the stage's size, opaque in the stage colour.
    QImage& layer(QSize size, QColor background) {
        if (layer_.size() != size) layer_ = QImage(size, QImage::Format_RGB32);
        layer_.fill(background);
        return layer_;
    }

    // The filtered picture of layer().
    const QImage& apply() {
        const QString n = name();
        if (n == QLatin1String("pixelate")) return pixelate();
        if (n == QLatin1String("sine")) return sine();
        if (n == QLatin1String("line")) return line();
        if (n == QLatin1String("blur")) return blur();
        return newspaper();
    }

private:
    double scaleX() const { return Config::getInstance()->stageScaleX(); }

    // Blocks of pixelWidth by pixelHeight design pixels from the top left, each the colour of
    // its centre.
    const QImage& pixelate() {
        const int w = layer_.width(), h = layer_.height();
        const int bw = std::max(1, int(std::lround(param(QStringLiteral("pixelWidth")) * scaleX())));
        const int bh = std::max(1, int(std::lround(param(QStringLiteral("pixelHeight")) * scaleX())));
        if (bw == 1 && bh == 1) return layer_;
        ensureOut();
        for (int by = 0; by < h; by += bh) {
            const int rows = std::min(bh, h - by);
            const QRgb* centreRow = reinterpret_cast<const QRgb*>(layer_.constScanLine(by + rows / 2));
            QRgb* first = reinterpret_cast<QRgb*>(out_.scanLine(by));
            for (int bx = 0; bx < w; bx += bw) {
                const int cols = std::min(bw, w - bx);
                std::fill(first + bx, first + bx + cols, centreRow[bx + cols / 2]);
            }
            for (int row = 1; row < rows; ++row)
                std::copy(first, first + w, reinterpret_cast<QRgb*>(out_.scanLine(by + row)));
        }
        return out_;
    }

    // Each row slides sideways along a sine wave: amplitude in design pixels, frequency in waves
    // per ten screen heights, ticker the wave's phase.
    const QImage& sine() {
        const int w = layer_.width(), h = layer_.height();
        const double amplitude = param(QStringLiteral("amplitude")) * scaleX();
        const double frequency = param(QStringLiteral("frequency"));
        const double ticker = param(QStringLiteral("ticker"));
        ensureOut();
        const double k = 2 * M_PI * frequency / (10.0 * h);
        for (int y = 0; y < h; ++y) {
            const int dx = int(std::lround(amplitude * std::sin(k * y + ticker)));
            shiftRow(reinterpret_cast<const QRgb*>(layer_.constScanLine(y)),
                     reinterpret_cast<QRgb*>(out_.scanLine(y)), w, dx);
        }
        return out_;
    }

    // Bands of rows torn sideways, their red channel a little further than the rest: distance is
    // the tear as a share of the width (×25), size the share of torn bands, angle a shear.
    const QImage& line() {
        const int w = layer_.width(), h = layer_.height();
        const double distance = param(QStringLiteral("distance"));
        const double size = param(QStringLiteral("size"));
        const double shear = std::tan(param(QStringLiteral("angle")));
        ensureOut();
        // The tear changes as the tween moves on, never between two paints of one state.
        const quint32 seed = quint32(std::lround(distance * 1e6));
        int y = 0;
        quint32 band = 0;
        while (y < h) {
            const quint32 r = hash32(band, seed);
            const int bandHeight = 6 + int(r % 34);
            const bool torn = (r >> 8) % 1000 < quint32(size * 350);
            const double tear = torn ? ((int((r >> 16) % 2001) - 1000) / 1000.0) * distance * 25 * w : 0;
            for (int row = y; row < std::min(h, y + bandHeight); ++row) {
                const int dx = int(std::lround(tear + (torn ? (row - y) * shear : 0)));
                const QRgb* src = reinterpret_cast<const QRgb*>(layer_.constScanLine(row));
                QRgb* dst = reinterpret_cast<QRgb*>(out_.scanLine(row));
                if (!torn || dx == 0) {
                    shiftRow(src, dst, w, dx);
                    continue;
                }
                const int redDx = dx + (dx > 0 ? 3 : -3);
                for (int x = 0; x < w; ++x) {
                    const QRgb base = src[std::clamp(x - dx, 0, w - 1)];
                    const QRgb red = src[std::clamp(x - redDx, 0, w - 1)];
                    dst[x] = qRgb(qRed(red), qGreen(base), qBlue(base));
                }
            }
            y += bandHeight;
            ++band;
        }
        return out_;
    }

    // A turning blur: copies of the picture turned over angle degrees around the centre (a share
    // of the width and height), averaged at half size, where the eye cannot tell.
    const QImage& blur() {
        const int w = layer_.width(), h = layer_.height();
        const double angle = param(QStringLiteral("angle"));
        if (std::abs(angle) < 0.05) return layer_;
        const QImage half = layer_.scaled(std::max(1, w / 2), std::max(1, h / 2), Qt::IgnoreAspectRatio,
                                          Qt::FastTransformation);
        QImage acc(half.size(), QImage::Format_RGB32);
        acc.fill(Qt::black);
        {
            QPainter p(&acc);
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            const QPointF centre(param(QStringLiteral("centerX")) * half.width(),
                                 param(QStringLiteral("centerY")) * half.height());
            constexpr int copies = 6;
            for (int i = 0; i < copies; ++i) {
                // Each copy weighs 1/(i+1) over the average so far: an even average of all.
                p.setOpacity(1.0 / (i + 1));
                QTransform t;
                t.translate(centre.x(), centre.y());
                t.rotate(-angle / 2 + angle * i / (copies - 1));
                t.translate(-centre.x(), -centre.y());
                p.setTransform(t);
                p.drawImage(0, 0, half);
            }
        }
        out_ = acc.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return out_;
    }

    // Newsprint: dots of ink on a turned grid of cells `scale` × 2 design pixels wide, each dot as
    // large as its cell's centre is dark (size, around 200, sets the dot gain), on pale paper that
    // keeps a little of the colour beneath.
    const QImage& newspaper() {
        const int w = layer_.width(), h = layer_.height();
        const double cell = std::max(2.0, param(QStringLiteral("scale")) * 2 * scaleX());
        const double gain = param(QStringLiteral("size")) / 200.0;
        const double rad = qDegreesToRadians(param(QStringLiteral("angle")));
        const double c = std::cos(rad), s = std::sin(rad);
        // Cell coordinates: u = (x c + y s) / cell, v = (-x s + y c) / cell.
        const double cu = c / cell, su = s / cell;
        double umin = 0, umax = 0, vmin = 0, vmax = 0;
        for (const QPointF corner : {QPointF(0, 0), QPointF(w, 0), QPointF(0, h), QPointF(w, h)}) {
            const double u = corner.x() * cu + corner.y() * su, v = -corner.x() * su + corner.y() * cu;
            umin = std::min(umin, u), umax = std::max(umax, u), vmin = std::min(vmin, v),
            vmax = std::max(vmax, v);
        }
        const int u0 = int(std::floor(umin)) - 1, v0 = int(std::floor(vmin)) - 1;
        const int cols = int(std::ceil(umax)) - u0 + 2, rows = int(std::ceil(vmax)) - v0 + 2;
        // Each cell once: the tone of its centre gives its dot's radius and its ink.
        cellRadius2_.resize(size_t(cols) * rows);
        cellInk_.resize(size_t(cols) * rows);
        for (int i = 0; i < cols; ++i)
            for (int j = 0; j < rows; ++j) {
                const double iu = u0 + i + 0.5, iv = v0 + j + 0.5;
                const int cx = std::clamp(int((iu * c - iv * s) * cell), 0, w - 1);
                const int cy = std::clamp(int((iu * s + iv * c) * cell), 0, h - 1);
                const QRgb centre = reinterpret_cast<const QRgb*>(layer_.constScanLine(cy))[cx];
                const double r = 0.5 * std::sqrt(1.0 - qGray(centre) / 255.0) * gain;
                cellRadius2_[size_t(i) * rows + j] = float(r * r);
                cellInk_[size_t(i) * rows + j] =
                    qRgb(qRed(centre) / 5, qGreen(centre) / 5, qBlue(centre) / 5);
            }
        ensureOut();
        constexpr int paperR = 236 * 4, paperG = 230 * 4, paperB = 214 * 4;
        for (int y = 0; y < h; ++y) {
            const QRgb* src = reinterpret_cast<const QRgb*>(layer_.constScanLine(y));
            QRgb* dst = reinterpret_cast<QRgb*>(out_.scanLine(y));
            // Shifted so that they never go below zero: truncation is then the floor.
            double u = y * su - u0, v = y * cu - v0;
            for (int x = 0; x < w; ++x, u += cu, v -= su) {
                const int i = int(u), j = int(v);
                const float du = float(u - i - 0.5), dv = float(v - j - 0.5);
                const size_t k = size_t(i) * rows + j;
                if (du * du + dv * dv < cellRadius2_[k]) {
                    dst[x] = cellInk_[k];
                } else {
                    const QRgb p = src[x];
                    dst[x] = qRgb((paperR + qRed(p)) / 5, (paperG + qGreen(p)) / 5, (paperB + qBlue(p)) / 5);
                }
            }
        }
        return out_;
    }

    void ensureOut() {
        if (out_.size() != layer_.size() || out_.format() != QImage::Format_RGB32)
            out_ = QImage(layer_.size(), QImage::Format_RGB32);
    }

    // dst = src moved dx pixels to the right, the edge pixel repeated into the gap.
    static void shiftRow(const QRgb* src, QRgb* dst, int w, int dx) {
        dx = std::clamp(dx, -(w - 1), w - 1);
        if (dx >= 0) {
            std::fill(dst, dst + dx, src[0]);
            std::copy(src, src + (w - dx), dst + dx);
        } else {
            std::copy(src - dx, src + w, dst);
            std::fill(dst + (w + dx), dst + w, src[w - 1]);
        }
    }

    App* hub_;
    const EffectSpec& spec_;
    QHash<QString, double> params_;
    QImage layer_;
    QImage out_;
    std::vector<float> cellRadius2_; // newsprint: per cell, its dot's radius squared (cell units)
    std::vector<QRgb> cellInk_;
};

FilterEffect* filterOf(QObject* displayFilter) {
    return static_cast<FilterEffect*>(displayFilter);
}

// A burst of sparks of one texture: each flies out from the centre, slows, falls a little and
// fades. The description of each burst is by texture name; unknown names take the default.
class ParticleBurst : public display::DisplayObject, public anim::Advanceable {
public:
    struct Description {
        int perSecond;             // emitted while the burst emits
        double lifeMin, lifeMax;   // seconds
        double speedMin, speedMax; // design pixels a second
        double gravity;            // design pixels a second squared
        double startSize;          // design pixels
        QColor color;              // drawn when the texture is missing
    };

    static Description describe(const QString& name) {
        if (name == QLatin1String("bomb_particle"))
            return {240, 0.25, 0.55, 260, 620, 900, 34, QColor(255, 176, 64)};
        return {120, 0.4, 0.9, 120, 360, 300, 24, QColor(255, 255, 255)};
    }

    ParticleBurst(const QString& name, double duration)
        : description_(describe(name)), duration_(duration),
          texture_(MyAssetManager::getInstance()->getTexture(name)) {
        setName(QStringLiteral("particle_") + name);
        setTouchable(false);
        setOwner(this);
        // Without a duration: one burst of what would fly in a quarter of a second, gone when the
        // last spark is.
        if (duration_ <= 0) spawn(std::max(1, description_.perSecond / 4));
    }

    int liveParticles() const { return int(particles_.size()); }

    void advanceTime(double seconds) override {
        elapsed_ += seconds;
        if (duration_ > 0 && elapsed_ <= duration_) {
            owed_ += seconds * description_.perSecond;
            const int n = int(owed_);
            owed_ -= n;
            spawn(n);
        }
        for (Spark& p : particles_) {
            p.age += seconds;
            p.vy += description_.gravity * seconds;
            p.vx *= std::pow(0.2, seconds);
            p.x += p.vx * seconds;
            p.y += p.vy * seconds;
        }
        std::erase_if(particles_, [](const Spark& p) { return p.age >= p.life; });
        setRequiresRedraw();
        if (duration_ <= 0 && particles_.empty() && !ending_) {
            ending_ = true;
            QPointer<display::DisplayObject> self(this);
            timekeeping::Clock::instance().singleShot(
                0,
                [self] {
                    if (self) self->removeFromParent(true);
                },
                this);
        }
    }
    bool isComplete() const override { return ending_; }

    QRectF localBounds() const override { return QRectF(-1, -1, 2, 2); }
    void render(QPainter& painter) override {
        const double baseOpacity = painter.opacity();
        for (const Spark& p : particles_) {
            const double t = p.age / p.life;
            const double size = description_.startSize * (1 - 0.7 * t);
            painter.setOpacity(baseOpacity * (1 - t));
            const QRectF target(p.x - size / 2, p.y - size / 2, size, size);
            if (texture_)
                painter.drawImage(target, texture_->image(), texture_->region());
            else {
                painter.setPen(Qt::NoPen);
                painter.setBrush(description_.color);
                painter.drawEllipse(target);
            }
        }
        painter.setOpacity(baseOpacity);
    }

private:
    struct Spark {
        double x, y, vx, vy, age, life;
    };
    void spawn(int n) {
        Config* config = Config::getInstance();
        for (int i = 0; i < n; ++i) {
            const double a = config->random() * 2 * M_PI;
            const double speed =
                description_.speedMin + config->random() * (description_.speedMax - description_.speedMin);
            const double life =
                description_.lifeMin + config->random() * (description_.lifeMax - description_.lifeMin);
            particles_.push_back({0, 0, std::cos(a) * speed, std::sin(a) * speed, 0, life});
        }
    }

    Description description_;
    double duration_;
    display::TexturePtr texture_;
    std::vector<Spark> particles_;
    double elapsed_ = 0;
    double owed_ = 0;
    bool ending_ = false;
};

} // namespace

void App::stopFilterEffect() {
    activeFilterEffect_.reset();
    if (displayFilter) {
        delete displayFilter;
        displayFilter = nullptr;
        setRequiresRedraw();
    }
}

bool App::hasFilterEffect() const {
    return displayFilter != nullptr;
}

QString App::filterEffectName() const {
    return displayFilter ? filterOf(displayFilter)->name() : QString();
}

double App::filterEffectParam(const QString& name) const {
    return displayFilter ? filterOf(displayFilter)->param(name) : std::numeric_limits<double>::quiet_NaN();
}

void App::playFiltereffect(const Node& node, std::function<void(const Node&)> cb) {
    stopFilterEffect();
    const EffectSpec* spec = findSpec(node.nodePayload.value(QStringLiteral("effect")).toString());
    if (!spec) {
        if (cb) cb(node);
        return;
    }
    auto* filter = new FilterEffect(this, *spec);
    displayFilter = filter;
    QVariantMap properties;
    for (const Param& p : spec->params)
        properties.insert(QLatin1String(p.name), p.end);
    // effect_duration more passes after the first, each the way back of the one before.
    properties.insert(QStringLiteral("repeatCount"),
                      1 + std::max(0, payloadInt(node.nodePayload, QStringLiteral("effect_duration"))));
    properties.insert(QStringLiteral("reverse"), true);
    // The callback belongs to the start that asked: after a reload the chat page that waits for it
    // is gone, and the new start must not be told of the old one's effect.
    QPointer<QObject> scope(startScope());
    anim::Juggler& juggler = anim::Juggler::main();
    activeFilterEffect_ =
        anim::AnimHandle(juggler, juggler.tween(filter, spec->seconds, properties, [this, node, cb, scope] {
            stopFilterEffect();
            if (cb && scope && scope == startScope()) cb(node);
        }));
    platform::trace(QStringLiteral("log"), QStringLiteral("filtereffect"),
                    QJsonObject{{"effect", filter->name()}});
    setRequiresRedraw();
}

bool App::coversOpaquely(const QTransform& toDevice, const QRectF& area) const {
    return !filterOf(displayFilter) && display::Sprite::coversOpaquely(toDevice, area);
}

void App::render(QPainter& painter) {
    FilterEffect* filter = filterOf(displayFilter);
    if (!filter) {
        display::Sprite::render(painter);
        return;
    }
    const display::Stage* st = stage();
    const QSize size =
        st ? st->size()
           : QSize(int(std::ceil(config_->stageWidth())), int(std::ceil(config_->stageHeight())));
    const QColor background = st ? st->color() : QColor(Qt::black);
    QImage& layer = filter->layer(size, background);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        display::Sprite::render(p);
    }
    painter.drawImage(QPointF(0, 0), filter->apply());
}

void App::playParticleAnimation(const QString& name, double x, double y, double scale, double duration) {
    auto* burst = new ParticleBurst(name, duration);
    addChild(burst);
    burst->setPosition(x, y);
    burst->setScale(scale);
    anim::Juggler::main().add(burst, false);
    if (duration > 0) {
        // The burst is the timer's owner: the hub keeps it across reloads until its time is up.
        QPointer<display::DisplayObject> guard(burst);
        timekeeping::Clock::instance().singleShot(
            qint64(std::lround(duration * 1000)),
            [guard] {
                if (guard) guard->removeFromParent(true);
            },
            burst);
    }
}

ChatRelay* App::cachedChat(int chatTypeId) const {
    if (!_bottomLayer || chatTypeId == 0) return nullptr;
    for (display::DisplayObject* child : _bottomLayer->children())
        if (auto* relay = dynamic_cast<ChatRelay*>(child); relay && relay->relayChatTypeId() == chatTypeId)
            return relay;
    return nullptr;
}

void App::refreshNodeEntry(const Node& changedNode, const Node& node, std::function<void(const Node&)> cb) {
    if (ChatRelay* chat = cachedChat(changedNode.chat_type_id)) chat->refreshNodeEntry(changedNode);
    if (!cb) return;
    // The story waits for this call whether or not a chat page showed the change; it is the
    // current start's, and a reload takes it away.
    timekeeping::Clock::instance().singleShot(
        qint64(std::lround(Config::NODE_REPLACE_DELAY * 1000)), [cb, node] { cb(node); }, startScope());
}

void App::replaceNode(const Node& removedNode, display::DisplayObject* newRemovedEntry, const Node& node,
                      std::function<void(const Node&)> cb) {
    ChatRelay* chat = cachedChat(removedNode.chat_type_id);
    if (!chat) {
        // Nobody takes the entry: it would hang in the air, so it goes.
        if (newRemovedEntry) {
            newRemovedEntry->dispose();
            display::DisplayObject::destroy(newRemovedEntry);
        }
        return;
    }
    chat->replaceNode(removedNode, newRemovedEntry, node, std::move(cb));
}

void App::replaceNode(const Node& removedNode) {
    replaceNode(removedNode, nullptr, removedNode, {});
}

void App::removeAllNodes(int chat_type_id) {
    if (ChatRelay* chat = cachedChat(chat_type_id)) chat->removeAllNodes();
}
