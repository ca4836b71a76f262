// The export tables of the built Windows plug-ins, read from the files as
// any host would find them: the '@' names and nothing else, no export by
// ordinal alone, no undecorated or engine names leaking out.

#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

// What Exports found: Read is set only after the whole name table was read, so a false Read means
// the other fields may be partial.
struct TExportTable {
    bool Read = false;
    DWORD Functions = 0;             // every exported address
    std::vector<std::string> Names;  // in the table's (sorted) order
};

// A plug-in file held whole in memory and read through the PE format's headers, with every read
// checked against the file's length.
class TImage {
public:
    explicit TImage(const char* path) {
        std::ifstream file(path, std::ios::binary);
        // A file that cannot be opened leaves Bytes empty, and Exports then reports nothing read.
        Bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    template <class T>
    bool Get(std::size_t offset, T& value) const {
        // Written so offset + sizeof(T) is never formed and cannot wrap: offset 10 in a 12-byte
        // file fits a 2-byte value but not a 4-byte one.
        if (offset > Bytes.size() || Bytes.size() - offset < sizeof(T))
            return false;
        // memcpy, since header offsets in the file need not suit T's alignment.
        std::memcpy(&value, Bytes.data() + offset, sizeof(T));
        return true;
    }

    // The file offset of a relative virtual address, through the sections.
    bool OffsetOf(DWORD rva, std::size_t& offset) const {
        for (const IMAGE_SECTION_HEADER& section : Sections) {
            // The larger of the two sizes counts as the section's extent, so an address anywhere
            // within either size is found.
            const DWORD size = std::max(section.Misc.VirtualSize, section.SizeOfRawData);
            if (rva >= section.VirtualAddress && rva - section.VirtualAddress < size) {
                // For example, rva 0x3010 in a section at 0x3000 stored from file offset 0x1200
                // lies at 0x1210.
                offset = section.PointerToRawData + (rva - section.VirtualAddress);
                return true;
            }
        }
        return false;
    }

    // Up to the NUL or the end of the file, whichever comes first.
    std::string TextAt(std::size_t offset) const {
        std::string text;
        while (offset < Bytes.size() && Bytes[offset])
            text += char(Bytes[offset++]);
        return text;
    }

    TExportTable Exports() {
        TExportTable table;
        IMAGE_DOS_HEADER dos;
        IMAGE_NT_HEADERS64 nt;
        // Only a 64-bit image (PE32+) is read; anything else gives Read false.
        if (!Get(0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE || !Get(std::size_t(dos.e_lfanew), nt) ||
            nt.Signature != IMAGE_NT_SIGNATURE || nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC)
            return table;
        // Section headers start right after the optional header, whose size the file header gives.
        const std::size_t first =
            std::size_t(dos.e_lfanew) + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) + nt.FileHeader.SizeOfOptionalHeader;
        Sections.resize(nt.FileHeader.NumberOfSections);
        for (std::size_t i = 0; i < Sections.size(); ++i)
            if (!Get(first + i * sizeof(IMAGE_SECTION_HEADER), Sections[i]))
                return table;

        const IMAGE_DATA_DIRECTORY directory = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
        IMAGE_EXPORT_DIRECTORY exports;
        std::size_t at = 0, names = 0;
        // A file with no export directory, or with one outside every section, is not read.
        if (directory.VirtualAddress == 0 || !OffsetOf(directory.VirtualAddress, at) || !Get(at, exports) ||
            (exports.NumberOfNames && !OffsetOf(exports.AddressOfNames, names)))
            return table;
        // Counts every slot of the address table, whether named or reached by ordinal alone.
        table.Functions = exports.NumberOfFunctions;
        for (DWORD i = 0; i < exports.NumberOfNames; ++i) {
            DWORD rva = 0;
            std::size_t name = 0;
            // The name table holds one 4-byte RVA per name, each pointing to NUL-terminated text.
            if (!Get(names + i * sizeof(DWORD), rva) || !OffsetOf(rva, name))
                return table;
            table.Names.push_back(TextAt(name));
        }
        table.Read = true;
        return table;
    }

private:
    std::vector<char> Bytes;
    std::vector<IMAGE_SECTION_HEADER> Sections;
};

struct ExportCase {
    const char* Library;
    const char* Path;
    std::vector<std::string> Names;  // sorted, as the table holds them
};

// Lets gtest print a case by its library rather than as raw bytes.
void PrintTo(const ExportCase& exportCase, std::ostream* os) { *os << exportCase.Library; }

const std::vector<std::string> AllSix = {"@ComputerMove", "@EndGame",      "@GetLibraryInformation",
                                         "@InitBoard",    "@OpponentMove", "@StartGame"};
const std::vector<std::string> AllSeven = {"@AnalysePosition", "@ComputerMove", "@EndGame",
                                           "@GetLibraryInformation", "@InitBoard", "@OpponentMove",
                                           "@StartGame"};

class ExportTable : public testing::TestWithParam<ExportCase> {};

TEST_P(ExportTable, HoldsExactlyTheAtNames) {
    TImage image(GetParam().Path);
    const TExportTable table = image.Exports();
    ASSERT_TRUE(table.Read) << GetParam().Path;
    EXPECT_EQ(table.Names, GetParam().Names);
    // More addresses than names means some export has only an ordinal.
    EXPECT_EQ(table.Functions, table.Names.size());  // nothing exported by ordinal alone
}

// Each instance is named by its Library field, e.g.
// Windows/ExportTable.HoldsExactlyTheAtNames/Alg.
INSTANTIATE_TEST_SUITE_P(
    Windows, ExportTable,
    testing::Values(ExportCase{"Alg", TREESCAN_MODULE_PATH, AllSix}, ExportCase{"ScriptA", SCRIPT_A_PATH, AllSix},
                    ExportCase{"Minimal", MINIMAL_PATH, {"@ComputerMove", "@InitBoard"}},
                    ExportCase{"NoInit", NO_INIT_PATH, {"@ComputerMove", "@EndGame"}},
                    ExportCase{"Throwing", THROWING_PATH, {"@ComputerMove", "@EndGame", "@InitBoard"}},
                    ExportCase{"BadAnswer", BAD_ANSWER_PATH, {"@ComputerMove", "@EndGame", "@InitBoard"}},
                    ExportCase{"ReadmeExample", README_EXAMPLE_PATH, AllSeven},
                    ExportCase{"Ironwood1", IRONWOOD1_MODULE_PATH, AllSeven},
                    ExportCase{"Ironwood5", IRONWOOD5_MODULE_PATH, AllSeven}),
    [](const auto& info) { return std::string(info.param.Library); });

}  // namespace
