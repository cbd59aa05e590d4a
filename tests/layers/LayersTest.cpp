// The one-way rooms of src/: the real tree keeps the order that docs/architecture.md gives, and
// the check itself names what runs the wrong way, by file and line, on a small tree of its own.
#include "LayerRules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file. For the room
// document that ends in a refusal by readRooms(), since empty text holds no fenced block.
QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

std::optional<layers::Rooms> documentedRooms(QString* error) {
    return layers::readRooms(readText(QStringLiteral(TEST_SOURCE_DIR "/docs/architecture.md")), error);
}

TEST(LayersTest, EveryIncludeOfTheGameRunsDownTheDocumentedRooms) {
    QString error;
    const std::optional<layers::Rooms> rooms = documentedRooms(&error);
    ASSERT_TRUE(rooms) << "docs/architecture.md: " << error.toStdString();
    // last() needs a non-empty list. The assertion above ensures it, because readRooms() refuses a
    // block that lists no room.
    EXPECT_EQ(rooms->order.last(), "app") << "the hub is the roof";

    const QStringList problems = layers::check(QStringLiteral(TEST_SOURCE_DIR "/src"), *rooms);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

// A tree of files, each with its text, under a temporary src/.
class FixtureTree {
public:
    // The parent folders are made first, since opening a QFile creates none. The file closes when
    // it goes out of scope, so its text is on disk once add() returns. A failed ASSERT leaves only
    // add(), not the calling test. Without a text the file is empty, which is enough for a header
    // that is only included.
    void add(const QString& path, const QString& text = {}) {
        const QString file = src().filePath(path);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
    }
    QDir src() const { return QDir(dir_.filePath("src")); }

private:
    QTemporaryDir dir_;
};

TEST(LayersTest, AWrongWayIncludeIsNamedByFileAndLineTheHubHeaderToo) {
    const layers::Rooms rooms{{"platform", "core", "frame", "frameview", "app"}};
    FixtureTree tree;
    tree.add("main.cpp", "#include \"app/Vesperine.h\"\n"); // the entry point stands above the rooms
    tree.add("platform/time/Clock.h");
    tree.add("platform/Guard.h", "#include \"app/App.h\"\n#include \"platform/time/Clock.h\"\n");
    tree.add("core/Config.h", "#include \"platform/time/Clock.h\"\n#include <QString>\n");
    // The leading newline pushes the include to the second line, hence Dates.h:2 below.
    tree.add("core/deep/Dates.h", "\n#include \"frame/Page.h\"\n");
    // QtCore is not one of the rooms, so this quoted include must pass without a complaint.
    tree.add("frame/Page.h", "#include \"core/Config.h\"\n#include \"QtCore/qglobal.h\"\n");
    tree.add("frame/Page.cpp", "#include \"Page.h\"\n"
                               "#include \"app/App.h\"\n"
                               "#  include \"frameview/Sheet.h\"\n"
                               "// #include \"app/HomeTabs.h\" (a comment)\n"
                               "#include \"../app/HomeTabs.h\"\n");
    tree.add("frameview/Sheet.h", "#include \"frame/Page.h\"\n");
    tree.add("app/App.h", "#include \"frameview/Sheet.h\"\n");
    tree.add("app/HomeTabs.h");
    tree.add("app/Vesperine.h");
    tree.add("extra/more/Thing.h", "#include \"app/HomeTabs.h\"\n");

    // The order is compared too. Files follow by path and not by rank, so platform, the lowest
    // room, comes last. The include inside extra/ adds no line of its own; the folder is named
    // once.
    const QStringList expected{
        "src/extra: no room holds this folder; place it in the room order of docs/architecture.md",
        "src/core/deep/Dates.h:2: \"frame/Page.h\": core may not include frame",
        "src/frame/Page.cpp:2: \"app/App.h\": frame may not include app",
        "src/frame/Page.cpp:3: \"frameview/Sheet.h\": frame may not include frameview",
        "src/frame/Page.cpp:5: \"../app/HomeTabs.h\": frame may not include app",
        "src/platform/Guard.h:1: \"app/App.h\": platform may not include app",
    };
    EXPECT_EQ(layers::check(tree.src().path(), rooms), expected);
}

TEST(LayersTest, TheRoomOrderIsReadFromItsFencedBlockOnly) {
    struct Case {
        const char* what;
        const char* markdown;
        QStringList order; // empty: refused
        const char* error;
    } cases[] = {
        {"the block, with a comment and a blank line",
         "# Rooms\n```\nnot this\n```\n```rooms\n# lowest first\nplatform\n\ncore\nstoryview\n```\ntext\n",
         {"platform", "core", "storyview"},
         ""},
        {"no block", "```\nplatform\n```\n", {}, "no ```rooms block"},
        {"not closed", "```rooms\nplatform\n", {}, "the ```rooms block is not closed"},
        {"empty", "```rooms\n```\n", {}, "the ```rooms block lists no room"},
        {"twice", "```rooms\nplatform\ncore\ncore\n```\n", {}, "listed twice: core"},
        {"a path", "```rooms\nplatform\n../core\n```\n", {}, "not a folder name: ../core"},
        {"a folder holding two rooms",
         "```rooms\nplatform\nstory\nstory/view\n```\n",
         {},
         "a room is a top folder of src/, not a sub-folder: story/view"},
        {"platform not lowest", "```rooms\ncore\nplatform\n```\n", {}, "the lowest room must be platform"},
    };
    // An empty order marks a case that must be refused, and its message is compared as a whole. In
    // the accepted case the plain fence before the block and the text after it must leave no trace
    // in the order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        const std::optional<layers::Rooms> rooms = layers::readRooms(QString::fromUtf8(c.markdown), &error);
        if (c.order.isEmpty()) {
            EXPECT_FALSE(rooms);
            EXPECT_EQ(error, c.error);
        } else {
            ASSERT_TRUE(rooms);
            EXPECT_EQ(rooms->order, c.order);
        }
    }
}

