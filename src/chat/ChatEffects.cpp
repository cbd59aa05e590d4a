// What played nodes do outside the chat list: past messages withdrawn or rewritten, the
// player's typed values, the music, overlays, popups, videos, fade texts, calls, the floating
// image, and the page's side of delay nodes (the story player writes the contact's records).
#include "chat/Chat.h"
#include "chat/ChatList.h"
#include "chat/ChatPayload.h"
#include "chat/DecisionContainer.h"
#include "contacts/Abwehrscreen.h"
#include "contacts/CodeInput.h"
#include "core/AssetFiles.h"
#include "core/Config.h"
#include "core/Hub.h"
#include "core/Start.h"
#include "core/hub/Downloads.h"
#include "core/hub/FlowTestHooks.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"
#include "core/hub/SoundAndVideo.h"
#include "core/hub/StoryHandovers.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "entries/ChatMessageRemoved.h"
#include "entries/ImageDisplay.h"
#include "frame/PageContent.h"
#include "frame/PopupOrientation.h"
#include "frame/Toast.h"
#include "media/Backgroundloader.h"
#include "media/BgMusic.h"
#include "media/FadeText.h"
#include "platform/media/MusicPlayer.h"
#include "platform/time/Clock.h"
#include "story/ChatTypesModel.h"
#include "story/NodesModel.h"
#include "story/StoryPlayer.h"

#include <cmath>

using chatpayload::isSet;
using chatpayload::number;
using chatpayload::text;

// --- rewrites ---

void Chat::rewriteNode(Node* node, double gap) {
    // The payload is tested in a fixed order and the first match wins: a Textchange node, then
    // chapter_id, chattype_id, chattype_id_remove, and node_id as the remaining case. A branch
    // either calls getNextNode itself or leaves that to the callback it hands over. Doing both
    // would move the story on twice.
    NodesModel& nodes = Start::current().nodesModel();
    QPointer<Chat> self(this);
    // The callbacks may run long after this call. They hold the id and look the node up again, and
    // the QPointer makes them do nothing once the page is gone.
    const int id = node->id;
    auto continueWith = [self, id](const Node&) {
        if (self) self->getNextNode(self->nodeById(id));
    };
    if (node->type == NodeType::Textchange) {
        // The new font is applied even when no node was changed. The visible entry is refreshed
        // only for a changed node, and the refresh then carries the story on.
        Node* changed = nodes.setNewNodeText(node->nodePayload);
        nodes.setNewFont(node->nodePayload);
        if (changed)
            StoryHandovers::current().refreshNodeEntry(*changed, *node, continueWith);
        else
            getNextNode(node);
        return;
    }
    if (isSet(*node, QStringLiteral("chapter_id"))) {
        nodes.setChapterNodesAsDeleted(int(number(*node, QStringLiteral("chapter_id"))), node,
                                       [self](Node* done) {
                                           if (self) self->getNextNode(done);
                                       });
        return;
    }
    if (isSet(*node, QStringLiteral("chattype_id"))) {
        nodes.setChattypeNodesAsDeleted(int(number(*node, QStringLiteral("chattype_id"))), node,
                                        [self](Node* done) {
                                            if (self) self->getNextNode(done);
                                        });
        return;
    }
    const int removeType = int(number(*node, QStringLiteral("chattype_id_remove")));
    // A chattype_id_remove of 0 counts as not given, so such a node falls through to the node_id
    // case below.
    if (isSet(*node, QStringLiteral("chattype_id_remove")) && removeType > 0) {
        // Only the page of the withdrawn chat type leaves for the overview. A page of another type
        // stays where it is, and the story goes on in both cases.
        if (removeType == chatTypeId()) gotoOverview();
        Start::current().chatTypesModel().setTypeUnavailable(removeType);
        getNextNode(node);
        return;
    }
    Node* removed = nodes.setNodeAsRemoved(int(number(*node, QStringLiteral("node_id"))));
    if (!removed) {
        getNextNode(node);
        return;
    }
    // Without a page for the removed node's chat nobody calls back: go on at once.
    if (!StoryHandovers::current().cachedChat(removed->chat_type_id)) {
        getNextNode(node);
        return;
    }
    // A missing replacenode means the same as 1: a substitute line takes the removed entry's
    // place. With 0 the line stays null, and the entry goes without a substitute.
    const bool replace =
        !isSet(*node, QStringLiteral("replacenode")) || number(*node, QStringLiteral("replacenode")) == 1;
    ChatEntry* line = nullptr;
    if (replace) {
        line = new ChatMessageRemoved(this, removed);
        line->setGap(gap);
    }
    StoryHandovers::current().replaceNode(*removed, line, *node, continueWith);
}

