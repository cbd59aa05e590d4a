/*
 * Turns the payload of a played node into changes of the story's models and messages to the rest
 * of the game. Most methods take the same path: they read fields of the payload, look up a record
 * in one of start_'s models, change it and have the model save it, and a record that is not found
 * ends that step quietly. What belongs elsewhere goes out through the hub's services, events on
 * its sprite or the relays. The player keeps only references to start and hub, so both must
 * outlive it.
 */
#include "story/StoryPlayer.h"

#include "core/Hub.h"
#include "core/Start.h"
#include "core/hub/EconomyCalls.h"
#include "core/hub/Overlays.h"
#include "core/hub/StoryHandovers.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "minigame/GamecategoriesModel.h"
#include "platform/display/Sprite.h"
#include "story/ChapterGroupDynamicModel.h"
#include "story/ChapterProgression.h"
#include "story/ChaptersModel.h"
#include "story/ChatTypesModel.h"
#include "story/NodesModel.h"
#include "story/PayloadValues.h"
#include "story/TutorialsModel.h"
#include "story/VariablesModel.h"

using story::payloadNumber;
using story::payloadSet;
using story::payloadText;

// One set for the whole process, made on the first call: a relay wired once also serves every
// player constructed later.
StoryPlayer::Relays& StoryPlayer::relays() {
    static Relays r;
    return r;
}

StoryPlayer::StoryPlayer(Start& start, Hub& hub) : start_(start), hub_(hub) {}

// A missing, empty or "default" gendertype passes before any variable is read. For the rest, a
// variable the story lacks is handed on as empty text, so gendertypeAdmits still decides.
bool StoryPlayer::shownToPlayer(const Node& node) const {
    const QString gendertype = node.nodePayload.value(QStringLiteral("gendertype")).toString();
    if (gendertype.isEmpty() || gendertype == QLatin1String("default")) return true;
    VariablesModel& variables = start_.variablesModel();
    const Variable* gender = variables.getVariableByName(QStringLiteral("geschlecht"));
    const Variable* orientation = variables.getVariableByName(QStringLiteral("popup_orientierung"));
    return NodesModel::gendertypeAdmits(gendertype, gender ? gender->value : QString(),
                                        orientation ? orientation->value : QString());
}

void StoryPlayer::openMinigame(const Node& node) {
    GamecategoriesModel& categories = start_.gamecategoriesModel();
    // The category is looked up first, so an unknown id activates nothing. Any type other than
    // "earnbics", a missing one included, is passed on as "default".
    if (categories.getCategoryById(int(payloadNumber(node, QStringLiteral("gamecategory_id")))))
        categories.activateCategory(node.id, node.nodePayload,
                                    payloadText(node, QStringLiteral("type")) == QLatin1String("earnbics")
                                        ? QStringLiteral("earnbics")
                                        : QStringLiteral("default"));
}

void StoryPlayer::addDiaryNote(const Node& node) {
    StoryHandovers::current().addDiaryNote(node);
}

void StoryPlayer::giveActivationcode(const Node& node) {
    const bool inChat = int(payloadNumber(node, QStringLiteral("show_in_chat"))) == 1;
    ChaptersModel& chapters = start_.chaptersModel();
    if (Chapter* chapter =
            chapters.getChapterByChapterId(int(payloadNumber(node, QStringLiteral("chapteractivate_id"))))) {
        // The record in memory and the saved column are set side by side; a change to one needs
        // the other.
        chapter->activationcode_active = 1;
        chapters.saveChapter(*chapter, {{QStringLiteral("activationcode_active"), 1}});
    }
    // By now the code is already given: a node shown in the chat still activates its chapter and
    // skips only the tutorial.
    if (inChat) return;
    // markShown is true only while the status is 0 and turns it to 1, so a second code finds 1 and
    // shows no circle.
    if (start_.tutorialsModel().markShown(QStringLiteral("first_chatcode")))
        Overlays::current().showTutCircle(QStringLiteral("first_chatcode"));
}

void StoryPlayer::endChapter(Node& node, const QList<Node*>& currentNodes) {
    start_.chapterProgression().gotoChapter(node, currentNodes);
}

void StoryPlayer::changeDynamicGroup(const Node& node, std::function<void()> then) {
    start_.chapterGroupDynamicModel().processChange(node, std::move(then));
}

