#pragma once
// Colour values as the settings store them (0x00BBGGRR, or 0x800000nn for
// desktop system colour nn) and the QColor the window paints with.

#include <QColor>
#include <QPalette>

#include <cstdint>

// An explicit colour as it is; a system colour as the platform palette gives
// it, role by role as Qt's Windows style fills the palette (24, the tooltip
// background, is QPalette::ToolTipBase); an index without a colour is the
// window background.
QColor ResolveColour(std::uint32_t value, const QPalette& palette);
// An explicit colour value for colour (the colour chooser's answer).
std::uint32_t ColourValue(const QColor& colour);
