/*
 * Runs a full-screen passage from one story day to the next as a chain of steps, each started by
 * the end of the one before. Pictures are loaded first, then the ground and text fade in, then the
 * next day's media are checked and downloaded if needed, and finally the story state is moved on
 * and everything fades out. A cancelled download takes the same way out but leaves the story state
 * as it was. Leaving the stage at any point stops the tweens and gives back the textures, which
 * the callbacks holding a bare pointer to the view rely on.
 */
#include "media/FadeText.h"

#include "core/Hub.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "media/BackgroundloadsModel.h"
#include "media/Bgload.h"
#include "platform/anim/Juggler.h"
#include "platform/anim/Tween.h"
#include "platform/device/Storage.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "story/ChatTypesModel.h"
#include "story/NodesModel.h"
#include "story/PayloadValues.h"

#include <QFileInfo>
#include <QPointer>

using namespace viewsupport;

namespace {

const QString kFolder = QStringLiteral("graphics/content/fadetexts/");

// Picture names come from the story's content: plain file names only.
bool isPlainName(const QString& name) {
    // Rejects separators, colons and the two dot names, so a name cannot lead out of its folder:
    // "night_de" passes, "../night" does not.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1Char(':')) && name != QLatin1String("..") && name != QLatin1String(".");
}

// Flattens the node into a plain map, so that listeners of the closing event can read it without
// the Node type.
QVariantMap nodeRecord(const Node& n) {
    return {{"id", n.id},
            {"type", n.typeName()},
            {"status", n.statusName()},
            {"chat_type_id", n.chat_type_id},
            {"nodePayload", n.nodePayload.toVariantMap()}};
}

} // namespace

FadeText::FadeText(const Node& node, bool returnToList) : node_(node), returnToList_(returnToList) {
    buildOnFirstStage([this] { build(); });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        stopAll();
        release();
    });
}

// In the normal set the text starts to go at 3.5 s and takes 1.5 s, so it is gone at 5 s, just as
// the ground begins its own half second. In the short set the ground ends at 0.6 + 0.5 = 1.1 s.
FadeText::Timings FadeText::timings(bool skipDelays) {
    return skipDelays ? Timings{0.2, 0.2, 0.6} : Timings{1.5, 3.5, 5};
}

// With "en", "night_de_2" becomes "night_en_2". An empty language code is treated like German, and
// a name without the marker comes back unchanged.
QString FadeText::localName(const QString& name, const QString& language) {
    if (language == QLatin1String("de") || language.isEmpty()) return name;
    const qsizetype at = name.indexOf(QStringLiteral("_de"));
    if (at < 0) return name;
    QString out = name;
    return out.replace(at, 3, QStringLiteral("_") + language);
}

// Returns the path of an existing file or an empty string. The .png is tried first, so it wins
// over a .jpg of the same name. A language code that is not a plain name is ignored and the common
// folder is used.
QString FadeText::pictureFile(const QString& name, bool inLanguageFolder) const {
    if (!isPlainName(name)) return QString();
    const QString root = MyAssetManager::getInstance()->assetsRoot();
    const QString folder =
        kFolder + (inLanguageFolder && isPlainName(language_) ? language_ + "/" : QString());
    for (const QString& ext : {QStringLiteral(".png"), QStringLiteral(".jpg")}) {
        const QString path = device::Storage::resolveInside(root, folder + name + ext);
        if (!path.isEmpty() && QFileInfo::exists(path)) return path;
    }
    return QString();
}

