/*
 * Keeps a string with a caret and an anchor and turns key, touch and input method events into
 * edits, a cached text layout and painted output. Typed, pasted and committed text passes through
 * insertText(), which filters it, and replaceSelection(), which changes the string, scrolls to the
 * caret and then reports CHANGE. Text being composed is spliced in at the caret only for layout,
 * so text indexes and layout indexes differ while it exists. The stage listeners, the input method
 * client role and the blink timer last from setFocus() to clearFocus(). The layout is rebuilt on
 * demand, so code that reads it calls ensureLayout() first.
 */
#include "platform/ui/TextInput.h"

#include "platform/display/Fonts.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/ScrollContainer.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// One holder for the whole process, whatever the number of stages, so at most one input has the
// focus. A QPointer turns null by itself when the input it points to is destroyed.
QPointer<TextInput>& focusHolder() {
    static QPointer<TextInput> holder;
    return holder;
}

QInputMethod* inputMethodFor(const display::Stage* stage) {
    // Only a real window has a keyboard to show; offscreen stages (tests) have none.
    return stage && stage->window() ? QGuiApplication::inputMethod() : nullptr;
}
} // namespace

TextInput::TextInput(double width, double height, const display::TextFormat& format)
    : format_(format), w_(width), h_(height) {
    addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) { onTouch(e); });
    // The target test ignores a removal event that was raised for another object and only passed
    // through this one.
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event& e) {
        if (e.target == this) clearFocus();
    });
}

TextInput::~TextInput() {
    // The stage's listeners go with us (we own them); the stage may itself be going away.
    if (hasFocus()) focusHolder() = nullptr;
}

// The focus goes first, so FOCUS_OUT is dispatched and the stage released before the base class
// starts its own disposal.
void TextInput::dispose() {
    clearFocus();
    DisplayObject::dispose();
}

display::TextFormat TextInput::defaultFormat() {
    display::TextFormat f;
    f.size = 28;
    f.hAlign = display::HAlign::Left;
    f.vAlign = display::VAlign::Center;
    return f;
}

// --- properties ----------------------------------------------------------------------------

void TextInput::setText(const QString& text) {
    // Equal text returns before the caret is touched, so setting the same value again neither
    // moves the caret nor dispatches CHANGE.
    if (text == text_) return;
    text_ = text;
    caret_ = anchor_ = int(text_.size());
    invalidateLayout();
    caretMoved();
    changed();
}

void TextInput::setPrompt(const QString& prompt) {
    prompt_ = prompt;
    invalidateLayout();
}

void TextInput::setPromptColor(const QColor& color) {
    promptColor_ = color;
    setRequiresRedraw();
}

void TextInput::setDisplayAsPassword(bool on) {
    password_ = on;
    invalidateLayout();
}

void TextInput::setMultiline(bool on) {
    multiline_ = on;
    invalidateLayout();
}

void TextInput::setEditable(bool on) {
    // The flag drops before clearFocus() runs, because clearFocus() reads it to decide whether
    // text still being composed may be inserted.
    editable_ = on;
    if (!on) clearFocus();
}

void TextInput::setTextFormat(const display::TextFormat& format) {
    format_ = format;
    invalidateLayout();
}

void TextInput::setPadding(double left, double top, double right, double bottom) {
    padLeft_ = left;
    padTop_ = top;
    padRight_ = right;
    padBottom_ = bottom;
    invalidateLayout();
}

void TextInput::setSelectionColor(const QColor& color) {
    selectionColor_ = color;
    setRequiresRedraw();
}

void TextInput::setSize(double width, double height) {
    w_ = width;
    h_ = height;
    invalidateLayout();
}

// --- caret and selection -------------------------------------------------------------------

void TextInput::setCaretIndex(int index) {
    selectRange(index, index);
}

// Out-of-range ends are clamped to the text. The caret may lie before the anchor; the order is
// kept, because later extending moves only the caret end.
void TextInput::selectRange(int anchor, int caret) {
    const int n = int(text_.size());
    anchor_ = std::clamp(anchor, 0, n);
    caret_ = std::clamp(caret, 0, n);
    caretMoved();
}

