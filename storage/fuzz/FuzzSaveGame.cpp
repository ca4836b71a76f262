// Any ".rvr" decodes without a fault, and every game it accepts is written
// back as it was read: the fixed part and the line records the count covers,
// each record zero-filled after its text.
//
// A file is at least 4170 bytes, past libFuzzer's first length limit, so an
// input that starts with 'P' patches a saved game of three moves instead:
// three bytes a patch (offset low, offset high, value), an offset past the end
// lengthening the file. Small inputs then reach every check past the sizes.
// Any other input is the file itself.
#include "storage/SaveGameFile.h"

#include "storage/tests/SampleGames.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::vector<std::uint8_t> ThreeMoveFile() {
    const SavedGame game = ThreeMoves();
    std::vector<std::uint8_t> bytes;
    if (!EncodeSavedGame(game, bytes))
        std::abort();
    return bytes;
}

std::vector<std::uint8_t> Patched(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::uint8_t> base = ThreeMoveFile();
    std::vector<std::uint8_t> bytes = base;
    for (std::size_t at = 1; at + 3 <= size; at += 3) {
        const std::size_t offset = (data[at] | data[at + 1] << 8) % (SaveGameFileSize + 64 * HistoryLineRecordSize);
        if (offset >= bytes.size())
            bytes.resize(offset + 1, 0);
        bytes[offset] = data[at + 2];
    }
    return bytes;
}

bool SameGame(const SavedGame& a, const SavedGame& b) {
    return a.Cells == b.Cells && a.SideToMove == b.SideToMove && a.HistoryBytes == b.HistoryBytes &&
           a.HistoryIndex == b.HistoryIndex && a.Lines == b.Lines;
}

// What the writer makes of an accepted file of lineCount lines.
std::vector<std::uint8_t> AsWritten(const std::uint8_t* data, std::size_t lineCount) {
    std::vector<std::uint8_t> bytes(data, data + SaveGameFileSize + lineCount * HistoryLineRecordSize);
    for (auto record = bytes.begin() + SaveGameFileSize; record != bytes.end(); record += HistoryLineRecordSize)
        std::fill(std::find(record, record + HistoryLineRecordSize, 0), record + HistoryLineRecordSize, 0);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> patched;
    if (size > 0 && data[0] == 'P') {
        patched = Patched(data, size);
        data = patched.data();
        size = patched.size();
    }

    SavedGame game;
    if (!DecodeSavedGame({data, size}, game))
        return 0;
    if (game.HistoryIndex < 0 || game.HistoryIndex > MaxHistoryIndex ||
        game.Lines.size() < static_cast<std::size_t>(game.HistoryIndex) + 2)
        std::abort();

    std::vector<std::uint8_t> bytes;
    if (!EncodeSavedGame(game, bytes) || bytes != AsWritten(data, game.Lines.size()))
        std::abort();
    SavedGame again;
    if (!DecodeSavedGame(bytes, again) || !SameGame(game, again))
        std::abort();
    return 0;
}
