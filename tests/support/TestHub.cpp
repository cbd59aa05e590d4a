#include "support/TestHub.h"

#include "app/App.h"

namespace testsupport {

App* hub() {
    if (App* existing = App::existingInstance()) return existing;
    return new App(); // registers itself as the instance
}

} // namespace testsupport
