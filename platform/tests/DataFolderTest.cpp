// The folder of the user's data, as the environment names it.

#include "platform/DataFolder.h"
#include "platform/tests/ScopedVariable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// nullopt removes the variable for the case instead of setting it to an empty text.
struct UserFolderCase {
    std::optional<std::string> Base, Home;
    std::string Expected;
};

TEST(DataFolder, UserFolderFollowsTheEnvironment) {
#if defined(_WIN32)
    const std::vector<UserFolderCase> cases = {
        {"C:\\Users\\Ann\\AppData\\Local", {}, "C:\\Users\\Ann\\AppData\\Local\\Flipfield\\"},
        {{}, {}, ""},
    };
#else
    // A trailing slash on the base is not doubled; a relative base falls back to HOME, and a
    // relative HOME with no base yields an empty answer.
    const std::vector<UserFolderCase> cases = {
        {"/data/ann", "/home/ann", "/data/ann/flipfield/"},
        {"/data/ann/", "/home/ann", "/data/ann/flipfield/"},
        {{}, "/home/ann", "/home/ann/.local/share/flipfield/"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/flipfield/"},  // invalid, ignored
        {{}, "relative", ""},
    };
#endif
    for (const UserFolderCase& test : cases) {
        // Each iteration's guards restore both variables at its end, so no case sees the previous
        // one's settings.
        const TScopedVariable base(UserDataBase, test.Base);
        const TScopedVariable home("HOME", test.Home);
        EXPECT_EQ(UserDataFolder(), test.Expected) << test.Base.value_or("(unset)");
    }
}

}  // namespace
