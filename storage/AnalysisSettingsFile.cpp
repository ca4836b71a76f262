/*
 * Writes and reads the settings record as a 7-byte header followed by the path, and refuses any
 * input that is not exactly one whole record. Loading and saving wrap this in ReadFileHead and
 * ReplaceFile.
 */
#include "storage/AnalysisSettingsFile.h"

#include "storage/FileBytes.h"

#include <algorithm>

namespace {

constexpr std::uint8_t Mark[4] = {'F', 'F', 'A', 'N'};
constexpr std::uint8_t Version = 1;

// Plain concatenation, so folder must already end with a separator.
std::string AnalysisSettingsPath(const std::string& folder) { return folder + AnalysisSettingsFileName; }

}  // namespace

bool EncodeAnalysisSettings(const AnalysisSettings& settings, std::vector<std::uint8_t>& bytes) {
    const std::string& path = settings.LibraryPath;
    if (path.size() > MaxAnalysisPathSize || path.find('\0') != std::string::npos)
        return false;
    // bytes is touched only after the checks pass. A 300-byte path stores its length as 0x2C,
    // 0x01.
    bytes.assign(std::begin(Mark), std::end(Mark));
    bytes.push_back(Version);
    bytes.push_back(static_cast<std::uint8_t>(path.size() & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(path.size() >> 8));
    bytes.insert(bytes.end(), path.begin(), path.end());
    return true;
}

bool DecodeAnalysisSettings(std::span<const std::uint8_t> bytes, AnalysisSettings& settings) {
    // The size check comes first, so bytes 4 to 6 are read in range.
    if (bytes.size() < AnalysisSettingsHeaderSize || !std::equal(std::begin(Mark), std::end(Mark), bytes.begin()) ||
        bytes[4] != Version)
        return false;
    const std::size_t length = bytes[5] | std::size_t{bytes[6]} << 8;
    // Requiring the exact total size rejects both a cut-off path and trailing bytes.
    if (length > MaxAnalysisPathSize || bytes.size() != AnalysisSettingsHeaderSize + length)
        return false;
    const auto path = bytes.subspan(AnalysisSettingsHeaderSize);
    if (std::find(path.begin(), path.end(), 0) != path.end())
        return false;
    // Reached only when every check has passed, so settings stays untouched on false.
    settings.LibraryPath.assign(path.begin(), path.end());
    return true;
}

bool LoadAnalysisSettings(const std::string& folder, AnalysisSettings& settings) {
    std::vector<std::uint8_t> bytes;
    // One byte more than the longest record, so that a longer file is told.
    return ReadFileHead(AnalysisSettingsPath(folder), AnalysisSettingsHeaderSize + MaxAnalysisPathSize + 1, bytes) &&
           DecodeAnalysisSettings(bytes, settings);
}

bool SaveAnalysisSettings(const std::string& folder, const AnalysisSettings& settings) {
    std::vector<std::uint8_t> bytes;
    // Nothing is written when encoding fails.
    return EncodeAnalysisSettings(settings, bytes) && ReplaceFile(AnalysisSettingsPath(folder), bytes);
}
