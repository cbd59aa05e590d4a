/*
 * Runs LeakSanitizer's check on demand when built with AddressSanitizer, which Clang reveals
 * through __has_feature and GCC through __SANITIZE_ADDRESS__.
 */
#include "platform/LeakCheck.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESPERINE_CHECKS_LEAKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VESPERINE_CHECKS_LEAKS 1
#endif

#ifdef VESPERINE_CHECKS_LEAKS
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

void checkLeaksNow() {
#ifdef VESPERINE_CHECKS_LEAKS
    __lsan_do_leak_check();
#endif
}

} // namespace platform
