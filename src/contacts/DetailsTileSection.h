#pragma once
// What the media and gallery sections of the contact details share: a title, a grid of preview
// tiles four to a row, a loading box with a counter while a download batch runs, and the
// separator. A batch is complete when every file has loaded, or, once more reports than files
// have come in, when the failures are at least five times the downloads still missing.
#include "core/MainView.h"
#include "data/DBRow.h"

#include <QList>
#include <QVariantMap>
#include <functional>
#include <utility>

namespace display {
class Image;
class Sprite;
class TextField;
} // namespace display
class Loading;
class DetailsTile;

class DetailsTileSection : public MainView {
public:
    static constexpr int COLUMNS = 4;
    static constexpr int FAILURE_FACTOR = 5;

    // Stores the record only; the tiles come with loadPreviews.
    void setChatType(const QVariantMap& type) { chatType_ = type; }
    virtual void loadPreviews() = 0;
    void unloadContent();
    void positionItems();
    void setClickable(bool clickable) { is_clickable_ = clickable; }
    bool isClickable() const { return is_clickable_; }
    const QVariantMap& chatType() const { return chatType_; }

    // Whether a batch of max files is complete after reports results of which successes loaded.
    static bool batchComplete(int max, int reports, int successes);

    display::TextField* titleLabel() const { return title_; }
    display::Sprite* tileContainer() const { return container_; }
    display::Sprite* loadingBox() const { return loadingBox_; }
    display::TextField* loadingLabel() const { return loadingLabel_; }
    display::Image* separatorLine() const { return separator_; }
    QList<DetailsTile*> tiles() const;

protected:
    DetailsTileSection(const QString& titleKey, const QString& separatorTexture, bool tintSeparator);

    // The rows the tiles are made from, as the section's kind reads them.
    const DBRows& medias() const { return medias_; }
    void setMedias(const DBRows& rows) { medias_ = rows; }

    // Shows the loading box and resets the counters for a batch of max files.
    void startBatch(int max);
    // Counts one report; completes the batch (box out, loadPreviews again) when the rule says so.
    void countReport(bool success);
    // Lays the tiles into the grid, columns to a row, rows rowGap (h) apart below each other
    // (empty text when there is none), and asks for a layout.
    void placeTiles(const QList<DetailsTile*>& tiles, const QString& emptyKey, int columns = COLUMNS,
                    double rowGap = 20);
    // Loads the queued pictures, then runs then (a failure inside it is caught and logged).
    void loadQueued(std::function<void()> then);

private:
    void build();
    void updateLabel(int shown);

    QString titleKey_;
    QString separatorTexture_;
    bool tintSeparator_ = false;
    display::TextField* title_ = nullptr;
    display::Sprite* container_ = nullptr;
    display::Image* separator_ = nullptr;
    display::Sprite* loadingBox_ = nullptr;
    Loading* spinner_ = nullptr;
    display::TextField* loadingLabel_ = nullptr;
    QVariantMap chatType_;
    DBRows medias_;
    int loadingCountMax_ = 0;
    int loadingCountCurrent_ = 0;
    int loadingCountCurrentSuccess_ = 0;
    bool is_clickable_ = true;
};
