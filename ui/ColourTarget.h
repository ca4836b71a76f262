#pragma once
// What the player and settings dialog needs of the main window: the colours
// it shows now (which may differ from the record after a settings read) and
// a way to show the record's colours.

#include <cstdint>

class TColourTarget {
public:
    virtual ~TColourTarget() = default;
    // The colour values last applied to the window background and to the
    // history list's background.
    virtual std::uint32_t AppliedFreeSpaceColour() const = 0;
    virtual std::uint32_t AppliedHistoryPanelColour() const = 0;
    // Puts the record's six colours on the window and repaints it.
    virtual void ApplyColours() = 0;
};
