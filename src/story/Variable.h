#pragma once
// One row of `variables`: a story variable that conditions test and texts can show.
#include <QString>

struct Variable {
    int id = 0;
    QString type; // "input" or "counter"
    QString name;
    QString value;
    QString value_default;
    int keep_on_restart = 0;
};
