#pragma once
// The story's full-screen passage between days or scenes: the screen fades to white, shows a
// picture and a line of text, downloads the next day's media when they are missing, moves the
// story's day on, and fades out again. It does not remove itself: its owner removes it on
// "fadetextHasBeenHidden".
#include "core/MainView.h"
#include "story/Node.h"

namespace display {
class Image;
class TextField;
} // namespace display

class FadeText : public MainView {
public:
    // Data: {`node`: the node's record (`id`, `type`, `status`, `chat_type_id`, `nodePayload`),
    // `bgload_cancelled`: whether the player cancelled the next day's download}.
    static inline const QString HIDDEN = QStringLiteral("fadetextHasBeenHidden");

    explicit FadeText(const Node& node, bool returnToList = true);

    // The seconds of the three waits (before the text comes, before it goes, before the ground
    // goes), shortened in the skip-delays mode.
    struct Timings {
        double textIn, textOut, groundOut;
    };
    static Timings timings(bool skipDelays);
    // The language rule for a picture name: in a language other than German the first "_de" of
    // the name becomes "_" and the language code.
    static QString localName(const QString& name, const QString& language);

    const Node& node() const { return node_; }
    display::Image* ground() const { return ground_; }
    display::Image* bgPicture() const { return bg_; }
    display::Image* textPicture() const { return textImage_; }
    display::TextField* textLine() const { return textLine_; }
    QString bgName() const { return bgName_; }
    QString textImageName() const { return textImageName_; }
    bool isFinished() const { return finished_; }

private:
    void build();
    void setUp();
    void show();
    void downloadStep();
    void hide(bool cancelled);
    void stopAll();
    void release();
    QString pictureFile(const QString& name, bool inLanguageFolder) const;

    Node node_;
    bool returnToList_;
    QString language_;
    QString bgName_, textImageName_;
    bool textImageLocal_ = false;
    bool finished_ = false;
    Timings times_{};
    display::Image* ground_ = nullptr;
    display::Image* bg_ = nullptr;
    display::Image* textImage_ = nullptr;
    display::TextField* textLine_ = nullptr;
    display::DisplayObject* download_ = nullptr;
    QStringList heldTextures_;
};
