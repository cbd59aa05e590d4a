// The one "mm:ss" of the voice players and the call screen.
#include "core/Durations.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using durations::minutesSeconds;
using durations::WholeSeconds;

// Whole seconds are settled before the split into minutes: Rounded turns 59.6 into 60, which then
// splits into 01:00, whereas splitting first could leave 60 in the seconds place. Minutes are not
// folded into hours and may grow to three digits, so 6000 reads 100:00.
TEST(Durations, ReadAsMinutesAndSeconds) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN and the infinities have to be caught before a conversion to an integer, which C++ leaves
    // undefined for values that do not fit.
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        double seconds;
        WholeSeconds whole;
        const char* text;
    } cases[] = {
        {0, WholeSeconds::Cut, "00:00"},
        {0, WholeSeconds::Rounded, "00:00"},
        {59, WholeSeconds::Cut, "00:59"},
        {59.9, WholeSeconds::Cut, "00:59"},     // a running time never reads ahead
        {59.6, WholeSeconds::Rounded, "01:00"}, // a total never reads 00:60
        {60, WholeSeconds::Cut, "01:00"},
        {187, WholeSeconds::Cut, "03:07"},
        {61 * 60, WholeSeconds::Cut, "61:00"},
        {6000, WholeSeconds::Cut, "100:00"},
        {-3, WholeSeconds::Cut, "00:00"},
        {-0.5, WholeSeconds::Rounded, "00:00"},
        {-61, WholeSeconds::Cut, "00:00"},
        {nan, WholeSeconds::Cut, "00:00"},
        {nan, WholeSeconds::Rounded, "00:00"},
        {-inf, WholeSeconds::Cut, "00:00"},
        {inf, WholeSeconds::Rounded, "00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(minutesSeconds(c.seconds, c.whole), c.text)
            << c.seconds << (c.whole == WholeSeconds::Rounded ? " rounded" : " cut");
}

} // namespace
