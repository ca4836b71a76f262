// A library's self-description read in a player process of its own:
// whatever the library does meanwhile - a crash, an exit, a hang - comes
// back as an answer with a message naming the library and the call.

#include "host/LibraryInformation.h"
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const std::string Faulty = std::string(FAULTY_PATH).substr(FolderOf(FAULTY_PATH).size());

class PlayerProcess : public ::testing::Test {
protected:
    void SetUp() override {
        // A crash is a crash: the sanitizers of an instrumented build would
        // turn a SIGSEGV into their report and an exit code of their own.
        for (const char* name : {"ASAN_OPTIONS", "TSAN_OPTIONS", "UBSAN_OPTIONS"}) {
            const char* options = std::getenv(name);
            const std::string value = std::string(options ? options : "") + (options ? ":" : "") + "handle_segv=0";
            setenv(name, value.c_str(), 1);
        }
    }
    void TearDown() override {
        unsetenv("FLIPFIELD_TEST_FAULT");
        unsetenv("FLIPFIELD_PLAYER_DEBUG");
    }
};

TEST_F(PlayerProcess, ALibraryThatFailsWhileItDescribesItselfIsReported) {
    const struct Case {
        const char* Fault;
        LibraryQuery Answer;
        std::string Reason;
    } cases[] = {
#if defined(_WIN32)
        {"crash GetLibraryInformation", LibraryQuery::Crashed,
         " аварийно завершилась при вызове GetLibraryInformation (исключение 0xC0000005)"},
#else
        {"crash GetLibraryInformation", LibraryQuery::Crashed,
         " аварийно завершилась при вызове GetLibraryInformation (сигнал 11)"},
#endif
        {"exit load", LibraryQuery::Crashed, " аварийно завершилась при загрузке (код завершения 3)"},
        {"hang GetLibraryInformation", LibraryQuery::Hung,
         " не ответила при вызове GetLibraryInformation и была остановлена"},
        {"hang load", LibraryQuery::Hung, " не ответила при загрузке и была остановлена"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fault);
        setenv("FLIPFIELD_TEST_FAULT", c.Fault, 1);
        TLibraryInformation kept{3, "kept", "kept", "kept", 3};
        std::string reason;
        // The hanging cases wait for the limit; it leaves a crash room to be
        // seen under Wine on a loaded machine, where a start takes seconds.
        EXPECT_EQ(QueryLibraryInformation(FAULTY_PATH, kept, &reason, 3000), c.Answer);
        EXPECT_EQ(reason, "Библиотека " + Faulty + c.Reason);
        EXPECT_EQ(kept.Author, "kept");
    }
    setenv("FLIPFIELD_TEST_FAULT", "exit load", 1);
    EXPECT_EQ(CannotPlayMessage(FAULTY_PATH, "shown/Faulty"),
              "Библиотека Faulty аварийно завершилась при загрузке (код завершения 3)");
    unsetenv("FLIPFIELD_TEST_FAULT");
    TLibraryInformation read;
    ASSERT_EQ(QueryLibraryInformation(FAULTY_PATH, read), LibraryQuery::Read);
    EXPECT_EQ(read.Author, "Faulty");
    EXPECT_EQ(read.Build, 2);
}

// While an author's debugger may hold a library, a time limit of the
// host's never ends its process: a call that takes longer than the limit
// is answered.
TEST_F(PlayerProcess, UnderThePlayerDebugVariableNoTimeLimitFires) {
    setenv("FLIPFIELD_TEST_FAULT", "slow GetLibraryInformation", 1);
    TLibraryInformation read;
    std::string reason;
    EXPECT_EQ(QueryLibraryInformation(FAULTY_PATH, read, &reason, 1), LibraryQuery::Hung);
    setenv("FLIPFIELD_PLAYER_DEBUG", "1", 1);
    EXPECT_EQ(QueryLibraryInformation(FAULTY_PATH, read, &reason, 1), LibraryQuery::Read);
    EXPECT_EQ(read.Author, "Faulty");
}

}  // namespace
