#pragma once
// The social network's event log. The desktop has no such service: an app event goes to the
// trace as a "log" line with its parameters.
#include <QJsonObject>
#include <QString>

class FbUtil {
public:
    // One app event named after the payload's kind; every other field is a parameter, and a
    // field "revenue" is also the value to sum. The user id is the app_id when it is set.
    void logAppEvent(const QJsonObject& payload);
};
