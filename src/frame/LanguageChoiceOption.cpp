#include "frame/LanguageChoiceOption.h"

#include "core/Config.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"

LanguageChoiceOption::LanguageChoiceOption(const QString& code) : language(code) {
    setName(QStringLiteral("language_") + code);
    const double sy = Config::getInstance()->stageScaleY();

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
    label_ = new display::TextField(280 * sy, 10, labelFor(language), f);
    label_->setAutoSize(display::TextAutoSize::Vertical);
    label_->setTouchable(false);
    // Its bottom 3 units above the flag's bottom edge.
    label_->setPosition(flag_->x(), flag_->y() + flag_->height() - 3 * sy - label_->height());
    // White letters stand on white parts of some flags (a cross, a stripe): a dark band along
    // the flag's lower edge keeps them readable on every flag.
    const double bandTop = label_->y() + label_->textBounds().top() - 6 * sy;
    labelBand_ = addChild(new display::Quad(flag_->width(), flag_->y() + flag_->height() - bandTop,
                                            QColor(0x18, 0x17, 0x1D, 150)));
    labelBand_->setPosition(flag_->x(), bandTop);
    labelBand_->setTouchable(false);
    addChild(label_);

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

QString LanguageChoiceOption::titleFor(const QString& code) {
    // Built in: no language is chosen yet, so the text table has none to give.
    if (code == QStringLiteral("de")) return QStringLiteral("WÄHLE EINE SPRACHE");
    if (code == QStringLiteral("fr")) return QStringLiteral("CHOISIS UNE LANGUE");
    if (code == QStringLiteral("es")) return QStringLiteral("ELIGE UN IDIOMA");
    return QStringLiteral("SELECT A LANGUAGE");
}

void LanguageChoiceOption::setSelected(bool on) {
    selected_ = on;
    marker_->setVisible(on);
}
