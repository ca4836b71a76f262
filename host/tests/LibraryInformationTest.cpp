/*
 * Checks how a plug-in's five descriptive values are read: QueryLibraryInformation loads a
 * library, reads the values and must leave it unloaded, while a library without the information, a
 * missing path or a file that is no library each yield their own answer and leave the caller's
 * values as they were. ReadLibraryInformation is tried on local entry functions, for text
 * conversion and for an entry that writes nothing, and CannotPlayMessage on libraries lacking
 * functions needed to play.
 */
#include "host/LibraryInformation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// True while a file of that name is mapped into this process.
[[maybe_unused]] bool IsMapped(const std::string& path) {
    // Linux lists each file mapped into a process by its full resolved path in /proc/self/maps, so
    // the path is made canonical before the search.
    std::ifstream maps("/proc/self/maps");
    const std::string text{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
    return text.find(std::filesystem::canonical(path).string()) != std::string::npos;
}

struct Described {
    const char* Path;
    TLibraryInformation Expected;
};

TEST(LibraryInformation, ReadsTheFiveValuesAndFreesTheLibrary) {
    const Described libraries[] = {
        {SCRIPT_A_PATH, {1, "Script", "01/01/2024", "0.1", 1}},
        {TREESCAN_MODULE_PATH, {6, "Vestrin", "27/08/2002", "1.1.2", 277}},
    };
    for (const Described& library : libraries) {
        SCOPED_TRACE(library.Path);
        TLibraryInformation read;
        ASSERT_EQ(QueryLibraryInformation(library.Path, read), LibraryQuery::Read);
        EXPECT_EQ(read.Level, library.Expected.Level);
        EXPECT_EQ(read.Author, library.Expected.Author);
        EXPECT_EQ(read.Date, library.Expected.Date);
        EXPECT_EQ(read.Version, library.Expected.Version);
        EXPECT_EQ(read.Build, library.Expected.Build);
#if defined(__linux__)
        // The library must be unloaded once its values are read.
        EXPECT_FALSE(IsMapped(library.Path));
#endif
    }
}

TEST(LibraryInformation, FailuresLeaveTheInformationAlone) {
    const std::string notLibrary = testing::TempDir() + "flipfield-not-a-library.so";
    // A file that exists but is plain text, so the load itself fails rather than the search for
    // the file.
    std::ofstream(notLibrary) << "plain text, not a shared library\n";

    const struct {
        std::string Path;
        LibraryQuery Answer;
    } cases[] = {
        {MINIMAL_PATH, LibraryQuery::NoInformation},
        {"/no/such/folder/Alg.so", LibraryQuery::NotLoadable},
        {notLibrary, LibraryQuery::NotLoadable},
    };
    for (const auto& failing : cases) {
        SCOPED_TRACE(failing.Path);
        // Values no failure may overwrite.
        TLibraryInformation kept{3, "kept", "kept", "kept", 3};
        EXPECT_EQ(QueryLibraryInformation(failing.Path, kept), failing.Answer);
        EXPECT_EQ(kept.Author, "kept");
        EXPECT_EQ(kept.Build, 3);
    }
#if defined(__linux__)
    // Minimal loads but lacks the information, and must still be freed afterwards.
    EXPECT_FALSE(IsMapped(MINIMAL_PATH));
#endif
    std::filesystem::remove(notLibrary);
}

// Windows-1251 bytes as a plug-in built on Windows reports them.
void FLIPFIELD_CALL Cp1251Entry(int32_t* level, const char** author, const char** date, const char** version,
                                int32_t* build) {
    *level = 10;
    *author = "\xCC\xE8\xF0\xEA\xEE\xE2\xE0\xEB\xFC";  // "Мирковаль"
    *date = "31/12/2001";
    *version = "\xE2\xE5\xF0\xF1\xE8\xFF 2";  // "версия 2"
    *build = -5;
}

// Writes nothing, as a careless plug-in might.
void FLIPFIELD_CALL SilentEntry(int32_t*, const char**, const char**, const char**, int32_t*) {}

TEST(LibraryInformation, TextsAreConvertedFromCp1251AndNullReadsAsEmpty) {
    const TLibraryInformation read = ReadLibraryInformation(Cp1251Entry);
    EXPECT_EQ(read.Level, 10);
    EXPECT_EQ(read.Author, "Мирковаль");
    EXPECT_EQ(read.Date, "31/12/2001");
    EXPECT_EQ(read.Version, "версия 2");
    EXPECT_EQ(read.Build, -5);

    const TLibraryInformation silent = ReadLibraryInformation(SilentEntry);
    // Nothing written reads as zero numbers and empty texts.
    EXPECT_EQ(silent.Level, 0);
    EXPECT_EQ(silent.Author, "");
    EXPECT_EQ(silent.Date, "");
    EXPECT_EQ(silent.Version, "");
    EXPECT_EQ(silent.Build, 0);
}


TEST(LibraryInformation, ALibraryThatCannotPlayIsNamedWithWhatItLacks) {
    // An empty message means nothing is missing: Minimal exports what playing needs.
    EXPECT_EQ(CannotPlayMessage(MINIMAL_PATH, "Minimal"), "");
    // The second argument is the name the message shows, independent of the path.
    EXPECT_EQ(CannotPlayMessage(NO_INIT_PATH, "shown/NoInit"),
              std::string("Библиотека shown/NoInit не может играть: в ней нет функции \"") + FLIPFIELD_INIT_BOARD +
                  "\"");
    EXPECT_EQ(CannotPlayMessage("/no/such/folder/Alg.so", "Alg"), "");  // refused when chosen
}

}  // namespace