QString TextInput::selectedText() const {
    return text_.mid(selectionBeginIndex(), selectionEndIndex() - selectionBeginIndex());
}

void TextInput::moveCaret(int index, bool extend) {
    caret_ = std::clamp(index, 0, int(text_.size()));
    if (!extend) anchor_ = caret_;
    caretMoved();
}

// Returns an index at or before the given one, and 0 when nothing lies before. Word example: in
// "foo  bar" index 8 gives 5, the start of "bar", and index 5 gives 0, since the boundaries in
// between do not start a word.
int TextInput::previousBoundary(int index, bool word) const {
    QTextBoundaryFinder finder(word ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Grapheme, text_);
    finder.setPosition(index);
    if (!word) return std::max(0, int(finder.toPreviousBoundary()));
    // To the start of the word before (skipping the blanks between).
    for (qsizetype p = finder.toPreviousBoundary(); p > 0; p = finder.toPreviousBoundary())
        if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) return int(p);
    return 0;
}

// Mirrors previousBoundary(), but stops at the end of a word rather than its start. In "foo  bar"
// index 0 gives 3 and index 3 gives 8: the boundary at 5 only starts a word, so the search runs on
// to the end of the text.
int TextInput::nextBoundary(int index, bool word) const {
    QTextBoundaryFinder finder(word ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Grapheme, text_);
    finder.setPosition(index);
    const int n = int(text_.size());
    if (!word) {
        const qsizetype p = finder.toNextBoundary();
        return p < 0 ? n : int(p);
    }
    for (qsizetype p = finder.toNextBoundary(); p >= 0 && p < n; p = finder.toNextBoundary())
        if (finder.boundaryReasons() & QTextBoundaryFinder::EndOfItem) return int(p);
    return n;
}

void TextInput::selectWordAt(int index) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text_);
    finder.setPosition(index);
    // Only a word start counts as the beginning; at any other place the search steps back. In "foo
    // bar" index 4 selects 4 to 7, while index 3, just behind "foo", steps back to 0 and selects 0
    // to 3. In an empty text the negative result becomes 0.
    int begin = finder.isAtBoundary() && (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
                    ? index
                    : int(std::max<qsizetype>(0, finder.toPreviousBoundary()));
    finder.setPosition(begin);
    qsizetype end = finder.toNextBoundary();
    selectRange(begin, end < 0 ? int(text_.size()) : int(end));
}

// --- focus ---------------------------------------------------------------------------------

TextInput* TextInput::focused() {
    return focusHolder().data();
}

void TextInput::setFocus() {
    if (hasFocus() || !editable_ || !stage()) return;
    // The other input's clearFocus() dispatches FOCUS_OUT synchronously, so its handler can focus
    // a third input or take this one off the stage before the call returns. That is why the
    // conditions are tested again below.
    if (TextInput* other = focused()) other->clearFocus();
    if (focused() || !stage()) return; // its focus-out handler moved the focus elsewhere
    focusHolder() = this;
    stage_ = stage();
    stage_->setInputMethodClient(this);
    // Passing this as the last argument ties the listener to the input; the returned id is kept so
    // that releaseStage() can remove it earlier, when the focus ends.
    keyListener_ = stage_->addEventListener(
        display::Stage::KEY_DOWN, [this](const display::Event& e) { onKey(e); }, this);
    // A touch that begins anywhere else takes the focus away (the keyboard closes).
    stageTouchListener_ = stage_->addEventListener(
        display::TouchEvent::TOUCH,
        [this](const display::Event& e) {
            const display::TouchEvent* te = display::TouchEvent::from(e);
            if (!te) return;
            for (const display::Touch& t : te->touches())
                if (t.phase == display::TouchPhase::Began && !t.isTouching(this)) return clearFocus();
        },
        this);
    if (QInputMethod* im = inputMethodFor(stage_)) im->show();
    startBlink();
    setRequiresRedraw();
    // Dispatched last, when the holder, the listeners and the blink are all set up, so a handler
    // may call clearFocus() at once.
    dispatchEventWith(FOCUS_IN);
}

