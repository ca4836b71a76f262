#include "ui/Palette.h"

#include <array>

namespace {

struct TSystemColour {
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// Desktop system colour nn (the Windows COLOR_* index) as the palette role
// Qt's Windows style fills from it; indices Qt has no role for take the
// nearest one (captions are the highlight, frames the shadows).
constexpr QPalette::ColorGroup A = QPalette::Active, I = QPalette::Inactive, D = QPalette::Disabled;
constexpr std::array<TSystemColour, 31> SystemColours = {{
    {A, QPalette::Button},           //  0 scroll bar
    {A, QPalette::Window},           //  1 desktop
    {A, QPalette::Highlight},        //  2 active caption
    {I, QPalette::Highlight},        //  3 inactive caption
    {A, QPalette::Window},           //  4 menu
    {A, QPalette::Base},             //  5 window
    {A, QPalette::Shadow},           //  6 window frame
    {A, QPalette::WindowText},       //  7 menu text
    {A, QPalette::Text},             //  8 window text
    {A, QPalette::HighlightedText},  //  9 caption text
    {A, QPalette::Button},           // 10 active border
    {A, QPalette::Button},           // 11 inactive border
    {A, QPalette::Dark},             // 12 application workspace
    {A, QPalette::Highlight},        // 13 highlight
    {A, QPalette::HighlightedText},  // 14 highlight text
    {A, QPalette::Button},           // 15 button face
    {A, QPalette::Dark},             // 16 button shadow
    {D, QPalette::Text},             // 17 grey text
    {A, QPalette::ButtonText},       // 18 button text
    {I, QPalette::HighlightedText},  // 19 inactive caption text
    {A, QPalette::Light},            // 20 button highlight
    {A, QPalette::Shadow},           // 21 3D dark shadow
    {A, QPalette::Midlight},         // 22 3D light
    {A, QPalette::ToolTipText},      // 23 info text
    {A, QPalette::ToolTipBase},      // 24 info background
    {A, QPalette::Window},           // 25 (no colour)
    {A, QPalette::Link},             // 26 hot-tracked item
    {A, QPalette::Highlight},        // 27 active caption gradient
    {I, QPalette::Highlight},        // 28 inactive caption gradient
    {A, QPalette::Highlight},        // 29 menu highlight
    {A, QPalette::Window},           // 30 menu bar
}};

}  // namespace

QColor ResolveColour(std::uint32_t value, const QPalette& palette) {
    if ((value >> 24) == 0x80) {
        const std::uint32_t index = value & 0xFFFFFF;
        if (index >= SystemColours.size())
            return palette.color(A, QPalette::Window);
        const TSystemColour& system = SystemColours[index];
        return palette.color(system.Group, system.Role);
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

std::uint32_t ColourValue(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return std::uint32_t(rgb.red()) | std::uint32_t(rgb.green()) << 8 | std::uint32_t(rgb.blue()) << 16;
}