void FadeText::build() {
    language_ = viewsupport::language();
    times_ = timings(Start::current().settingsModel().isSkipDelayActive());

    ground_ = addChild(image(QStringLiteral("trans_white")));
    ground_->setWidth(stageWidth());
    ground_->setHeight(stageHeight());
    ground_->setAlpha(0);

    const QString bg = story::payloadText(node_, "bg");
    const QString text = story::payloadText(node_, "text_image");
    if (!bg.isEmpty()) bgName_ = localName(bg, language_);
    if (!text.isEmpty()) {
        textImageName_ = localName(text, language_);
        // A text picture is looked for in the language's own folder when its name was changed:
        // "title_de" under "en" becomes "title_en" in "en/". The background stays in the common
        // folder even when renamed.
        textImageLocal_ = textImageName_ != text;
    }
    MyAssetManager* assets = MyAssetManager::getInstance();
    int queued = 0;
    const std::pair<QString, bool> wanted[] = {{bgName_, false}, {textImageName_, textImageLocal_}};
    for (const auto& [name, local] : wanted) {
        // A texture that is already loaded needs no file and is picked up by name in setUp().
        if (name.isEmpty() || assets->checkStandaloneTextureName(name)) continue;
        const QString file = pictureFile(name, local);
        if (file.isEmpty()) continue; // nothing to show for it; the passage still runs to its end
        assets->enqueue(file);
        ++queued;
    }
    if (queued == 0) {
        setUp();
        return;
    }
    // Loading may outlast the view, so the callback goes on only if the view still exists and is
    // on the stage.
    QPointer<FadeText> self(this);
    assets->loadQueue([self] {
        if (self && self->isOnStage()) self->setUp();
    });
}

void FadeText::setUp() {
    MyAssetManager* assets = MyAssetManager::getInstance();
    const double s = viewsupport::scaleY();
    auto picture = [&](const QString& name) -> display::Image* {
        if (name.isEmpty() || !assets->checkStandaloneTextureName(name)) return nullptr;
        display::Image* img = assets->getTextureAsImage(name);
        // Records the name so that release() can remove the texture when the view leaves the
        // stage.
        if (img) heldTextures_ << name;
        return img;
    };
    if ((bg_ = picture(bgName_))) {
        addChild(bg_);
        bg_->setWidth(stageWidth());
        bg_->setHeight(stageHeight());
        bg_->setAlpha(0);
    }
    // The written line is the fallback both when the node names no text picture and when the named
    // one could not be loaded. One of the two therefore exists from here on, and show() relies on
    // that.
    if ((textImage_ = picture(textImageName_))) {
        addChild(textImage_);
        textImage_->setScale(s);
        textImage_->setPosition(stageWidth() / 2 - textImage_->width() / 2,
                                stageHeight() * 0.3 - textImage_->height() / 2);
        textImage_->setAlpha(0);
    } else {
        textLine_ = addChild(new display::TextField(stageWidth(), 10));
        display::TextFormat f;
        f.font = QStringLiteral("Lato-Regular");
        f.size = 46 * s;
        f.color = themeColor(QStringLiteral("FadeText.LabelColor"));
        f.hAlign = display::HAlign::Center;
        f.vAlign = display::VAlign::Top;
        f.leading = -2;
        textLine_->setFormat(f);
        textLine_->setWordWrap(false);
        textLine_->setAutoSize(display::TextAutoSize::Vertical);
        textLine_->setTouchable(false);
        textLine_->setText(lang(story::payloadText(node_, "text_id")));
        textLine_->setY(stageHeight() * 0.4);
        textLine_->setAlpha(0);
    }
    show();
}

void FadeText::show() {
    anim::Juggler& juggler = anim::Juggler::main();
    juggler.tween(ground_, 1.0, {{"alpha", 1.0}});
    if (bg_) juggler.tween(bg_, 1.0, {{"alpha", 1.0}});
    display::DisplayObject* text = textImage_ ? static_cast<display::DisplayObject*>(textImage_) : textLine_;
    // The end of this tween drives the passage onward. At normal timings the download check comes
    // after 1.5 + 1 = 2.5 s with a picture and after 1.5 + 2 = 3.5 s with a text line.
    auto* in = new anim::Tween(text, textImage_ ? 1.0 : 2.0);
    in->fadeTo(1);
    in->setDelay(times_.textIn);
    in->onComplete = [this] { downloadStep(); };
    juggler.add(in);
}

