#pragma once
// The story's waits by writing speed: milliseconds per character of text and the bounds of the
// result, one row per value of the setting "writingspeed".
#include <QString>

struct DelayRow {
    int multi; // ms per character
    int min;   // ms
    int max;   // ms
};

struct DelayTable {
    DelayRow normal;
    DelayRow faster;
    DelayRow fastest;

    // "faster" and "fastest" pick their rows; every other value, "normal" among them, the first.
    const DelayRow& forSpeed(const QString& speed) const {
        if (speed == QLatin1String("faster")) return faster;
        if (speed == QLatin1String("fastest")) return fastest;
        return normal;
    }
};