// The order matters: the composition is settled while hasFocus() is still true, because
// inputMethodEvent() ignores whatever arrives without the focus. Only then are the holder, the
// keyboard, the stage and the timer let go, and FOCUS_OUT comes last so that its handlers see an
// input that has fully given up the focus.
void TextInput::clearFocus() {
    if (!hasFocus()) return;
    QInputMethod* im = inputMethodFor(stage_);
    // A character still being composed is not lost: the input method commits it, and without
    // one (or when it did not) the field takes it as it stands.
    if (im && !preedit_.isEmpty()) im->commit();
    if (!preedit_.isEmpty()) {
        // The composition is copied and cleared before it is inserted; otherwise the layout would
        // show it twice, once as text and once as preedit.
        const QString composed = preedit_;
        setPreedit(QString(), 0);
        if (editable_) insertText(composed); // a field closed for editing keeps what it had
    }
    if (im) im->reset();
    focusHolder() = nullptr;
    if (im) im->hide();
    releaseStage();
    blink_.stop();
    selectingByTouch_ = false;
    setRequiresRedraw();
    dispatchEventWith(FOCUS_OUT);
}

void TextInput::releaseStage() {
    if (stage_) {
        // The client role is handed back only if this input still holds it, so a client that has
        // taken over since is not thrown out. If the stage is already destroyed, the QPointer is
        // null and only the ids are reset.
        if (stage_->inputMethodClient() == this) stage_->setInputMethodClient(nullptr);
        stage_->removeEventListener(keyListener_);
        stage_->removeEventListener(stageTouchListener_);
    }
    stage_ = nullptr;
    keyListener_ = stageTouchListener_ = 0;
}

// Called after each caret move as well as on focus. Showing the caret before the timer starts
// keeps it visible right after a keystroke instead of leaving it in a hidden phase.
void TextInput::startBlink() {
    caretShown_ = true;
    if (!hasFocus()) return;
    blink_.start(
        CARET_BLINK_MS,
        [this] {
            caretShown_ = !caretShown_;
            setRequiresRedraw();
        },
        true);
}

// --- editing -------------------------------------------------------------------------------

void TextInput::insertText(const QString& input) {
    // Line breaks in one form; control characters never reach the text.
    QString s = input;
    // The pair must be folded before the lone carriage return, or one Windows line break would
    // become two.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QChar::LineSeparator, QLatin1Char('\n'));
    s.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QString clean;
    clean.reserve(s.size());
    for (QChar c : s) {
        if (c == QLatin1Char('\n')) {
            clean.append(multiline_ ? c : QLatin1Char(' '));
        } else if (c == QLatin1Char('\t')) {
            clean.append(QLatin1Char(' '));
        } else if (c.category() != QChar::Other_Control) {
            // The test runs on UTF-16 units: the halves of a surrogate pair have a category of
            // their own, not the control one, so emoji pass whole.
            clean.append(c);
        }
    }
    // The restriction comes before the length limit, so characters it drops do not use up room.
    clean = restrict_.filter(clean);
    if (maxChars_ > 0) {
        // The selection is about to be replaced, so its length counts as free. With a limit of 5,
        // four units of text and one of them selected, room is 5 - (4 - 1) = 2. Text already over
        // the limit, as setText() allows, can make this negative.
        const int room = maxChars_ - (int(text_.size()) - (selectionEndIndex() - selectionBeginIndex()));
        if (room <= 0) {
            clean.clear();
        } else if (clean.size() > room) {
            // Cut at a character boundary, so half an emoji never lands in the text.
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, clean);
            // With room 2, an "x" followed by a two-unit emoji would be cut inside the emoji;
            // position 2 is no boundary, the one before it is 1, and just the "x" goes in.
            finder.setPosition(room);
            const qsizetype cut =
                finder.isAtBoundary() ? room : std::max<qsizetype>(0, finder.toPreviousBoundary());
            clean.truncate(cut);
        }
    }
    // When the filters leave nothing, the selection stays as it was instead of being deleted.
    if (clean.isEmpty()) return;
    replaceSelection(clean);
}

