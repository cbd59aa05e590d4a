/*
 * Keeps a list of timed objects and moves them on by clock time, in frames that two timers
 * trigger. Adding an object arms the timers through schedule(); both end in onFrame(), which works
 * out the time passed, calls the objects through advance() and schedules again. While advancing_
 * is set, a removal only blanks its entry and parks an owned object in doomed_, so list positions
 * hold and the juggler deletes nothing that is still running. Outside a frame a removal takes
 * effect at once.
 */
#include "platform/anim/Juggler.h"

#include "platform/Guard.h"
#include "platform/anim/DelayedCall.h"
#include "platform/anim/Tween.h"

#include <algorithm>
#include <cmath>

namespace anim {
namespace {
constexpr qint64 kFrameMs = 16;
// Marks further away than this wait for later frames to come closer.
constexpr double kFarMarkMs = 24.0 * 3600 * 1000;

timekeeping::Clock& clock() {
    return timekeeping::Clock::instance();
}
} // namespace

// An object deleted from elsewhere takes itself off the list here, so no entry is left pointing at
// it. The juggler clears juggler_ before its own deletes, which then skip this step.
Advanceable::~Advanceable() {
    if (juggler_) juggler_->detach(this);
}

Juggler::Juggler() = default;

Juggler::~Juggler() {
    for (Entry& e : entries_) {
        if (!e.object) continue;
        QObject::disconnect(e.ownerConnection);
        e.object->juggler_ = nullptr;
        if (e.owned) delete e.object;
    }
    for (Advanceable* object : doomed_)
        delete object;
}

Juggler& Juggler::main() {
    static Juggler* juggler = new Juggler(); // lives for the process, like the clock
    return *juggler;
}

AnimId Juggler::add(Advanceable* object, bool owned) {
    if (!object) return 0;
    if (object->juggler_ == this) {
        for (Entry& e : entries_)
            if (e.object == object) return e.id;
    }
    if (object->juggler_) object->juggler_->detach(object);

    rebase();
    if (count() == 0 && !advancing_) lastMs_ = clock().elapsed();
    addedSinceAdvance_ = true;
    // With the last frame at 1000 ms and an add at 1010, the lag is 10. A next frame at 1016
    // brings 16 ms, of which advance() credits this object 6.
    const qint64 lag = std::max<qint64>(0, clock().elapsed() - lastMs_);
    Entry e{object, object->tweenTarget(), nextId_++, owned, lag, {}};
    if (const QObject* owner = object->owner()) {
        e.ownerConnection =
            connect(owner, &QObject::destroyed, this, [this, owner] { removeOwnedBy(owner); });
    }
    object->juggler_ = this;
    object->removed_ = false;
    entries_.push_back(std::move(e));
    schedule();
    return entries_.back().id;
}

// With destroy false even an owned object is left alone, because it is in its destructor already
// or is moving to another juggler. An entry blanked earlier in the frame is passed over.
void Juggler::removeAt(size_t index, bool destroy) {
    Entry& e = entries_[index];
    Advanceable* object = e.object;
    if (!object) return;
    QObject::disconnect(e.ownerConnection);
    object->juggler_ = nullptr;
    object->removed_ = true;
    const bool owned = e.owned && destroy;
    if (advancing_) {
        e.object = nullptr; // compacted at the end of the frame
        if (owned) doomed_.push_back(object);
    } else {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
        if (owned) delete object;
        schedule();
    }
}

void Juggler::detach(Advanceable* object) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].object == object) {
            removeAt(i, false);
            return;
        }
    }
}

void Juggler::remove(Advanceable* object) {
    if (!object || object->juggler_ != this) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].object == object) {
            removeAt(i, true);
            return;
        }
    }
}

// Ids count up and are not handed out again, so the id of a finished object simply finds nothing.
// remove() reads through its pointer and needs a live object.
bool Juggler::removeByID(AnimId id) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].object && entries_[i].id == id) {
            removeAt(i, true);
            return true;
        }
    }
    return false;
}

bool Juggler::containsID(AnimId id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const Entry& e) { return e.object && e.id == id; });
}

bool Juggler::contains(const Advanceable* object) const {
    return object && std::any_of(entries_.begin(), entries_.end(),
                                 [object](const Entry& e) { return e.object == object; });
}

void Juggler::removeTweens(const Animatable* target) {
    if (!target) return;
    // Runs from the back because removeAt() erases at once outside a frame: the entries that shift
    // down have been looked at already.
    for (size_t i = entries_.size(); i-- > 0;)
        if (entries_[i].object && entries_[i].target == target) removeAt(i, true);
}

bool Juggler::containsTweens(const Animatable* target) const {
    if (!target) return false;
    return std::any_of(entries_.begin(), entries_.end(),
                       [target](const Entry& e) { return e.object && e.target == target; });
}

void Juggler::removeOwnedBy(const QObject* owner) {
    // The owner is being destroyed: drop its objects without calling them again.
    for (size_t i = entries_.size(); i-- > 0;)
        if (entries_[i].object && entries_[i].object->owner() == owner) removeAt(i, true);
}

void Juggler::purge() {
    for (size_t i = entries_.size(); i-- > 0;)
        removeAt(i, true);
}

int Juggler::count() const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.object; }));
}

