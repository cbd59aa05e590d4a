#pragma once
// One row of `tutorials`: whether a tutorial is still to be shown (0), shows its highlight (1)
// or is done (2).
#include <QString>

struct Tutorial {
    int id = 0;
    QString kind;
    int status = 0;
};
