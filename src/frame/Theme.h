#pragma once
// One row of `themes`: a colour theme of the phone, with its description parsed once.
#include <QJsonObject>
#include <QString>

struct Theme {
    int id = 0;
    QString name;
    QJsonObject description; // sections of view names with their keys, and top-level keys
    QString code;            // typed on the add-contact pad, named by story nodes as `themecode`
    int sort = 0;
    int is_active = 0;
    int is_default = 0;
    QString filename; // the chooser's preview picture
    int available = 0;
    int showinlist = 0;
};
