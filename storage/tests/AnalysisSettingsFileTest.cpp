/*
 * Tests "analysis.dat" against its exact bytes. The checks cover a round trip for an empty, a
 * non-ASCII and a maximum-length path, refusal of paths that do not fit while the old file stays,
 * and refusal to load damaged or missing files without changing the value held.
 */
#include "storage/AnalysisSettingsFile.h"

#include "storage/tests/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Builds the expected file: four mark bytes, version 1, the path length as two little-endian
// bytes, then the path with no terminator. For example, "a.so" gives 7 header bytes and 4 path
// bytes, with length bytes 4 and 0.
std::vector<std::uint8_t> Record(const std::string& path) {
    std::vector<std::uint8_t> bytes{'F', 'F', 'A', 'N', 1, std::uint8_t(path.size() & 0xFF),
                                    std::uint8_t(path.size() >> 8)};
    for (const char c : path)
        bytes.push_back(static_cast<std::uint8_t>(c));
    return bytes;
}

TEST(AnalysisSettingsFile, RoundTripsWithTheDocumentedBytes) {
    TempFolder folder;
    for (const std::string& path : {std::string(), std::string("/opt/Флипфилд/Ironwood5.so"),
                                    std::string(MaxAnalysisPathSize, 'x')}) {
        ASSERT_TRUE(SaveAnalysisSettings(folder.Path, {path}));
        EXPECT_EQ(ReadBytes(folder.Path + "analysis.dat"), Record(path));
        // read starts as "old", so for the empty path the check also proves that the load really
        // replaced the value.
        AnalysisSettings read{"old"};
        ASSERT_TRUE(LoadAnalysisSettings(folder.Path, read));
        EXPECT_EQ(read.LibraryPath, path);
    }
    // The write is atomic: nothing is left beside the file.
    EXPECT_EQ(FileNames(folder), std::vector<std::string>{"analysis.dat"});
}

TEST(AnalysisSettingsFile, PathsThatDoNotFitAreRefusedAndTheOldFileStays) {
    TempFolder folder;
    ASSERT_TRUE(SaveAnalysisSettings(folder.Path, {"a.so"}));
    // One byte past MaxAnalysisPathSize, then a path built with an explicit length so that its
    // zero byte is kept.
    EXPECT_FALSE(SaveAnalysisSettings(folder.Path, {std::string(MaxAnalysisPathSize + 1, 'x')}));
    EXPECT_FALSE(SaveAnalysisSettings(folder.Path, {std::string("a\0b.so", 6)}));
    EXPECT_EQ(ReadBytes(folder.Path + "analysis.dat"), Record("a.so"));
}

TEST(AnalysisSettingsFile, DamagedOrMissingFilesAreNotRead) {
    const std::vector<std::uint8_t> good = Record("lib.so");
    // Copies the good record and changes one byte. With a 7-byte header, offset 9 is the third
    // byte of "lib.so".
    auto changed = [&](std::size_t offset, std::uint8_t value) {
        std::vector<std::uint8_t> bytes = good;
        bytes[offset] = value;
        return bytes;
    };
    std::vector<std::uint8_t> longer = good;
    longer.push_back('x');
    const struct {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
    } cases[] = {
        {"empty", {}},
        {"header only in part", {'F', 'F', 'A', 'N', 1, 6}},
        {"cut path", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
        {"bytes after the path", longer},
        {"another mark", changed(0, 'X')},
        {"another version", changed(4, 2)},
        {"length past the limit", Record(std::string(MaxAnalysisPathSize + 1, 'x'))},
        {"zero in the path", changed(9, 0)},
    };
    TempFolder folder;
    // "kept" is checked after every case, so each refused load must also leave the value
    // untouched. The missing-file case runs before any file exists.
    AnalysisSettings read{"kept"};
    EXPECT_FALSE(LoadAnalysisSettings(folder.Path, read)) << "missing";
    for (const auto& c : cases) {
        WriteBytes(folder.Path + "analysis.dat", c.Bytes);
        EXPECT_FALSE(LoadAnalysisSettings(folder.Path, read)) << c.Name;
        EXPECT_EQ(read.LibraryPath, "kept") << c.Name;
    }
}

}  // namespace
