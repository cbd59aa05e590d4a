#pragma once
// What the links and notes sections of the contact details share: a title, one row per record
// of the contact (newest first) or an empty-state text, and a separator. Filled once, when the
// page hands over the chat type.
#include "core/MainView.h"
#include "data/DBRow.h"

#include <QList>
#include <QVariantMap>

namespace display {
class Image;
class Sprite;
class TextField;
} // namespace display
class DetailsRowEntry;

class DetailsRowSection : public MainView {
public:
    // Stores the record and fills the section at once.
    void setChatType(const QVariantMap& type);
    void unloadContent();
    void positionItems();
    void setClickable(bool clickable) { is_clickable_ = clickable; }

    display::TextField* titleLabel() const { return title_; }
    display::Sprite* rowContainer() const { return container_; }
    display::Image* separatorLine() const { return separator_; }
    QList<DetailsRowEntry*> rows() const;

protected:
    DetailsRowSection(const QString& titleKey, const QString& emptyKey);
    // The section's records of the contact, newest first.
    virtual DBRows records(int chatTypeId) const = 0;
    virtual DetailsRowEntry* makeRow(const QVariantMap& record) const = 0;
    void fill();

private:
    void build();
    QString titleKey_;
    QString emptyKey_;
    display::TextField* title_ = nullptr;
    display::Sprite* container_ = nullptr;
    display::Image* separator_ = nullptr;
    QVariantMap chatType_;
    bool is_clickable_ = true;
};
