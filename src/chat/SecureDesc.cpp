/*
 * Builds a centred, wrapping label once, in the constructor, with its text from the language model
 * and its colour from the theme. The stage scale is read at that moment and nothing here applies a
 * later one.
 */
#include "chat/SecureDesc.h"
#include "core/Start.h"

#include "core/Config.h"
#include "data/LanguageModel.h"
#include "frame/ThemesModel.h"
#include "frame/ViewSupport.h"
#include "platform/display/TextField.h"

namespace {
constexpr quint32 kLabelFallback = 0x726E6E; // what the shipped themes give "SecureDesc.Label"
}

SecureDesc::SecureDesc() {
    setName(QStringLiteral("SecureDesc"));
    Config* config = Config::getInstance();
    const double sx = config ? config->stageScaleX() : 1.0;
    const double sy = config ? config->stageScaleY() : 1.0;
    const double width = config ? config->stageWidth() : 640;
    const QString text = Start::current().langModel().getLang(QStringLiteral("securechat_desc_2lines"));
    quint32 colour = viewsupport::themeRgb(QStringLiteral("SecureDesc.Label"));
    // A theme colour of 0 counts as not given, so pure black also ends in the fallback.
    if (colour == 0) colour = kLabelFallback;
    display::TextFormat format;
    format.font = QStringLiteral("Lato-Regular");
    format.size = 32 * sy;
    format.color = QColor::fromRgb(colour);
    format.hAlign = display::HAlign::Center;
    // 32 off the width and 16 as x leave equal margins: at width 640 and scale 1 the label runs
    // from 16 to 624.
    label_ = new display::TextField(width - 32 * sx, 120 * sy, text, format);
    label_->setWordWrap(true);
    label_->setAutoSize(display::TextAutoSize::Vertical);
    label_->setX(16 * sx);
    addChild(label_);
    setTouchable(false);
}
