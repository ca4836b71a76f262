// Any "sv.dat" loads without a fault, and what it loaded writes back and
// reads again to the same values. A short file stops before the same-library
// rule, which then applies on the reread, so from a short file only the
// second round must repeat itself.
#include "storage/SettingsFile.h"

#include <cstdlib>
#include <vector>

namespace {

class TToggles : public TToggleTarget {
public:
    std::array<bool, 4> Checked{false, false, true, true};
    bool IsToggleChecked(ViewToggle toggle) const override { return Checked[static_cast<int>(toggle)]; }
    void SetHintsChecked(bool checked) override { Checked[0] = checked; }
    void RunToggleCommand(ViewToggle toggle) override {
        if (toggle == ViewToggle::Hints)
            std::abort();
        Checked[static_cast<int>(toggle)] = !Checked[static_cast<int>(toggle)];
    }
};

struct State {
    BoardBlock Block{};
    Settings Values;
    TToggles Toggles;
};

bool SameFields(const State& a, const State& b) {
    return a.Block.Player1IsHuman == b.Block.Player1IsHuman && a.Block.Player2IsHuman == b.Block.Player2IsHuman &&
           a.Block.SaveWindowState == b.Block.SaveWindowState && a.Toggles.Checked == b.Toggles.Checked &&
           a.Values.LibraryPath == b.Values.LibraryPath && a.Values.MoveDelay == b.Values.MoveDelay &&
           a.Values.BoardColour == b.Values.BoardColour && a.Values.MarkupFontColour == b.Values.MarkupFontColour &&
           a.Values.HistoryPanelColour == b.Values.HistoryPanelColour &&
           a.Values.FreeSpaceColour == b.Values.FreeSpaceColour &&
           a.Values.HistoryFontColour == b.Values.HistoryFontColour &&
           a.Values.StatusBarColour == b.Values.StatusBarColour;
}

State Reread(const State& state) {
    std::vector<std::uint8_t> bytes;
    if (!EncodeSettings(state.Block, state.Values, state.Toggles, bytes) || bytes.size() != SettingsFileSize)
        std::abort();
    State again;
    DecodeSettings(bytes, again.Block, again.Values, again.Toggles);
    return again;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    State loaded;
    DecodeSettings({data, size}, loaded.Block, loaded.Values, loaded.Toggles);
    const State again = Reread(loaded);
    if (size >= SettingsFileSize && !SameFields(loaded, again))
        std::abort();
    if (!SameFields(again, Reread(again)))
        std::abort();
    return 0;
}
