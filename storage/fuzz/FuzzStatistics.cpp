// Any "stat.dat" decodes without a fault, and an accepted record writes back
// byte for byte.
#include "storage/StatisticsFile.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Statistics statistics;
    if (!DecodeStatistics({data, size}, statistics))
        return 0;
    const auto bytes = EncodeStatistics(statistics);
    if (!std::equal(bytes.begin(), bytes.end(), data))
        std::abort();
    return 0;
}
