// The built library as the host sees it: the six exports by name and the
// self-description, a game started and ended through them.
#include "plugin/FlipfieldPlugin.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstring>
#include <string>

namespace {

#if defined(_WIN32)
class Library {
public:
    Library() : Handle(LoadLibraryA(TREESCAN_MODULE)) {}
    ~Library() {
        if (Handle) FreeLibrary(Handle);
    }
    template <typename F>
    F Find(const char* name) const {
        return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(Handle, name)));
    }
    static std::string Error() { return "error " + std::to_string(GetLastError()); }
    HMODULE Handle;
};
#else
class Library {
public:
    Library() : Handle(dlopen(TREESCAN_MODULE, RTLD_NOW | RTLD_LOCAL)) {}
    ~Library() {
        if (Handle) dlclose(Handle);
    }
    template <typename F>
    F Find(const char* name) const {
        return reinterpret_cast<F>(dlsym(Handle, name));
    }
    static std::string Error() {
        const char* error = dlerror();
        return error ? error : "";
    }
    void* Handle;
};
#endif

TEST(Exports, TheSixFunctionsAreExportedAndNothingOfTheEngine) {
    Library library;
    ASSERT_NE(library.Handle, nullptr) << Library::Error();
    for (const char* name : {FLIPFIELD_GET_LIBRARY_INFORMATION, FLIPFIELD_INIT_BOARD, FLIPFIELD_START_GAME,
                             FLIPFIELD_COMPUTER_MOVE, FLIPFIELD_OPPONENT_MOVE, FLIPFIELD_END_GAME})
        EXPECT_NE(library.Find<void*>(name), nullptr) << name;
    EXPECT_EQ(library.Find<void*>("_ZN8treescan16MemoryBudgetFromEPKc"), nullptr);
    EXPECT_EQ(library.Find<void*>("_ZN8treescan9TTreescan7EndGameEv"), nullptr);
}

TEST(Exports, SelfDescriptionComesInTheFivePositions) {
    Library library;
    const auto information = library.Find<GetLibraryInformationProc>(FLIPFIELD_GET_LIBRARY_INFORMATION);
    ASSERT_NE(information, nullptr);
    int32_t level = 0, build = 0;
    const char *author = nullptr, *date = nullptr, *version = nullptr;
    information(&level, &author, &date, &version, &build);
    EXPECT_EQ(level, 6);
    EXPECT_STREQ(author, "Vestrin");
    EXPECT_STREQ(date, "27/08/2002");
    EXPECT_STREQ(version, "1.1.2");
    EXPECT_EQ(build, 277);
}

// A game started and ended at once (the opponent's first move reported in
// between) leaves nothing running: unloading right after is safe.
TEST(Exports, AGameStartsAndEndsThroughTheExports) {
    Library library;
    uint8_t board[64];
    std::memset(board, 2, sizeof board);
    board[27] = board[36] = 1;
    board[28] = board[35] = 0;
    library.Find<InitBoardProc>(FLIPFIELD_INIT_BOARD)(0, board);
    library.Find<StartGameProc>(FLIPFIELD_START_GAME)(1);
    library.Find<OpponentMoveProc>(FLIPFIELD_OPPONENT_MOVE)(2, 4);
    library.Find<EndGameProc>(FLIPFIELD_END_GAME)();
    EXPECT_EQ(board[2 * 8 + 4], 2);  // the host's board is never written
}

}  // namespace
