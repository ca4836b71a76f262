/*
 * Converts a game to and from the saved-game bytes: 64 cells, the side to move, a fixed block of
 * history records, the record count and line count as little-endian 32-bit values, then each
 * move-list line as a NUL-padded CP1251 record of fixed size. EncodeSavedGame and DecodeSavedGame
 * work on buffers, and SaveGame and LoadGame wrap them with whole-file writes and bounded reads.
 * HistoryHead and ApplyHistoryHead move the history block between a PositionHistory and its bytes.
 * Bytes after the last line record are ignored on reading.
 */
#include "storage/SaveGameFile.h"

#include "storage/Cp1251.h"
#include "storage/FileBytes.h"
#include "storage/LittleEndian.h"

#include <algorithm>

namespace {

constexpr int SideOffset = 64;
constexpr int HistoryOffset = 65;
constexpr int RecordCountOffset = HistoryOffset + SavedHistoryBytes;
constexpr int LineCountOffset = RecordCountOffset + 4;
constexpr int RecordSize = sizeof(PositionRecord);
// Reads are capped here, so a longer file is read only up to this size.
constexpr std::size_t MaxFileSize = SaveGameFileSize + MaxSavedLines * HistoryLineRecordSize;

bool IsCell(std::uint8_t byte) { return byte <= Empty; }
bool IsSide(std::uint8_t byte) { return byte == White || byte == Black; }

}  // namespace

// Byte at comes from record at / RecordSize at offset at % RecordSize. For example, byte
// RecordSize + 3 is cell 3 of record 1, and offsets from 64 on take the record's side.
std::array<std::uint8_t, SavedHistoryBytes> HistoryHead(const PositionHistory& history) {
    std::array<std::uint8_t, SavedHistoryBytes> head;
    for (int at = 0; at < SavedHistoryBytes; ++at) {
        const PositionRecord& record = history[at / RecordSize];
        const int offset = at % RecordSize;
        head[at] = offset < 64 ? std::uint8_t{record.Cells[offset]} : record.Side;
    }
    return head;
}

void ApplyHistoryHead(const std::array<std::uint8_t, SavedHistoryBytes>& head, PositionHistory& history) {
    for (int at = 0; at < SavedHistoryBytes; ++at) {
        PositionRecord& record = history[at / RecordSize];
        const int offset = at % RecordSize;
        if (offset < 64)
            record.Cells[offset] = static_cast<CellValue>(head[at]);
        else
            record.Side = head[at];
    }
}

// Example: HistoryIndex 2 means 3 records, so at least 4 lines are needed.
bool EncodeSavedGame(const SavedGame& game, std::vector<std::uint8_t>& bytes) {
    // Nothing is written that LoadGame would refuse.
    if (game.HistoryIndex < 0 || game.HistoryIndex > MaxHistoryIndex ||
        game.Lines.size() < static_cast<std::size_t>(game.HistoryIndex) + 2 || game.Lines.size() > MaxSavedLines)
        return false;
    std::vector<std::string> records;
    for (const std::string& line : game.Lines) {
        std::string record;
        // A NUL would end the line early on reading, so a line holding one is refused.
        if (!Utf8ToCp1251(line, record) || record.size() > HistoryLineRecordSize ||
            record.find('\0') != std::string::npos)
            return false;
        record.resize(HistoryLineRecordSize, '\0');
        records.push_back(std::move(record));
    }

    bytes.clear();
    bytes.reserve(SaveGameFileSize + records.size() * HistoryLineRecordSize);
    bytes.insert(bytes.end(), game.Cells.begin(), game.Cells.end());
    // Any value but Black is written as White, so the side byte always passes IsSide.
    bytes.push_back(game.SideToMove != Black ? White : Black);
    bytes.insert(bytes.end(), game.HistoryBytes.begin(), game.HistoryBytes.end());
    // The file stores the record count, which is one more than the index; DecodeSavedGame
    // subtracts it back.
    PutU32(bytes, static_cast<std::uint32_t>(game.HistoryIndex + 1));
    PutU32(bytes, static_cast<std::uint32_t>(records.size()));
    for (const std::string& record : records)
        bytes.insert(bytes.end(), record.begin(), record.end());
    return true;
}

bool DecodeSavedGame(std::span<const std::uint8_t> bytes, SavedGame& game) {
    if (bytes.size() < SaveGameFileSize)
        return false;
    // The line count is bounded before it is multiplied, so the size check cannot overflow.
    const std::uint32_t lineCount = GetU32(&bytes[LineCountOffset]);
    if (lineCount > MaxSavedLines || bytes.size() < SaveGameFileSize + lineCount * HistoryLineRecordSize)
        return false;

    // Checked beyond the bare sizes: the position shown must lie in the
    // table, the list must hold a line for it and "Текущий ход" after it (the
    // history commands index the lines by HistoryIndex), and whatever the
    // board or a line can show must be discs.
    const std::uint32_t recordCount = GetU32(&bytes[RecordCountOffset]);
    if (recordCount < 1 || recordCount > MaxHistoryIndex + 1 || lineCount < recordCount + 1)
        return false;
    if (!IsSide(bytes[SideOffset]) || !std::all_of(&bytes[0], &bytes[64], IsCell))
        return false;
    // Line k shows record k; the last line shows the record before it.
    for (std::uint32_t record = 0; record + 1 < lineCount; ++record) {
        const std::uint8_t* cells = &bytes[HistoryOffset + record * RecordSize];
        if (!std::all_of(cells, cells + 64, IsCell) || !IsSide(cells[64]))
            return false;
    }

    // Built apart and moved in only at the end, so a refused file leaves game untouched.
    SavedGame loaded;
    for (int cell = 0; cell < 64; ++cell)
        loaded.Cells[cell] = static_cast<CellValue>(bytes[cell]);
    loaded.SideToMove = bytes[SideOffset];
    std::copy_n(&bytes[HistoryOffset], SavedHistoryBytes, loaded.HistoryBytes.begin());
    loaded.HistoryIndex = static_cast<std::int32_t>(recordCount) - 1;
    for (std::uint32_t line = 0; line < lineCount; ++line) {
        const auto* record = reinterpret_cast<const char*>(&bytes[SaveGameFileSize + line * HistoryLineRecordSize]);
        // A record without a NUL gives all HistoryLineRecordSize bytes as the line.
        const auto* end = std::find(record, record + HistoryLineRecordSize, '\0');
        loaded.Lines.push_back(Cp1251ToUtf8(std::string_view(record, static_cast<std::size_t>(end - record))));
    }
    game = std::move(loaded);
    return true;
}

bool SaveGame(const std::string& path, const SavedGame& game) {
    std::vector<std::uint8_t> bytes;
    // Encoding comes first, so a game that cannot be written leaves the file on disk as it was.
    return EncodeSavedGame(game, bytes) && ReplaceFile(path, bytes);
}

bool LoadGame(const std::string& path, SavedGame& game) {
    std::vector<std::uint8_t> bytes;
    return ReadFileHead(path, MaxFileSize, bytes) && DecodeSavedGame(bytes, game);
}
