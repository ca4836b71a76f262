#pragma once
// The drawing behind TAssets, shared by its two source files. Every painter
// works in logical pixels on a painter already scaled for the device pixel
// ratio, with antialiasing on.

#include <QPainter>

// A shaded disc of radius r around centre with a soft shadow shadow pixels
// below it (0: none): white with a light grey rim, or black with a dark
// highlight.
void PaintDisc(QPainter& painter, QPointF centre, qreal r, bool black, qreal shadow);

// Command icon index 0-14 in a 16 x 16 square.
void PaintCommandIcon(QPainter& painter, int index);
