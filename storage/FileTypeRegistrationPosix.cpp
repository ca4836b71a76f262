// The freedesktop registration of saved games, in the user's data folder
// only: the MIME type (shared-mime-info package), the program's desktop entry
// that opens it, and the icons of both.

#include "storage/FileTypeRegistration.h"

#include "storage/FileBytes.h"
#include "storage/FileTypeRegistrationIcons.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr char MimeType[] = "application/x-flipfield-game";
constexpr char DesktopFile[] = "flipfield.desktop";

// The base of the user's data files; a relative XDG_DATA_HOME is invalid
// and ignored, as the base-directory rules say.
std::string DataHome() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return data;
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::string(home) + "/.local/share";
    return {};
}

std::string MimePackage() {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"") +
           MimeType +
           "\">\n"
           "    <comment>Сохранённая партия игры \"Реверси\"</comment>\n"
           "    <icon name=\"application-x-flipfield-game\"/>\n"
           "    <glob pattern=\"*.rvr\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

// The program as the first word of an Exec key: quoted when it holds a
// character the key reserves, '%' doubled, then the escapes of every string
// value (a backslash inside quotes ends up as four).
std::string ExecWord(const std::string& path) {
    constexpr std::string_view Reserved = " \t\n\"'\\><~|&;$*?#()`";
    const bool quoted = path.find_first_of(Reserved) != std::string::npos;
    std::string word;
    if (quoted)
        word += '"';
    for (const char c : path) {
        if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\'))
            word += '\\';
        word += c;
        if (c == '%')
            word += '%';
    }
    if (quoted)
        word += '"';
    std::string value;
    for (const char c : word) {
        switch (c) {
        case '\\': value += "\\\\"; break;
        case '\n': value += "\\n"; break;
        case '\t': value += "\\t"; break;
        case '\r': value += "\\r"; break;
        default: value += c;
        }
    }
    return value;
}

std::string DesktopEntry(const std::string& programPath) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Реверси\n"
           "Icon=flipfield\n"
           "Exec=" +
           ExecWord(programPath) +
           " %f\n"
           "Terminal=false\n"
           "Categories=Game;BoardGame;\n"
           "MimeType=" +
           MimeType + ";\n";
}

std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

bool HoldsExactly(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> old;
    return ReadFileHead(path, bytes.size() + 1, old) && std::equal(old.begin(), old.end(), bytes.begin(), bytes.end());
}

enum class Written { Same, Replaced, Failed };

// A file that already holds these bytes is left alone, so a start changes
// nothing on the disk unless the program has moved.
Written WriteIfChanged(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (HoldsExactly(path, bytes))
        return Written::Same;
    std::error_code error;
    std::filesystem::create_directories(FilePath(path).parent_path(), error);
    return ReplaceFile(path, bytes) ? Written::Replaced : Written::Failed;
}

// Whether a database file the tool writes mentions name: a package written
// while the tool was missing, or one whose update was cut short, is
// processed at the next start.
bool Lists(const std::string& path, std::string_view name) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFileHead(path, std::size_t(16) << 20, bytes))
        return false;
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()).find(name) !=
           std::string_view::npos;
}

// The tool's full path from PATH; empty when it is not installed. Only
// absolute folders count: the current folder is nobody's choice here.
std::string FindTool(std::string_view name) {
    const char* path = std::getenv("PATH");
    for (std::string_view rest = path ? path : ""; !rest.empty();) {
        const auto colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (folder.empty() || folder[0] != '/')
            continue;
        std::string file = std::string(folder) + "/" + std::string(name);
        struct stat status;
        if (stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(file.c_str(), X_OK) == 0)
            return file;
    }
    return {};
}

// Starts tool with one argument, no shell, input and output on /dev/null,
// and leaves it running: a go-between process that exits at once hands it to
// the system, so the start never waits for the tool and leaves no zombie.
// Everything the children need is made before the fork.
void StartDetached(const std::string& tool, const std::string& argument) {
    std::string name = tool, value = argument;
    char* const arguments[] = {name.data(), value.data(), nullptr};
    const pid_t between = fork();
    if (between == 0) {
        if (fork() == 0) {
            const int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, 0);
                dup2(null, 1);
                dup2(null, 2);
            }
            execve(name.c_str(), arguments, environ);
            _exit(127);
        }
        _exit(0);
    }
    if (between > 0)
        while (waitpid(between, nullptr, 0) < 0 && errno == EINTR) {
        }
}

