#pragma once
// In the player process: an allocation that fails is taken for the
// process's memory limit met (the limit is what makes allocations fail
// there), and marked in the shared block before the library can crash or
// throw on it, so that the host names the limit in its message.

#include <cstdint>

// From now on every failed operator new, and on glibc every failed
// malloc, calloc, realloc or aligned allocation, writes 1 to *mark.
void WatchAllocations(std::uint32_t* mark);