// --- inputs ---

void Chat::showCodeInput(Node* node) {
    // There are two ways to ask. Names and decision fields are typed in the decision container and
    // come back to be trimmed, while any other input type opens an overlay whose value is kept
    // exactly as typed.
    const QString inputtype = text(*node, QStringLiteral("inputtype"));
    if (inputtype == QLatin1String("username") || inputtype == QLatin1String("decisionfield")) {
        QPointer<Chat> self(this);
        decisionContainer_->showUsernameInput(node, [self](Node* n, const QString& value) {
            if (self && n) self->codeInputFinished(n, value, true);
        });
        return;
    }
    // The code overlay (pad or keyboard) over the chat; its answer goes into the variable.
    QPointer<Chat> self(this);
    const int id = node->id;
    auto* overlay = new CodeInput(*node, [self, id](const Node&, const QString& value) {
        if (!self) return;
        // This runs inside the overlay's own callback, so closeOverlay hides it now and leaves the
        // removal to the next turn. It has to close before codeInputFinished, which may lead to a
        // node that opens the next overlay in the same member.
        self->closeOverlay(self->codeInput_);
        if (Node* n = self->nodeById(id)) self->codeInputFinished(n, value, false);
    });
    // An overlay that is still open is closed before the member is overwritten. Afterwards nothing
    // here would point to it, and it would stay on the screen.
    closeOverlay(codeInput_);
    codeInput_ = overlay;
    Overlays::current().addOverlay(overlay);
    overlay->show();
}

void Chat::removeOverlayLater(display::DisplayObject* overlay, bool hide) {
    if (!overlay) return;
    // With hide the overlay disappears at once, and without it the overlay stays visible until the
    // removal on the next turn.
    if (hide) overlay->setVisible(false);
    // Not inside the overlay's own callback or dispatch: it goes on the next turn.
    HubPointer hub(app);
    QPointer<display::DisplayObject> gone(overlay);
    timekeeping::Clock::instance().singleShot(
        0,
        [hub, gone] {
            // Both pointers are tested when the timer fires, because the hub or the overlay can be
            // gone by then.
            if (hub && gone) Overlays::current().removeOverlay(gone.data(), true);
        },
        overlay);
}

void Chat::closeOverlay(QPointer<display::DisplayObject>& overlay) {
    // The member is cleared through the reference before the removal is queued. The queued removal
    // holds its own pointer, so a new overlay stored in the member during the same turn is not
    // touched. An empty member ends in the null test of removeOverlayLater.
    display::DisplayObject* gone = overlay;
    overlay = nullptr;
    removeOverlayLater(gone, true);
}

void Chat::codeInputFinished(Node* node, const QString& value, bool trim) {
    // With trim, "  abc " is stored as "abc", and three blanks become empty and bring the prompt
    // back. Without trim, blanks or an empty value are stored as they came.
    const QString stored = trim ? value.trimmed() : value;
    if (trim && stored.isEmpty()) {
        // A blank answer is never stored: the prompt stays open.
        showCodeInput(node);
        return;
    }
    // The value is stored before the story moves on, so the nodes that follow already find it.
    StoryPlayer(Start::current(), *app).storeTypedValue(*node, stored);
    getNextNode(node);
}

void Chat::showPopupOrientierung() {
    // An older popup is removed directly here. That does not hit a popup inside its own callback,
    // because popupOrientierungResult clears the member before it goes on to the next node.
    if (popupOrientierung_) {
        Overlays::current().removeOverlay(popupOrientierung_, true);
        popupOrientierung_ = nullptr;
    }
    QPointer<Chat> self(this);
    popupOrientierung_ = new PopupOrientation([self](const QString& answer) {
        if (self) self->popupOrientierungResult(answer);
    });
    Overlays::current().addOverlay(popupOrientierung_);
    popupOrientierung_->show();
}

