#include "frame/LanguageChoiceOption.h"

#include "core/Config.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

LanguageChoiceOption::LanguageChoiceOption(const QString& code) : language(code) {
    setName(QStringLiteral("language_") + code);
    const double sy = Config::getInstance()->stageScaleY;

    // Built at once, so the page can stack the tiles by their height.
    flag_ = addChild(viewsupport::image(QStringLiteral("flag_choice_") + language));
    flag_->setPosition(11 * sy, 11 * sy);
    flag_->readjustSize(280 * sy, 171 * sy);

    display::TextFormat f;
    f.font = Config::DEFAULT_FONT_REG;
    f.size = 36 * sy;
    f.color = Qt::white;
    f.leading = 7 * sy;
    f.hAlign = display::HAlign::Center;
    f.vAlign = display::VAlign::Top;
    label_ = addChild(new display::TextField(280 * sy, 10, labelFor(language), f));
    label_->setAutoSize(display::TextAutoSize::Vertical);
    label_->setTouchable(false);
    // Its bottom 3 units above the flag's bottom edge.
    label_->setPosition(flag_->x(), flag_->y() + flag_->height() - 3 * sy - label_->height());

    marker_ = addChild(viewsupport::image(QStringLiteral("flag_choice_marked")));
    marker_->readjustSize(300 * sy, 193 * sy);
    marker_->setTouchable(false);
    marker_->setVisible(false);
}

QString LanguageChoiceOption::labelFor(const QString& code) {
    if (code == QStringLiteral("de")) return QStringLiteral("DEUTSCH");
    if (code == QStringLiteral("en")) return QStringLiteral("ENGLISH");
    if (code == QStringLiteral("fr")) return QStringLiteral("FRANÇAIS");
    if (code == QStringLiteral("es")) return QStringLiteral("ESPAÑOL");
    return code.toUpper();
}

void LanguageChoiceOption::setSelected(bool on) {
    selected_ = on;
    marker_->setVisible(on);
}
