#include "app/StartScope.h"

#include "app/App.h"
#include "apps/DiarynotesModel.h"
#include "apps/LogsModel.h"
#include "chat/WritingQueue.h"
#include "contacts/LinksModel.h"
#include "contacts/MediaModel.h"
#include "contacts/NotesModel.h"
#include "core/DateUtil.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "economy/AdunitsModel.h"
#include "economy/IapsLifesModel.h"
#include "frame/ContainerPage.h"
#include "frame/Settings.h"
#include "frame/ThemesModel.h"
#include "media/BackgroundloadsModel.h"
#include "media/GalleriesModel.h"
#include "media/ReflinksModel.h"
#include "minigame/GameboostsModel.h"
#include "minigame/GamecategoriesModel.h"
#include "minigame/GamelevelsModel.h"
#include "platform/Guard.h"
#include "story/ChapterGroupDynamicModel.h"
#include "story/ChapterGroupsModel.h"
#include "story/ChapterProgression.h"
#include "story/ChaptersModel.h"
#include "story/ChatKindsModel.h"
#include "story/ChatTypesModel.h"
#include "story/EpisodesettingsModel.h"
#include "story/NodesModel.h"
#include "story/PhonecallsModel.h"
#include "story/ResetGameProgress.h"
#include "story/StoryPlayer.h"
#include "story/TutorialsModel.h"
#include "story/UsernamesoundsModel.h"
#include "story/VariablesModel.h"
#include "storyview/SavegamesModel.h"

#include <QtGlobal>

namespace {
template <class T> T& built(T* object, const char* name) {
    // Not an assertion: those are compiled out of the builds the tests run in.
    if (!object) qFatal("Start: %s asked for before it was built", name);
    return *object;
}

// The hub's own slot for a model, where it keeps one (through its getter and setter); a model
// without one has nothing to fill.
template <class M> struct HubSlot {
    static M* get(const App&) { return nullptr; }
    static void set(App&, M*) {}
};
#define VESPERINE_HUB_SLOT(Type, name, setName)                                                              \
    template <> struct HubSlot<Type> {                                                                       \
        static Type* get(const App& app) { return app.name(); }                                              \
        static void set(App& app, Type* model) { app.setName(model); }                                       \
    };
VESPERINE_HUB_SLOTS(VESPERINE_HUB_SLOT)
#undef VESPERINE_HUB_SLOT
} // namespace

StartScope::StartScope(App& app)
    : app_(app), chapterProgression_(std::make_unique<ChapterProgression>()),
      resetGameProgress_(std::make_unique<ResetGameProgress>()) {
    app_.putOnLayers({});
}

void StartScope::noteStoryEnd(Page* over, bool atStart) {
    endPageOver_ = over;
    endPageAtStart_ = atStart;
}

Page* StartScope::endPageOver() const {
    return endPageOver_.data();
}

StartScope::~StartScope() {
    // The pages of this start: the cached chats, the overlays made on first use and the stacks go
    // with the layers, and the hub's slots of them with them.
    app_.dropStartPages({});
    deactivate();
    if (writingQueue_) app_.forgetWritingQueue(writingQueue_.data(), {});
    dateUtil_.reset();
#define VESPERINE_FORGET_MODEL(Type, name) forget(app_, name##_);
    VESPERINE_FIRST_MODEL(VESPERINE_FORGET_MODEL)
    VESPERINE_START_MODELS(VESPERINE_FORGET_MODEL)
#undef VESPERINE_FORGET_MODEL
    // The models are children, deleted by QObject in build order, interleaved with the writing
    // queue and the timers, listeners and pending answers of the start.
}

template <class M> void StartScope::forget(App& app, M* mine) {
    if (mine && HubSlot<M>::get(app) == mine) HubSlot<M>::set(app, nullptr);
}

#define VESPERINE_SCOPE_ACCESSOR(Type, name)                                                                 \
    Type& StartScope::name() const {                                                                         \
        return built(name##_, #Type);                                                                        \
    }
VESPERINE_FIRST_MODEL(VESPERINE_SCOPE_ACCESSOR)
VESPERINE_START_MODELS(VESPERINE_SCOPE_ACCESSOR)
#undef VESPERINE_SCOPE_ACCESSOR

bool StartScope::modelsBuilt() const {
#define VESPERINE_SCOPE_BUILT(Type, name) &&name##_
    return true VESPERINE_FIRST_MODEL(VESPERINE_SCOPE_BUILT) VESPERINE_START_MODELS(VESPERINE_SCOPE_BUILT);
#undef VESPERINE_SCOPE_BUILT
}

DateUtil& StartScope::dateUtil() const {
    return built(dateUtil_.get(), "DateUtil");
}

WritingQueue& StartScope::writingQueue() const {
    return built(writingQueue_.data(), "WritingQueue");
}

ChapterProgression& StartScope::chapterProgression() const {
    return *chapterProgression_;
}

ResetGameProgress& StartScope::resetGameProgress() const {
    return *resetGameProgress_;
}

template <class M> M* StartScope::buildModel(M*& slot, const QString& name) {
    // A model whose constructor fails is skipped; the start-up's time-out then names it.
    slot = nullptr;
    platform::guarded("model construction", [&] { slot = new M(); });
    if (slot) {
        slot->setParent(this);
        slot->setObjectName(name);
    }
    HubSlot<M>::set(app_, slot);
    return slot;
}

bool StartScope::buildSettingsModel(std::function<void()> onInit) {
    if (!buildModel(settingsModel_, QStringLiteral("SettingsModel"))) return false;
    settingsModel_->addEventListener(
        MainModel::INIT, [onInit = std::move(onInit)](const display::Event&) { onInit(); }, this);
    return true;
}

void StartScope::buildModels(std::function<void(const QString&)> onInit) {
    pendingModels_.clear();
    auto count = [this, &onInit](MainModel* model, const QString& name) {
        // One that could not be built never reports either: the time-out names it too.
        pendingModels_ << name;
        if (!model) return;
        model->addEventListener(
            MainModel::INIT, [onInit, name](const display::Event&) { onInit(name); }, this);
    };
#define VESPERINE_BUILD_MODEL(Type, name)                                                                    \
    count(buildModel(name##_, QStringLiteral(#Type)), QStringLiteral(#Type));
    VESPERINE_START_MODELS(VESPERINE_BUILD_MODEL)
#undef VESPERINE_BUILD_MODEL
}

void StartScope::stopListeningForLoads() {
    for (QObject* child : children())
        if (auto* model = dynamic_cast<MainModel*>(child)) model->removeEventListeners(MainModel::INIT);
}

void StartScope::prepareServices() {
    dateUtil_ = std::make_unique<DateUtil>();
}

void StartScope::prepareChatServices() {
    writingQueue_ = new WritingQueue(this);
    app_.setWritingQueue(writingQueue_.data(), {});
    // What the story's nodes give to the collections of the rooms above it.
    StoryPlayer::Relays& relays = StoryPlayer::relays();
    relays.addNote = [](const QJsonObject& payload) { Start::current().notesModel().addNote(payload); };
    relays.addLink = [](const QJsonObject& payload) { Start::current().linksModel().addLink(payload); };
    relays.addMedia = [](const QJsonObject& payload) { Start::current().mediaModel().addMedia(payload); };
    relays.makeGalleryAvailable = [](int galleryId) {
        Start::current().galleriesModel().setAvailableById(galleryId);
    };
    relays.unlockTheme = [](const QString& themecode) {
        ThemesModel& themes = Start::current().themesModel();
        if (Theme* theme = themes.getByCode(themecode)) themes.setAvailable(theme, 1);
    };
}
