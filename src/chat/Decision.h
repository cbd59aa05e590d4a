#pragma once
// One answer option of an open decision: the option's text with its smileys, or a small preview
// of the picture or file the player can send. A finished touch on it dispatches
// "decisionEntryClicked"; the panel decides what the tap means.
#include "core/MainView.h"
#include "story/Node.h"

#include <QList>

class FileContainer;
namespace display {
class Image;
class Quad;
class Sprite;
class TextField;
} // namespace display

class Decision : public MainView {
public:
    static inline const QString DECISION_CLICKED = QStringLiteral("decisionEntryClicked");

    explicit Decision(const Node& node, bool showLine = false);

    // The row's height in stage pixels, from the option's line count for the language.
    static double rowHeightFor(const Node& node, const QString& language);
    double rowHeight() const { return rowHeight_; }
    // Sets the label from a text key and adds the smileys.
    void setDecisionText(const QString& text_id);
    // Whether this row shows text (a "decision" or "stop" option) rather than a file preview.
    bool isTextRow() const;

    // The option the row shows.
    const Node& node() const { return node_; }
    // The label, the smileys and the line below (null until built, or when the row has none).
    display::TextField* decision_label() const { return decision_label_; }
    display::Sprite* smileySprite() const { return smileySprite_; }
    display::Image* line() const { return line_; }

private:
    void build();
    void applyLabelColor(const QString& style);

    Node node_;
    bool showLine_ = false;
    display::Quad* bg_ = nullptr;
    display::Sprite* decisionContent_ = nullptr;
    display::TextField* decision_label_ = nullptr;
    FileContainer* fileContainer_ = nullptr;
    display::Sprite* smileySprite_ = nullptr;
    display::Image* line_ = nullptr;
    double rowHeight_ = 0;
    bool built_ = false;
};
