/*
 * Feeds the tile's badge and attention from the diary model's unread count. onBuilt sets them once
 * and then listens to the model, and both paths end in onDiaryNumberChange.
 */
#include "apps/NoteApp.h"

#include "apps/AppsBadge.h"
#include "apps/DiarynotesModel.h"
#include "core/Start.h"

NoteApp::NoteApp()
    : AppTile(QStringLiteral("notes"), QStringLiteral("note_applogo"), QStringLiteral("Notizen"),
              QStringLiteral("Erfahre alles über den bisherigen Spielverlauf!")) {}

void NoteApp::onBuilt() {
    // The events only report later changes, so the count already there is taken first.
    onDiaryNumberChange();
    DiarynotesModel& model = Start::current().diarynotesModel();
    // The listeners go with the tile (owner), which lives as long as the tab.
    const auto follow = [this](const display::Event&) { onDiaryNumberChange(); };
    model.addEventListener(DiarynotesModel::REINIT, follow, this);
    model.addEventListener(DiarynotesModel::READ, follow, this);
}

void NoteApp::onDiaryNumberChange() {
    const int count = Start::current().diarynotesModel().getUnreadMsg();
    if (badge()) badge()->setBtnNumber(count);
    setAttention(count > 0);
}
