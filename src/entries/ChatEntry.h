#pragma once
// Every row of a chat's list is a ChatEntry: the list lays entries out, shows, hides, groups and
// replaces them only through this contract (the IChatEntry operations are the virtuals below)
// and node, gap and type.
#include "core/MainView.h"

#include <QString>
#include <QVariantMap>

struct Node;
class ChatHost;

class ChatEntry : public MainView {
public:
    static inline const QString STATUS_SHOWN = QStringLiteral("listEntryIsVisible");
    static inline const QString STATUS_HIDDEN = QStringLiteral("listEntryIsHidden");
    static constexpr double INIT_RUNTIME = 0.2; // s, the first fade-in
    static constexpr double INIT_DELAY = 0.35;  // s, that fade's delay while the list moves
    static constexpr double TRANSITION_RUNTIME = 0;
    static constexpr double TRANSITION_DELAY = 0;
    static constexpr double CONTENT_HORIZONTAL_PADDING = 21; // design px, times stageScaleX

    // The story node shown: the node store's own record, so status changes made elsewhere are
    // seen here. Null for the spacer and the new-message separator.
    Node* node() const { return node_; }
    // Free space above the entry in design pixels; the list multiplies it by stageScaleY.
    double gap() const { return gap_; }
    void setGap(double gap) { gap_ = gap; }
    // The kind ("message", "messageright", "audioplayer", "textstatus", "removed",
    // "newmessage", "picture", "sticker", "displaytext", "writing", "emptyspace").
    const QString& type() const { return type_; }

    // --- the entry contract ---
    virtual void show() = 0;
    virtual void hide() = 0;
    // The last of STATUS_SHOWN / STATUS_HIDDEN; empty before the first show or hide.
    virtual QString status() const { return status_; }
    virtual void setStatus(const QString& value) { status_ = value; }
    virtual bool inactiveEntry() const { return inactiveEntry_; }
    virtual void setInactiveEntry(bool value) { inactiveEntry_ = value; }
    // Redraws from the node after its text or font changed; entries without text do nothing.
    virtual void refreshContent() {}
    virtual void updateTime(int day) { Q_UNUSED(day); }
    // Hides the time label (and a player bubble's ticks); entries without one do nothing.
    virtual void hideTime() {}
    // The speaker's chat type record; empty for entries without a speaker.
    virtual QVariantMap getChatType() const { return {}; }
    // Whether the entry opens a group (arrow, name, avatar). Entries that never join a group
    // answer true.
    virtual bool arrowShown() const { return true; }

protected:
    explicit ChatEntry(const QString& type) : type_(type) {}
    // Set by each kind of entry when it is made (the typing indicator: for every node it shows).
    Node* node_ = nullptr;
    QString type_;
    QString status_;
    bool inactiveEntry_ = false;

private:
    double gap_ = 0;
};
