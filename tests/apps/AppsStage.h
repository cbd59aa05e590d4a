#pragma once
// The stage of the phone apps' views: the page-frame stage with the shipped texts of a language,
// the models the settings page, the theme chooser and the end page read, an application storage
// of the test's own, and helpers to find what a page shows.
#include "frame/FrameStage.h"

#include "apps/LogsModel.h"
#include "frame/ContainerPage.h"
#include "frame/LoadingView.h"
#include "frame/Popup.h"
#include "media/BackgroundloadsModel.h"
#include "media/ReflinksModel.h"
#include "platform/device/Storage.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"
#include "storyview/SavegamesModel.h"
#include "support/LinkSink.h"

#include <QTemporaryDir>
#include <functional>

class AppsStage : public FrameStage {
protected:
    void SetUp() override {
        FrameStage::SetUp();
        device::Storage::setApplicationStorage(storage_.path());
        testsupport::LinkSink::instance().opened.clear();
    }
    void TearDown() override {
        FrameStage::TearDown();
        device::Storage::setApplicationStorage(QString());
    }
    // The player's language, with every shipped text.
    void useLanguage(const QString& language) {
        run("UPDATE settings SET language = ?", {language});
        shippedTexts();
    }
    ContainerPage* openHome() {
        app->addPage("ContainerPage");
        advance(500);
        return app->activeContainerPage();
    }
    QString storagePath(const QString& relative) const { return storage_.filePath(relative); }
    static QStringList& opened() { return testsupport::LinkSink::instance().opened; }

    // Every visible text field under root that is not scrolled out of its scroll area's view.
    static QList<display::TextField*> texts(display::DisplayObject* root) {
        QList<display::TextField*> out;
        std::function<void(display::DisplayObject*, QRectF)> walk = [&](display::DisplayObject* o,
                                                                        QRectF clip) {
            if (!o->visible()) return;
            if (auto* area = dynamic_cast<ui::ScrollContainer*>(o)) clip &= area->getBounds(nullptr);
            if (auto* t = dynamic_cast<display::TextField*>(o)) {
                const QRectF r = t->getBounds(nullptr);
                if (clip.contains(r.center())) out << t;
            }
            if (auto* c = dynamic_cast<display::DisplayObjectContainer*>(o))
                for (int i = 0; i < c->numChildren(); ++i)
                    walk(c->getChildAt(i), clip);
        };
        walk(root, QRectF(0, 0, 640, 1136));
        return out;
    }
    // No text under root stands on a text key, and none runs past the stage's edges.
    static void expectReadable(display::DisplayObject* root, const QStringList& keys) {
        for (display::TextField* t : texts(root)) {
            EXPECT_FALSE(keys.contains(t->text()) && !t->text().contains(' ') && t->text().contains('_'))
                << "a text key on screen: " << t->text().toStdString();
            const QRectF r = t->getBounds(nullptr);
            EXPECT_GE(r.left(), -0.5) << t->text().toStdString();
            EXPECT_LE(r.right(), 640.5) << t->text().toStdString();
            if (!t->wordWrap()) {
                EXPECT_LE(t->textBounds().width(), t->width() + 1) << t->text().toStdString();
            }
        }
    }
    // Taps the popup's "Ja" (true) or "Nein" (false).
    void answerPopup(bool yes) {
        Popup* popup = app->popup();
        ASSERT_NE(popup, nullptr);
        if (yes)
            tap(popup->confirmButton());
        else
            tap(popup->closeButton());
        advance(800);
    }

private:
    QTemporaryDir storage_;
};