void Chat::popupOrientierungResult(const QString& value) {
    // The member is emptied first, since getNextNode below may reach another orientation popup and
    // fill it again. The answer is stored before that step too, so later nodes see the new
    // orientation.
    display::DisplayObject* popup = popupOrientierung_;
    popupOrientierung_ = nullptr;
    removeOverlayLater(popup, false);
    StoryPlayer(Start::current(), *app).storeOrientation(value);
    getNextNode(firstCurrentNode());
}

// --- music ---

void Chat::playMusicNode(Node* node) {
    // Only the sound and its setting are handled here. No branch calls getNextNode, so moving on
    // is left to the caller.
    SettingsModel& settings = Start::current().settingsModel();
    BgMusic* music = SoundAndVideo::current().bgMusic();
    const QString filename = text(*node, QStringLiteral("filename"));
    const double fadein = number(*node, QStringLiteral("fadein"));
    const double fadeout = number(*node, QStringLiteral("fadeout"));
    // Content names a track; anything that is not a plain name is no track of ours.
    const bool plain = filename.isEmpty() || assetFiles::isPlainName(filename);
    // noloop is tested before soundstop and wins if both are set. It leaves bgsound alone, so a
    // single sound does not replace the track remembered there.
    if (int(number(*node, QStringLiteral("noloop"))) == 1) {
        if (music && plain && !filename.isEmpty()) music->playMusic(filename, false);
        return;
    }
    if (int(number(*node, QStringLiteral("soundstop"))) != 0) {
        // The setting is emptied even when there is no music object, so the stopped track is not
        // left behind as the current one.
        settings.setSetting(QStringLiteral("bgsound"), QString());
        if (music) music->stopMusicFade(fadeout);
        return;
    }
    if (!plain) return;
    // The setting first: the music that follows is the one it names.
    settings.setSetting(QStringLiteral("bgsound"), filename);
    if (music) music->switchSound(fadein, fadeout);
}

// --- overlays and effects ---

void Chat::showToastNode(Node* node) {
    Toast* toast = Overlays::current().toast();
    const int target = int(number(*node, QStringLiteral("chat_type_id")));
    // A positive chat_type_id names the chat the toast belongs to. With 0 or nothing given, it
    // belongs to this page's own chat.
    const int chatTypeForToast = target > 0 ? target : chatTypeId();
    const QJsonValue start = node->nodePayload.value(QStringLiteral("countdown_start"));
    const QJsonValue duration = node->nodePayload.value(QStringLiteral("countdown_duration"));
    // The text "0" counts as set, the number 0 does not.
    auto set = [](const QJsonValue& v) {
        return (v.isString() && !v.toString().isEmpty()) || (v.isDouble() && v.toDouble() != 0);
    };
    QPointer<Chat> self(this);
    // A countdown needs both its start and its duration. If one is missing, the node is shown as
    // an ordinary toast.
    if (set(start) && set(duration)) {
        const bool accepted = toast->setCountdown(*node, chatTypeForToast, [self](const Node& done) {
            if (self) self->getNextNode(self->nodeById(done.id));
        });
        // An accepted countdown moves the story on through its callback. A refused one gets no
        // such call here, so the story has to go on at once or it would stand still at this node.
        if (!accepted) {
            getNextNode(node);
            return;
        }
        QPointer<Toast> guard(toast);
        timekeeping::Clock::instance().singleShot(
            1000,
            [guard] {
                if (guard) guard->show();
            },
            this);
        return;
    }
    QVariantMap data{{QStringLiteral("title_id"), text(*node, QStringLiteral("title_id"))},
                     {QStringLiteral("text_id"), text(*node, QStringLiteral("text_id"))},
                     {QStringLiteral("chat_type_id"), chatTypeForToast}};
    if (isSet(*node, QStringLiteral("sound")))
        data.insert(QStringLiteral("sound"), text(*node, QStringLiteral("sound")));
    // An ordinary toast does not hold the story up: the next node follows at once, whether or not
    // setCustom accepted the data.
    if (toast->setCustom(data)) toast->show();
    getNextNode(node);
}