// The edits made by the player end here. An empty replacement deletes the selection, and with
// nothing selected either it returns without CHANGE. CHANGE comes after the caret and the layout
// have been updated, so a handler that reads them, or calls setText(), finds a consistent state.
void TextInput::replaceSelection(const QString& text) {
    const int b = selectionBeginIndex(), e = selectionEndIndex();
    if (b == e && text.isEmpty()) return;
    text_.replace(b, e - b, text);
    caret_ = anchor_ = b + int(text.size());
    invalidateLayout();
    caretMoved();
    changed();
}

void TextInput::deleteBackward() {
    if (selectionBeginIndex() == selectionEndIndex()) {
        if (caret_ == 0) return;
        // With no selection, one is made from the caret back to the previous grapheme boundary, so
        // an emoji or a letter with combining marks goes as one character.
        anchor_ = previousBoundary(caret_, false);
    }
    replaceSelection(QString());
}

void TextInput::deleteForward() {
    if (selectionBeginIndex() == selectionEndIndex()) {
        if (caret_ >= int(text_.size())) return;
        anchor_ = nextBoundary(caret_, false);
    }
    replaceSelection(QString());
}

void TextInput::paste() {
    if (QClipboard* cb = QGuiApplication::clipboard()) insertText(cb->text());
}

void TextInput::copy() const {
    // A password stays in the field.
    if (password_ || selectionBeginIndex() == selectionEndIndex()) return;
    if (QClipboard* cb = QGuiApplication::clipboard()) cb->setText(selectedText());
}

void TextInput::cut() {
    // Needed besides the test in copy(): copy() would quietly do nothing for a password, and the
    // text would then be deleted without reaching the clipboard.
    if (password_) return;
    copy();
    replaceSelection(QString());
}

void TextInput::changed() {
    dispatchEventWith(CHANGE);
}

// Runs after each change of the caret, the anchor or the preedit. Scrolling comes before the input
// method is told, because the rectangle it then asks for depends on the scroll offset.
void TextInput::caretMoved() {
    scrollToCaret();
    startBlink();
    setRequiresRedraw();
    if (hasFocus() && stage_)
        stage_->updateInputMethod(Qt::ImCursorRectangle | Qt::ImAnchorRectangle | Qt::ImCursorPosition |
                                  Qt::ImAnchorPosition | Qt::ImSurroundingText | Qt::ImCurrentSelection);
}

// --- input method ----------------------------------------------------------------------------

void TextInput::inputMethodEvent(const QInputMethodEvent& event) {
    if (!hasFocus() || !editable_) return;
    const int n = int(text_.size());
    // What the input method replaces lies relative to the caret (a correction of the word before
    // it); the commit goes there, through the same filters as typing.
    if (event.replacementLength() > 0 || event.replacementStart() != 0) {
        // The range to replace is turned into the selection, so the normal insertion overwrites
        // it. With "teh" and the caret at 3, a start of -3 and a length of 3 select 0 to 3, and
        // committing "the" replaces the word.
        const int from = std::clamp(caret_ + event.replacementStart(), 0, n);
        const int to = std::clamp(from + event.replacementLength(), from, n);
        anchor_ = from;
        caret_ = to;
    }
    const QString preedit = event.preeditString();
    if (!event.commitString().isEmpty()) {
        insertText(event.commitString());
    } else if (selectionBeginIndex() != selectionEndIndex() &&
               (event.replacementLength() > 0 || !preedit.isEmpty())) {
        // A composition starts over the selection: the selection goes, as when typing.
        replaceSelection(QString());
    }
    // Without a cursor attribute the cursor stands at the end of the preedit. A selection
    // attribute is followed only when no preedit is shown, and its numbers are indexes into the
    // text.
    int cursor = int(preedit.size());
    for (const QInputMethodEvent::Attribute& a : event.attributes()) {
        if (a.type == QInputMethodEvent::Cursor) cursor = std::clamp(a.start, 0, int(preedit.size()));
        if (a.type == QInputMethodEvent::Selection && preedit.isEmpty())
            selectRange(a.start, a.start + a.length);
    }
    // Runs for each accepted event, even with an empty preedit, since that is how a finished
    // composition disappears. It comes after the commit so that the new preedit sits at the moved
    // caret.
    setPreedit(preedit, cursor);
}

