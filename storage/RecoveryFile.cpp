#include "storage/RecoveryFile.h"

#include "storage/LittleEndian.h"

#include <algorithm>

namespace {

// The tail after the saved game's last line record:
//   8  the mark "FFRECOV1"
//   1  White is a person (0 or 1)
//   1  Black is a person (0 or 1)
//   1  an earlier position is shown (0 or 1)
//   4  the highlighted line + 1 (0: none)
//   4  the length of White's library path, then its bytes
//   4  the length of Black's library path, then its bytes
//   4  CRC-32 of every byte of the file before it
constexpr std::array<std::uint8_t, 8> Mark{'F', 'F', 'R', 'E', 'C', 'O', 'V', '1'};
constexpr std::uint32_t MaxPathBytes = 4096;

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

bool IsFlag(std::uint8_t byte) { return byte <= 1; }

// Reads the tail field by field; any read past the end fails the whole.
class TReader {
public:
    TReader(std::span<const std::uint8_t> bytes, std::size_t at) : Bytes(bytes), At(at) {}
    bool Byte(std::uint8_t& value) {
        if (Bytes.size() - At < 1)
            return false;
        value = Bytes[At++];
        return true;
    }
    bool U32(std::uint32_t& value) {
        if (Bytes.size() - At < 4)
            return false;
        value = GetU32(&Bytes[At]);
        At += 4;
        return true;
    }
    bool Text(std::string& value) {
        std::uint32_t length = 0;
        if (!U32(length) || length > MaxPathBytes || Bytes.size() - At < length)
            return false;
        value.assign(reinterpret_cast<const char*>(&Bytes[At]), length);
        At += length;
        return true;
    }
    std::size_t Offset() const { return At; }

private:
    std::span<const std::uint8_t> Bytes;
    std::size_t At;
};

}  // namespace

bool EncodeRecoveryFile(const RecoveredGame& game, std::vector<std::uint8_t>& bytes) {
    if (game.LibraryPath[0].size() > MaxPathBytes || game.LibraryPath[1].size() > MaxPathBytes ||
        !EncodeSavedGame(game.Game, bytes))
        return false;
    bytes.insert(bytes.end(), Mark.begin(), Mark.end());
    bytes.push_back(game.IsHuman[0] ? 1 : 0);
    bytes.push_back(game.IsHuman[1] ? 1 : 0);
    bytes.push_back(game.ViewingHistory ? 1 : 0);
    PutU32(bytes, static_cast<std::uint32_t>(std::max(game.HighlightedLine, -1) + 1));
    for (const std::string& path : game.LibraryPath) {
        PutU32(bytes, static_cast<std::uint32_t>(path.size()));
        bytes.insert(bytes.end(), path.begin(), path.end());
    }
    PutU32(bytes, Crc32(bytes));
    return true;
}

bool DecodeRecoveryFile(std::span<const std::uint8_t> bytes, RecoveredGame& game) {
    RecoveredGame decoded;
    if (!DecodeSavedGame(bytes, decoded.Game))
        return false;
    const std::size_t tail = SaveGameFileSize + decoded.Game.Lines.size() * HistoryLineRecordSize;
    if (bytes.size() < tail + Mark.size() + 4 || !std::equal(Mark.begin(), Mark.end(), &bytes[tail]))
        return false;
    TReader reader(bytes, tail + Mark.size());
    std::uint8_t white = 0, black = 0, viewing = 0;
    std::uint32_t highlighted = 0;
    if (!reader.Byte(white) || !reader.Byte(black) || !reader.Byte(viewing) || !reader.U32(highlighted) ||
        !reader.Text(decoded.LibraryPath[0]) || !reader.Text(decoded.LibraryPath[1]))
        return false;
    const std::size_t checked = reader.Offset();
    std::uint32_t crc = 0;
    if (!reader.U32(crc) || reader.Offset() != bytes.size() || crc != Crc32(bytes.first(checked)))
        return false;
    // A highlighted line must be one of the list's; a computer needs its library.
    if (!IsFlag(white) || !IsFlag(black) || !IsFlag(viewing) || highlighted > decoded.Game.Lines.size() ||
        (!white && decoded.LibraryPath[0].empty()) || (!black && decoded.LibraryPath[1].empty()))
        return false;
    decoded.IsHuman = {white == 1, black == 1};
    decoded.ViewingHistory = viewing == 1;
    decoded.HighlightedLine = static_cast<std::int32_t>(highlighted) - 1;
    game = std::move(decoded);
    return true;
}
