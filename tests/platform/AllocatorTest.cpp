// The allocator's freed memory goes back to the system where the C library can do it.
#include "platform/device/Allocator.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

// Under AddressSanitizer its own allocator stands in for the C library's, which then has nothing
// to hand back: the test is for the C library's.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESPERINE_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VESPERINE_OWN_ALLOCATOR 1
#endif

#if defined(__GLIBC__) && !defined(VESPERINE_OWN_ALLOCATOR)
// Many small blocks freed below one still in use stay with the allocator until it is told to hand
// them back; then it does, and says so.
TEST(Allocator, FreedMemoryIsHandedBackOnGlibc) {
    std::vector<void*> blocks;
    for (int i = 0; i < 2000; ++i) {
        void* block = std::malloc(16 * 1024);
        ASSERT_TRUE(block);
        std::memset(block, 1, 16 * 1024);
        blocks.push_back(block);
    }
    void* keep = std::malloc(16 * 1024); // above them: the freed ones cannot simply be cut off
    for (void* block : blocks)
        std::free(block);
    EXPECT_TRUE(device::releaseFreedMemory());
    std::free(keep);
}
#endif
