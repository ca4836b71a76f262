#include "host/platform/ChildOutput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

// What a player process prints reaches the program's standard error line by
// line under its label, however the pipe splits it, and no more than the cap.
TEST(ChildOutput, LinesAreLabelledWholeAndCapped) {
    std::string written;
    const auto collect = [&written](std::string_view line) { written += line; };
    TOutputLines lines("[X.so] ", TOutputLines::DefaultCap, collect);
    const std::string longLine(TOutputLines::LineLimit + 3, 'a');
    for (const std::string& piece : {std::string("one\r\ntw"), std::string("o\n"), longLine, std::string("end")})
        lines.Feed(piece.data(), piece.size());
    lines.Finish();
    EXPECT_EQ(written, "[X.so] one\n[X.so] two\n[X.so] " + longLine.substr(0, TOutputLines::LineLimit) +
                           "\n[X.so] aaaend\n");

    written.clear();
    TOutputLines capped("[X.so] ", 10, collect);
    for (const char* piece : {"12345\n67890\nabc\n", "more\n"})
        capped.Feed(piece, std::strlen(piece));
    capped.Finish();
    EXPECT_EQ(written, "[X.so] 12345\n[X.so] 67890\n[X.so] (more than 10 bytes of output: the rest is dropped)\n");
}

}  // namespace
