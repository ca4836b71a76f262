#pragma once
// Whole-file reads and writes of the data files. A write never leaves a
// half-written file in place of a good one.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// A path held as text (UTF-8 on Windows, the platform's own bytes
// elsewhere) as the file system takes it.
std::filesystem::path FilePath(const std::string& path);

// The first maxBytes bytes of path (all of it when shorter). False when the
// file can't be opened, is not a regular file (a FIFO, a device, a folder:
// refused at once, never waited on) or a read fails.
bool ReadFileHead(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes);

// Writes bytes to a temporary of a name no other save uses, beside path,
// flushes it to the disk and renames it over path, so a reader sees the old
// file or the new one whole, and two processes saving the same file never
// meet in one temporary. The file replaced keeps its permissions. False
// removes the temporary and leaves path as it was.
bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Deletes path unless it is a folder; a missing file is no error.
void RemoveFile(const std::string& path);
