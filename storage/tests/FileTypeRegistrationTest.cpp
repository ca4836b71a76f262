// The desktop registration of saved games, in a data folder of the test's
// own (XDG_DATA_HOME), with PATH pointing at tools of the test's own.

#include "storage/FileTypeRegistration.h"
#include "storage/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string TextOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Sets a variable for one test and puts the old value back afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : Name(name) {
        if (const char* old = std::getenv(name))
            Old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (Old)
            setenv(Name, Old->c_str(), 1);
        else
            unsetenv(Name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* Name;
    std::optional<std::string> Old;
};

class Registration : public ::testing::Test {
protected:
    Registration() { fs::create_directories(Tools); }

    // Every file under the data folder, relative to it, sorted.
    std::vector<std::string> FilesWritten() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(Data))
            if (!entry.is_directory())
                files.push_back(fs::relative(entry.path(), Data).string());
        std::sort(files.begin(), files.end());
        return files;
    }
    std::string ExecLine() const {
        std::istringstream entry(TextOf(Data / "applications/flipfield.desktop"));
        for (std::string line; std::getline(entry, line);)
            if (line.rfind("Exec=", 0) == 0)
                return line;
        return {};
    }

    TempFolder Temporary;
    fs::path Data = Temporary.Folder / "data home";
    fs::path Tools = Temporary.Folder / "bin";  // no database tools unless a test puts some there
    ScopedVariable DataHome{"XDG_DATA_HOME", Data.string()};
    ScopedVariable Path{"PATH", Tools.string()};
};

// The icons as the source tree has them, under the names the desktop looks for.
std::vector<std::string> SourceIcons() {
    std::vector<std::string> icons;
    for (const auto& entry : fs::recursive_directory_iterator(ICON_SOURCE_DIR))
        if (entry.is_regular_file())
            icons.push_back(fs::relative(entry.path(), ICON_SOURCE_DIR).string());
    std::sort(icons.begin(), icons.end());
    return icons;
}

