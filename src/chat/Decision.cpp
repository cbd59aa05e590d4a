/*
 * Turns one option node into a tappable row. The constructor fixes the row's height at once, while
 * the visible parts wait for the first stage. build then makes either a label with smileys or a
 * scaled file preview inside a content sprite that takes no touches, so a finished touch is
 * handled by the row as a whole and sent on as DECISION_CLICKED. Answer style changes reach the
 * label through applyLabelColor, which does nothing until the label exists.
 */
#include "chat/Decision.h"
#include "core/Start.h"

#include "chat/AnswerStyle.h"
#include "data/SettingsModel.h"
#include "entries/FileContainer.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "story/PayloadValues.h"

#include <algorithm>
#include <cmath>

using namespace viewsupport;

namespace {
// Payload texts can hold the word "null", which counts as no value.
bool isUnset(const QString& text) {
    return text.isEmpty() || text == QLatin1String("null");
}
} // namespace

Decision::Decision(const Node& option, bool withLine) : node_(option), showLine_(withLine) {
    const QString language = Start::current().settingsModel().getLangugeString();
    rowHeight_ = rowHeightFor(node_, language);
    buildOnFirstStage([this] {
        if (!built_) build();
    });
    answerstyle::follow(this, [this](const QString& style) { applyLabelColor(style); });
    addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) {
        const display::TouchEvent* touch = display::TouchEvent::from(e);
        if (touch && touch->getTouch(this, display::TouchPhase::Ended)) dispatchEventWith(DECISION_CLICKED);
    });
}

// A count of 3 at scale 1 gives 3 * 50 = 150. A missing, non-numeric, zero or negative count, or a
// language other than these three, gives 100, so a row never gets a height of 0 from its payload.
double Decision::rowHeightFor(const Node& option, const QString& language) {
    const double s = viewsupport::scaleY();
    QLatin1StringView key;
    if (language == QLatin1String("de"))
        key = QLatin1StringView("countrows");
    else if (language == QLatin1String("en"))
        key = QLatin1StringView("countrows_en");
    else if (language == QLatin1String("fr"))
        key = QLatin1StringView("countrows_fr");
    qint64 count = 0;
    if (!key.isEmpty()) {
        const QString value = story::textOf(option.nodePayload, key).trimmed();
        if (story::numberOf(QJsonValue(value))) count = story::leadingInteger(value).value_or(0);
    }
    return count > 0 ? std::floor(double(count) * 50 * s) : 100 * s;
}

bool Decision::isTextRow() const {
    return node_.type == NodeType::Decision || node_.type == NodeType::Stop;
}

void Decision::build() {
    built_ = true;
    const double s = viewsupport::scaleY();
    const double w = stageWidth();
    bg_ = addChild(new display::Quad(w, rowHeight_, QColor(0, 0, 0, 0)));

    decisionContent_ = addChild(new display::Sprite());
    decisionContent_->setTouchable(false);
    // A bare strip of the row's height, so that the content always spans the row.
    decisionContent_->addChild(new display::Quad(2, rowHeight_, QColor(0, 0, 0, 0)));
    if (showLine_) {
        line_ = decisionContent_->addChild(image(QStringLiteral("decision_line")));
        line_->setWidth(0.75 * w);
        line_->setHeight(2);
        line_->setY(rowHeight_ - 2);
    }

    if (isTextRow()) {
        display::TextFormat format;
        format.font = QStringLiteral("Lato-Regular");
        format.size = 29 * s;
        format.leading = 1;
        format.hAlign = display::HAlign::Left;
        format.vAlign = display::VAlign::Top;
        // Plain text: whatever the content holds is shown as written, never as markup.
        decision_label_ = decisionContent_->addChild(new display::TextField(10, 10, QString(), format));
        applyLabelColor(answerstyle::current());
        const bool isStop = node_.type == NodeType::Stop;
        // Stop options keep their text key in "text_token", decision options in "text_id".
        setDecisionText(story::textOf(node_.nodePayload, isStop ? QLatin1StringView("text_token")
                                                                : QLatin1StringView("text_id")));
    } else {
        fileContainer_ = decisionContent_->addChild(new FileContainer(&node_));
        // The scale comes before the height is read, because the preview is centred by its reduced
        // size.
        fileContainer_->setScale(0.7);
        fileContainer_->setY((rowHeight_ - fileContainer_->height()) / 2);
    }
    // Centring comes last: label, smileys, line and preview all add to the content's width.
    decisionContent_->setX((w - decisionContent_->width()) / 2);
}

// Before build there is no label and the call has no effect; build later takes the key from the
// payload.
void Decision::setDecisionText(const QString& text_id) {
    if (!decision_label_) return;
    const double s = viewsupport::scaleY();
    const double maxWidth = 0.75 * stageWidth();
    const QString key = text_id.trimmed();
    const QString text = key.isEmpty() ? QString() : langOrEmpty(key);

    // The text is first measured on one line, which also undoes an earlier wrap. On a 640 wide
    // stage the limit is 480: a 300 wide text stays as it is, a 600 wide one wraps at 480 and
    // grows downwards.
    decision_label_->setWordWrap(false);
    decision_label_->setAutoSize(display::TextAutoSize::Both);
    decision_label_->setText(text);
    if (decision_label_->width() > maxWidth) {
        decision_label_->setWordWrap(true);
        decision_label_->setAutoSize(display::TextAutoSize::Vertical);
        decision_label_->setWidth(maxWidth);
    }
    // An empty label counts as 0 wide and one text line high, so the smileys still have a middle
    // to align with.
    const double labelWidth = text.isEmpty() ? 0 : decision_label_->width();
    const double labelHeight = text.isEmpty() ? 29 * s : decision_label_->height();
    decision_label_->setY((rowHeight_ - labelHeight) / 2);

    // Old smileys go even if no new ones follow, so repeated calls don't pile them up.
    if (smileySprite_) {
        decisionContent_->removeChild(smileySprite_, true);
        smileySprite_ = nullptr;
    }
    const QString smiley = story::textOf(node_.nodePayload, QLatin1StringView("text_smiley"));
    if (isUnset(smiley)) return;
    const QString countText = story::textOf(node_.nodePayload, QLatin1StringView("text_smileycount"));
    // A missing count means one smiley; others are held between 0 and 20, and 0 leaves an empty
    // sprite.
    const int count = isUnset(countText) ? 1 : int(std::clamp<qint64>(story::integerValue(countText), 0, 20));
    // A single smiley without text is drawn at double size, 92 instead of 46.
    const double size = (count == 1 && text.isEmpty() ? 92 : 46) * s;
    smileySprite_ = decisionContent_->addChild(new display::Sprite());
    for (int i = 0; i < count; ++i) {
        display::Image* img = smileySprite_->addChild(image(smiley));
        img->setWidth(size);
        img->setHeight(size);
        // At scale 1, three smileys of 46 stand at 0, 50 and 100.
        img->setX(i * (size + 4 * s));
    }
    const double labelMiddle = decision_label_->y() + labelHeight / 2;
    smileySprite_->setPosition(decision_label_->x() + labelWidth + (text.isEmpty() ? 0 : 5 * s),
                               labelMiddle - 2 * s - size / 2);
}

// Any style other than "light" gets the dark label colour.
void Decision::applyLabelColor(const QString& style) {
    if (!decision_label_) return;
    decision_label_->setColor(themeColor(style == QLatin1String("light")
                                             ? QStringLiteral("Decision.LabelLight")
                                             : QStringLiteral("Decision.LabelDark")));
}