void StoryPlayer::payCurrency(const Node& node) {
    NodesModel& nodes = start_.nodesModel();
    if (nodes.wasBitcoinNodeAlreadyUsed(node.id)) return;
    // The node is recorded as used before the money moves, so the check above already holds for
    // anything changeCurrency sets off. A node with amount 50 that plays twice pays 50 once.
    nodes.saveUsedBitcoinNode(node.id);
    EconomyCalls::current().changeCurrency(payloadNumber(node, QStringLiteral("amount")));
}

void StoryPlayer::setCountdownBomb(const Node& node) {
    const QString given = payloadText(node, QStringLiteral("countdown"));
    const QString value = given.isEmpty() ? QStringLiteral("0") : given;
    bool ok = false;
    // The parse only tests the text; the variable takes it as written. "30" is stored as "30", an
    // empty countdown as "0", while "abc" leaves the old value.
    value.toDouble(&ok);
    if (!ok) return;
    VariablesModel& variables = start_.variablesModel();
    if (Variable* bomb = variables.getVariableByName(QStringLiteral("countdown_bomb"))) {
        bomb->value = value;
        variables.saveVariable(*bomb);
    }
}

void StoryPlayer::unlockTheme(const Node& node) {
    if (relays().unlockTheme) relays().unlockTheme(payloadText(node, QStringLiteral("themecode")));
}

void StoryPlayer::setChattypeNote(const Node& node) {
    ChatTypesModel& types = start_.chatTypesModel();
    // The payload's text goes through getLang, and the note keeps what that returns.
    if (ChatType* target = types.getTypeById(int(payloadNumber(node, QStringLiteral("chat_type_id")))))
        types.saveChatType(*target,
                           {{QStringLiteral("note"),
                             start_.langModel().getLang(payloadText(node, QStringLiteral("text")))}});
}

void StoryPlayer::changeAvatar(const Node& node, const std::function<void(int chatTypeId)>& saved) {
    const int targetId = int(payloadNumber(node, QStringLiteral("chattype_id")));
    ChatTypesModel& types = start_.chatTypesModel();
    ChatType* target = types.getTypeById(targetId);
    if (!target) return;
    // Both columns start from the record's present values and are replaced only by fields the
    // payload sets. A node that gives just a name therefore saves the new name together with the
    // old avatar.
    QVariantMap changes{{QStringLiteral("avatar"), target->value(QStringLiteral("avatar"))},
                        {QStringLiteral("name"), target->value(QStringLiteral("name"))}};
    if (payloadSet(node, QStringLiteral("avatar")))
        changes.insert(QStringLiteral("avatar"), payloadText(node, QStringLiteral("avatar")));
    if (payloadSet(node, QStringLiteral("name")))
        changes.insert(QStringLiteral("name"), payloadText(node, QStringLiteral("name")));
    types.saveChatType(*target, changes);
    // An unknown chat has returned above, so neither this callback nor the event runs for it.
    if (saved) saved(targetId);
    hub_.sprite().dispatchEventWith(Hub::_AVATAR_CHANGED, false,
                                    QVariantMap{{QStringLiteral("chattype_id"), targetId}});
}

void StoryPlayer::shakeChatlist() {
    hub_.sprite().dispatchEventWith(CHATLIST_SHAKE);
}

void StoryPlayer::addNote(const Node& node) {
    if (relays().addNote) relays().addNote(node.nodePayload);
}

void StoryPlayer::addLink(const Node& node) {
    if (relays().addLink) relays().addLink(node.nodePayload);
}

void StoryPlayer::addMedia(const Node& node) {
    if (relays().addMedia) relays().addMedia(node.nodePayload);
}

void StoryPlayer::makeGalleryAvailable(const Node& node) {
    if (relays().makeGalleryAvailable)
        relays().makeGalleryAvailable(int(payloadNumber(node, QStringLiteral("gallery_id"))));
}

bool StoryPlayer::setOfflineText(const Node& node) {
    ChatTypesModel& types = start_.chatTypesModel();
    ChatType* own = types.getTypeById(node.chat_type_id);
    if (!payloadSet(node, QStringLiteral("offline_text")) || !own) return false;
    types.saveChatType(*own,
                       {{QStringLiteral("offline_text"), payloadText(node, QStringLiteral("offline_text"))}});
    return true;
}

