#pragma once
// The flow-test panel as the hub sees it: a run object made by App::ablauftestFactory, asked
// whether the flow test runs.
#include <QString>

class AblauftestPanel {
public:
    virtual ~AblauftestPanel() = default;
    virtual QString status() const = 0; // "running" while the flow test runs
};
