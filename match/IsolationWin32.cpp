/*
 * Runs the games of a match one after another in this process. Each game's lines go straight into
 * its record builder. The concurrency argument is ignored, and Finish always gets a default
 * TRunEnd, which counts as a clean exit.
 */
#include "match/Isolation.h"

#include <io.h>

namespace {

class TLinesSink : public TEventSink {
public:
    explicit TLinesSink(TRecordBuilder& builder) : Builder(builder) {}
    void Event(const std::string& line) override { Builder.Line(line); }

private:
    TRecordBuilder& Builder;
};

}  // namespace

bool GamesRunInChildProcesses() { return false; }

bool IsTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

void RunGames(const std::vector<TGameSetup>& games, int, int moveTimeLimit,
              const std::function<void(TGameRecord)>& done) {
    for (const TGameSetup& setup : games) {
        TRecordBuilder builder(setup.Number, setup.Opening, setup.AWhite, moveTimeLimit);
        TLinesSink sink(builder);
        try {
            PlayGame(setup, sink);
        } catch (...) {
            // This voids the game only if no fault came first, since the builder keeps the first.
            sink.Event("void the runner failed inside the game");
        }
        done(builder.Finish({}));
    }
}
