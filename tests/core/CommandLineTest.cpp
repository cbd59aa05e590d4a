/*
 * Feeds argument lists to CommandLine::parse and checks the object that comes back: its fields
 * when the list is understood, the text in error when it is not. Both outcomes arrive as a return
 * value, so a bad list can be checked like a good one, without ending the process. The help text
 * is checked separately, by the option spellings it has to contain.
 */
#include "core/CommandLine.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(CommandLineTest, ReadsEveryOptionInBothFormsAndLeavesQtOptionsToQt) {
    QTemporaryDir dir;
    const QString shot = dir.filePath("a.png"), trace = dir.filePath("t.jsonl");
    // The list mixes the two-word form (--storage /tmp/s) with the joined form (--seed=3). The
    // single-dash Qt options must pass without setting error, and offscreen, the value of
    // -platform, must not be taken for a stray argument.
    const CommandLine cl =
        CommandLine::parse({"-platform", "offscreen", "--storage", "/tmp/s", "--server", "http://127.0.0.1:9",
                            "--seed=3", "--screenshot", shot, "--quit-after", "2500", "--trace=" + trace,
                            "-reverse", "-geometry=100x200", "--flow-test"});
    EXPECT_TRUE(cl.error.isEmpty()) << cl.error.toStdString();
    EXPECT_EQ(cl.storage, "/tmp/s");
    EXPECT_EQ(cl.server, "http://127.0.0.1:9");
    // An absent seed differs from a seed of 0, so presence is asserted before the value is read;
    // ASSERT ends the test here rather than dereference an empty optional.
    ASSERT_TRUE(cl.seed.has_value());
    EXPECT_EQ(*cl.seed, 3u);
    EXPECT_EQ(cl.screenshot, shot);
    EXPECT_EQ(cl.quitAfter, 2500);
    EXPECT_EQ(cl.trace, trace);
    EXPECT_TRUE(cl.flowTest);
    EXPECT_EQ(CommandLine::parse({"--storage=/tmp/other"}).storage, "/tmp/other");
    EXPECT_TRUE(CommandLine::parse({"--help"}).help);
    EXPECT_TRUE(CommandLine::parse({"-v"}).version);
}

TEST(CommandLineTest, RefusesWhatItCannotUnderstandWithTheReason) {
    const struct {
        QStringList arguments;
        const char* reason; // a part of the message
    } cases[] = {
        {{"--seed", "x"}, "--seed"},
        {{"--quit-after", "-5"}, "--quit-after"},
        {{"--quit-after", "9223372036854775000"}, "at most 31536000000"}, // the clock's sum overflows
        {{"--quit-after", "31536000001"}, "at most 31536000000"},
        {{"--quit-after", "99999999999999999999"}, "--quit-after"}, // past 64 bits
        {{"--server", "http://example.org"}, "https://"},
        {{"--server", "ftp://127.0.0.1"}, "https://"},
        {{"--server", "http://127.0.0.1.evil.example"}, "https://"},
        {{"--bogus", "1"}, "bogus"},
        {{"-bogus"}, "bogus"},
        {{"--storage"}, "storage"},
        {{"--storage="}, "--storage"},
        {{"/tmp/save"}, "/tmp/save"}, // a stray argument, the storage meant
        {{"--storage", "/tmp/s", "extra"}, "extra"},
        {{"--screenshot", "/no/such/folder/shot.png"}, "/no/such/folder"},
        {{"--trace", "/no/such/folder/t.jsonl"}, "/no/such/folder"},
        {{"--seed", "x", "--quit-after", "-5"}, "--seed"}, // the first problem is the one told
    };
    for (const auto& c : cases) {
        const CommandLine cl = CommandLine::parse(c.arguments);
        EXPECT_TRUE(cl.error.contains(c.reason))
            << c.arguments.join(' ').toStdString() << ": " << cl.error.toStdString();
    }
    // Counterparts to the refusals above: https is accepted for a remote host, and the limit
    // itself is still valid, so 31536000000 passes where 31536000001 does not.
    EXPECT_TRUE(CommandLine::parse({"--server", "https://game.example"}).error.isEmpty());
    EXPECT_EQ(CommandLine::parse({"--quit-after", "31536000000"}).quitAfter, CommandLine::MAX_QUIT_AFTER_MS);
    EXPECT_TRUE(CommandLine::parse({"-platform=offscreen", "--screenshot", "shot.png"}).error.isEmpty())
        << "a file in the current folder";
}

TEST(CommandLineTest, HelpListsEveryOption) {
    const QString help = CommandLine::helpText();
    EXPECT_TRUE(help.startsWith("Usage: vesperine [options]")) << help.toStdString();
    // Option and placeholder are matched as one string, so a renamed placeholder fails here too.
    for (const char* o : {"--storage <DIR>", "--server <URL>", "--seed <N>", "--screenshot <FILE>",
                          "--quit-after <MS>", "--trace <FILE>", "--flow-test", "--help", "--version"})
        EXPECT_TRUE(help.contains(o)) << o;
}