TEST_F(Registration, AStartWritesTheTypeTheEntryAndTheIconsAndNothingElse) {
    ASSERT_TRUE(RegisterFileType("/opt/игры/flipfield"));

    EXPECT_EQ(TextOf(Data / "mime/packages/flipfield.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "  <mime-type type=\"application/x-flipfield-game\">\n"
              "    <comment>Сохранённая партия игры \"Реверси\"</comment>\n"
              "    <icon name=\"application-x-flipfield-game\"/>\n"
              "    <glob pattern=\"*.rvr\"/>\n"
              "  </mime-type>\n"
              "</mime-info>\n");
    EXPECT_EQ(TextOf(Data / "applications/flipfield.desktop"),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Реверси\n"
              "Icon=flipfield\n"
              "Exec=/opt/игры/flipfield %f\n"
              "Terminal=false\n"
              "Categories=Game;BoardGame;\n"
              "MimeType=application/x-flipfield-game;\n");

    std::vector<std::string> expected = {"applications/flipfield.desktop", "mime/packages/flipfield.xml"};
    const std::vector<std::string> icons = SourceIcons();
    ASSERT_FALSE(icons.empty());
    for (const std::string& icon : icons) {
        expected.push_back("icons/hicolor/" + icon);
        EXPECT_EQ(TextOf(Data / "icons/hicolor" / icon), TextOf(fs::path(ICON_SOURCE_DIR) / icon)) << icon;
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesWritten(), expected);  // no temporaries left, nothing more
}

TEST_F(Registration, TheProgramIsQuotedInExecWhereTheEntryRulesAskForIt) {
    const struct {
        const char* Program;
        const char* Exec;
    } cases[] = {
        {"/usr/games/flipfield", "Exec=/usr/games/flipfield %f"},
        {"/home/u/my games/flipfield", "Exec=\"/home/u/my games/flipfield\" %f"},
        {"/home/u/100%/flipfield", "Exec=/home/u/100%%/flipfield %f"},
        {"/home/u/a\"b$c`d/flipfield", "Exec=\"/home/u/a\\\\\"b\\\\$c\\\\`d/flipfield\" %f"},
        {"/home/u/back\\slash/flipfield", "Exec=\"/home/u/back\\\\\\\\slash/flipfield\" %f"},
        {"/home/u/it's (mine)/flipfield", "Exec=\"/home/u/it's (mine)/flipfield\" %f"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(RegisterFileType(c.Program)) << c.Program;
        EXPECT_EQ(ExecLine(), c.Exec) << c.Program;
    }
}

TEST_F(Registration, AStartFromAnotherFolderReplacesThePathAndRewritesNothingElse) {
    ASSERT_TRUE(RegisterFileType("/opt/first/flipfield"));
    // Files that stay the same are not written again: their times stay.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (const std::string& file : FilesWritten())
        fs::last_write_time(Data / file, old);

    ASSERT_TRUE(RegisterFileType("/home/u/second place/flipfield"));
    EXPECT_EQ(ExecLine(), "Exec=\"/home/u/second place/flipfield\" %f");
    for (const std::string& file : FilesWritten())
        EXPECT_EQ(fs::last_write_time(Data / file) == old, file != "applications/flipfield.desktop") << file;
}

TEST_F(Registration, AFolderThatCannotBeWrittenIsNoErrorBeyondTheAnswer) {
    // A file where a folder should be stops every write, whoever runs the test.
    std::ofstream(Temporary.Folder / "plain file") << "x";
    ScopedVariable blocked("XDG_DATA_HOME", (Temporary.Folder / "plain file" / "share").string());
    EXPECT_FALSE(RegisterFileType("/opt/flipfield/flipfield"));
    EXPECT_FALSE(fs::exists(Data));
}

TEST_F(Registration, WithoutXdgDataHomeTheHomeFolderIsUsed) {
    const fs::path home = Temporary.Folder / "home";
    ScopedVariable homeVariable("HOME", home.string());
    for (const char* value : {"", "relative/share"}) {  // unset in effect, and invalid
        ScopedVariable dataHome("XDG_DATA_HOME", value);
        fs::remove_all(home);
        ASSERT_TRUE(RegisterFileType("/opt/flipfield/flipfield")) << value;
        EXPECT_TRUE(fs::exists(home / ".local/share/applications/flipfield.desktop")) << value;
    }
    EXPECT_FALSE(fs::exists(Data));
}

// As a package installs the game: the registration written into a system
// data folder for its link (here in a folder with a space, so the entry
// quotes it), the program itself elsewhere.
TEST_F(Registration, AStartLeavesToTheSystemWhatItProvidesForThisProgram) {
    const fs::path system = Temporary.Folder / "system share";
    const fs::path program = Temporary.Folder / "lib/flipfield";
    const fs::path link = Temporary.Folder / "games dir/flipfield";
    fs::create_directories(program.parent_path());
    fs::create_directories(link.parent_path());
    std::ofstream(program) << "program";
    std::ofstream(Temporary.Folder / "copy") << "program";
    fs::create_symlink(program, link);
    {
        ScopedVariable staging("XDG_DATA_HOME", system.string());
        ASSERT_TRUE(RegisterFileType(link.string()));
    }
    ScopedVariable dataDirs("XDG_DATA_DIRS", "relative:" + (Temporary.Folder / "none").string() + ":" + system.string());
    EXPECT_TRUE(SystemProvidesFileType(program.string()));
    EXPECT_TRUE(SystemProvidesFileType(link.string()));
    EXPECT_FALSE(SystemProvidesFileType((Temporary.Folder / "copy").string()));  // another copy of the game

    // An older package's icon is not the same registration.
    const std::string icon = (system / "icons/hicolor" / SourceIcons().front()).string();
    const std::string bytes = TextOf(icon);
    std::ofstream(icon, std::ios::binary | std::ios::trunc) << "old";
    EXPECT_FALSE(SystemProvidesFileType(program.string()));
    std::ofstream(icon, std::ios::binary | std::ios::trunc) << bytes;
    ASSERT_TRUE(SystemProvidesFileType(program.string()));

    // An entry of the user's own, left by a copy run before, would shadow the
    // system's: the start takes it over instead.
    ASSERT_TRUE(RegisterFileType((Temporary.Folder / "copy").string()));
    EXPECT_FALSE(SystemProvidesFileType(program.string()));
}

// The tools run detached, so their traces are waited for; the wait ends as
// soon as they are there.
bool AppearsSoon(const fs::path& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST_F(Registration, TheDatabaseToolsRunOnTheirFoldersWithoutAShell) {
    const fs::path traces = Temporary.Folder / "traces";
    fs::create_directories(traces);
    for (const char* tool : {"update-mime-database", "update-desktop-database"}) {
        const fs::path trace = traces / tool;
        // PATH holds only the tools folder: the script names what it runs in full.
        std::ofstream(Tools / tool) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << trace.string()
                                    << ".part' && /bin/mv '" << trace.string() << ".part' '" << trace.string() << "'\n";
        fs::permissions(Tools / tool, fs::perms::owner_all);
    }
    ASSERT_TRUE(RegisterFileType("/opt/flipfield/flipfield"));
    ASSERT_TRUE(AppearsSoon(traces / "update-mime-database"));
    ASSERT_TRUE(AppearsSoon(traces / "update-desktop-database"));
    // One argument each, the folder whole although it holds a space.
    EXPECT_EQ(TextOf(traces / "update-mime-database"), "1\n" + (Data / "mime").string() + "\n");
    EXPECT_EQ(TextOf(traces / "update-desktop-database"), "1\n" + (Data / "applications").string() + "\n");

    // Nothing changed, but the databases still do not list the type (these
    // tools write none): the next start runs the tools again.
    fs::remove(traces / "update-mime-database");
    fs::remove(traces / "update-desktop-database");
    ASSERT_TRUE(RegisterFileType("/opt/flipfield/flipfield"));
    EXPECT_TRUE(AppearsSoon(traces / "update-mime-database"));
    EXPECT_TRUE(AppearsSoon(traces / "update-desktop-database"));
}

}  // namespace