void FadeText::downloadStep() {
    // A missing or non-numeric day becomes 0, and the check below is then made for day 0.
    const int day = story::payloadText(node_, "next_day").toInt();
    if (Start::current().backgroundloadsModel().hasDayFinishedLoading(day)) {
        hide(false);
        return;
    }
    QPointer<FadeText> self(this);
    // Both outcomes notify the app and then close the passage. A failed or cancelled download also
    // sends the day along and reaches hide() as cancelled.
    auto* view = new Bgload(day, QStringLiteral("default"), [self, day](bool success) {
        if (!self) return;
        if (success)
            self->app->sprite().dispatchEventWith(Hub::BGLOAD_NEEDED);
        else
            self->app->sprite().dispatchEventWith(Hub::BGLOAD_NEEDED, false, QVariantMap{{"day", day}});
        self->hide(!success);
    });
    download_ = addChild(view);
    const double s = viewsupport::scaleY();
    // Centres the download view one and a half picture heights plus 100 scaled units below the
    // picture's top. A picture at y = 200 with height 100 and scale 1 gives 200 + 50 + 100 + 100 =
    // 450.
    const double centreY = textImage_
                               ? textImage_->y() + textImage_->height() / 2 + textImage_->height() + 100 * s
                               : stageHeight() / 2;
    view->setPosition(stageWidth() / 2 - view->width() / 2, centreY - view->height() / 2);
    view->setAlpha(0);
    // The download starts once its view has faded in, and not if release() has cleared download_
    // in the meantime.
    anim::Juggler::main().tween(view, 0.8, {{"alpha", 1.0}}, [self, view] {
        if (self && self->download_ == view) view->startBgload();
    });
}

void FadeText::hide(bool cancelled) {
    // The story state changes before the fades begin, so it is already in place when the closing
    // event is raised. An empty next day leaves the current day alone, and past nodes are cleared
    // only when the payload asks for it with "1".
    if (!cancelled) {
        const Start& start = Start::current();
        const QString nextDay = story::payloadText(node_, "next_day");
        if (!nextDay.isEmpty()) start.settingsModel().setSetting(QStringLiteral("current_day"), nextDay);
        if (story::payloadText(node_, "past_nodes_remove") == QLatin1String("1")) {
            start.nodesModel().removeAllPastNodes(node_.id);
            start.chatTypesModel().removeAllPastTypes();
        }
    }
    // Adding the page can take this view off the stage or destroy it. The pointer is tested before
    // any member is touched, and in either case neither the fades nor the closing event follow.
    QPointer<FadeText> self(this);
    if (returnToList_) viewsupport::addPage(QStringLiteral("ContainerPage"), {}, QStringLiteral("left"));
    if (!self || !isOnStage()) return;

    anim::Juggler& juggler = anim::Juggler::main();
    if (download_) juggler.tween(download_, 1.0, {{"alpha", 0.0}});
    display::DisplayObject* text = textImage_ ? static_cast<display::DisplayObject*>(textImage_) : textLine_;
    if (text) {
        auto* out = new anim::Tween(text, 1.5);
        out->fadeTo(0);
        out->setDelay(times_.textOut);
        juggler.add(out);
    }
    if (bg_) {
        auto* out = new anim::Tween(bg_, 0.5);
        out->fadeTo(0);
        out->setDelay(times_.groundOut);
        juggler.add(out);
    }
    auto* out = new anim::Tween(ground_, 0.5);
    out->fadeTo(0);
    out->setDelay(times_.groundOut);
    // The flag is set first, so listeners already see the passage as finished. The dispatch comes
    // last because the owner may remove the view in answer to it.
    out->onComplete = [this, cancelled] {
        finished_ = true;
        dispatchEventWith(HIDDEN, false,
                          QVariantMap{{"node", nodeRecord(node_)}, {"bgload_cancelled", cancelled}});
    };
    juggler.add(out);
}

// Covers each object that show(), downloadStep() and hide() may have put a tween on. Those not
// built yet are null and skipped.
void FadeText::stopAll() {
    anim::Juggler& juggler = anim::Juggler::main();
    for (display::DisplayObject* o :
         {static_cast<display::DisplayObject*>(ground_), static_cast<display::DisplayObject*>(bg_),
          static_cast<display::DisplayObject*>(textImage_), static_cast<display::DisplayObject*>(textLine_),
          download_})
        if (o) juggler.removeTweens(o);
}

// Clearing the pointer and the list makes a repeated call do nothing, for instance when the view
// leaves the stage a second time.
void FadeText::release() {
    if (download_) download_->removeFromParent(true);
    download_ = nullptr;
    for (const QString& name : heldTextures_)
        MyAssetManager::getInstance()->removeTexture(name);
    heldTextures_.clear();
}
