// The hub's story services: story pictures in the player's language, the flicker picture, and the
// answer to a chat type that has just become active.
#include "app/App.h"

#include "core/AssetFiles.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/Toast.h"
#include "platform/anim/Juggler.h"
#include "platform/anim/Tween.h"
#include "platform/display/Image.h"
#include "platform/time/Clock.h"
#include "story/ChatTypesModel.h"
#include "story/Node.h"
#include "story/NodesModel.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

// Makes sure a story picture is loaded, then calls back with the caller's options. It tries the
// picture in the player's language first and the base picture second. The callback carries no
// result, so the caller has to look the texture up itself.
void App::loadPicture(const QString& filename, std::function<void(const QVariant&)> cb,
                      const QVariant& cbOptions) {
    // Holds copies of the callback and its options, since loading may end after this method has
    // returned.
    auto done = [cb, cbOptions] {
        if (cb) cb(cbOptions);
    };
    MyAssetManager* store = assets_ ? assets_ : MyAssetManager::getInstance();
    QString language = Start::current().settingsModel().getLangugeString();
    // The language names a folder: only the game's own languages do; any other reads as the
    // base picture, as German does.
    const QVector<LangEntry>& langs = Config::getInstance()->langs();
    if (std::none_of(langs.begin(), langs.end(), [&](const LangEntry& e) { return e.lang == language; }))
        language = QStringLiteral("de");
    // With "en", "beach" becomes "beach_en"; with "de" it stays "beach".
    QString name = language == QLatin1String("de") ? filename : filename + QLatin1Char('_') + language;
    if (!filename.isEmpty() && store->checkStandaloneTextureName(name)) return done();
    QStringList candidates;
    // The name becomes part of a file path, so one that is not plain gets no candidates and goes
    // on with an empty queue.
    if (!filename.isEmpty() && assetFiles::isPlainName(filename)) {
        if (language != QLatin1String("de"))
            candidates = assetFiles::pictureCandidates(language + QLatin1Char('/'), name);
        // No file in the language folder, or German: the base name takes over, and the check below
        // is repeated because the base picture may already be loaded.
        if (candidates.isEmpty()) {
            name = filename;
            candidates = assetFiles::pictureCandidates(QString(), filename);
        }
        if (store->checkStandaloneTextureName(name)) return done();
    }
    for (const QString& file : candidates)
        store->enqueue(file);
    // Also after an empty queue, so that the caller always hears back (and finds no texture).
    QPointer<App> self(this);
    store->loadQueue([self, done] {
        if (self) done();
    });
}

