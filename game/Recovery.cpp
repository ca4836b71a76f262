/*
 * Gives each running copy its own recovery file name, guarded by a lock file it holds for its
 * whole life, and finds the files of copies that ended without Close. Keep and Clear touch only
 * the claimed file, and Close removes it before releasing the lock. FindInterrupted returns the
 * unlocked games still locked by this copy, so no other copy can take one while Discard or the
 * caller decides.
 */
#include "game/Recovery.h"

#include "storage/FileBytes.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>

namespace {

// Distinct copies rarely meet on one process number (only one that was
// killed, on a number the system gave out again), so a few names suffice.
constexpr int NameAttempts = 16;

// "recovery-123" of "recovery-123.rvr", "recovery-123.lock" and the
// unfinished writes "recovery-123.rvr.<...>.tmp".
std::string BaseOf(const std::string& name) { return name.substr(0, name.find('.')); }

bool IsRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(FilePath(path), error);
}

// Files of a base name's unfinished writes: killed between the write and
// the rename, they never replaced the file.
void RemoveTemporaries(const std::string& folder, const std::string& base) {
    // The prefix ends with the extension and a dot, so base "recovery-12" matches
    // "recovery-12.rvr.x.tmp" but no file of "recovery-123".
    const std::string prefix = base + RecoveryExtension + ".";
    std::error_code error;
    std::vector<std::string> found;
    for (std::filesystem::directory_iterator entry(FilePath(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".tmp"))
            found.push_back(folder + name);
    }
    for (const std::string& path : found)
        RemoveFile(path);
}

}  // namespace

TRecovery::TRecovery(std::string folder, TFileWriter writer) : Folder(std::move(folder)), Writer(std::move(writer)) {
    const std::string process = RecoveryPrefix + std::to_string(CurrentProcessNumber());
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const std::string base = attempt == 0 ? process : process + "-" + std::to_string(attempt);
        // A name of a game left behind stays that game's.
        if (!Lock.TryLock(Folder + base + RecoveryLockExtension))
            continue;
        // The lock was free but a game file exists, so the game belongs to an ended copy. The lock
        // is released and the next name is tried. After sixteen failures OwnPath stays empty and
        // no lock is held.
        if (IsRegularFile(Folder + base + RecoveryExtension)) {
            Lock.Unlock();
            continue;
        }
        OwnPath = Folder + base + RecoveryExtension;
        return;
    }
}

bool TRecovery::Keep(std::span<const std::uint8_t> bytes) {
    if (!IsKeeping())
        return false;
    // An unchanged game skips the write. Written is updated only after Writer succeeds, so the
    // next call compares against the last content that was written successfully.
    if (HasFile && std::equal(bytes.begin(), bytes.end(), Written.begin(), Written.end()))
        return true;
    if (!Writer(OwnPath, bytes))
        return false;
    Written.assign(bytes.begin(), bytes.end());
    HasFile = true;
    return true;
}

void TRecovery::Clear() {
    if (!HasFile)
        return;
    RemoveFile(OwnPath);
    HasFile = false;
    Written.clear();
}

void TRecovery::Close() {
    if (!IsKeeping())
        return;
    Clear();
    // The folder is cut off before the split at the first dot, because the folder may hold dots:
    // "data/" and "data/recovery-7-1.rvr" give "recovery-7-1". The file goes before the lock, so
    // no other copy sees a free lock beside a game file.
    RemoveTemporaries(Folder, BaseOf(OwnPath.substr(Folder.size())));
    Lock.UnlockAndRemove();
}

std::vector<TInterruptedGame> TRecovery::FindInterrupted() const {
    const std::string own = IsKeeping() ? BaseOf(OwnPath.substr(Folder.size())) : std::string();
    std::set<std::string> bases;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(FilePath(Folder), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // The ".rvr", ".lock" and temporary files of one copy share a base, so the set yields each
        // copy once. The own base is skipped because this copy holds its lock.
        if (name.starts_with(RecoveryPrefix) && BaseOf(name) != own)
            bases.insert(BaseOf(name));
    }
    struct TFound {
        TInterruptedGame Game;
        std::filesystem::file_time_type Time;
    };
    std::vector<TFound> found;
    for (const std::string& base : bases) {
        TFileLock lock;
        if (!lock.TryLock(Folder + base + RecoveryLockExtension))
            continue;  // its copy still runs
        const std::string path = Folder + base + RecoveryExtension;
        if (!IsRegularFile(path)) {
            RemoveTemporaries(Folder, base);
            lock.UnlockAndRemove();
            continue;
        }
        std::error_code timeError;
        const auto time = std::filesystem::last_write_time(FilePath(path), timeError);
        // The lock moves into the returned game, so the file stays claimed by this copy. A failed
        // time read gives the earliest possible time, which sorts that game last.
        found.push_back({{path, std::move(lock)}, time});
    }
    std::stable_sort(found.begin(), found.end(), [](const TFound& a, const TFound& b) { return a.Time > b.Time; });
    std::vector<TInterruptedGame> games;
    for (TFound& entry : found)
        games.push_back(std::move(entry.Game));
    return games;
}

void TRecovery::Discard(TInterruptedGame& game) {
    RemoveFile(game.Path);
    const std::string name = FilePath(game.Path).filename().string();
    const std::string folder = game.Path.substr(0, game.Path.size() - name.size());
    RemoveTemporaries(folder, BaseOf(name));
    game.Lock.UnlockAndRemove();
}