// Runs the database tool over folder when something in it changed or its
// database does not know the entry yet; a missing tool is no error.
void Refresh(std::string_view tool, const std::string& folder, bool changed, const std::string& database,
             std::string_view entry) {
    if (!changed && Lists(database, entry))
        return;
    if (const std::string path = FindTool(tool); !path.empty())
        StartDetached(path, folder);
}

// The system's data folders, from XDG_DATA_DIRS (absolute entries only),
// /usr/local/share and /usr/share when it is unset or empty.
std::vector<std::string> SystemDataFolders() {
    const char* list = std::getenv("XDG_DATA_DIRS");
    std::string_view rest = list && list[0] ? list : "/usr/local/share:/usr/share";
    std::vector<std::string> folders;
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (!folder.empty() && folder[0] == '/')
            folders.emplace_back(folder);
    }
    return folders;
}

// The program path of an Exec key that ExecWord wrote: its escapes undone.
// Anything else gives a path whose entry is not the same, which is all the
// caller needs to know.
std::string ProgramOfExec(const std::string& entry) {
    constexpr std::string_view Key = "\nExec=";
    const auto start = entry.find(Key);
    const auto from = start == std::string::npos ? std::string::npos : start + Key.size();
    const auto end = entry.find(" %f\n", from);
    if (from == std::string::npos || end == std::string::npos)
        return {};
    std::string word;
    for (auto i = from; i < end; ++i) {
        if (entry[i] == '\\' && i + 1 < end)
            ++i;  // the escapes of a string value: "\\" stands for one backslash
        word += entry[i];
    }
    const bool quoted = word.size() >= 2 && word.front() == '"' && word.back() == '"';
    if (quoted)
        word = word.substr(1, word.size() - 2);
    std::string path;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if ((quoted && word[i] == '\\' && i + 1 < word.size()) || (word[i] == '%' && i + 1 < word.size()))
            ++i;
        path += word[i];
    }
    return path;
}

// The same file, however each path reaches it (links, "..").
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace

bool SystemProvidesFileType(const std::string& programPath) {
    // An entry of the user's own shadows the system's: it goes on following
    // the program that runs.
    if (const std::string home = DataHome(); home.empty() || std::filesystem::exists(home + "/applications/" + DesktopFile))
        return false;
    for (const std::string& folder : SystemDataFolders()) {
        std::vector<std::uint8_t> bytes;
        if (!ReadFileHead(folder + "/applications/" + DesktopFile, std::size_t(1) << 16, bytes))
            continue;
        const std::string entry(bytes.begin(), bytes.end());
        const std::string program = ProgramOfExec(entry);
        if (program.empty() || !SameFile(program, programPath) || entry != DesktopEntry(program) ||
            !HoldsExactly(folder + "/mime/packages/flipfield.xml", BytesOf(MimePackage())))
            continue;
        if (std::all_of(FileTypeIcons().begin(), FileTypeIcons().end(), [&](const TEmbeddedIcon& icon) {
                return HoldsExactly(folder + "/icons/hicolor/" + icon.Path, {icon.Bytes, icon.Size});
            }))
            return true;
    }
    return false;
}

bool RegisterFileType(const std::string& programPath) {
    const std::string home = DataHome();
    if (home.empty() || programPath.empty())
        return false;
    bool good = true;
    auto write = [&](const std::string& path, std::span<const std::uint8_t> bytes) {
        const Written written = WriteIfChanged(path, bytes);
        good = good && written != Written::Failed;
        return written;
    };

    // Icons first: a desktop that reads the new type at once finds them.
    for (const TEmbeddedIcon& icon : FileTypeIcons())
        write(home + "/icons/hicolor/" + icon.Path, {icon.Bytes, icon.Size});

    const std::string mime = home + "/mime";
    if (const Written package = write(mime + "/packages/flipfield.xml", BytesOf(MimePackage()));
        package != Written::Failed)
        Refresh("update-mime-database", mime, package == Written::Replaced, mime + "/types", MimeType);
    const std::string applications = home + "/applications";
    if (const Written entry = write(applications + "/" + DesktopFile, BytesOf(DesktopEntry(programPath)));
        entry != Written::Failed)
        Refresh("update-desktop-database", applications, entry == Written::Replaced,
                applications + "/mimeinfo.cache", DesktopFile);
    return good;
}
