#pragma once
// The program and saved-game icons as PNG files, built into the program so
// that the registration can install them wherever the program was copied.

#include <cstddef>
#include <span>

struct TEmbeddedIcon {
    const char* Path;  // inside a hicolor theme: "48x48/apps/flipfield.png"
    const unsigned char* Bytes;
    std::size_t Size;
};

std::span<const TEmbeddedIcon> FileTypeIcons();