void Chat::showPopupNode(Node* node) {
    QPointer<Chat> self(this);
    auto done = [self] {
        // The current node is looked up when the popup closes, not when it opens, so the closure
        // does not keep a node pointer in the meantime.
        if (self) self->getNextNode(self->firstCurrentNode());
    };
    const QString orientation = text(*node, QStringLiteral("popup_orientation"));
    // Orientation comes before picture and text. An empty value and the text "0" both mean that
    // the node asks for no orientation.
    if (!orientation.isEmpty() && orientation != QLatin1String("0")) {
        showPopupOrientierung();
        return;
    }
    const bool flowTest = FlowTestHooks::current().ablauftestActive();
    // The flow test taps nothing: the popup is closed after a second and the story goes on.
    auto closeForFlowTest = [this, done](void (Overlays::*close)()) {
        HubPointer hub(app);
        timekeeping::Clock::instance().singleShot(
            1000,
            [hub, done, close] {
                // The popups' own callbacks stay silent in a flow test because the timer calls
                // done itself. If both did, closing the popup could pass two nodes instead of one.
                if (hub) (Overlays::current().*close)();
                done();
            },
            this);
    };
    if (isSet(*node, QStringLiteral("picture"))) {
        Overlays::current().showPopupPicture(text(*node, QStringLiteral("picture")),
                                             [done, flowTest](const QString&) {
                                                 if (!flowTest) done();
                                             });
        if (flowTest) closeForFlowTest(&Overlays::hidePopupPicture);
        return;
    }
    Overlays::current().showPopupKey(text(*node, QStringLiteral("text_id")), QStringLiteral("info"),
                                     [done, flowTest](bool) {
                                         if (!flowTest) done();
                                     });
    if (flowTest) closeForFlowTest(&Overlays::hidePopup);
}

void Chat::showVideoNode(Node* node) {
    QPointer<Chat> self(this);
    auto play = [self] {
        if (!self) return;
        // The choice popup may stand between this call and the playback, so the node is fetched
        // when the video really starts. Its id is kept to find it again at the end of the video.
        Node* first = self->firstCurrentNode();
        if (!first) return;
        const int id = first->id;
        SoundAndVideo::current().playVideo(text(*first, QStringLiteral("filename")), [self, id] {
            if (self) self->getNextNode(self->nodeById(id));
        });
    };
    const QJsonValue optional = node->nodePayload.value(QStringLiteral("is_optional"));
    // Only an explicit 0, as number or text, makes the video compulsory. A missing value is
    // neither, so the player is asked first, except in a flow test, which plays at once.
    if ((optional.isDouble() && optional.toDouble() == 0) ||
        (optional.isString() && optional.toString() == "0")) {
        play();
        return;
    }
    if (FlowTestHooks::current().ablauftestActive()) {
        play();
        return;
    }
    Overlays::current().showPopupKey(QStringLiteral("show_past_video"), QStringLiteral("choice"),
                                     [self, play](bool yes) {
                                         if (!self) return;
                                         // A refusal skips the video, but the node is still passed
                                         // like one that was played.
                                         if (yes)
                                             play();
                                         else
                                             self->getNextNode(self->firstCurrentNode());
                                     });
}

void Chat::showFadeText(Node* node, bool returnToList) {
    if (!node) return;
    // One fade text is up at a time: an older one is removed before the new view takes its place
    // in the member.
    if (fadeText_) {
        Overlays::current().removeOverlay(fadeText_.data(), true);
        fadeText_ = nullptr;
    }
    auto* view = new FadeText(*node, returnToList);
    fadeText_ = view;
    view->addEventListener(
        FadeText::HIDDEN, [this](const display::Event& e) { onFadeTextHide(e.data); }, this);
    Overlays::current().addOverlay(view);
}