// Only the drawn text changes here, so no CHANGE is dispatched; the layout is still rebuilt
// because the preedit is part of it.
void TextInput::setPreedit(const QString& preedit, int cursor) {
    if (preedit == preedit_ && cursor == preeditCursor_) return;
    preedit_ = preedit;
    preeditCursor_ = cursor;
    invalidateLayout();
    caretMoved();
}

QVariant TextInput::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled:
        return editable_ && hasFocus();
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: {
        ensureLayout();
        // The caret follows the cursor inside the preedit, while the anchor is a plain text index
        // that only needs mapping to the layout.
        const int at = query == Qt::ImCursorRectangle ? caretLayoutIndex() : layoutIndex(anchor_);
        const QPointF top = layoutPoint(at) + textOrigin();
        const QTextLine line = layout_->lineForTextPosition(at);
        const double h = line.isValid() ? line.height() : lineHeight_;
        // In stage pixels: the window maps them into its own.
        return getTransformationMatrix(nullptr).mapRect(QRectF(top.x(), top.y(), 1, h));
    }
    case Qt::ImFont:
        return display::Fonts::font(format_.font, format_.size, format_.bold);
    case Qt::ImCursorPosition:
        return caret_;
    case Qt::ImAnchorPosition:
        return anchor_;
    case Qt::ImSurroundingText:
        // For a password the input method gets an empty string, though the caret and anchor
        // positions are still reported.
        return password_ ? QString() : text_;
    case Qt::ImCurrentSelection:
        return password_ ? QString() : selectedText();
    case Qt::ImMaximumTextLength:
        return maxChars_ > 0 ? QVariant(maxChars_) : QVariant();
    case Qt::ImHints: {
        Qt::InputMethodHints hints = Qt::ImhNone;
        if (password_) hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
        if (multiline_) hints |= Qt::ImhMultiLine;
        return int(hints);
    }
    default:
        return QVariant();
    }
}

// --- input ---------------------------------------------------------------------------------

void TextInput::onKey(const display::Event& event) {
    const QVariantMap m = event.data.toMap();
    handleKey(m.value("key").toInt(), m.value("text").toString(),
              Qt::KeyboardModifiers(m.value("modifiers").toInt()));
}

