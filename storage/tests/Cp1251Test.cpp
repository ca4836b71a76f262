/*
 * Tests the Windows-1251 conversion both ways. Every non-zero byte must survive a round trip, and
 * known history-list texts must give fixed bytes. An undefined byte must map to U+0098 and back.
 * Bad UTF-8, or characters the code page lacks, must be refused with the output untouched.
 */
#include "storage/Cp1251.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1251, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // Starts at 1, so byte 0 is left out of the string of all 255 other byte values.
    for (int byte = 1; byte < 256; ++byte)
        all += static_cast<char>(byte);
    std::string back;
    ASSERT_TRUE(Utf8ToCp1251(Cp1251ToUtf8(all), back));
    EXPECT_EQ(back, all);
}

TEST(Cp1251, HistoryLinesHaveTheirKnownBytes) {
    const struct {
        const char* Text;
        const char* Bytes;
    } cases[] = {
        {"Начало игры", "\xCD\xE0\xF7\xE0\xEB\xEE \xE8\xE3\xF0\xFB"},
        {"Текущий ход", "\xD2\xE5\xEA\xF3\xF9\xE8\xE9 \xF5\xEE\xE4"},
        {"12.Чёрные .. H:1", "12.\xD7\xB8\xF0\xED\xFB\xE5 .. H:1"},
        {"ЁёЎў№€—", "\xA8\xB8\xA1\xA2\xB9\x88\x97"},
    };
    for (const auto& c : cases) {
        std::string bytes;
        ASSERT_TRUE(Utf8ToCp1251(c.Text, bytes)) << c.Text;
        EXPECT_EQ(bytes, c.Bytes) << c.Text;
        EXPECT_EQ(Cp1251ToUtf8(c.Bytes), c.Text);
    }
}

TEST(Cp1251, UndefinedByteMapsAsWindowsMapsIt) {
    EXPECT_EQ(Cp1251ToUtf8("a\x98z"), "a\u0098z");
    std::string bytes;
    ASSERT_TRUE(Utf8ToCp1251("a\u0098z", bytes));
    EXPECT_EQ(bytes, "a\x98z");
}

TEST(Cp1251, RefusesBadUtf8AndCharactersOutsideTheCodePage) {
    // The first cases are malformed UTF-8; the rest are well-formed characters that the code page
    // has no byte for.
    const char* cases[] = {
        "\x80",              // stray continuation byte
        "\xD0",              // cut sequence
        "\xD0\x41",          // bad continuation
        "\xC0\x80",          // overlong zero
        "\xE0\x81\x90",      // overlong U+0050
        "\xED\xA0\x80",      // surrogate
        "\xF0\x9F\x98\x80",  // valid, beyond the code page
        "caf\xC3\xA9",       // é is not in Windows-1251
        "\xEF\xBF\xBD",      // nor is U+FFFD
        "\xE4\xB8\xAD",      // CJK
    };
    for (const char* text : cases) {
        // bytes starts as "kept", so a refusal must also leave the output as it was.
        std::string bytes = "kept";
        EXPECT_FALSE(Utf8ToCp1251(text, bytes)) << testing::PrintToString(std::string(text));
        EXPECT_EQ(bytes, "kept");
    }
}

}  // namespace
