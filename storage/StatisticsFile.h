#pragma once
// "stat.dat": finished games across runs, read before every update and
// every display, so the file is the authority.

#include "board/Board.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

constexpr int StatisticsFileSize = 112;

// The 112-byte record, field by field as in the file (integers little-endian):
//   0 WhiteRecordWhite   White's count in White's best win
//   4 WhiteRecordBlack   Black's count in that game
//   8 BlackRecordWhite   White's count in Black's best win
//  12 BlackRecordBlack   Black's count in Black's best win
//  16 WhiteWinsHuman     wins of White played by a person
//  20 WhiteWinsComputer  wins of White played by the computer
//  24 BlackWinsHuman
//  28 BlackWinsComputer
//  32 LastWhiteDiscs     the last finished game
//  36 LastBlackDiscs
//  40 LastWhiteHuman     1 byte
//  41 LastBlackHuman     1 byte
//  42 Reserved           2 bytes, carried along unchanged
//  44 LastBoard          64 cells
// 108 Draws
struct Statistics {
    std::uint32_t WhiteRecordWhite = 0;
    std::uint32_t WhiteRecordBlack = 0;
    std::uint32_t BlackRecordWhite = 0;
    std::uint32_t BlackRecordBlack = 0;
    std::uint32_t WhiteWinsHuman = 0;
    std::uint32_t WhiteWinsComputer = 0;
    std::uint32_t BlackWinsHuman = 0;
    std::uint32_t BlackWinsComputer = 0;
    std::uint32_t LastWhiteDiscs = 0;
    std::uint32_t LastBlackDiscs = 0;
    std::uint8_t LastWhiteHuman = 1;
    std::uint8_t LastBlackHuman = 1;
    std::uint8_t Reserved[2] = {0, 0};
    Board LastBoard = EmptyBoard();
    std::uint32_t Draws = 0;
};

// The record as the file holds it, and back. Decoding fewer than 112 bytes
// fails and leaves statistics untouched; bytes past the record are ignored.
std::array<std::uint8_t, StatisticsFileSize> EncodeStatistics(const Statistics& statistics);
bool DecodeStatistics(std::span<const std::uint8_t> bytes, Statistics& statistics);

// Loads folder + "stat.dat"; a missing, unreadable or short file resets.
void ReadStatistics(const std::string& programFolder, Statistics& statistics);
// Stores the record; a failed write keeps the previous file and reports
// nothing, so counts the user already has are never wiped by it.
void WriteStatistics(const std::string& programFolder, const Statistics& statistics);
// Deletes the file and sets the reset record (Reserved untouched).
void ResetStatistics(const std::string& programFolder, Statistics& statistics);
// Counts the game that has just ended on board, read-modify-write: the file
// is read first, so counts cleared or lost there start again from zero. A
// record is replaced only by a strictly higher count. whiteHuman and
// blackHuman describe the player objects of that game, not the settings.
void UpdateStatistics(const std::string& programFolder, Statistics& statistics, const Board& board,
                      bool whiteHuman, bool blackHuman);