TEST(LayersTest, AFolderAndEverythingUnderItIsOneRoom) {
    // storyview and storyteller both begin with story, so a mere prefix match would put them in
    // the wrong room; the whole first path segment has to decide.
    const layers::Rooms rooms{{"platform", "story", "frame", "storyview"}};
    const std::pair<const char*, const char*> cases[] = {
        {"story/NodesModel.h", "story"}, {"storyview/GameOver.h", "storyview"},
        {"story/view/X.h", "story"},     {"platform/display/Image.h", "platform"},
        {"storyteller/X.h", ""},         {"frame", "frame"},
    };
    for (const auto& [path, room] : cases)
        EXPECT_EQ(rooms.roomOf(path), room) << path;
}

// Every log line names its category (core/Log.h, platform/Log.h), so QT_LOGGING_RULES can quiet
// or select it; an uncategorised qWarning() escapes both.
TEST(LayersTest, EveryLogCallOfTheGameNamesItsCategory) {
    // Matches the stream form with empty brackets, as in qWarning(). qCWarning(category) does not
    // match, because of the C and the argument.
    static const QRegularExpression plain(QStringLiteral(R"(\bq(Debug|Info|Warning|Critical)\(\))"));
    QStringList found;
    QDirIterator it(QStringLiteral(TEST_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QStringList lines = readText(path).split(QLatin1Char('\n'));
        // The search is by text line, so a comment that spells out such a call counts as well. i +
        // 1 turns the index into the line number an editor shows.
        for (int i = 0; i < lines.size(); ++i)
            if (plain.match(lines[i]).hasMatch())
                found << QStringLiteral("%1:%2")
                             .arg(QDir(QStringLiteral(TEST_SOURCE_DIR)).relativeFilePath(path))
                             .arg(i + 1);
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace
