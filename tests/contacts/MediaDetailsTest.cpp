// When a download batch of the media or gallery section is complete: every file loaded, or,
// once more reports than files have come in, five failures for each download still missing.
#include "contacts/DetailsTileSection.h"

#include <gtest/gtest.h>

namespace {

struct BatchCase {
    const char* what;
    int files, reports, successes;
    bool complete;
};

TEST(MediaDetailsTest, ABatchCompletesByItsRule) {
    const BatchCase cases[] = {
        {"one file loaded", 1, 1, 1, true},
        {"two files, first loaded", 2, 1, 1, false},
        {"two files, both loaded", 2, 2, 2, true},
        {"five failures while two are missing", 2, 5, 0, false},
        {"then the success: five failures for the one missing", 2, 6, 1, true},
        {"a file that never loads, fourth failure", 1, 4, 0, false},
        {"a file that never loads, fifth failure", 1, 5, 0, true},
        {"three files, two loaded, fourth failure of the third", 3, 6, 2, false},
        {"three files, two loaded, fifth failure of the third", 3, 7, 2, true},
        {"failures before the reports outnumber the files", 5, 5, 0, false},
    };
    for (const BatchCase& c : cases)
        EXPECT_EQ(DetailsTileSection::batchComplete(c.files, c.reports, c.successes), c.complete) << c.what;
}

} // namespace