// Shows the node's picture as a short flicker over everything and then hands the node to the
// callback. Each way out of the current request that finds no picture still goes through
// flimmerPictureFinish, so the story can go on.
void App::showFlimmerPicture(const Node& node, std::function<void(const Node&)> cb) {
    // Numbers the requests. The start step compares its own number with the latest, so a slow load
    // cannot put an older picture over a newer one.
    const quint64 serial = ++flimmerSerial_;
    // A copy, because the caller's node may be gone by the time the flicker ends.
    flimmerpictureNode = std::make_shared<Node>(node);
    flimmerpictureCb = std::move(cb);
    if (flimmerPicture_) {
        anim::Juggler::main().removeTweens(flimmerPicture_.data());
        flimmerPicture_->removeFromParent(true);
    }
    const QString name = node.nodePayload.value(QStringLiteral("filename")).toString();
    MyAssetManager* store = assets_ ? assets_ : MyAssetManager::getInstance();
    QPointer<App> self(this);
    auto start = [self, name, store, serial] {
        // A newer flicker took over while this picture was loading.
        if (!self || serial != self->flimmerSerial_) return;
        display::Image* image = store->getTextureAsImage(name);
        if (!image || !self->config_) return self->flimmerPictureFinish();
        auto* holder = new display::Sprite();
        holder->setName(QStringLiteral("flimmerPicture"));
        const double h = self->config_->stageHeight();
        // The width follows from the height, whatever the picture's own proportions: a stage 1000
        // high gives 474, and on a stage 600 wide the line below centres it at x 63.
        const double w = 0.474 * h;
        image->setWidth(w);
        image->setHeight(h);
        holder->addChild(image);
        holder->setX((self->config_->stageWidth() - w) / 2);
        holder->setAlpha(0);
        self->flimmerPicture_ = holder;
        self->addOverlay(holder);
        // Four flashes, 0.1 s apart, each up to 1, down, up to 0.3 and down again: 1.3 s.
        const QList<QPair<double, double>> steps = {{1, 0.05}, {0, 0.05}, {0.3, 0.05}, {0, 0.1}};
        // All sixteen tweens are queued at once; this running time is the delay of each, so they
        // play one after the other. One run takes 0.25 s, so the second starts at 0.35 s.
        double at = 0;
        for (int run = 0; run < 4; ++run) {
            for (const auto& [alpha, seconds] : steps) {
                anim::Juggler::main().tween(
                    holder, seconds,
                    QVariantMap{{"alpha", alpha}, {"delay", at}, {"easing", "easeInOutSine"}});
                at += seconds;
            }
            // No pause after the last run, so that at ends as the full length and can serve as the
            // timer's delay below.
            at += run < 3 ? 0.1 : 0;
        }
        timekeeping::Clock::instance().singleShot(
            qint64(std::lround(at * 1000)),
            [self, holder] {
                // Finishes only while this holder is still the one on show; a newer flicker has
                // its own holder and timer.
                if (self && self->flimmerPicture_ == holder) self->flimmerPictureFinish();
            },
            holder);
    };
    if (!name.isEmpty() && store->checkStandaloneTextureName(name)) return start();
    QString file;
    if (assetFiles::isPlainName(name)) {
        const QString relative = QStringLiteral("assets/picture/") + name + QStringLiteral(".png");
        file = assetFiles::stored(relative);
        // A stored file takes precedence over the one shipped with the app.
        if (file.isEmpty()) file = assetFiles::shipped(relative);
    }
    if (file.isEmpty()) return flimmerPictureFinish();
    store->enqueue(file);
    store->loadQueue([start] { start(); });
}

// Ends the flicker, with or without a picture on screen, and calls back at most once for each
// request.
void App::flimmerPictureFinish() {
    if (flimmerPicture_) {
        anim::Juggler::main().removeTweens(flimmerPicture_.data());
        flimmerPicture_->removeFromParent(true);
    }
    flimmerPicture_ = nullptr;
    // Both members are emptied before the call, because the callback may start the next flicker,
    // whose own node and callback must not be wiped afterwards. The function is also set to null,
    // as a moved-from std::function has no defined content.
    auto cb = std::move(flimmerpictureCb);
    auto node = std::move(flimmerpictureNode);
    flimmerpictureCb = nullptr;
    if (cb && node) cb(*node);
}

void App::onChatTypeActivate(const QVariantMap& chatType) {
    if (chatType.isEmpty() || chatType.value(QStringLiteral("active")).toInt() == 0 || !nodesModel_) return;
    const int id = chatType.value(QStringLiteral("id")).toInt();
    // A chat type without current nodes has nothing to show, so neither a page nor a toast is
    // opened.
    if (nodesModel_->getCurrentNodes(id).isEmpty()) return;
    // While this is active, the listener of the update gets the new chapter instead of the player:
    // the return keeps both page and toast away.
    if (ablauftestActive()) {
        dispatchAblauftestUpdate(
            QVariantMap{{"kind", QStringLiteral("new_chapter")}, {"chatType", chatType}});
        return;
    }
    // Opens the chat straight away; other chat types are only announced by the toast.
    if (chatType.value(QStringLiteral("show_immediately")).toInt() == 1) {
        addPage(QStringLiteral("Chat"), chatType, QStringLiteral("fade"));
        return;
    }
    if (Toast* banner = toast()) {
        banner->setChatType(chatType);
        banner->show();
    }
}

void App::listenToChatTypes() {
    // The model has to exist before this is called, or no listener is added.
    if (!chatTypesModel_) return;
    // Bound to the start: the model is the start's, so a reload drops this listener with it.
    chatTypesModel_->addEventListener(
        ChatTypesModel::CHATTYPE_ACTIVE,
        [this](const display::Event& event) { onChatTypeActivate(event.data.toMap()); }, startScope());
}
