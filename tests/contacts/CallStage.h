#pragma once
// The stage the call, dial, code and defence tests run on: the page-frame stage with the story's
// chapters, a storage folder of its own (calls copy their recordings there) and helpers for the
// story rows, the shared popup and the flow-test switch.
#include "core/Start.h"
#include "frame/FrameStage.h"

#include "app/App.h"
#include "data/AppServices.h"
#include "frame/Popup.h"
#include "platform/device/Storage.h"
#include "platform/display/TextField.h"
#include "platform/media/AudioOutput.h"
#include "story/ChaptersModel.h"
#include "support/TestHub.h"

#include <QTemporaryDir>
#include <memory>

class CallStage : public FrameStage {
protected:
    void SetUp() override {
        FrameStage::SetUp();
        media::setAudioOutputOverride(false); // the clock ends every sound, as on a machine without audio
        previousStorage_ = device::Storage::applicationStorage();
        device::Storage::setApplicationStorage(storage_.path());
    }

    void TearDown() override {
        FrameStage::TearDown();
        device::Storage::setApplicationStorage(previousStorage_);
        media::setAudioOutputOverride(std::nullopt);
        AppServices::reset();
    }

    // The start with its writing queue, as the chat pages a call opens type into it.
    void startStory() {
        start();
        startWritingQueue();
    }

    void addChapter(int sort, int chapterId, const char* code, int codeActive, int isActive, int chatTypeId) {
        run(QStringLiteral("INSERT INTO chapters (sort, chapter_id, activationcode, activationcode_active, "
                           "is_active, chat_type_id) VALUES (%1, %2, '%3', %4, %5, %6)")
                .arg(sort)
                .arg(chapterId)
                .arg(QString::fromUtf8(code))
                .arg(codeActive)
                .arg(isActive)
                .arg(chatTypeId)
                .toUtf8()
                .constData());
    }

    // A story node; payload is its JSON text.
    void addNode(int id, int chapterSort, int chatTypeId, const char* type, const char* payload,
                 const char* status = "closed", int sort = 0) {
        run(QStringLiteral("INSERT INTO nodes (id, chapter_id, type, payload, status, sort, date_start, "
                           "chat_type_id) VALUES (%1, %2, '%3', '%4', '%5', %6, '-1', %7)")
                .arg(id)
                .arg(chapterSort)
                .arg(QString::fromUtf8(type), QString::fromUtf8(payload), QString::fromUtf8(status))
                .arg(sort)
                .arg(chatTypeId)
                .toUtf8()
                .constData());
    }

    // The text of the shared popup while it shows; empty when none is on screen.
    QString popupText() const {
        Popup* popup = app->popup();
        if (!popup || !popup->visible() || !popup->label()) return QString();
        return popup->label()->text();
    }
    void closePopup() { app->hidePopup(); }

    static void setFlowTest(bool on) {
        AppServices::hooks().ablauftestActive = [on] { return on; };
    }

    QString storagePath() const { return storage_.path(); }

private:
    QTemporaryDir storage_;
    QString previousStorage_;
};
