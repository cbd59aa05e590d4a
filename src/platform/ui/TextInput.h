#pragma once
// An editable line (or, multiline, a box) of plain text with a caret and a selection. It takes
// the focus when tapped (not when the tap turned into a scroll), types what the stage's
// "keyDown" events carry while it has the focus, and gives the focus up when a touch begins
// anywhere else, on Escape, or on clearFocus(). While it has the focus it is the stage's input
// method client: a character being composed (a dead key, a compose sequence, an on-screen
// keyboard's word) shows underlined at the caret until the input method commits it, and the
// caret's rectangle is reported so the input method can place its window beside it. With a
// window, the platform's input method (the on-screen keyboard of a phone) is shown while it
// has the focus. A caret shows only while it has the focus.
//
// What the player enters (typed, pasted, committed by an input method) passes restrict, loses
// control characters (line breaks too, unless multiline) and is cut to maxChars; a paste that is
// too long is cut to the room left, never refused whole. setText() is taken as given.
//
// Events: "change" (the text changed), "enter" (Return in a one-line input), "focusIn",
// "focusOut".
#include "platform/display/DisplayObject.h"
#include "platform/display/InputMethodClient.h"
#include "platform/display/TextFormat.h"
#include "platform/time/Clock.h"
#include "platform/ui/CharacterRestrict.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QTextLayout>
#include <memory>

namespace display {
class Stage;
}

namespace ui {

class TextInput : public display::DisplayObject, public display::InputMethodClient {
public:
    static inline const QString CHANGE = QStringLiteral("change");
    static inline const QString ENTER = QStringLiteral("enter");
    static inline const QString FOCUS_IN = QStringLiteral("focusIn");
    static inline const QString FOCUS_OUT = QStringLiteral("focusOut");
    static constexpr int CARET_BLINK_MS = 530;

    TextInput(double width, double height, const display::TextFormat& format = defaultFormat());
    ~TextInput() override;

    // Left-aligned, vertically centred, Lato at 28 pixels, black.
    static display::TextFormat defaultFormat();

    QString text() const { return text_; }
    void setText(const QString& text); // caret to the end; "change" when it differs

    // Shown in promptColor while the text is empty.
    QString prompt() const { return prompt_; }
    void setPrompt(const QString& prompt);
    QColor promptColor() const { return promptColor_; }
    void setPromptColor(const QColor& color);

    int maxChars() const { return maxChars_; } // 0: no limit; counted in UTF-16 units
    void setMaxChars(int n) { maxChars_ = std::max(0, n); }
    QString restrict() const { return restrict_.pattern(); }
    void setRestrict(const QString& pattern) { restrict_ = CharacterRestrict(pattern); }
    bool displayAsPassword() const { return password_; }
    void setDisplayAsPassword(bool on);
    bool isMultiline() const { return multiline_; }
    void setMultiline(bool on); // wraps at the width; Return makes a new line
    bool isEditable() const { return editable_; }
    void setEditable(bool on);

    const display::TextFormat& textFormat() const { return format_; }
    void setTextFormat(const display::TextFormat& format);
    void setPadding(double left, double top, double right, double bottom);
    void setPadding(double all) { setPadding(all, all, all, all); }
    QColor selectionColor() const { return selectionColor_; }
    void setSelectionColor(const QColor& color);
    void setSize(double width, double height);
    void setWidth(double w) override { setSize(w, h_); }
    void setHeight(double h) override { setSize(w_, h); }

    // Caret and selection, as indexes into text() (UTF-16 units); the selection runs between
    // the anchor and the caret.
    int caretIndex() const { return caret_; }
    void setCaretIndex(int index); // collapses the selection
    int selectionBeginIndex() const { return std::min(anchor_, caret_); }
    int selectionEndIndex() const { return std::max(anchor_, caret_); }
    QString selectedText() const;
    void selectRange(int anchor, int caret);
    void selectAll() { selectRange(0, int(text_.size())); }

    bool hasFocus() const { return focused() == this; }
    void setFocus();
    void clearFocus();
    static TextInput* focused();

    // Editing as the player does it (restrict, line breaks and maxChars apply).
    void insertText(const QString& text);
    void deleteBackward(); // the selection, or the character before the caret
    void deleteForward();  // the selection, or the character after it
    void paste();          // the clipboard's text
    void copy() const;
    void cut();

    // What is drawn: the text, or bullets for a password, with the text being composed at the caret.
    QString displayText() const;
    // The text the input method is composing, not yet part of text().
    QString preeditText() const { return preedit_; }
    // Where index lies, in the input's space (the caret's top).
    QPointF positionOfIndex(int index) const;
    int indexAtPosition(QPointF local) const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void inputMethodEvent(const QInputMethodEvent& event) override;

    QRectF localBounds() const override { return QRectF(0, 0, w_, h_); }
    void render(QPainter& painter) override;
    void dispose() override;

private:
    void onTouch(const display::Event& event);
    void onKey(const display::Event& event);
    bool handleKey(int key, const QString& text, Qt::KeyboardModifiers modifiers);
    void replaceSelection(const QString& text);
    void moveCaret(int index, bool extend);
    int previousBoundary(int index, bool word) const;
    int nextBoundary(int index, bool word) const;
    int lineMove(int index, int lines) const;
    void selectWordAt(int index);
    void changed();
    void caretMoved();
    void startBlink();
    void invalidateLayout();
    void ensureLayout() const;
    QPointF textOrigin() const;             // where the layout's (0, 0) lies in the input's space
    QPointF caretInLayout(int index) const; // of a text index
    QPointF layoutPoint(int layoutIndex) const;
    int caretLayoutIndex() const; // the caret in the drawn text, inside the preedit while composing
    void scrollToCaret();
    void releaseStage();
    void setPreedit(const QString& preedit, int cursor);
    int layoutIndex(int textIndex) const; // where a text index lies in the drawn text
    int textIndex(int layoutIndex) const; // the reverse; inside the preedit it is the caret

    QString text_;
    QString prompt_;
    display::TextFormat format_;
    QColor promptColor_ = QColor(150, 150, 150);
    QColor selectionColor_ = QColor(80, 140, 255, 110);
    double w_, h_;
    double padLeft_ = 10, padTop_ = 0, padRight_ = 10, padBottom_ = 0;
    int maxChars_ = 0;
    CharacterRestrict restrict_;
    bool password_ = false, multiline_ = false, editable_ = true;
    QChar passwordChar_ = QChar(0x2022);
    int caret_ = 0, anchor_ = 0;
    QString preedit_;       // composed at the caret, drawn underlined, not in text_
    int preeditCursor_ = 0; // the input method's cursor inside the preedit
    double scrollX_ = 0, scrollY_ = 0;
    bool caretShown_ = true;
    timekeeping::Timer blink_;
    bool selectingByTouch_ = false;

    QPointer<display::Stage> stage_; // whose keys and touches are heard while focused
    quint64 keyListener_ = 0, stageTouchListener_ = 0;

    // The layout cache.
    mutable bool laidOut_ = false;
    mutable std::unique_ptr<QTextLayout> layout_, promptLayout_;
    mutable QFont font_;
    mutable double lineHeight_ = 0;
};

} // namespace ui