AnimId Juggler::tween(Animatable* target, double seconds, const QVariantMap& properties,
                      std::function<void()> onComplete) {
    const QString easing = properties.value(QStringLiteral("easing"), kDefaultEasing).toString();
    auto* tween = new Tween(target, seconds, easing);
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        const QString& key = it.key();
        const QVariant& value = it.value();
        if (key == QLatin1String("easing")) continue;
        if (key == QLatin1String("delay"))
            tween->setDelay(value.toDouble());
        else if (key == QLatin1String("repeatCount"))
            tween->setRepeatCount(value.toInt());
        else if (key == QLatin1String("repeatDelay"))
            tween->setRepeatDelay(value.toDouble());
        else if (key == QLatin1String("reverse"))
            tween->setReverse(value.toBool());
        else if (key == QLatin1String("roundToInt"))
            tween->setRoundToInt(value.toBool());
        else {
            // Any key not matched above is taken for a property. A value that is no number is
            // reported and left out, and the rest of the tween still runs.
            bool ok = false;
            const double end = value.toDouble(&ok);
            if (ok)
                tween->animate(key, end);
            else
                platform::reportError(QStringLiteral("tween"),
                                      QStringLiteral("\"%1\" is not a number").arg(key));
        }
    }
    tween->onComplete = std::move(onComplete);
    return add(tween);
}

AnimId Juggler::delayCall(std::function<void()> fn, double seconds, const QObject* owner) {
    auto* call = new DelayedCall(std::move(fn), seconds);
    // Set before add(), which is where the owner's destroyed signal gets connected.
    call->setOwner(owner);
    return add(call);
}

AnimId Juggler::repeatCall(std::function<void()> fn, double interval, int count, const QObject* owner) {
    auto* call = new DelayedCall(std::move(fn), interval);
    // DelayedCall turns a negative count into a single call; here it has to mean without end, so
    // -1 is passed on as 0.
    call->setRepeatCount(count < 0 ? 0 : count);
    call->setOwner(owner);
    return add(call);
}

void Juggler::onFrame() {
    if (advancing_) return; // a callback advanced the manual clock; this frame's time comes next
    rebase();
    const qint64 now = clock().elapsed();
    const qint64 delta = now - lastMs_;
    // Moved on before the callbacks run, since an object they add measures its lag from here. With
    // frames at 1000, 1016 and 1032, an object added in the second would otherwise get a lag of 16
    // and lose the whole step of the third.
    lastMs_ = now;
    advance(delta);
    schedule();
}

void Juggler::rebase() {
    // The clock restarts at 0 when a test switches it to manual time.
    const qint64 now = clock().elapsed();
    if (now >= lastMs_) return;
    lastMs_ = now;
    // A frame time from before the restart would make schedule() hold back marks that are due on
    // the new clock.
    lastAdvanceMs_ = -1;
    for (Entry& e : entries_)
        e.lagMs = 0;
}

void Juggler::advance(qint64 ms) {
    advancing_ = true;
    addedSinceAdvance_ = false;
    lastAdvanceMs_ = lastMs_;
    const size_t n = entries_.size(); // objects added by callbacks start with the next frame
    for (size_t i = 0; i < n; ++i) {
        // Entries are reached by index throughout, because a callback that adds an object can make
        // the vector reallocate.
        Advanceable* object = entries_[i].object;
        if (!object) continue;
        const qint64 step = std::max<qint64>(0, ms - entries_[i].lagMs);
        entries_[i].lagMs = 0;
        platform::guarded("juggler", [&] { object->advanceTime(static_cast<double>(step) / 1000.0); });
        // The entry is compared first: if a callback removed the object, the entry is blank, and
        // an object the juggler does not own may even be deleted by now, so isComplete() must not
        // be called on it.
        if (entries_[i].object == object && object->isComplete()) removeAt(i, true);
    }
    compact();
    advancing_ = false;
    // Destructors can release captured handles that remove further objects. By now the list is
    // compact and advancing_ is off, so those removals run at once, and the local vector cannot
    // change under the loop.
    std::vector<Advanceable*> doomed;
    doomed.swap(doomed_);
    for (Advanceable* object : doomed)
        delete object;
}

void Juggler::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.object; }),
                   entries_.end());
}

void Juggler::schedule() {
    if (advancing_) return; // the frame schedules once it has ended
    timekeeping::Clock& c = clock();
    if (entries_.empty()) {
        frameTimer_.stop();
        markTimer_.stop();
        markAt_ = -1;
        return;
    }
    if (!frameTimer_.active())
        frameTimer_.start(
            kFrameMs, [this] { onFrame(); }, true);

    // Each entry holds an object here, as blanked ones are compacted before advancing_ is cleared.
    // With the last frame at 1000, a 0.3 s tween added with a lag of 10 gives 10 + 300, so the
    // wake is at 1310, when exactly 300 ms have been credited.
    double nearest = kFarMarkMs;
    for (const Entry& e : entries_) {
        const double mark = e.object->timeToNextMark() * 1000.0;
        // Written as a negation so that NaN is skipped too, along with the infinity of completed
        // objects.
        if (!(mark < kFarMarkMs)) continue;
        // Round up, less half the objects' own tolerance of a microsecond for the binary error
        // of their time sums: the wake is never early, and at the wake the mark counts as met.
        nearest = std::min(nearest, static_cast<double>(e.lagMs) + std::ceil(std::max(0.0, mark) - 5e-4));
    }
    if (nearest >= kFarMarkMs) {
        markTimer_.stop();
        markAt_ = -1;
        return;
    }
    // If the frame at 2000 ran and an object still reports 0, this gives 2000 again, and the check
    // below makes it 2001.
    qint64 at = lastMs_ + static_cast<qint64>(nearest);
    // A mark that the last frame did not clear (an object of the game's own) waits a
    // millisecond rather than waking the juggler at the same moment for ever; objects added
    // since may still be due at once (a tween of no length).
    if (at <= lastAdvanceMs_ && !addedSinceAdvance_) at = lastAdvanceMs_ + 1;
    if (at == markAt_ && markTimer_.active()) return;
    markTimer_.stop();
    markAt_ = at;
    markTimer_.start(std::max<qint64>(0, at - c.elapsed()), [this] { onFrame(); });
}

} // namespace anim
