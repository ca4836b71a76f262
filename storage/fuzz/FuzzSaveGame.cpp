// Any ".rvr" decodes without a fault; an accepted game that can be written
// back reads again to the same game.
//
// A file is at least 4170 bytes, past libFuzzer's first length limit, so an
// input that starts with 'P' patches a saved game of three moves instead:
// three bytes a patch (offset low, offset high, value), an offset past the end
// lengthening the file. Small inputs then reach every check past the sizes.
// Any other input is the file itself.
#include "storage/SaveGameFile.h"

#include "storage/Cp1251.h"
#include "storage/tests/SampleGames.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsUnwritable(const std::string& line) {
    std::string bytes;
    return line.find("\uFFFD") != std::string::npos ||
           (Utf8ToCp1251(line, bytes) && bytes.size() == HistoryLineRecordSize);
}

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

    // Lines with the undefined byte 0x98 or without their zero byte are
    // refused by the writer; everything else must survive a round trip.
    std::vector<std::uint8_t> bytes;
    if (!EncodeSavedGame(game, bytes)) {
        if (std::none_of(game.Lines.begin(), game.Lines.end(), IsUnwritable))
            std::abort();
        return 0;
    }
    SavedGame again;
    if (!DecodeSavedGame(bytes, again) || !SameGame(game, again))
        std::abort();
    return 0;
}
