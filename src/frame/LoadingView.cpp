#include "frame/LoadingView.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"

#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "data/ShippedTextReader.h"
#include "frame/PreLoading.h"
#include "platform/Trace.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"

#include <QJsonObject>

#include <cmath>

namespace {
QColor rgb(quint32 c) {
    return QColor::fromRgb(c);
}

display::TextFormat format(const QString& font, double size) {
    display::TextFormat f;
    f.font = font;
    f.size = size;
    f.color = rgb(LoadingView::TEXT_COLOR);
    f.hAlign = display::HAlign::Center;
    f.vAlign = display::VAlign::Top;
    return f;
}

// The loading view shows from the first moment of a start, before its settings are read, and on
// the start a storage fault leaves (the database never opened): then there are no settings.
QString settingsLanguage() {
    const SettingsModel* settings = Start::activeSettings();
    return settings ? settings->getLangugeString() : Config::getInstance()->device_lang();
}
} // namespace

LoadingView::LoadingView() {
    setName(QStringLiteral("LoadingView"));
    build(); // at once: App drives the view before and after it joins the display
}

void LoadingView::build() {
    const Config* config = Config::getInstance();
    const double sx = config->stageScaleX();
    const double sy = config->stageScaleY();
    ground_ = MyAssetManager::getInstance()->getTextureAsImage(QStringLiteral("trans_white"));
    if (!ground_) {
        QImage white(1, 1, QImage::Format_ARGB32);
        white.fill(Qt::white);
        ground_ = new display::Image(display::Texture::fromImage(white));
    }
    ground_->readjustSize(config->stageWidth(), config->stageHeight());
    ground_->setColor(rgb(DARK_COLOR));
    ground_->setAlpha(0.8);
    addChild(ground_); // takes the touches: nothing below is reachable while it is shown

    animation_ = addChild(new PreLoading(210 * sx, 500 * sy, 0.6 * sy));

    progressBlock_ = addChild(new display::Sprite());
    progressBlock_->setY(550 * sy);
    progressBlock_->setVisible(false);
    progressBlock_->setTouchable(false);
    // Its top lies half the animation's height plus 10 units below the block's top.
    const double animHeight = 90 * 0.6 * sy;
    progress_ = progressBlock_->addChild(new display::TextField(config->stageWidth(), 100 * sy, QString(),
                                                                format(Config::DEFAULT_FONT_REG, 32 * sy)));
    progress_->setWordWrap(false);
    progress_->setY(animHeight / 2 + 10 * sy);
}

void LoadingView::setLoading(bool show, const QVariantMap& options) {
    if (show) {
        setVisible(true);
        const QString mode = options.value(QStringLiteral("mode")).toString();
        if (mode == QStringLiteral("black")) {
            ground_->setColor(rgb(DARK_COLOR));
            ground_->setAlpha(1);
            whiteGround_ = false;
        } else if (mode == QStringLiteral("white") && !whiteGround_) {
            ground_->setColor(Qt::white);
            ground_->setAlpha(0.8);
            whiteGround_ = true;
        }
        progress_->setText(QString());
        progressBlock_->setVisible(false);
        animation_->startLoading();
    } else {
        setVisible(false);
        progressBlock_->setVisible(false);
        // A hidden view never keeps its error panel: the next show starts clean.
        hideLoadingError();
        animation_->stopLoading();
    }
}

QString LoadingView::progressText(const QString& text, double pct) {
    QString result = (text.isEmpty() ? QStringLiteral("UPDATE") : text) + QLatin1Char('\n');
    if (pct > -1)
        result += QString::number(static_cast<qint64>(std::floor(pct * 100 + 0.5))) + QLatin1Char('%');
    return result;
}

void LoadingView::setProgress(const QString& text, double pct) {
    progress_->setText(progressText(text, pct));
    progressBlock_->setVisible(true);
}

QStringList LoadingView::errorKeys(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::Update:
        return {KEY_UPDATE, KEY_SKIP};
    case ErrorKind::StorageUnwritable:
        return {QStringLiteral("loading_error_storage")};
    case ErrorKind::SaveDamaged:
        return {QStringLiteral("loading_error_damaged")};
    case ErrorKind::GameFilesMissing:
        return {QStringLiteral("loading_error_gamefiles")};
    }
    return {};
}

QString LoadingView::panelLanguage(const QString& language) {
    return language == QStringLiteral("de") || language == QStringLiteral("fr") ? language
                                                                                : QStringLiteral("en");
}

