#pragma once
// The C allocator's hold on freed memory. glibc gives each thread that allocates its own arena and
// keeps what is freed in it for the next allocation, so the media framework's many short-lived
// threads leave freed memory resident that nothing uses again. These two calls keep that small
// on Linux and do nothing elsewhere.
namespace device {

// The game's choice: one arena. Its threads are few that allocate much, and the memory a video's
// decoder frees then serves the next video instead of lingering in an arena of its own.
constexpr int GAME_ALLOCATOR_ARENAS = 1;

// Caps the number of allocator arenas (call first thing in main: glibc fixes the limit when the second
// thread allocates, so a later call changes nothing). 0 or less
// leaves the allocator's own choice.
void limitAllocatorArenas(int arenas);

// Hands the freed memory of every arena back to the system; for moments after much was let go
// (a video ended, a page left). Returns whether anything was given back (false where unsupported).
bool releaseFreedMemory();

} // namespace device
