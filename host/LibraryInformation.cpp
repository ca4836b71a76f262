/*
 * Reads a plug-in's self-description and checks what it can do, each time by loading it in a fresh
 * TPlayerProcess under a TCallDeadline. The Load outcome and the export bits decide most answers
 * before any call is made. The texts come back through the shared block and are converted from
 * Windows-1251. Failures become text through LibraryFailureMessage, so these queries word them the
 * same way as the calls made during play.
 */
#include "host/LibraryInformation.h"

#include "host/PlayerProcess.h"
#include "storage/Cp1251.h"

#include <cstring>

namespace {

// A null text pointer reads as empty, so an entry that leaves a field unset still yields a value.
std::string Text(const char* bytes) { return bytes ? Cp1251ToUtf8(bytes) : std::string(); }

// Cp1251 texts of a shared block, which the player process cut and ended.
std::string BlockText(const char (&bytes)[PlayerTextSize]) {
    // strnlen stops at PlayerTextSize, so a block without a terminating zero is cut at its end
    // rather than read past.
    return Cp1251ToUtf8(std::string(bytes, strnlen(bytes, PlayerTextSize)));
}

}  // namespace

TLibraryInformation ReadLibraryInformation(GetLibraryInformationProc entry) {
    std::int32_t level = 0, build = 0;
    const char* author = nullptr;
    const char* date = nullptr;
    const char* version = nullptr;
    // The out-parameters start null and zero, so whatever the entry leaves unwritten comes back as
    // an empty text or 0.
    entry(&level, &author, &date, &version, &build);
    return {level, Text(author), Text(date), Text(version), build};
}

LibraryQuery QueryLibraryInformation(const std::string& path, TLibraryInformation& information, std::string* reason,
                                     int timeLimit) {
    TPlayerProcess process;
    TLoadOutcome loaded;
    TPlayerReply reply{};
    bool answered = false;
    bool expired = false;
    {
        // The deadline lives only for this block: its destructor joins the watcher before the
        // outcomes are read, and Expired is read while it still exists.
        const TCallDeadline deadline(process, timeLimit);
        loaded = process.Load(path);
        if (loaded == TLoadOutcome::Loaded && (process.Exports() & ExportLibraryInformation))
            answered = process.Call(TLibraryCall::GetLibraryInformation, 0, 0, reply);
        expired = deadline.Expired();
    }
    if (loaded == TLoadOutcome::NotLoadable)
        return LibraryQuery::NotLoadable;
    if (loaded == TLoadOutcome::Loaded && !(process.Exports() & ExportLibraryInformation))
        return LibraryQuery::NoInformation;
    // A Failed load reaches this branch too, since no call was made; whether the deadline fired
    // decides between Hung and Crashed.
    if (!answered) {
        if (reason)
            *reason = LibraryFailureMessage(path, process.Failure());
        return expired ? LibraryQuery::Hung : LibraryQuery::Crashed;
    }
    const TPlayerShared& shared = process.SharedBlock();
    // Level and build come in the reply's two values and the texts from the shared block, read
    // while the process is still alive.
    information = {reply.A, BlockText(shared.Author), BlockText(shared.Date), BlockText(shared.Version), reply.B};
    return LibraryQuery::Read;
}

std::string CannotPlayMessage(const std::string& path, const std::string& shownPath, int timeLimit) {
    TPlayerProcess process;
    TLoadOutcome loaded;
    {
        const TCallDeadline deadline(process, timeLimit);
        loaded = process.Load(path);
    }
    // A file that does not load was refused when it was chosen, with its
    // own message; what is asked here is whether a library can play.
    if (loaded == TLoadOutcome::NotLoadable)
        return {};
    if (loaded == TLoadOutcome::Failed)
        return LibraryFailureMessage(shownPath, process.Failure());
    std::string missing;
    // Each missing export is quoted and joined with " и "; the wording turns plural exactly when
    // that joiner appears, that is, when both are missing.
    for (const auto& [name, bit] : {std::pair{FLIPFIELD_COMPUTER_MOVE, ExportComputerMove},
                                    std::pair{FLIPFIELD_INIT_BOARD, ExportInitBoard}})
        if (!(process.Exports() & bit))
            missing += std::string(missing.empty() ? "" : " и ") + "\"" + name + "\"";
    if (missing.empty())
        return {};
    return "Библиотека " + shownPath + " не может играть: в ней нет " +
           (missing.find(" и ") == std::string::npos ? "функции " : "функций ") + missing;
}

std::string CannotAnalyseMessage(const std::string& path, int timeLimit) {
    TPlayerProcess process;
    TLoadOutcome loaded;
    {
        const TCallDeadline deadline(process, timeLimit);
        loaded = process.Load(path);
    }
    // The same failures, in the same words, as the analyser's own.
    TCallFailure failure = process.Failure();
    // Starts from the process's own failure, which covers a Failed load; only a NotLoadable or
    // Loaded outcome builds one here.
    if (loaded == TLoadOutcome::NotLoadable)
        failure = {TCallFailure::TKind::NotLoadable, TLibraryCall::Load, {}, 0, {}};
    else if (loaded == TLoadOutcome::Loaded) {
        if (process.Exports() & ExportAnalysePosition)
            return {};
        failure = {TCallFailure::TKind::Missing, TLibraryCall::AnalysePosition, {}, 0, {}};
    }
    return LibraryFailureMessage(path, failure);
}
