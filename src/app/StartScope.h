#pragma once
// The owner of one start: the three layers and every page and overlay on them, the start's models
// in their build order, its services, and every timer, listener and pending answer that names it
// as owner (its QObject children). The hub makes one for each start and a reload deletes it
// whole, so nothing of an old start acts on the next. Only app/ includes this header; everyone
// else sees the start through core/Start.h.
#include "core/Start.h"
#include "platform/time/Clock.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class App;
class Page;

class StartScope final : public QObject, public Start {
public:
    // Becomes the start in progress and puts fresh layers on the hub.
    explicit StartScope(App& app);
    // Takes the start's pages off the hub (with the layers), then its date helper, then its
    // models in build order with everything else it owns; the hub's slots of them read null.
    ~StartScope() override;

#define VESPERINE_SCOPE_ACCESSOR(Type, name) Type& name() const override;
    VESPERINE_FIRST_MODEL(VESPERINE_SCOPE_ACCESSOR)
    VESPERINE_START_MODELS(VESPERINE_SCOPE_ACCESSOR)
#undef VESPERINE_SCOPE_ACCESSOR
    SettingsModel* settingsModelIfBuilt() const override {
        return settingsModel_;
    }
    bool modelsBuilt() const override;
    DateUtil& dateUtil() const override;
    WritingQueue& writingQueue() const override;
    ChapterProgression& chapterProgression() const override;
    ResetGameProgress& resetGameProgress() const override;

    // The start-up's first step: the settings model, which calls onInit once its row is in.
    // False when its constructor failed (the start-up's time-out then reports it).
    bool buildSettingsModel(std::function<void()> onInit);
    // The other 27 models in their order; each calls onInit with its class name once loaded.
    void buildModels(std::function<void(const QString&)> onInit);
    // A model has reported: it is no longer waited for.
    void modelReported(const QString& name) {
        pendingModels_.removeOne(name);
    }
    // The models of this start not yet loaded (one that could not be built never reports).
    const QStringList& pendingModels() const {
        return pendingModels_;
    }
    // The models have stopped reporting: their load listeners go.
    void stopListeningForLoads();
    // The services of a start whose models are in: the date helper, then (once the app is
    // prepared) a new writing queue.
    void prepareServices();
    void prepareChatServices();

    // The hub's waits that belong to this start, so that a reload cancels them: the opening of
    // the end page, and the chat-kind page waiting to be built under its fade. A new wait
    // replaces the one before.
    void waitForEndPage(qint64 ms, std::function<void()> open) {
        endPageTimer_.start(ms, std::move(open));
    }
    const timekeeping::Timer& endPageTimer() const {
        return endPageTimer_;
    }
    void buildChatkindIn(qint64 ms, std::function<void()> build) {
        chatkindBuild_.start(ms, std::move(build));
    }
    void cancelChatkindBuild() {
        chatkindBuild_.stop();
    }
    const timekeeping::Timer& chatkindBuild() const {
        return chatkindBuild_;
    }
    // The story has ended with the player on that page (null for none); atStart: it had ended
    // before this start (no chat was active). The end page does not wait for the home screen yet.
    void noteStoryEnd(Page* over, bool atStart);
    Page* endPageOver() const;
    bool endPageAtStart() const {
        return endPageAtStart_;
    }

private:
    // Builds the model into slot and into the hub's own slot for it, where the hub keeps one.
    template <class M> M* buildModel(M*& slot, const QString& name);
    // Clears the hub's model slot when it still holds the model this start built (a test may
    // have set another by hand).
    template <class M> static void forget(App& app, M* mine);

    // Declared first, so that they go after everything else of the start.
    timekeeping::Timer endPageTimer_;
    timekeeping::Timer chatkindBuild_;
    // Where the player was when the story ended, and whether it had ended before this start (no
    // chat was active).
    QPointer<Page> endPageOver_;
    bool endPageAtStart_ = false;
    App& app_;
#define VESPERINE_SCOPE_SLOT(Type, name) Type* name##_ = nullptr;
    VESPERINE_FIRST_MODEL(VESPERINE_SCOPE_SLOT)
    VESPERINE_START_MODELS(VESPERINE_SCOPE_SLOT)
#undef VESPERINE_SCOPE_SLOT
    std::unique_ptr<DateUtil> dateUtil_;
    QPointer<WritingQueue> writingQueue_; // a child; a test may delete it by hand
    // Made with the scope, gone before its models.
    std::unique_ptr<ChapterProgression> chapterProgression_;
    std::unique_ptr<ResetGameProgress> resetGameProgress_;
    QStringList pendingModels_;
};
