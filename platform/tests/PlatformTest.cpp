/*
 * Tests the running program's folder and the shared-library wrapper on the current platform. The
 * folder must end with the platform's separator and hold the test binary; outside Windows a child
 * started through a symbolic link must find the same. TSharedLibrary is checked for lookups by
 * export name, for a move and Free leaving no handle behind, for a missing path, and outside
 * Windows for refusing FIFOs, folders and links to them.
 */
#include "platform/ProgramFolder.h"
#include "platform/SharedLibrary.h"
#include "plugin/FlipfieldPlugin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

TEST(Platform, ProgramFolderHoldsTheRunningProgram) {
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
#if defined(_WIN32)
    EXPECT_EQ(folder.back(), '\\');
    EXPECT_TRUE(std::filesystem::exists(folder + "platform_tests.exe"));
    // The default plug-in sits beside the program, named Alg with the platform's library suffix.
    EXPECT_EQ(DefaultPluginPath(folder), folder + "Alg.dll");
#else
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(folder + "platform_tests"));
    EXPECT_EQ(DefaultPluginPath(folder), folder + "Alg.so");
#endif
}

#if !defined(_WIN32)
// Started through a link in another folder, as the package's
// /usr/games/flipfield is, the program still finds its own folder (and so
// its default plug-in): the test above, run through such a link, passes.
TEST(Platform, ProgramFolderFollowsALinkToTheProgram) {
    // mkdtemp replaces the trailing XXXXXX in place, so the string must be writable and end with
    // them.
    std::string folder = (std::filesystem::temp_directory_path() / "flipfield-link-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string link = folder + "/started-through-a-link";
    // The link points at this very test binary, found through ProgramPath.
    ASSERT_EQ(symlink(ProgramPath().c_str(), link.c_str()), 0);
    const pid_t child = fork();
    if (child == 0) {
        // The child's standard output goes to /dev/null so that its test report does not mix with
        // the parent's.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        // The child runs only the folder test above, which passes only if ProgramFolder resolves
        // the link, since the link's own folder holds no platform_tests.
        execl(link.c_str(), link.c_str(), "--gtest_filter=Platform.ProgramFolderHoldsTheRunningProgram",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The folder is removed before the asserts below, which return early on failure.
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

TEST(Platform, SharedLibraryFindsExportsByTheirPlatformNames) {
    TSharedLibrary library(SCRIPT_A_PATH);
    ASSERT_TRUE(library.IsLoaded());
    EXPECT_NE(library.FindExport(FLIPFIELD_COMPUTER_MOVE), nullptr);
#if defined(_WIN32)
    EXPECT_EQ(library.FindExport("ComputerMove"), nullptr);  // only the '@' names
#else
    EXPECT_NE(library.FindExport("ComputerMove"), nullptr);
#endif
    EXPECT_EQ(library.FindExport("NoSuchExport"), nullptr);

    // After the move only the new object holds the library.
    TSharedLibrary moved = std::move(library);
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_NE(moved.Find<ComputerMoveProc>(FLIPFIELD_COMPUTER_MOVE), nullptr);
    // After Free, lookups return null instead of using a released handle.
    moved.Free();
    EXPECT_FALSE(moved.IsLoaded());
    EXPECT_EQ(moved.FindExport(FLIPFIELD_COMPUTER_MOVE), nullptr);

    TSharedLibrary missing("/no/such/folder/Alg.so");
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(missing.FindExport(FLIPFIELD_COMPUTER_MOVE), nullptr);
}

#if !defined(_WIN32)  // FIFOs and symbolic links
// Only regular files reach the loader: without that, the FIFO case blocks in
// dlopen until the test's timeout.
TEST(Platform, SharedLibraryLoadsRegularFilesOnly) {
    char pattern[] = "/tmp/flipfield-libraries-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    ASSERT_EQ(mkfifo((folder / "fifo.so").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "folder.so");
    std::filesystem::create_symlink(SCRIPT_A_PATH, folder / "link.so");
    std::filesystem::create_symlink(folder / "fifo.so", folder / "link-to-fifo.so");
    // Each path paired with whether it must load: only the link to the real plug-in does, while a
    // folder named with a trailing slash and the empty path are refused too.
    const struct {
        std::string Path;
        bool Loads;
    } cases[] = {{(folder / "fifo.so").string(), false},
                 {(folder / "link-to-fifo.so").string(), false},
                 {(folder / "folder.so").string(), false},
                 {(folder / "folder.so").string() + "/", false},
                 {"", false},
                 {(folder / "link.so").string(), true}};
    for (const auto& c : cases) {
        const TSharedLibrary library(c.Path);
        EXPECT_EQ(library.IsLoaded(), c.Loads) << c.Path;
    }
    std::filesystem::remove_all(folder);
}
#endif

}  // namespace
