#include "ui/Palette.h"

// Placeholder until the full system colour table lands.
QColor ResolveColour(std::uint32_t value, const QPalette& palette) {
    if ((value >> 24) == 0x80)
        return palette.color(QPalette::ToolTipBase);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

std::uint32_t ColourValue(const QColor& colour) {
    return std::uint32_t(colour.red()) | std::uint32_t(colour.green()) << 8 | std::uint32_t(colour.blue()) << 16;
}