void LoadingView::buildErrorPanel() {
    const Config* config = Config::getInstance();
    const double sy = config->stageScaleY();
    const double width = config->stageWidth() - 100;

    errorPanel_ = addChild(new display::Sprite());
    errorPanel_->setName(QStringLiteral("loadingError"));
    errorPanel_->setPosition(50, progressBlock_->y() + 120 * sy);

    // The lines wrap inside the panel: at 32 units the longer ones are wider than a phone.
    message_ = errorPanel_->addChild(
        new display::TextField(width, 10, QString(), format(Config::DEFAULT_FONT_BOLD, 32 * sy)));
    message_->setAutoSize(display::TextAutoSize::Vertical);
    message_->setTouchable(false);

    // The support button lies over the message without a face of its own; it covers the whole
    // message (at least 100 units), so a tap anywhere on the text reaches it.
    supportButton_ =
        errorPanel_->addChild(new display::Button(new display::Quad(width, 100 * sy, QColor(0, 0, 0, 0))));
    supportButton_->setName(QStringLiteral("supportButton"));
    supportButton_->setScaleWhenDown(1);
    supportButton_->addEventListener(display::Button::TRIGGERED,
                                     [this](const display::Event&) { onSupport(); });

    auto* skipFace = new display::Quad(width, 180 * sy, QColor(0, 0, 0, 0));
    skipButton_ = errorPanel_->addChild(new display::Button(skipFace));
    skipButton_->setName(QStringLiteral("skipButton"));
    display::TextFormat skipFormat = format(Config::DEFAULT_FONT_REG, 32 * sy);
    skipFormat.vAlign = display::VAlign::Center;
    skipButton_->setTextFormat(skipFormat);
    skipButton_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) { onSkip(); });

    // The installation id, or the folder or file the storage panels speak of; a long path wraps.
    detail_ = errorPanel_->addChild(
        new display::TextField(width, 10, QString(), format(Config::DEFAULT_FONT_BOLD, 32 * sy)));
    detail_->setAutoSize(display::TextAutoSize::Vertical);
    detail_->setTouchable(false);
}

void LoadingView::layoutErrorPanel() {
    const double sy = Config::getInstance()->stageScaleY();
    const bool update = errorKind_ == ErrorKind::Update;
    const double supportHeight = qMax(100 * sy, message_->height());
    supportButton_->setHeight(supportHeight);
    supportButton_->setVisible(update);
    skipButton_->setVisible(update);
    skipButton_->setY(supportHeight + 20 * sy);
    detail_->setY(update ? skipButton_->y() + skipButton_->height() : message_->height() + 20 * sy);
}

void LoadingView::showLoadingError(ErrorKind kind, const QString& detail) {
    if (!errorPanel_) buildErrorPanel();
    errorKind_ = kind;
    // A failure after the view was hidden is shown all the same: the panel is the only way on.
    setVisible(true);
    errorPanel_->setVisible(true);
    animation_->stopLoading();

    QString line = detail;
    if (kind == ErrorKind::Update) {
        // Without a readable settings row there is no id to show; never the word "null".
        const SettingsModel* settings = Start::activeSettings();
        const QString appId = settings ? settings->getSettingString(QStringLiteral("app_id")) : QString();
        line = appId == QStringLiteral("null") ? QString() : appId;
    }
    detail_->setText(line);
    message_->setText(QString());
    skipButton_->setText(QString());
    layoutErrorPanel();
    const QStringList keys = errorKeys(kind);
    const QString language = panelLanguage(settingsLanguage());
    ShippedTextReader::read(
        language, keys,
        [this, kind, keys, language](const QHash<QString, QString>& texts) {
            if (kind != errorKind_) return; // another panel took its place meanwhile
            message_->setText(texts.value(keys.value(0)));
            if (keys.size() > 1) skipButton_->setText(texts.value(keys.value(1)));
            layoutErrorPanel();
            // Testers see which panel a player got, and in which language.
            platform::trace(QStringLiteral("popup"), keys.value(0),
                            QJsonObject{{QStringLiteral("language"), language},
                                        {QStringLiteral("text"), message_->text()}});
        },
        this);
}

void LoadingView::hideLoadingError() {
    if (errorPanel_) errorPanel_->setVisible(false);
}

bool LoadingView::isErrorShown() const {
    return errorPanel_ && errorPanel_->visible() && visible();
}

void LoadingView::onSkip() {
    hideLoadingError();
    if (app) Overlays::current().skipLoadingError();
}

void LoadingView::onSupport() {
    if (app) Navigation::current().gotoContactForm();
}
