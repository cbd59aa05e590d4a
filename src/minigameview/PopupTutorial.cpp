/*
 * Shows a level's tutorial: a picture in the player's language, if the level names one, over its
 * text. Without a picture, or with one already loaded, the content is built at once; otherwise the
 * picture is loaded first and the build follows when the queue is done.
 */
#include "minigameview/PopupTutorial.h"

#include "board/BoardLevel.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "minigame/Level.h"
#include "platform/display/Image.h"

#include <QPointer>

QString PopupTutorial::pictureFor(const QString& popupImage, const QString& language) {
    QString name = popupImage;
    const qsizetype at = name.indexOf(QStringLiteral("_de"));
    // Swaps the three characters of the first "_de" for the language: "intro_de" becomes
    // "intro_en" for "en". For "de", or a name without the mark, it stays as it is.
    if (at >= 0 && language != QLatin1String("de")) name.replace(at, 3, QStringLiteral("_") + language);
    return name;
}

void PopupTutorial::build() {
    setName(QStringLiteral("PopupTutorial"));
    // A level with a text but no picture shows its text: the popup is not left empty.
    if (BoardLevel::isUnset(level_.popup_image)) return buildContent();
    const QString language = Start::current().settingsModel().getLangugeString();
    filename_ = pictureFor(level_.popup_image, language);
    MyAssetManager* assets = MyAssetManager::getInstance();
    if (assets->checkStandaloneTextureName(filename_)) return buildContent();
    // The popup may be closed and freed before the loading ends; the guarded pointer is then null
    // and the build is skipped.
    QPointer<PopupTutorial> self(this);
    assets->enqueue(FOLDER + filename_ + QStringLiteral(".png"));
    assets->loadQueue([self] {
        if (self) self->buildContent();
    });
}

void PopupTutorial::buildContent() {
    const double s = viewsupport::scaleY();
    double gap = 20;
    // Asked again after the loading: if the picture did not arrive, the text stands alone with the
    // larger gap of 20.
    if (!filename_.isEmpty() && MyAssetManager::getInstance()->checkStandaloneTextureName(filename_)) {
        display::Image* picture = addChild(viewsupport::image(filename_));
        picture->setTouchable(false);
        picture->setPosition((WIDTH - picture->width()) / 2, 10 * s);
        bottom_ = picture->y() + picture->height();
        gap = 10;
    }
    addText(viewsupport::lang(level_.popup_content), 28, QStringLiteral("PopupTutorial.ContentLabel"), gap);
    finish(20 * s);
}
