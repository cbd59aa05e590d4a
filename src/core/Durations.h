#pragma once
// A length of time as the players and the call screen show it: "mm:ss".
#include <QString>

namespace durations {

// How a length in seconds becomes whole seconds: cut to the second below (a running time never
// reads ahead of the sound), or rounded to the nearest (a total, so that 59.6 s reads 01:00).
enum class WholeSeconds { Cut, Rounded };

// "mm:ss" of a length in seconds, both fields two digits at least (minutes take more past 99:
// "100:00"); a negative or undefined length (NaN, infinite) reads "00:00".
QString minutesSeconds(double seconds, WholeSeconds whole = WholeSeconds::Cut);

} // namespace durations