// Returns true when the key was used. Editing keys are handled first, then the Ctrl shortcuts, and
// what remains is typed if it carries text.
bool TextInput::handleKey(int key, const QString& text, Qt::KeyboardModifiers modifiers) {
    if (!hasFocus()) return false;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const int n = int(text_.size());
    switch (key) {
    case Qt::Key_Left:
        // Without Shift or Ctrl an arrow first collapses a selection to its own side: with 2 to 5
        // selected, Left goes to 2 and Right to 5, wherever the caret was.
        if (!shift && selectionBeginIndex() != selectionEndIndex() && !ctrl)
            moveCaret(selectionBeginIndex(), false);
        else
            moveCaret(previousBoundary(caret_, ctrl), shift);
        return true;
    case Qt::Key_Right:
        if (!shift && selectionBeginIndex() != selectionEndIndex() && !ctrl)
            moveCaret(selectionEndIndex(), false);
        else
            moveCaret(nextBoundary(caret_, ctrl), shift);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!multiline_) {
            moveCaret(key == Qt::Key_Up ? 0 : n, shift);
        } else {
            moveCaret(lineMove(caret_, key == Qt::Key_Up ? -1 : 1), shift);
        }
        return true;
    case Qt::Key_Home:
    case Qt::Key_End: {
        int to = key == Qt::Key_Home ? 0 : n;
        if (multiline_ && !ctrl) {
            ensureLayout();
            const QTextLine line = layout_->lineForTextPosition(caret_);
            if (line.isValid()) {
                // The guard against the line start keeps an empty line from stepping back into the
                // line above. In "ab\ncd" the first line ends behind its break, so End goes to 2.
                // On the last line a trailing blank is not skipped, because end equals n there and
                // the blank was typed, not wrapped at.
                int end = line.textStart() + line.textLength();
                // The end of a line lies before its break (or the blank it wrapped at).
                if (end > line.textStart() &&
                    (text_.at(end - 1) == QLatin1Char('\n') || (end < n && text_.at(end - 1).isSpace())))
                    --end;
                to = key == Qt::Key_Home ? line.textStart() : end;
            }
        }
        moveCaret(to, shift);
        return true;
    }
    case Qt::Key_Backspace:
        // Ctrl only widens the selection to the word start; deleteBackward() then finds a
        // selection and removes it. At index 0 nothing is selected and it returns.
        if (ctrl && selectionBeginIndex() == selectionEndIndex()) anchor_ = previousBoundary(caret_, true);
        deleteBackward();
        return true;
    case Qt::Key_Delete:
        if (ctrl && selectionBeginIndex() == selectionEndIndex()) anchor_ = nextBoundary(caret_, true);
        deleteForward();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (multiline_)
            insertText(QStringLiteral("\n"));
        else
            dispatchEventWith(ENTER);
        return true;
    case Qt::Key_Escape:
        clearFocus();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    if (ctrl && !(modifiers & Qt::AltModifier)) { // AltGr types characters with Ctrl+Alt
        switch (key) {
        case Qt::Key_A:
            selectAll();
            return true;
        case Qt::Key_C:
            copy();
            return true;
        case Qt::Key_X:
            cut();
            return true;
        case Qt::Key_V:
            paste();
            return true;
        default:
            return false;
        }
    }
    if (text.isEmpty()) return false;
    insertText(text);
    return true;
}

// Keeps the horizontal position and looks up the nearest index on the target line. Going above the
// first line gives the start of the text, going below the last one its end.
int TextInput::lineMove(int index, int lines) const {
    ensureLayout();
    const QTextLine line = layout_->lineForTextPosition(index);
    if (!line.isValid()) return index;
    const int target = line.lineNumber() + lines;
    if (target < 0) return 0;
    if (target >= layout_->lineCount()) return int(text_.size());
    const double x = line.cursorToX(index);
    return layout_->lineAt(target).xToCursor(x);
}

void TextInput::onTouch(const display::Event& event) {
    const display::TouchEvent* te = display::TouchEvent::from(event);
    const display::Touch* touch = te ? te->getTouch(this) : nullptr;
    if (!touch || !editable_) return;
    const QPointF local = touch->getLocation(this);
    switch (touch->phase) {
    case display::TouchPhase::Began:
        // Already focused: the finger places the caret and may drag out a selection.
        selectingByTouch_ = hasFocus() && !ScrollContainer::isTouchScrolling(this);
        if (selectingByTouch_) setCaretIndex(indexAtPosition(local));
        break;
    case display::TouchPhase::Moved:
        if (selectingByTouch_ && ScrollContainer::isTouchScrolling(this)) selectingByTouch_ = false;
        if (selectingByTouch_) moveCaret(indexAtPosition(local), true);
        break;
    case display::TouchPhase::Ended: {
        // The flag is read before it is reset. A finished drag must not place the caret again
        // below, since that would collapse the selection just made.
        const bool selecting = selectingByTouch_;
        selectingByTouch_ = false;
        if (ScrollContainer::isTouchScrolling(this) || !localBounds().contains(local)) break;
        if (!hasFocus()) {
            // The first tap gives the focus on release, not on touch down, so a touch that turns
            // into scrolling never opens the keyboard. The word selection below therefore needs
            // the focus from an earlier tap.
            setFocus();
            setCaretIndex(indexAtPosition(local));
        } else if (touch->tapCount == 2) {
            selectWordAt(indexAtPosition(local));
        } else if (!selecting) {
            setCaretIndex(indexAtPosition(local));
        }
        break;
    }
    default:
        break;
    }
}

// --- layout and painting -------------------------------------------------------------------

