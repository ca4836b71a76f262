// TEMPORARY: stands in for host/Analyser.cpp until the real analyser is
// merged (ui/CMakeLists.txt builds this file only while host/Analyser.cpp
// does not exist; delete it then). It analyses nothing: every analysis
// fails at once as a library that could not be started, so the window's
// failure path shows a box and turns analysis off.

#include "host/Analyser.h"

#include <mutex>
#include <utility>

class TAnalyser::TWork {
public:
    std::string Library;
    std::function<void()> Wake;
    mutable std::mutex Lock;
    TAnalysisState State;
};

TAnalyser::TAnalyser(std::string libraryPath, std::function<void()> wake, std::string)
    : Work(std::make_unique<TWork>()) {
    Work->Library = std::move(libraryPath);
    Work->Wake = std::move(wake);
}

TAnalyser::~TAnalyser() = default;

std::uint64_t TAnalyser::Analyse(const Board&, CellValue) {
    {
        const std::lock_guard<std::mutex> lock(Work->Lock);
        ++Work->State.Position;
        Work->State.Scores.clear();
        TCallFailure failure;
        failure.Kind = TCallFailure::TKind::NoProcess;
        Work->State.Failure = failure;
    }
    if (Work->Wake)
        Work->Wake();
    return State().Position;
}

void TAnalyser::Stop() {}

TAnalysisState TAnalyser::State() const {
    const std::lock_guard<std::mutex> lock(Work->Lock);
    return Work->State;
}

const std::string& TAnalyser::LibraryPath() const { return Work->Library; }
