/*
 * Checks the platform layer against the running test binary. ProgramFolder must end in the
 * platform's separator and hold the test executable, and DefaultPluginPath adds Alg with the
 * platform's library suffix. TSharedLibrary finds exports by their platform names, hands its
 * handle over on a move, and finds nothing after Free or a failed load.
 */
#include "game/platform/ProgramFolder.h"
#include "game/platform/SharedLibrary.h"
#include "plugin/FlipfieldPlugin.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(Platform, ProgramFolderHoldsTheRunningProgram) {
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
#if defined(_WIN32)
    EXPECT_EQ(folder.back(), '\\');
    EXPECT_TRUE(std::filesystem::exists(folder + "game_tests.exe"));
    EXPECT_EQ(DefaultPluginPath(folder), folder + "Alg.dll");
#else
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(folder + "game_tests"));
    EXPECT_EQ(DefaultPluginPath(folder), folder + "Alg.so");
#endif
}

TEST(Platform, SharedLibraryFindsExportsByTheirPlatformNames) {
    TSharedLibrary library(SCRIPT_A_PATH);
    ASSERT_TRUE(library.IsLoaded());
    EXPECT_NE(library.FindExport(FLIPFIELD_COMPUTER_MOVE), nullptr);
#if defined(_WIN32)
    // On Windows the plain name is not exported, only the decorated one.
    EXPECT_EQ(library.FindExport("ComputerMove"), nullptr);  // only the '@' names
#else
    EXPECT_NE(library.FindExport("ComputerMove"), nullptr);
#endif
    EXPECT_EQ(library.FindExport("NoSuchExport"), nullptr);

    TSharedLibrary moved = std::move(library);
    // The moved-from library holds no handle, while the target resolves the export.
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_NE(moved.Find<ComputerMoveProc>(FLIPFIELD_COMPUTER_MOVE), nullptr);
    moved.Free();
    EXPECT_FALSE(moved.IsLoaded());
    EXPECT_EQ(moved.FindExport(FLIPFIELD_COMPUTER_MOVE), nullptr);

    TSharedLibrary missing("/no/such/folder/Alg.so");
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(missing.FindExport(FLIPFIELD_COMPUTER_MOVE), nullptr);
}

}  // namespace
