/*
 * Runs the player process: ServePlayer either becomes the group guard, or attaches to the host's
 * channel and shared block, limits its own memory and answers one request at a time until the
 * channel ends. Answer handles each request: Load fills the library and replies with its export
 * bits, and every other call looks up its export by name and calls it with values from the request
 * or the block, writing results back to the reply and the block. AnalysePosition's reports go out
 * on the same channel through TReportSink while the call runs, so each comes before the call's own
 * reply. The library is freed only after the loop ends.
 */
#include "host/PlayerServer.h"

#include "host/PlayerAllocations.h"
#include "host/PlayerLimits.h"
#include "host/PlayerProtocol.h"
#include "host/platform/ChildProcess.h"
#include "host/platform/Debugger.h"
#include "host/platform/SharedMemory.h"
#include "platform/ProgramFolder.h"
#include "platform/SharedLibrary.h"
#include "plugin/FlipfieldPlugin.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#if defined(_WIN32)
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

// Starting from an empty string, strncat copies at most PlayerTextSize - 1 bytes and always ends
// with a zero, so a 300-byte author is kept as 255 bytes plus terminator; a null text leaves the
// field empty.
void CopyText(char* to, const char* text) {
    to[0] = '\0';
    if (text)
        std::strncat(to, text, PlayerTextSize - 1);
}

// Each of the seven exports is looked up by name and its bit ORed in; a library with only
// ComputerMove and EndGame gives 4 | 16 = 20.
std::uint32_t ExportsOf(const TSharedLibrary& library) {
    std::uint32_t found = 0;
    const std::pair<const char*, ExportBit> names[] = {
        {FLIPFIELD_INIT_BOARD, ExportInitBoard},       {FLIPFIELD_START_GAME, ExportStartGame},
        {FLIPFIELD_COMPUTER_MOVE, ExportComputerMove}, {FLIPFIELD_OPPONENT_MOVE, ExportOpponentMove},
        {FLIPFIELD_END_GAME, ExportEndGame},           {FLIPFIELD_GET_LIBRARY_INFORMATION, ExportLibraryInformation},
        {FLIPFIELD_ANALYSE_POSITION, ExportAnalysePosition}};
    for (const auto& [name, bit] : names)
        if (library.FindExport(name))
            found |= bit;
    return found;
}

