#pragma once
// The recovery files in the data folder. Each running copy of the program
// keeps its game in progress in "recovery-<process>.rvr" and holds the lock
// file "recovery-<process>.lock" locked for its whole life. A recovery file
// whose lock nobody holds was left by a copy that did not close normally;
// one whose lock is held belongs to a copy that is still playing it, and is
// left alone.

#include "platform/FileLock.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// How the file is written: the data files' atomic replace, or a test's.
using TFileWriter = std::function<bool(const std::string& path, std::span<const std::uint8_t> bytes)>;

// A recovery file left behind, locked by this copy while it decides on it;
// dropping the object leaves it for a later start.
struct TInterruptedGame {
    std::string Path;  // the ".rvr"
    TFileLock Lock;
};

class TRecovery {
public:
    // Claims this copy's name in folder (which ends with its separator).
    // When the folder takes no file, IsKeeping() is false and nothing is
    // ever written.
    TRecovery(std::string folder, TFileWriter writer);
    TRecovery(const TRecovery&) = delete;
    TRecovery& operator=(const TRecovery&) = delete;
    // Removes nothing: after a normal end Close() has removed the files.
    ~TRecovery() = default;

    bool IsKeeping() const { return Lock.IsLocked(); }
    const std::string& Path() const { return OwnPath; }
    // Puts bytes in the file unless it holds them already. A failed write
    // leaves the file as it was (the previous game state) and is tried again
    // at the next change; false then.
    bool Keep(std::span<const std::uint8_t> bytes);
    // No game in progress: the file goes.
    void Clear();
    // The program ends normally: the file and its lock go, and nothing is
    // written any more.
    void Close();

    // The games of copies that did not close normally, newest first, each
    // locked by this copy. Lock files and unfinished writes left without a
    // game beside them are removed on the way.
    std::vector<TInterruptedGame> FindInterrupted() const;
    // Removes an interrupted game: its file, its unfinished writes, its lock.
    static void Discard(TInterruptedGame& game);

private:
    std::string Folder;
    std::string OwnPath;
    TFileLock Lock;
    TFileWriter Writer;
    std::vector<std::uint8_t> Written;  // what the file holds
    bool HasFile = false;
};

// The file names of the recovery files.
inline constexpr const char* RecoveryPrefix = "recovery-";
inline constexpr const char* RecoveryExtension = ".rvr";
inline constexpr const char* RecoveryLockExtension = ".lock";