bool StoryPlayer::setOnlineStatus(const Node& node) {
    const QString online = payloadText(node, QStringLiteral("online_status"));
    // "-1" stands for no change and counts like a missing field.
    if (!payloadSet(node, QStringLiteral("online_status")) || online == QLatin1String("-1")) return false;
    ChatTypesModel& types = start_.chatTypesModel();
    const int target = int(payloadNumber(node, QStringLiteral("chat_type_id")));
    const int value = int(online.toDouble());
    // Target 0 means the node's own chat, which is saved only when its status differs: at 1
    // already, a node giving 1 writes nothing, yet the result is true. A named chat is saved
    // without that comparison.
    if (target != 0) {
        if (ChatType* other = types.getTypeById(target))
            types.saveChatType(*other, {{QStringLiteral("online_status"), value}});
    } else if (ChatType* own = types.getTypeById(node.chat_type_id);
               own && own->value(QStringLiteral("online_status")).toInt() != value) {
        types.saveChatType(*own, {{QStringLiteral("online_status"), value}});
    }
    return true;
}

void StoryPlayer::setOnlineStatusList(const Node& node) {
    const QString list = payloadText(node, QStringLiteral("online_status_list"));
    ChatTypesModel& types = start_.chatTypesModel();
    ChatType* own = types.getTypeById(node.chat_type_id);
    // A list equal to the stored one stops here too, so replaying the node does not run
    // setTypeOfflineList again.
    if (!payloadSet(node, QStringLiteral("online_status_list")) || list == QLatin1String("-1") || !own ||
        own->value(QStringLiteral("online_status_list")).toString() == list)
        return;
    // setTypeOfflineList gets only the id, so the new list has to be in the record before the
    // call.
    own->insert(QStringLiteral("online_status_list"), list);
    types.setTypeOfflineList(node.chat_type_id);
}

void StoryPlayer::prepareOutgoingCall(const Node& node) {
    TutorialsModel& tutorials = start_.tutorialsModel();
    // Unlike markShown, this sets 1 whatever the status was, and the circle below does not depend
    // on it.
    if (Tutorial* tutorial = tutorials.getTutorialByKind(QStringLiteral("first_call"))) {
        tutorial->status = 1;
        tutorials.saveTutorial(*tutorial, {{QStringLiteral("status"), 1}});
    }
    Overlays::current().showTutCircle(QStringLiteral("first_call"));
    const QString number = payloadText(node, QStringLiteral("nummer"));
    // Stored before the event goes out, so a listener that reads the setting finds the same number
    // the event carries.
    start_.settingsModel().setSetting(QStringLiteral("activationcode_call"), number);
    hub_.sprite().dispatchEventWith(Hub::CONTACTCALL_UPDATE, false,
                                    QVariantMap{{QStringLiteral("nummer"), number}});
}

void StoryPlayer::storeTypedValue(const Node& node, const QString& value) {
    VariablesModel& variables = start_.variablesModel();
    // A variable_id that is set but unknown does not fall back to "codeinput"; the typed value is
    // then dropped.
    Variable* variable = payloadSet(node, QStringLiteral("variable_id"))
                             ? variables.getVariableById(payloadText(node, QStringLiteral("variable_id")))
                             : variables.getVariableByName(QStringLiteral("codeinput"));
    if (!variable) return;
    variable->value = value;
    variables.saveVariable(*variable);
}

void StoryPlayer::storeOrientation(const QString& answer) {
    VariablesModel& variables = start_.variablesModel();
    Variable* orientation = variables.getVariableByName(QStringLiteral("popup_orientierung"));
    if (!orientation) return;
    const Variable* gender = variables.getVariableByName(QStringLiteral("geschlecht"));
    const QString g = gender ? gender->value : QString();
    // Answer "male" with gender "male" gives "homo", "male" with "female" gives "hetero". A
    // missing gender matches neither side and so gives "hetero".
    const bool same = (answer == QLatin1String("male") && g == QLatin1String("male")) ||
                      (answer == QLatin1String("female") && g == QLatin1String("female"));
    orientation->value = same ? QStringLiteral("homo") : QStringLiteral("hetero");
    // sendOrientation takes no value, so the variable is set and saved first.
    variables.saveVariable(*orientation);
    start_.settingsModel().sendOrientation();
}
