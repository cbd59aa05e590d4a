#include "platform/device/FileFaults.h"

#include <atomic>
#include <memory>

namespace device {

namespace {
// Installed before the writes it is meant for and cleared after them, by tests only.
std::shared_ptr<FileFaults::Hook> hookSlot;
} // namespace

void FileFaults::install(Hook hook) {
    std::atomic_store(&hookSlot, hook ? std::make_shared<Hook>(std::move(hook)) : nullptr);
}

QString FileFaults::check(Operation operation, const QString& path) {
    const std::shared_ptr<Hook> hook = std::atomic_load(&hookSlot);
    return hook ? (*hook)(operation, path) : QString();
}

} // namespace device
