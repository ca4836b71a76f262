/*
 * Checks the memory query against the running system. Outside Windows it also checks ParseMemInfo
 * on sample meminfo texts: kB figures become bytes, free memory comes from MemAvailable, and a
 * text lacking either figure is refused with its output left as it was.
 */
#include "platform/PhysicalMemory.h"

#include <gtest/gtest.h>

namespace {

TEST(PhysicalMemory, TheSystemReportsSomeMemoryAndNoMoreFreeThanThere) {
    TPhysicalMemory memory;
    ASSERT_TRUE(QueryPhysicalMemory(memory));
    EXPECT_GT(memory.Total, 0u);
    EXPECT_GT(memory.Free, 0u);
    EXPECT_LE(memory.Free, memory.Total);
}

#if !defined(_WIN32)
TEST(PhysicalMemory, MemInfoFiguresAreBytesBeyondFourGibibytes) {
    // 64 GiB total, 5 GiB available; MemFree must not be taken for it.
    const char* text =
        "MemTotal:       67108864 kB\n"
        "MemFree:          102400 kB\n"
        "MemAvailable:    5242880 kB\n"
        "Buffers:           12345 kB\n";
    TPhysicalMemory memory;
    ASSERT_TRUE(ParseMemInfo(text, memory));
    // 67108864 kB times 1024 is 68719476736 bytes, 64 GiB, which does not fit in 32 bits.
    EXPECT_EQ(memory.Total, 68719476736u);
    EXPECT_EQ(memory.Free, 5368709120u);
}

TEST(PhysicalMemory, MemInfoWithoutItsFiguresIsRefused) {
    const char* texts[] = {
        "",
        "MemTotal:       1024 kB\nMemFree:       512 kB\n",   // no MemAvailable
        "MemTotalX:      1024 kB\nMemAvailable:  512 kB\n",   // not the key
        "MemTotal:       many kB\nMemAvailable:  512 kB\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Seeded with 7 and 3 so that any partial write by a refused parse would show.
        TPhysicalMemory memory{7, 3};
        EXPECT_FALSE(ParseMemInfo(text, memory));
        EXPECT_EQ(memory.Total, 7u);
        EXPECT_EQ(memory.Free, 3u);
    }
}
#endif

}  // namespace
