#pragma once
// The notes app: the diary notes newest first under a title bar, each expandable; with no
// notes a short text and a picture instead. The back control asks the apps screen to close it.
// The list is rebuilt (every entry collapsed) whenever the diary model reports a new note.
#include "apps/AppScreen.h"
#include "frame/Page.h"

#include <QList>

namespace display {
class Image;
class Sprite;
class TextField;
} // namespace display
class DiaryNotelistEntry;

class DiaryNotelist : public Page {
public:
    DiaryNotelist();

    void setMaxHeight(double height);
    void show(const QString& animation = QStringLiteral("none")) override;
    void hide(const QString& direction = QStringLiteral("none")) override;

    // True while the list scrolls and until 500 ms after; entries ignore taps meanwhile.
    static bool isScrolling;

    ui::ScrollContainer* diarynotesContainer() const { return list_; }
    display::Sprite* noContentView() const { return noContent_; }
    display::TextField* infoText() const { return info_; }
    const QList<DiaryNotelistEntry*>& notelistEntrys() const { return notelistEntrys_; }

private:
    void build();
    void rebuild();
    void layoutList();

    appscreen::TitleBar bar_;
    display::Sprite* noContent_ = nullptr;
    ui::ScrollContainer* list_ = nullptr;
    display::TextField* info_ = nullptr;
    display::Image* filler_ = nullptr;
    int scrollGeneration_ = 0;
    double maxHeight_ = 0;
    QList<DiaryNotelistEntry*> notelistEntrys_;
};