void Chat::onFadeTextHide(const QVariant& data) {
    const QVariantMap map = data.toMap();
    // This runs while the view dispatches its HIDDEN event, so the view is released from the
    // member now and removed on the next turn.
    display::DisplayObject* faded = fadeText_.data();
    fadeText_ = nullptr;
    removeOverlayLater(faded, false);
    // The event carries the node as a map. Only its id is used, and the page's own node is looked
    // up from it.
    const int id = map.value(QStringLiteral("node")).toMap().value(QStringLiteral("id")).toInt();
    Node* node = nodeById(id);
    if (map.value(QStringLiteral("bgload_cancelled")).toBool()) {
        // The node stays current and plays again at the next trigger.
        if (!isHidden()) gotoOverview();
        return;
    }
    if (Downloads::current().activeBackgroundLoader())
        Downloads::current().activeBackgroundLoader()->startLoading();
    getNextNode(node);
    // This is tested after getNextNode because that step may already have left the page. A hidden
    // page is not sent to the overview.
    if (node && int(number(*node, QStringLiteral("past_nodes_remove"))) == 1 && !isHidden()) gotoOverview();
}

void Chat::showAbwehrscreen(Node* node) {
    // The defence screen over the chat; the story goes on when it reports its end.
    QPointer<Chat> self(this);
    const int id = node->id;
    auto* overlay = new Abwehrscreen(*node, [self, id](const Node&) {
        if (!self) return;
        self->closeOverlay(self->abwehrscreen_);
        if (Node* n = self->nodeById(id)) self->getNextNode(n);
    });
    // As with the code input, an older screen is closed before the member takes the new one.
    closeOverlay(abwehrscreen_);
    abwehrscreen_ = overlay;
    Overlays::current().addOverlay(overlay);
}

void Chat::startCall(Node* node) {
    // An outgoing call is only prepared here. The story does not move on from this branch, whereas
    // any other kind starts ringing at once and continues through the callback.
    if (text(*node, QStringLiteral("kind")) == QLatin1String("ausgehend")) {
        StoryPlayer(Start::current(), *app).prepareOutgoingCall(*node);
        // The flow test dials at once.
        if (FlowTestHooks::current().ablauftestActive()) {
            HubPointer hub(app);
            timekeeping::Clock::instance().singleShot(
                50,
                [hub] {
                    if (hub)
                        Navigation::current().addPage(QStringLiteral("ContactCall"), {},
                                                      QStringLiteral("right"));
                },
                this);
        }
        return;
    }
    QPointer<Chat> self(this);
    const int id = node->id;
    // The call screen reports its end through the callback (and "phonecallIsFinished").
    SoundAndVideo::current().startPhoneCall(*node, [self, id](const Node&) {
        if (self) self->getNextNode(self->nodeById(id));
    });
}

void Chat::showImagedisplay(Node* node) {
    // One floating image exists at a time. Hiding the old one also marks its node as deleted, so a
    // new image ends the earlier one for good.
    hideImagedisplay();
    imagedisplay_ = new ImageDisplay(node);
    // The resting place is 300 scaled units above the lower edge: a stage height of 1136 with a
    // scale of 1 gives 836. It is kept as the base for later positions.
    imagedisplayBaseY_ = stageH() - 300 * sy();
    imagedisplay_->setY(imagedisplayBaseY_);
    content_->addChild(imagedisplay_);
}

void Chat::hideImagedisplay() {
    if (!imagedisplay_) return;
    // The node is read from the display before the display is removed. Only its type is changed
    // and saved, which leaves the other stored fields as they are.
    if (Node* shown = imagedisplay_->node()) {
        shown->type = NodeType::Deleted;
        Start::current().nodesModel().saveNode(*shown, Node::TYPE);
    }
    imagedisplay_->removeFromParent(true);
    imagedisplay_ = nullptr;
}

void Chat::applyDelayNode(Node* node) {
    // The records are the story's; the page's copy and its header follow each change.
    StoryPlayer player(Start::current(), *app);
    // The three steps do not depend on each other, so one node can change the offline text, the
    // status and the status list together. The page's copy and header are refreshed only when the
    // matching call reports a change.
    if (player.setOfflineText(*node))
        if (const ChatType* own = chatTypeRecord()) chatType_ = *own;
    if (player.setOnlineStatus(*node)) setOnlineStatus();
    player.setOnlineStatusList(*node);
}