// FLIPFIELD_PLAYER_DEBUG: the author attaches a debugger, sets a breakpoint
// and lets the process go on; the load and every call come after that.
void WaitForDebugger(const char* path) {
    AllowDebuggers();
    std::fprintf(stderr, "process %ld waits for a debugger, then loads %s\n", long(getpid()), path);
    std::fflush(stderr);
    // Polls every 100 ms with no time limit: the load waits here until a debugger is attached.
    while (!DebuggerAttached())
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// The receiver of AnalysePosition's reports: each goes to the host at once,
// copied before the library's report call returns. A report from another
// thread is sent as such, without its scores, for the host to refuse; the
// lock keeps two such reports from mixing on the channel.
struct TReportSink {
    explicit TReportSink(TParentChannel& channel) : Channel(channel) {}

    TParentChannel& Channel;
    // Set when the sink is made, on the thread that calls AnalysePosition; a report from any other
    // thread is shaped OtherThread.
    std::thread::id Caller = std::this_thread::get_id();
    std::mutex Lock;
    bool Broken = false;  // the host has gone: nothing more is sent

    static void FLIPFIELD_CALL Report(void* context, const FlipfieldMoveScore* scores, std::int32_t count) {
        auto& sink = *static_cast<TReportSink*>(context);
        TReportShape shape = TReportShape::Whole;
        // Another thread outranks a null array: such a report is OtherThread even when scores is
        // null.
        if (std::this_thread::get_id() != sink.Caller)
            shape = TReportShape::OtherThread;
        else if (!scores && count > 0)
            shape = TReportShape::NullScores;
        // The head keeps the count as passed, even negative or above 64; ReportedRecords decides
        // what follows, so a count of 70 sends the head with no records.
        TPlayerReply head{TLibraryCall::AnalysePosition, TCallOutcome::Report, count, std::int32_t(shape)};
        const int records = ReportedRecords(count, shape);
        // Held across both sends, so a head and its records stay together when reports come from
        // several threads.
        const std::lock_guard lock(sink.Lock);
        if (sink.Broken)
            return;
        // The records are sent straight from the library's array before Report returns; after one
        // failed send Broken stays set and later reports are dropped, while the call itself goes
        // on.
        sink.Broken = !sink.Channel.Send(&head, sizeof head) ||
                      (records > 0 && !sink.Channel.Send(scores, std::size_t(records) * sizeof(FlipfieldMoveScore)));
    }
};

// One request, answered on reply. Exceptions are caught here, on the thread
// that called the library, before it can be freed.
void Answer(const TPlayerRequest& request, TSharedLibrary& library, TPlayerShared& shared, TParentChannel& channel,
            TPlayerReply& reply) {
    // Calls with no result (InitBoard, StartGame, OpponentMove, EndGame) answer Done with A and B
    // at 0.
    reply = {request.Call, TCallOutcome::Done, 0, 0};
    if (request.Call == TLibraryCall::Load) {
        // The host wrote the path; forcing the last byte to zero keeps the load from reading past
        // the field.
        shared.Path[PlayerPathSize - 1] = '\0';
        // Only when A is 1; PlayerDebugWaitsFor is given the path past its folder part.
        if (request.A == 1 && PlayerDebugWaitsFor(shared.Path + FolderOf(shared.Path).size()))
            WaitForDebugger(shared.Path);
        library = TSharedLibrary(shared.Path);
        if (!library.IsLoaded())
            reply.Outcome = TCallOutcome::NotLoadable;
        else
            reply.A = std::int32_t(ExportsOf(library));
        return;
    }
    const char* name = nullptr;
    switch (request.Call) {
    case TLibraryCall::GetLibraryInformation: name = FLIPFIELD_GET_LIBRARY_INFORMATION; break;
    case TLibraryCall::InitBoard: name = FLIPFIELD_INIT_BOARD; break;
    case TLibraryCall::StartGame: name = FLIPFIELD_START_GAME; break;
    case TLibraryCall::ComputerMove: name = FLIPFIELD_COMPUTER_MOVE; break;
    case TLibraryCall::OpponentMove: name = FLIPFIELD_OPPONENT_MOVE; break;
    case TLibraryCall::EndGame: name = FLIPFIELD_END_GAME; break;
    case TLibraryCall::AnalysePosition: name = FLIPFIELD_ANALYSE_POSITION; break;
    case TLibraryCall::Load: break;
    }
    // A call value outside the switch, sent by the host, leaves name null and is answered Missing,
    // like a library that lacks the export.
    void* entry = name ? library.FindExport(name) : nullptr;
    if (!entry) {
        reply.Outcome = TCallOutcome::Missing;
        return;
    }
    // Only C++ exceptions are caught; the reply says Threw and the loop goes on to the next
    // request.
    try {
        switch (request.Call) {
        case TLibraryCall::GetLibraryInformation: {
            std::int32_t level = 0, build = 0;
            const char* author = nullptr;
            const char* date = nullptr;
            const char* version = nullptr;
            // The text pointers start null, so a text the library leaves unset becomes an empty
            // field.
            reinterpret_cast<GetLibraryInformationProc>(entry)(&level, &author, &date, &version, &build);
            reply.A = level;
            reply.B = build;
            CopyText(shared.Author, author);
            CopyText(shared.Date, date);
            CopyText(shared.Version, version);
            break;
        }
        case TLibraryCall::InitBoard:
            // The board pointer points into the shared block itself, so the library sees what the
            // host writes there later.
            reinterpret_cast<InitBoardProc>(entry)(std::uint8_t(request.A),
                                                   reinterpret_cast<const std::uint8_t*>(shared.Cells.data()));
            break;
        case TLibraryCall::StartGame: reinterpret_cast<StartGameProc>(entry)(std::uint8_t(request.A)); break;
        case TLibraryCall::ComputerMove: {
            // What the library leaves unwritten reads as no move.
            std::int32_t row = -1, column = -1;
            reinterpret_cast<ComputerMoveProc>(entry)(&row, &column);
            reply.A = row;
            reply.B = column;
            break;
        }
        case TLibraryCall::OpponentMove: reinterpret_cast<OpponentMoveProc>(entry)(request.A, request.B); break;
        case TLibraryCall::EndGame: reinterpret_cast<EndGameProc>(entry)(); break;
        case TLibraryCall::AnalysePosition: {
            // A copy: the block's board is the host's, and read during the
            // call only.
            const Board position = shared.Cells;
            TReportSink sink(channel);
            // The stop flag is passed as a pointer into the shared block, so the host's write of 1
            // reaches the library during the call.
            reinterpret_cast<AnalysePositionProc>(entry)(reinterpret_cast<const std::uint8_t*>(position.data()),
                                                         std::uint8_t(request.A), &shared.AnalysisStop,
                                                         &TReportSink::Report, &sink);
            break;
        }
        case TLibraryCall::Load: break;
        }
    } catch (...) {
        reply.Outcome = TCallOutcome::Threw;
    }
}

}  // namespace

// Exit codes: 2 for a wrong command line, 3 when PrepareChildProcess fails, 4 when the channel or
// block cannot be opened, 0 once the channel ends; the guard form returns GuardProcessGroup's own
// code.
int ServePlayer(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], GuardArgument) == 0)
        return GuardProcessGroup(argv[2], argv[3]);
    if (argc != 4) {
        std::fputs("flipfield-player: runs a computer player for Flipfield; it is started by the game, "
                   "not by hand\n",
                   stderr);
        return 2;
    }
    if (!PrepareChildProcess(argv[3]))
        return 3;
    TParentChannel channel;
    TSharedMemory memory;
    if (!channel.Open(argv[1]) || !memory.Attach(argv[2], sizeof(TPlayerShared)))
        return 4;
    auto& shared = *static_cast<TPlayerShared*>(memory.Address());
    // Before anything of the library's runs.
    LimitOwnMemory(PlayerMemoryLimitMiB() << 20);
    // The flag lives in the shared block, so the host can read it after the process has ended.
    WatchAllocations(&shared.MemoryLimitMet);
    TSharedLibrary library;
    TPlayerRequest request{};
    // Until the host closes its end (or goes): then the library is freed.
    while (channel.Receive(&request, sizeof request)) {
        TPlayerReply reply{};
        Answer(request, library, shared, channel, reply);
        // A failed send ends the loop just as a closed channel does.
        if (!channel.Send(&reply, sizeof reply))
            break;
    }
    // Freed on this thread, after the last call has returned.
    library.Free();
    return 0;
}
