/*
 * Turns the live display tree, the log stream and the page changes into lists of one-line
 * findings. The three screen scans walk the tree with eachShown, drop what onScreen rejects and
 * word the rest with describe. MissingTextures sits in Qt's message handler chain and shares its
 * state with catchMissing through function-local statics, since a handler is a plain function
 * pointer. PageWatch weighs a page change against the last touch and the allowances, and leaves
 * the last word to storyAsked one clock turn later.
 */
#include "ScreenChecks.h"

#include "app/App.h"
#include "contacts/DetailsTile.h"
#include "core/MyAssetManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"
#include "support/QueueFixture.h"

#include <QRegularExpression>
#include <functional>

namespace screenchecks {

namespace {

QStringList& caughtTextures() {
    static QStringList names;
    return names;
}
QtMessageHandler& previousHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

void catchMissing(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    static const QString marker = QStringLiteral("no texture named ");
    // All that follows the marker is the name: "x: no texture named lock_big" gives "lock_big".
    // Match or not, the message still goes on to the handler before.
    if (const qsizetype at = message.indexOf(marker); at >= 0)
        caughtTextures() << message.mid(at + marker.size()).trimmed();
    if (previousHandler()) previousHandler()(type, context, message);
}

// A hidden or transparent object ends the walk for its whole branch, so its children are not
// visited even when they are visible themselves.
void eachShown(display::DisplayObject* object, const std::function<void(display::DisplayObject*)>& visit) {
    if (!object || !object->visible() || object->alpha() <= 0) return;
    visit(object);
    if (auto* container = dynamic_cast<display::DisplayObjectContainer*>(object))
        for (display::DisplayObject* child : container->children())
            eachShown(child, visit);
}

// A field a player can see: on screen, with some size (a list entry far out of view is not).
bool onScreen(display::Stage* stage, const display::DisplayObject* object) {
    const QRectF bounds = object->getBounds(stage);
    return bounds.width() > 0 && bounds.height() > 0 &&
           bounds.intersects(QRectF(QPointF(0, 0), QSizeF(stage->stageWidth(), stage->stageHeight())));
}

QString describe(display::Stage* stage, const display::DisplayObject* object, const QString& what) {
    const QRectF b = object->getBounds(stage);
    QString path;
    // Each parent's name goes in front, unnamed ones are skipped and the stage is left out: a
    // field "title" in an unnamed box in "popup" gives "popup/title".
    for (const display::DisplayObject* o = object; o && o != stage; o = o->parent())
        if (!o->name().isEmpty()) path = o->name() + (path.isEmpty() ? QString() : "/" + path);
    return QStringLiteral("%1 at (%2,%3 %4x%5)%6")
        .arg(what)
        .arg(b.x(), 0, 'f', 0)
        .arg(b.y(), 0, 'f', 0)
        .arg(b.width(), 0, 'f', 0)
        .arg(b.height(), 0, 'f', 0)
        .arg(path.isEmpty() ? QString() : " in " + path);
}

} // namespace

MissingTextures::MissingTextures() {
    caughtTextures().clear();
    previousHandler() = qInstallMessageHandler(catchMissing);
}

MissingTextures::~MissingTextures() {
    // The old handler goes back in before the pointer is cleared; the other way round Qt would get
    // null and fall back to its default handler.
    qInstallMessageHandler(previousHandler());
    previousHandler() = nullptr;
}

QStringList MissingTextures::take() {
    QStringList names;
    names.swap(caughtTextures());
    return names;
}

QSet<QString> textKeys(const QString& databasePath, const QString& language) {
    QSet<QString> keys, same;
    for (const QStringList& row :
         testsupport::readRows(databasePath, "SELECT identifier, language, text FROM texts")) {
        // Rows in other languages count neither for nor against a key. An identifier "ok" with the
        // texts "Okay" and "ok" lands in both sets and drops out of the result.
        if (row.value(1) != language) continue;
        (row.value(2).trimmed() == row.value(0) ? same : keys).insert(row.value(0));
    }
    // A key with a gendered text equal to it is no raw key either.
    return keys - same;
}

bool shown(const display::DisplayObject* object) {
    for (const display::DisplayObject* o = object; o; o = o->parent())
        if (!o->visible() || o->alpha() <= 0) return false;
    // A null object skips the loop above and is turned away here. Position is not looked at: an
    // object beyond the stage's edge can still count as shown.
    if (!object || !object->isOnStage()) return false;
    // A frame shrunk to nothing (a popup's closing) is not shown either.
    const QRectF bounds = object->getBounds(object->stage());
    return bounds.width() >= 1 && bounds.height() >= 1;
}

QStringList rawTextKeys(display::Stage* stage, const QSet<QString>& keys) {
    // "btn_ok_2" matches; "hello", "Btn_ok" and "btn__ok" do not. A key without an underscore is
    // found only through the keys set.
    static const QRegularExpression keyLike(QStringLiteral("^[a-z][a-z0-9]*(_[a-z0-9]+)+$"));
    static const QRegularExpression letter(QStringLiteral("[A-Za-z]"));
    QStringList found;
    eachShown(stage, [&](display::DisplayObject* object) {
        const auto* field = dynamic_cast<display::TextField*>(object);
        if (!field || !onScreen(stage, field)) return;
        const QString text = field->text().trimmed();
        if (text.isEmpty() || !text.contains(letter)) return;
        if (keys.contains(text) || keyLike.match(text).hasMatch())
            found << describe(stage, field, QStringLiteral("text key \"%1\" shown raw").arg(text));
    });
    return found;
}

QStringList cutTexts(display::Stage* stage) {
    QStringList found;
    eachShown(stage, [&](display::DisplayObject* object) {
        const auto* field = dynamic_cast<display::TextField*>(object);
        if (!field || field->text().trimmed().isEmpty() || !onScreen(stage, field)) return;
        // A pixel of rounding either way is no cut a player sees.
        const QRectF box = field->localBounds().adjusted(-1, -1, 1, 1);
        // For a box from 0 to 100, text that ends at 101 still fits and text that ends at 102 is
        // cut.
        if (!box.contains(field->textBounds()))
            found << describe(stage, field,
                              QStringLiteral("text \"%1\" cut (%2x%3 in a box of %4x%5)")
                                  .arg(field->text().left(40))
                                  .arg(field->textBounds().width(), 0, 'f', 0)
                                  .arg(field->textBounds().height(), 0, 'f', 0)
                                  .arg(field->localBounds().width(), 0, 'f', 0)
                                  .arg(field->localBounds().height(), 0, 'f', 0));
    });
    return found;
}

QStringList padlockedMedia(display::Stage* stage) {
    QStringList found;
    const display::TexturePtr lock = MyAssetManager::getInstance()->getTexture(DetailsTile::PLACEHOLDER);
    eachShown(stage, [&](display::DisplayObject* object) {
        const auto* tile = dynamic_cast<DetailsTile*>(object);
        if (!tile || !tile->preview() || !onScreen(stage, tile)) return;
        if (tile->preview()->texture() == lock)
            found << describe(stage, tile,
                              QStringLiteral("padlock over \"%1\" (wants texture %2)")
                                  .arg(tile->media().value(QStringLiteral("filename")).toString(),
                                       tile->previewTextureName()));
    });
    return found;
}

PageWatch::PageWatch(App* app) : app_(app), last_(app->activePageName()) {
    listener_ = app->listen(App::CHANGE_PAGE, [this](const display::Event&) {
        const QString to = app_->activePageName();
        const qint64 now = timekeeping::Clock::instance().elapsed();
        // touchedAt_ is -1 while no touch is open, hence the first test. A touch at 1000 covers a
        // change at 1600 but not one at 1601.
        const bool touched = touchedAt_ >= 0 && now - touchedAt_ <= TOUCH_WINDOW_MS;
        const QString from = last_;
        // The single allowance is spent last: allowed_.remove() runs only when neither a touch nor
        // a standing pair answers for the change, so otherwise it stays for a later one. An entry
        // " -> map" comes from allowAlways() with an empty from and fits any page before.
        const bool asked = touched || always_.contains(from + " -> " + to) || always_.contains(" -> " + to) ||
                           allowed_.remove(to);
        // One touch answers for one page change at most, in time or late. last_ is also set before
        // the early return, so the next change starts from the right page.
        touchedAt_ = -1;
        last_ = to;
        if (asked) return;
        // The hub names the new page before it puts it in place: whether the story asked for it
        // is read on the next turn, with the page shown.
        timekeeping::Clock::instance().singleShot(
            0,
            [this, from, to] {
                // from and to are copied because this runs after the listener has returned. With
                // no storyAsked set, the change counts as unasked.
                if (!storyAsked || !storyAsked(from, to)) unasked_ << from + " -> " + to;
            },
            &guard_);
    });
}

void PageWatch::touched() {
    touchedAt_ = timekeeping::Clock::instance().elapsed();
}

QStringList PageWatch::take() {
    QStringList out;
    out.swap(unasked_);
    return out;
}

} // namespace screenchecks
