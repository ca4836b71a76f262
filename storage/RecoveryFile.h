#pragma once
// The recovery file: the game in progress as a saved game (".rvr") followed
// by what a saved game leaves out and a restore needs: who plays each side,
// whether an earlier position is shown and which line is highlighted. The
// tail is checksummed with the whole file, so a file damaged on the disk is
// told from a good one. The ordinary reader of saved games ignores the tail:
// a recovery file also opens through "Загрузить игру".

#include "storage/SaveGameFile.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct RecoveredGame {
    SavedGame Game;
    std::array<bool, 2> IsHuman{true, true};       // [0] White, [1] Black
    std::array<std::string, 2> LibraryPath;        // of each computer player, as the settings hold it
    bool ViewingHistory = false;
    std::int32_t HighlightedLine = -1;             // -1: none
};

// False when the game cannot be written as a saved game (see
// EncodeSavedGame) or a library path is longer than 4096 bytes.
bool EncodeRecoveryFile(const RecoveredGame& game, std::vector<std::uint8_t>& bytes);
// False, with game untouched, for anything but a whole file as the encoder
// writes it: the saved game must be accepted by DecodeSavedGame, the tail
// must follow its last line record at once, hold sensible values and match
// its checksum, and nothing may follow it.
bool DecodeRecoveryFile(std::span<const std::uint8_t> bytes, RecoveredGame& game);
