/*
 * Reads, writes and checks the weights file the header lays out, and builds the two lookup tables
 * that the inline Evaluate indexes. WeightsFileBytes serialises the fitted stages and stamps a
 * CRC-32 over the payload; Load checks magic, header fields, exact size and checksum in that
 * order, and only then overwrites any state. Load keeps the file's tables as ForA, for side A to
 * move. It derives ForB by swapping digits 1 and 2 in every configuration index, so B to move
 * reads its own discs as 1. Stride, InstanceOffset and Constants are set by Load and read by both
 * Evaluate overloads and Stages.
 */
#include "plugin/ironwood/PatternWeights.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

namespace ironwood {

namespace {

constexpr char Magic[8] = {'I', 'W', 'E', 'I', 'G', 'H', 'T', 'S'};

std::uint32_t Read32(const unsigned char* at) {
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

void Write32(unsigned char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Configuration index with the digits 1 and 2 swapped: the same squares
// seen by the other side.
int SwapSides(int index, int size) {
    int swapped = 0;
    // Digit j of the base-3 index is peeled off lowest first and written back at the same power
    // with 1 and 2 exchanged; for size 2, index 7 (digits 1, 2) becomes 5 (digits 2, 1), and empty
    // digits stay 0.
    for (int j = 0, power = 1; j < size; ++j, power *= 3, index /= 3) {
        const int digit = index % 3;
        swapped += (digit == 0 ? 0 : 3 - digit) * power;
    }
    return swapped;
}

}  // namespace

// The configurations of every earlier shape, summed on each call, so the shapes' tables lie back
// to back in shape order.
int ShapeOffset(int shape) {
    int offset = 0;
    for (int s = 0; s < shape; ++s)
        offset += ShapeConfigurations(s);
    return offset;
}

int WeightsPerStage() { return ShapeOffset(PatternShapes); }

std::uint32_t Crc32(const unsigned char* data, std::size_t size) {
    // A byte at a time from a table: every library checks its 5 MB when it
    // is loaded, the players dialog's self-description queries included.
    static constexpr std::array<std::uint32_t, 256> Table = [] {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t byte = 0; byte < 256; ++byte) {
            std::uint32_t crc = byte;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
            table[byte] = crc;
        }
        return table;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        crc = (crc >> 8) ^ Table[(crc ^ data[i]) & 0xFFu];
    return ~crc;
}

std::vector<unsigned char> WeightsFileBytes(const std::vector<TStageWeights>& stages) {
    const std::size_t perStage = std::size_t(WeightsPerStage());
    // Zero-filled, so the CRC field and the reserved word at 28 are zero until the checksum is
    // written last; each stage takes its constant plus perStage weights, two bytes each.
    std::vector<unsigned char> bytes(WeightsHeaderBytes + stages.size() * (perStage + 1) * 2);
    std::memcpy(bytes.data(), Magic, sizeof Magic);
    Write32(&bytes[8], WeightsVersion);
    Write32(&bytes[12], std::uint32_t(stages.size()));
    Write32(&bytes[16], EmptiesPerStage);
    Write32(&bytes[20], std::uint32_t(perStage));
    unsigned char* at = bytes.data() + WeightsHeaderBytes;
    // Clamps to the int16 range, then stores the two's-complement bits low byte first.
    const auto put = [&at](int value) {
        const auto v = static_cast<std::uint16_t>(std::clamp(value, -32768, 32767));
        at[0] = static_cast<unsigned char>(v);
        at[1] = static_cast<unsigned char>(v >> 8);
        at += 2;
    };
    for (const TStageWeights& stage : stages) {
        put(stage.Constant);
        for (std::size_t i = 0; i < perStage; ++i)
            put(i < stage.Weights.size() ? stage.Weights[i] : 0);
    }
    // Covers only the bytes after the 32-byte header, so writing the CRC into the header does not
    // change it.
    Write32(&bytes[24], Crc32(bytes.data() + WeightsHeaderBytes, bytes.size() - WeightsHeaderBytes));
    return bytes;
}

bool TPatternWeights::Load(const unsigned char* data, std::size_t size, std::string& error) {
    const std::size_t perStage = std::size_t(WeightsPerStage());
    const std::size_t expected = WeightsHeaderBytes + WeightStages * (perStage + 1) * 2;
    // The size check comes first so that memcmp and the Read32 calls below never read past a
    // buffer shorter than the header.
    if (size < WeightsHeaderBytes || std::memcmp(data, Magic, sizeof Magic) != 0) {
        error = "not an Ironwood weights file";
        return false;
    }
    if (Read32(data + 8) != WeightsVersion || Read32(data + 12) != WeightStages ||
        Read32(data + 16) != EmptiesPerStage || Read32(data + 20) != perStage) {
        error = "weights file of another version or pattern set";
        return false;
    }
    // Only a file with exactly 15 stages and the current pattern set passes the header check, so
    // the exact size can be fixed here.
    if (size != expected) {
        error = "weights file of " + std::to_string(size) + " bytes, expected " + std::to_string(expected);
        return false;
    }
    if (Crc32(data + WeightsHeaderBytes, size - WeightsHeaderBytes) != Read32(data + 24)) {
        error = "weights file damaged (checksum)";
        return false;
    }
    // Every check has passed; a file that failed any of them left the tables of an earlier
    // successful Load untouched.
    Stride = perStage;
    for (int i = 0; i < PatternInstances; ++i)
        InstanceOffset[std::size_t(i)] = ShapeOffset(PatternInstance(i).Shape);
    ForA.assign(WeightStages * perStage, 0);
    ForB.assign(WeightStages * perStage, 0);
    const unsigned char* at = data + WeightsHeaderBytes;
    const auto get = [&at]() {
        // Two bytes low first, read as an unsigned 16-bit value and reinterpreted as signed, the
        // inverse of put in WeightsFileBytes.
        const auto v = static_cast<std::int16_t>(std::uint16_t(at[0] | at[1] << 8));
        at += 2;
        return v;
    };
    for (std::size_t stage = 0; stage < WeightStages; ++stage) {
        Constants[stage] = get();
        std::int16_t* a = ForA.data() + stage * perStage;
        for (std::size_t i = 0; i < perStage; ++i)
            a[i] = get();
        std::int16_t* b = ForB.data() + stage * perStage;
        for (int shape = 0; shape < PatternShapes; ++shape) {
            const int offset = ShapeOffset(shape), size = PatternShape(shape).Size;
            for (int index = 0; index < ShapeConfigurations(shape); ++index)
                b[offset + index] = a[offset + SwapSides(index, size)];
        }
    }
    return true;
}

bool TPatternWeights::LoadFile(const std::string& path, std::string& error) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        error = path + ": cannot open";
        return false;
    }
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    // Reads the whole file in 64 KiB chunks; a read that ends early leaves fewer bytes, which Load
    // then rejects by size.
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + read);
    if (!Load(bytes.data(), bytes.size(), error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

int TPatternWeights::Evaluate(std::uint64_t own, std::uint64_t opp) const {
    // own is side A and to move, and the empties are the squares covered by neither set.
    return Evaluate(PatternStateOf(own, opp, true), 64 - __builtin_popcountll(own | opp));
}

std::vector<TStageWeights> TPatternWeights::Stages() const {
    std::vector<TStageWeights> stages(WeightStages);
    for (std::size_t stage = 0; stage < WeightStages; ++stage) {
        stages[stage].Constant = Constants[stage];
        // Only ForA is returned, since ForB is derived and the file never holds it.
        stages[stage].Weights.assign(ForA.begin() + std::ptrdiff_t(stage * Stride),
                                     ForA.begin() + std::ptrdiff_t((stage + 1) * Stride));
    }
    return stages;
}

}  // namespace ironwood
