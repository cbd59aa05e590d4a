#include "core/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLineTest, ReadsEveryOptionAndLeavesQtOptions) {
    const CommandLine cl = CommandLine::parse({"-platform", "offscreen", "--storage", "/tmp/s", "--server",
                                               "http://127.0.0.1:9", "--seed", "3", "--screenshot", "a.png",
                                               "--quit-after", "2500", "--trace", "t.jsonl", "--flow-test"});
    EXPECT_TRUE(cl.error.isEmpty()) << cl.error.toStdString();
    EXPECT_EQ(cl.storage, "/tmp/s");
    EXPECT_EQ(cl.server, "http://127.0.0.1:9");
    ASSERT_TRUE(cl.seed.has_value());
    EXPECT_EQ(*cl.seed, 3u);
    EXPECT_EQ(cl.screenshot, "a.png");
    EXPECT_EQ(cl.quitAfter, 2500);
    EXPECT_EQ(cl.trace, "t.jsonl");
    EXPECT_TRUE(cl.flowTest);
}

TEST(CommandLineTest, RejectsBadValues) {
    const char* bad[][2] = {{"--seed", "x"},
                            {"--quit-after", "-5"},
                            {"--server", "http://example.org"},
                            {"--server", "ftp://127.0.0.1"},
                            {"--server", "http://127.0.0.1.evil.example"},
                            {"--bogus", "1"}};
    for (auto& b : bad) EXPECT_FALSE(CommandLine::parse({b[0], b[1]}).error.isEmpty()) << b[0] << " " << b[1];
    EXPECT_FALSE(CommandLine::parse({"--storage"}).error.isEmpty());
    EXPECT_TRUE(CommandLine::parse({"--server", "https://game.example"}).error.isEmpty());
}

TEST(CommandLineTest, HelpListsEveryOption) {
    const QString help = CommandLine::helpText();
    for (const char* o : {"--storage", "--server", "--seed", "--screenshot", "--quit-after", "--trace",
                          "--flow-test", "--help", "--version"})
        EXPECT_TRUE(help.contains(o)) << o;
}
