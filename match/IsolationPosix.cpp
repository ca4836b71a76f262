#include "match/Isolation.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace {

using TClock = std::chrono::steady_clock;

// The child's end of the pipe. Each line is written whole, and a line is
// far shorter than what the system writes at once.
class TPipeSink : public TEventSink {
public:
    explicit TPipeSink(int fd) : Fd(fd) {}
    void Event(const std::string& line) override {
        const std::string text = line + "\n";
        for (std::size_t sent = 0; sent < text.size();) {
            const ssize_t wrote = write(Fd, text.data() + sent, text.size() - sent);
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0)
                return;  // the runner has gone; the game's lines go nowhere
            sent += std::size_t(wrote);
        }
    }

private:
    int Fd;
};

struct TChild {
    pid_t Pid;
    int Fd;
    TRecordBuilder Builder;
    std::string Pending;  // a line not yet complete
    TClock::time_point CallSeen{};
    bool Killed = false;
};

bool Start(const TGameSetup& setup, int moveTimeLimit, std::vector<TChild>& running) {
    int fds[2];
    // Not inherited by the player processes the game starts, nor by what
    // they start: the game's end is the end of its process alone.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t runner = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
#if defined(__linux__)
        // The game, and with it its players, ends with the runner, also
        // when the runner is killed.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != runner)
            _exit(0);
#else
        (void)runner;
#endif
        close(fds[0]);
        for (const TChild& other : running)
            close(other.Fd);
        TPipeSink sink(fds[1]);
        try {
            PlayGame(setup, sink);
        } catch (...) {
            sink.Event("void the runner failed inside the game");
        }
        _exit(0);
    }
    close(fds[1]);
    running.push_back({pid, fds[0], TRecordBuilder(setup.Number, setup.Opening, setup.AWhite, moveTimeLimit), {}, {}, false});
    return true;
}

// Reads what is there; false at the end of the child's output.
bool Read(TChild& child) {
    char buffer[4096];
    const ssize_t got = read(child.Fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
        return true;
    if (got <= 0)
        return false;
    child.Pending.append(buffer, std::size_t(got));
    for (std::size_t end; (end = child.Pending.find('\n')) != std::string::npos;) {
        const std::string line = child.Pending.substr(0, end);
        child.Pending.erase(0, end + 1);
        if (line.rfind("call ", 0) == 0)
            child.CallSeen = TClock::now();
        child.Builder.Line(line);
    }
    return true;
}

TRunEnd Reap(const TChild& child) {
    int status = 0;
    while (waitpid(child.Pid, &status, 0) < 0 && errno == EINTR) {
    }
    TRunEnd end;
    end.KilledForTime = child.Killed;
    if (WIFSIGNALED(status)) {
        end.Exited = false;
        const char* name = strsignal(WTERMSIG(status));
        end.Reason = "signal-" + std::to_string(WTERMSIG(status)) + "(" + (name ? name : "?") + ")";
        for (char& c : end.Reason)
            if (c == ' ')
                c = '-';
    } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        end.Exited = false;
        end.Reason = "exit-code-" + std::to_string(WEXITSTATUS(status));
    }
    return end;
}

}  // namespace

bool GamesRunInChildProcesses() { return true; }

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

void RunGames(const std::vector<TGameSetup>& games, int concurrency, int moveTimeLimit,
              const std::function<void(TGameRecord)>& done) {
    std::vector<TChild> running;
    std::size_t next = 0;
    while (next < games.size() || !running.empty()) {
        while (int(running.size()) < concurrency && next < games.size()) {
            if (!Start(games[next], moveTimeLimit, running)) {
                TRecordBuilder failed(games[next].Number, games[next].Opening, games[next].AWhite, moveTimeLimit);
                failed.Line(std::string("void no process for the game: ") + std::strerror(errno));
                done(failed.Finish({}));
            }
            ++next;
        }
        if (running.empty())
            continue;
        std::vector<pollfd> watched;
        for (const TChild& child : running)
            watched.push_back({child.Fd, POLLIN, 0});
        // With a limit, the clock is looked at often enough to stop a late
        // call within a tenth of a second.
        poll(watched.data(), watched.size(), moveTimeLimit > 0 ? 100 : -1);
        const TClock::time_point now = TClock::now();
        for (std::size_t index = running.size(); index-- > 0;) {
            TChild& child = running[index];
            bool open = true;
            if (watched[index].revents & (POLLIN | POLLHUP | POLLERR))
                open = Read(child);
            if (open) {
                if (moveTimeLimit > 0 && !child.Killed && !child.Builder.OpenKind().empty() &&
                    now - child.CallSeen > std::chrono::milliseconds(moveTimeLimit)) {
                    kill(child.Pid, SIGKILL);
                    child.Killed = true;
                }
                continue;
            }
            close(child.Fd);
            const TRunEnd end = Reap(child);
            TGameRecord record = child.Builder.Finish(end);
            running.erase(running.begin() + std::ptrdiff_t(index));
            done(std::move(record));
        }
    }
}
