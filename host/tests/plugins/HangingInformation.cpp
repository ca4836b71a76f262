// A test player whose self-description does not come: GetLibraryInformation
// waits until the file named by FLIPFIELD_TEST_RELEASE exists (a minute at
// most), as a slow or stuck library would. A file, so that the release also
// reaches a copy loaded in another process. Otherwise it plays the first
// legal square.

#include "host/tests/plugins/TestPlugin.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

std::uint8_t Own = 2;
const std::uint8_t* Host = nullptr;

bool Released() {
    const char* path = std::getenv("FLIPFIELD_TEST_RELEASE");
    if (!path)
        return true;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

}  // namespace

extern "C" {

void GetLibraryInformation(int32_t* level, const char** author, const char** date, const char** version,
                           int32_t* build) {
    LogCall("GetLibraryInformation waits");
    for (int i = 0; i < 60000 && !Released(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    *level = 2;
    *author = "Hanging";
    *date = "01/01/2024";
    *version = "0.2";
    *build = 2;
}

void InitBoard(uint8_t colour, const uint8_t* board) {
    Own = colour;
    Host = board;
}

void ComputerMove(int32_t* row, int32_t* column) {
    TestBoard board;
    std::memcpy(board.Cells, Host, 64);
    int r, c;
    board.FirstLegal(Own, r, c);
    *row = r;
    *column = c;
}
}