QString TextInput::displayText() const {
    // One mask character for each UTF-16 unit keeps the masked string as long as the text, so the
    // same indexes fit both.
    QString shown = password_ ? QString(text_.size(), passwordChar_) : text_;
    if (!preedit_.isEmpty())
        shown.insert(caret_, password_ ? QString(preedit_.size(), passwordChar_) : preedit_);
    return shown;
}

// With "abcd", the caret at 2 and the preedit "xy", the drawn text is "abxycd": index 2 stays 2
// and index 3 becomes 5.
int TextInput::layoutIndex(int index) const {
    return preedit_.isEmpty() || index <= caret_ ? index : index + int(preedit_.size());
}

// In the same "abxycd", layout index 3 lies inside the preedit and gives the caret, 2, while 5
// gives 3.
int TextInput::textIndex(int index) const {
    if (preedit_.isEmpty() || index <= caret_) return index;
    return index < caret_ + int(preedit_.size()) ? caret_ : index - int(preedit_.size());
}

void TextInput::invalidateLayout() {
    laidOut_ = false;
    setRequiresRedraw();
}

namespace {
std::unique_ptr<QTextLayout> makeLayout(const QString& text, const QFont& font, bool wrap, double width) {
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator); // same length: indexes stay
    auto layout = std::make_unique<QTextLayout>(shown, font);
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    double y = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        // A wrapped line needs a positive width even when the padding uses up the whole box.
        // Unwrapped text gets a width far beyond any real line, and its true extent is read later
        // from naturalTextWidth().
        line.setLineWidth(wrap ? std::max(1.0, width) : 1e7);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}
} // namespace

// Const, because painting and queries trigger it; it writes only the mutable cache. Whatever feeds
// the layout (text, preedit, prompt, format, size, padding, password or multiline mode) must call
// invalidateLayout() when it changes, or stale lines stay in use.
void TextInput::ensureLayout() const {
    if (laidOut_) return;
    laidOut_ = true;
    font_ = display::Fonts::font(format_.font, format_.size, format_.bold);
    lineHeight_ = QFontMetricsF(font_).height();
    const double innerW = w_ - padLeft_ - padRight_;
    layout_ = makeLayout(displayText(), font_, multiline_, innerW);
    promptLayout_ = makeLayout(prompt_, font_, multiline_, innerW);
}

QPointF TextInput::textOrigin() const {
    ensureLayout();
    const double innerW = w_ - padLeft_ - padRight_, innerH = h_ - padTop_ - padBottom_;
    // While the prompt shows, it decides the alignment, so the caret of an empty, centred input
    // stands at the start of the prompt.
    const QTextLayout& shown =
        text_.isEmpty() && preedit_.isEmpty() && !prompt_.isEmpty() ? *promptLayout_ : *layout_;
    const QRectF bounds = shown.boundingRect();
    const double textH = std::max(lineHeight_, bounds.height());
    double x = padLeft_, y = padTop_;
    if (!multiline_) {
        const double natural = shown.lineCount() ? shown.lineAt(0).naturalTextWidth() : 0;
        if (natural < innerW) {
            if (format_.hAlign == display::HAlign::Center) x += (innerW - natural) / 2;
            if (format_.hAlign == display::HAlign::Right) x += innerW - natural;
        }
    }
    // Alignment applies only where there is spare room: an inner height of 60 and a text height of
    // 34, centred, move the text down by 13. Taller text starts at the top padding and is moved by
    // the scroll offset alone.
    if (textH < innerH) {
        if (format_.vAlign == display::VAlign::Center) y += (innerH - textH) / 2;
        if (format_.vAlign == display::VAlign::Bottom) y += innerH - textH;
    }
    return QPointF(x - scrollX_, y - scrollY_);
}

QPointF TextInput::caretInLayout(int index) const {
    return layoutPoint(layoutIndex(std::clamp(index, 0, int(text_.size()))));
}

QPointF TextInput::layoutPoint(int index) const {
    ensureLayout();
    const QTextLine line = layout_->lineForTextPosition(index);
    return line.isValid() ? QPointF(line.cursorToX(index), line.y()) : QPointF(0, 0);
}

int TextInput::caretLayoutIndex() const {
    return layoutIndex(caret_) + (preedit_.isEmpty() ? 0 : preeditCursor_);
}

