#pragma once
// Fixture stories for the chapter progression, the chapter skip and the partial reset: the
// story models of NodesTestSupport plus the chapter groups, the dynamic group and the minigame
// categories of the same start, on the manual clock.
#include "NodesTestSupport.h"

#include "data/AppServices.h"
#include "minigame/GamecategoriesModel.h"
#include "story/ChapterGroupDynamicModel.h"
#include "story/ChapterGroupsModel.h"
#include "story/ChapterProgression.h"
#include "story/ResetGameProgress.h"

class ChapterStoryTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        ChapterProgression::hooks() = {};
        reloads = loadingShown = loadingHidden = errorPopups = 0;
        AppServices::hooks().reload = [this] { ++reloads; };
        AppServices::hooks().startLoading = [this] { ++loadingShown; };
        AppServices::hooks().stopLoading = [this] { ++loadingHidden; };
        AppServices::hooks().showErrorPopup = [this] { ++errorPopups; };
        db.run("DELETE FROM chapter_groups; DELETE FROM notes; DELETE FROM links;");
    }
    void TearDown() override {
        StoryTest::TearDown();
        ChapterProgression::hooks() = {};
    }

    // A chapter row; extra: further "column = value" pairs as SQL text, e.g. "chapter_group_id = 1".
    void chapter(int sort, int chapterId, int chatType, const char* day = "1", const char* extra = nullptr) {
        db.run(QStringLiteral(
                   "INSERT INTO chapters (id, sort, chapter_id, chat_type_id, day) VALUES (%1, %1, %2, %3, "
                   "'%4')")
                   .arg(sort)
                   .arg(chapterId)
                   .arg(chatType)
                   .arg(QString::fromUtf8(day))
                   .toUtf8());
        if (extra)
            db.run(QStringLiteral("UPDATE chapters SET %1 WHERE sort = %2")
                       .arg(QString::fromUtf8(extra))
                       .arg(sort)
                       .toUtf8());
    }
    // A chapter's start node (id = sort + 1) and a plain message after it (id = sort + 2).
    void chapterNodes(int sort, int chatType, const char* status = "closed", int nodeSort = 0) {
        addNode(sort + 1, "message", "{\"is_chapterstart\": 1}", status, sort, chatType, nodeSort, "10:00");
        addNode(sort + 2, "message", "{}", "closed", sort, chatType);
    }

    void startAll() {
        start();
        groups = &Start::current().chapterGroupsModel();
        dynamic = &Start::current().chapterGroupDynamicModel();
        categories = &Start::current().gamecategoriesModel();
    }

    NodeStatus status(int nodeId) { return node(nodeId).status; }
    QString activeTypes() {
        return db.value("SELECT ifnull(group_concat(id), '') FROM (SELECT id FROM chat_types WHERE active = "
                        "1 ORDER BY id)");
    }

    ChapterProgression& progression() { return Start::current().chapterProgression(); }

    ChapterGroupsModel* groups = nullptr;
    ChapterGroupDynamicModel* dynamic = nullptr;
    GamecategoriesModel* categories = nullptr;
    int reloads = 0, loadingShown = 0, loadingHidden = 0, errorPopups = 0;
};
