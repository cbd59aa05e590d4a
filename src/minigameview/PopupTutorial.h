#pragma once
// A level's introduction, shown once in the shared popup after its first "start": the level's
// picture (its language variant, loaded from the tutorial folder on first use) above the text of
// its key. Without a picture, or when the picture cannot be read, the text stands alone.
#include "minigameview/MinigameDialogContent.h"

struct Level;

class PopupTutorial : public MinigameDialogContent {
public:
    static inline const QString FOLDER = QStringLiteral("assets/graphics/content/minigame_tut/");

    explicit PopupTutorial(Level& level) : level_(level) {}

    static QString pictureFor(const QString& popupImage, const QString& language);

protected:
    void build() override;

private:
    void buildContent();

    Level& level_;
    // The picture name in use: popup_image with "_de" turned into the language's code.
    QString filename_;
};
