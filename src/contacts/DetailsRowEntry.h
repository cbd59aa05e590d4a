#pragma once
// A row of the links or notes section: an icon, the title text and the smileys after it; a
// touch that ends on it dispatches the row's event, and the section decides whether to open it.
#include "core/MainView.h"

#include <QList>
#include <QVariantMap>

namespace display {
class Image;
class TextField;
} // namespace display

class DetailsRowEntry : public MainView {
public:
    virtual void showContent() = 0;
    QString clickedEvent() const { return event_; }
    display::TextField* titleLabel() const { return title_; }
    const QList<display::Image*>& smileys() const { return smileys_; }

    // How many smiley images a row shows: none without a texture, one when the count is not set.
    static int smileyCount(const QVariantMap& row);
    // The row record shown (a `links` or `notes` row).
    const QVariantMap& row() const { return row_; }

protected:
    DetailsRowEntry(const QVariantMap& row, const QString& event, const QString& icon, double titleY,
                    bool multiline);

private:
    void build();
    QVariantMap row_;
    QString event_;
    QString icon_;
    double titleY_;
    bool multiline_;
    display::Image* iconImage_ = nullptr;
    display::TextField* title_ = nullptr;
    QList<display::Image*> smileys_;
};
