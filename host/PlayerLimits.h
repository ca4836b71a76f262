#pragma once
// What a player process may take: the memory it may use, and whether the
// host's time limits on its calls hold. Both ends read the same
// environment (the player process inherits the host's), so they agree.
//
//   FLIPFIELD_PLAYER_MEMORY_MB  whole MiB from 64 to 1048576: the memory
//                               limit of every player process; anything
//                               else gives the default
//   FLIPFIELD_PLAYER_DEBUG      set and not "0": a process that is to play
//                               waits for a debugger before it loads its
//                               library ("1": every such process; a file
//                               name: the one of that library), and no
//                               time limit of the host's fires (a
//                               debugger's pause is no hang)

#include <cstdint>
#include <string>

// Well above the largest memory budget of the players shipped with the
// program (Treescan up to 4095 MiB, Ironwood up to 4096 MiB), so that only
// a library that allocates without bound meets it.
inline constexpr std::uint64_t DefaultPlayerMemoryLimitMiB = 8192;

// The limit in MiB, from FLIPFIELD_PLAYER_MEMORY_MB or the default.
std::uint64_t PlayerMemoryLimitMiB();
// The limit as named by text (the variable's value; null: unset).
std::uint64_t PlayerMemoryLimitMiB(const char* text);

bool PlayerDebugging();
// Whether the process that is to play the library of that file name
// waits for a debugger.
bool PlayerDebugWaitsFor(const std::string& fileName);
