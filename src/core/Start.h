#pragma once
// The start in progress, as every room sees it: the models and services that one start of the
// game builds, handed out complete. The hub's start scope implements it; a reload drops the whole
// start and builds the next. Only forward declarations here, so that reading a model needs the
// model's header and this one, not the hub's.

class SettingsModel;
class LanguageModel;
class NodesModel;
class VariablesModel;
class ChatTypesModel;
class LogsModel;
class DiarynotesModel;
class PhonecallsModel;
class ChaptersModel;
class ChatKindsModel;
class MediaModel;
class GamecategoriesModel;
class GamelevelsModel;
class IapsLifesModel;
class GameboostsModel;
class TutorialsModel;
class ChapterGroupsModel;
class BackgroundloadsModel;
class GalleriesModel;
class NotesModel;
class LinksModel;
class AdunitsModel;
class ReflinksModel;
class SavegamesModel;
class EpisodesettingsModel;
class ChapterGroupDynamicModel;
class ThemesModel;
class UsernamesoundsModel;
class DateUtil;
class WritingQueue;
class ChapterProgression;
class ResetGameProgress;

// The settings model, built first: its row decides how the rest of the start goes.
#define VESPERINE_FIRST_MODEL(X) X(SettingsModel, settingsModel)

// The 27 models built together once the settings are in, in their order (which is also the
// order in which a reload deletes them).
#define VESPERINE_START_MODELS(X)                                                                            \
    X(LanguageModel, langModel)                                                                              \
    X(NodesModel, nodesModel)                                                                                \
    X(VariablesModel, variablesModel)                                                                        \
    X(ChatTypesModel, chatTypesModel)                                                                        \
    X(LogsModel, logsModel)                                                                                  \
    X(DiarynotesModel, diarynotesModel)                                                                      \
    X(PhonecallsModel, phonecallsModel)                                                                      \
    X(ChaptersModel, chaptersModel)                                                                          \
    X(ChatKindsModel, chatKindsModel)                                                                        \
    X(MediaModel, mediaModel)                                                                                \
    X(GamecategoriesModel, gamecategoriesModel)                                                              \
    X(GamelevelsModel, gamelevelsModel)                                                                      \
    X(IapsLifesModel, iapsLifesModel)                                                                        \
    X(GameboostsModel, gameboostsModel)                                                                      \
    X(TutorialsModel, tutorialsModel)                                                                        \
    X(ChapterGroupsModel, chapterGroupsModel)                                                                \
    X(BackgroundloadsModel, backgroundloadsModel)                                                            \
    X(GalleriesModel, galleriesModel)                                                                        \
    X(NotesModel, notesModel)                                                                                \
    X(LinksModel, linksModel)                                                                                \
    X(AdunitsModel, adunitsModel)                                                                            \
    X(ReflinksModel, reflinksModel)                                                                          \
    X(SavegamesModel, savegamesModel)                                                                        \
    X(EpisodesettingsModel, episodesettingsModel)                                                            \
    X(ChapterGroupDynamicModel, chapterGroupDynamicModel)                                                    \
    X(ThemesModel, themesModel)                                                                              \
    X(UsernamesoundsModel, usernamesoundsModel)

class Start {
public:
    // The start in progress. Asking when there is none (between two starts, after quit) is a
    // bug: the process stops with a message, in every build.
    static Start& current();
    // The start in progress, or null between two starts and after quit: for run objects that
    // may fire then (a run timer, a server hook).
    static Start* active();
    // The start in progress once every one of its models is built, else null: for run objects
    // that may also fire while a start is still being made (its settings loading, the rest not
    // built yet).
    static Start* ready();
    // The settings model of the start in progress once it is built, else null: for the loading
    // view, the one screen a start shows before its settings exist (its first moment, or a
    // storage that never opened), and for run objects that read only the settings.
    static SettingsModel* activeSettings();

    // Each model of the start; asking for one that is not built yet stops the process, so a
    // constructor that reaches for a later model shows at once.
#define VESPERINE_START_ACCESSOR(Type, name) virtual Type& name() const = 0;
    VESPERINE_FIRST_MODEL(VESPERINE_START_ACCESSOR)
    VESPERINE_START_MODELS(VESPERINE_START_ACCESSOR)
#undef VESPERINE_START_ACCESSOR
    // The settings model once it is built, else null (see activeSettings).
    virtual SettingsModel* settingsModelIfBuilt() const = 0;
    // Whether every model of the start is built.
    virtual bool modelsBuilt() const = 0;
    // The start's services, made once its models are in.
    virtual DateUtil& dateUtil() const = 0;
    virtual WritingQueue& writingQueue() const = 0;

    // The story's progression and its partial reset, made with the start: their waits and
    // pending answers end with it.
    virtual ChapterProgression& chapterProgression() const = 0;
    virtual ResetGameProgress& resetGameProgress() const = 0;

    Start(const Start&) = delete;
    Start& operator=(const Start&) = delete;

protected:
    // Becomes the start in progress.
    Start();
    virtual ~Start();
    // From here on there is no start in progress (the first step of dropping one).
    void deactivate();
};
