#pragma once
// What the stage harnesses share around the hub: the temporary database made from the shipped
// schema with the shipped theme, and the models a hub's pages read, built on the game's
// connection in the start-up's order and owned by the harness.
#include "app/App.h"
#include "data/MainModel.h"
#include "support/SchemaDatabase.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace testsupport {

class HubModels {
public:
    // The models every page reads: settings and variables first (the others read them at once),
    // settled, then language, themes, tutorials and chat types. The harness adds its others.
    void buildCore(App* app);
    template <class M> void add(M*& slot) {
        slot = new M();
        owned_.emplace_back(slot);
        slots_.push_back([&slot] { slot = nullptr; });
    }
    // Empties the hub's slots filled here, so that nothing on the hub reaches a model that is
    // going; only while that hub still lives.
    void detach() {
        for (const auto& empty : slots_)
            empty();
    }
    void clear() {
        slots_.clear();
        owned_.clear();
    }

private:
    std::vector<std::unique_ptr<MainModel>> owned_;
    std::vector<std::function<void()>> slots_;
};

} // namespace testsupport
