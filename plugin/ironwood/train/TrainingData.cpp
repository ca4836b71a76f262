/*
 * Reads and writes files of training positions. Write opens the file in the given mode and seeks
 * to its end; it writes the magic only if the file is still empty there. It then packs every
 * position into one little-endian buffer through Put and writes that buffer in one call.
 * AppendPositions and WritePositions differ only in the fopen mode. ReadPositions checks the magic
 * and unpacks 24-byte records with Get, stopping at the first damaged record.
 */
#include "plugin/ironwood/train/TrainingData.h"

#include "plugin/ironwood/Bitboard.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace ironwood::train {

namespace {

constexpr char Magic[8] = {'I', 'W', 'P', 'O', 'S', 0, 0, 1};

using TFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Stores the low bytes of value, least significant first: 0x0102 over two bytes becomes 02 01.
template <typename T>
void Put(unsigned char* at, T value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(value) >> (8 * i));
}

// Walks from the last byte down, so the first byte ends least significant; this inverts Put, and
// 02 01 reads back as 0x0102.
std::uint64_t Get(const unsigned char* at, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

bool WriteRecords(std::FILE* file, const std::vector<TTrainingPosition>& positions) {
    std::vector<unsigned char> bytes(positions.size() * RecordBytes);
    unsigned char* at = bytes.data();
    for (const TTrainingPosition& p : positions) {
        Put(at, p.Own, 8);
        Put(at + 8, p.Opp, 8);
        Put(at + 16, static_cast<std::uint16_t>(p.Score), 2);
        at[18] = static_cast<unsigned char>(p.Kind);
        at[19] = p.Empties;
        Put(at + 20, p.Game, 4);
        at += RecordBytes;
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool Write(const std::string& path, const char* mode, const std::vector<TTrainingPosition>& positions,
           std::string& error) {
    TFile file(std::fopen(path.c_str(), mode), &std::fclose);
    if (!file) {
        error = path + ": cannot open for writing: " + std::strerror(errno);
        return false;
    }
    std::fseek(file.get(), 0, SEEK_END);
    // An append to a file that already has data adds no second magic, while "wb" truncates, so
    // that mode always starts fresh.
    const bool fresh = std::ftell(file.get()) == 0;
    if ((fresh && std::fwrite(Magic, 1, sizeof Magic, file.get()) != sizeof Magic) ||
        !WriteRecords(file.get(), positions) || std::fflush(file.get()) != 0) {
        error = path + ": write failed: " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool AppendPositions(const std::string& path, const std::vector<TTrainingPosition>& positions, std::string& error) {
    return Write(path, "ab", positions, error);
}

bool WritePositions(const std::string& path, const std::vector<TTrainingPosition>& positions, std::string& error) {
    return Write(path, "wb", positions, error);
}

bool ReadPositions(const std::string& path, std::vector<TTrainingPosition>& positions, std::string& error) {
    TFile file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    char magic[sizeof Magic];
    if (std::fread(magic, 1, sizeof magic, file.get()) != sizeof magic || std::memcmp(magic, Magic, sizeof Magic)) {
        error = path + ": not a training positions file";
        return false;
    }
    unsigned char record[RecordBytes];
    std::size_t read;
    std::size_t index = 0;
    while ((read = std::fread(record, 1, RecordBytes, file.get())) == RecordBytes) {
        TTrainingPosition p;
        p.Own = Get(record, 8);
        p.Opp = Get(record + 8, 8);
        // Casting the unsigned 16-bit value to int16 restores the sign: 0xFFCE reads back as -50.
        p.Score = static_cast<std::int16_t>(Get(record + 16, 2));
        p.Kind = static_cast<TLabelKind>(record[18]);
        p.Empties = record[19];
        p.Game = static_cast<std::uint32_t>(Get(record + 20, 4));
        // A record is damaged when the two sides overlap, Kind is beyond Search, or Empties
        // disagrees with the discs; four discs must come with 60 empties.
        if ((p.Own & p.Opp) || p.Empties != 64 - PopCount(p.Own | p.Opp) || record[18] > 2) {
            error = path + ": record " + std::to_string(index) + " is damaged";
            return false;
        }
        positions.push_back(p);
        ++index;
    }
    // A leftover short read means the file stops partway through a record, while zero means it
    // ended on a record boundary.
    if (read != 0) {
        error = path + ": ends inside a record";
        return false;
    }
    return true;
}

}  // namespace ironwood::train