QPointF TextInput::positionOfIndex(int index) const {
    return caretInLayout(index) + textOrigin();
}

int TextInput::indexAtPosition(QPointF local) const {
    ensureLayout();
    const QPointF p = local - textOrigin();
    const int count = layout_->lineCount();
    if (count == 0) return 0;
    // Starting from the last line makes a point below the text land there; a point above it
    // matches the first line.
    int lineIndex = count - 1;
    for (int i = 0; i < count; ++i)
        if (p.y() < layout_->lineAt(i).y() + layout_->lineAt(i).height()) {
            lineIndex = i;
            break;
        }
    const QTextLine line = layout_->lineAt(lineIndex);
    return std::clamp(textIndex(line.xToCursor(p.x())), 0, int(text_.size()));
}

void TextInput::scrollToCaret() {
    ensureLayout();
    const double innerW = w_ - padLeft_ - padRight_, innerH = h_ - padTop_ - padBottom_;
    const QPointF at = layoutPoint(caretLayoutIndex());
    if (!multiline_) {
        const double natural = layout_->lineCount() ? layout_->lineAt(0).naturalTextWidth() : 0;
        if (natural <= innerW) {
            scrollX_ = 0;
        } else {
            // The 2 leaves room for the caret, which render() draws 2 wide. With an inner width of
            // 180 and a caret at 300, the offset becomes 300 - 180 + 2 = 122. The clamp below
            // pulls the text back when deleting has made it shorter.
            if (at.x() - scrollX_ > innerW - 2) scrollX_ = at.x() - innerW + 2;
            if (at.x() - scrollX_ < 0) scrollX_ = at.x();
            scrollX_ = std::clamp(scrollX_, 0.0, natural - innerW + 2);
        }
        scrollY_ = 0;
    } else {
        if (at.y() + lineHeight_ - scrollY_ > innerH) scrollY_ = at.y() + lineHeight_ - innerH;
        // Tested after the bottom edge, so in a box lower than one line the top of the caret's
        // line wins.
        if (at.y() - scrollY_ < 0) scrollY_ = at.y();
        scrollY_ = std::max(0.0, scrollY_);
        scrollX_ = 0;
    }
}

void TextInput::render(QPainter& painter) {
    ensureLayout();
    painter.save();
    painter.setClipRect(QRectF(0, 0, w_, h_), Qt::IntersectClip);
    const QPointF origin = textOrigin();
    const bool showPrompt = text_.isEmpty() && preedit_.isEmpty() && !prompt_.isEmpty();
    if (showPrompt) {
        painter.setPen(promptColor_);
        promptLayout_->draw(&painter, origin);
    } else {
        QVector<QTextLayout::FormatRange> selections;
        if (hasFocus() && selectionBeginIndex() != selectionEndIndex()) {
            QTextLayout::FormatRange range;
            // Both ends are mapped separately, so the highlight stays on the selected characters
            // when a preedit shifts the text behind the caret.
            range.start = layoutIndex(selectionBeginIndex());
            range.length = layoutIndex(selectionEndIndex()) - range.start;
            range.format.setBackground(selectionColor_);
            selections << range;
        }
        if (!preedit_.isEmpty()) {
            // The character being composed, underlined until the input method commits it.
            QTextLayout::FormatRange range;
            range.start = caret_;
            range.length = int(preedit_.size());
            range.format.setFontUnderline(true);
            selections << range;
        }
        painter.setPen(format_.color);
        layout_->draw(&painter, origin, selections);
    }
    if (hasFocus() && caretShown_) {
        const int index = caretLayoutIndex();
        const QPointF at = layoutPoint(index) + textOrigin();
        const QTextLine line = layout_->lineForTextPosition(index);
        const double h = line.isValid() ? line.height() : lineHeight_;
        // The horizontal position is rounded to a whole unit, which keeps the thin bar from
        // starting at a fraction.
        painter.fillRect(QRectF(std::round(at.x()), at.y(), 2, h), format_.color);
    }
    painter.restore();
}

} // namespace ui
