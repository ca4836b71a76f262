#pragma once
// "analysis.dat": which library analyses positions in the window. A file of
// its own beside "sv.dat", whose layout stays as it is.
//
// The layout, offsets in bytes:
//    0 "FFAN"                 the file's mark
//    4 version                1
//    5 path length n          2 bytes, little-endian, 0..MaxAnalysisPathSize
//    7 the library path       n bytes, the platform's own path bytes, no zero
// Nothing follows the path. An empty path stands for the default library.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr const char* AnalysisSettingsFileName = "analysis.dat";
constexpr std::size_t AnalysisSettingsHeaderSize = 7;
constexpr std::size_t MaxAnalysisPathSize = 4096;

struct AnalysisSettings {
    std::string LibraryPath;  // empty: the default
    bool operator==(const AnalysisSettings&) const = default;
};

// False for a path longer than MaxAnalysisPathSize or holding a zero byte.
bool EncodeAnalysisSettings(const AnalysisSettings& settings, std::vector<std::uint8_t>& bytes);
// False, settings untouched, for bytes that are not a whole record: short,
// another mark or version, a length past the end, bytes after the path, a
// zero byte in it.
bool DecodeAnalysisSettings(std::span<const std::uint8_t> bytes, AnalysisSettings& settings);

// folder + "analysis.dat", read; false when missing or damaged.
bool LoadAnalysisSettings(const std::string& folder, AnalysisSettings& settings);
// Replaces folder + "analysis.dat" once every byte is written (ReplaceFile);
// false leaves the old file.
bool SaveAnalysisSettings(const std::string& folder, const AnalysisSettings& settings);
