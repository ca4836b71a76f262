#include "plugin/gtpbridge/GtpProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gtpbridge {

namespace {

// How long a quitting engine may take before it is killed.
constexpr int QuitMilliseconds = 2000;

void CloseFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// A write to a pipe whose reader has gone raises SIGPIPE, which would end
// the host. The signal is blocked on this thread for the write and, when
// the write raised it, taken off the thread's pending set again.
class TSigpipeGuard {
public:
    TSigpipeGuard() {
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        WasPending = sigismember(&pending, SIGPIPE) == 1;
        sigset_t block;
        sigemptyset(&block);
        sigaddset(&block, SIGPIPE);
        Blocked = pthread_sigmask(SIG_BLOCK, &block, &Old) == 0;
    }
    ~TSigpipeGuard() {
        if (!Blocked)
            return;
        if (RaisedHere && !WasPending) {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            const timespec none{0, 0};
            while (sigtimedwait(&pipe, nullptr, &none) == -1 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &Old, nullptr);
    }
    TSigpipeGuard(const TSigpipeGuard&) = delete;
    TSigpipeGuard& operator=(const TSigpipeGuard&) = delete;
    void Raised() { RaisedHere = true; }

private:
    sigset_t Old;
    bool Blocked = false;
    bool WasPending = false;
    bool RaisedHere = false;
};

std::string Trimmed(const std::string& text) {
    const char* space = " \t\r\n";
    const auto first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

TGtpProcess::~TGtpProcess() { Stop(); }

bool TGtpProcess::Start(const std::string& program, const std::vector<std::string>& arguments) {
    Stop();
    LastError.clear();
    // Everything the child needs is made before fork: after it only
    // async-signal-safe calls are allowed.
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int input[2], output[2];
    if (::pipe2(input, O_CLOEXEC) != 0) {
        LastError = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    if (::pipe2(output, O_CLOEXEC) != 0) {
        LastError = std::string("pipe: ") + std::strerror(errno);
        ::close(input[0]);
        ::close(input[1]);
        return false;
    }
    // Reports a failed exec to the parent: closed unwritten on success.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        LastError = std::string("pipe: ") + std::strerror(errno);
        for (int fd : {input[0], input[1], output[0], output[1]})
            ::close(fd);
        return false;
    }

    const pid_t pid = ::fork();
    if (pid == 0) {
        // dup2 clears close-on-exec on the two standard streams; every
        // other descriptor of the host (its channel to the program among
        // them) is closed, so that the engine outliving the host cannot
        // keep that channel open.
        if (::dup2(input[0], STDIN_FILENO) < 0 || ::dup2(output[1], STDOUT_FILENO) < 0)
            ::_exit(127);
        const int keep = report[1];
        if (keep > 3)
            ::syscall(SYS_close_range, 3u, unsigned(keep - 1), 0u);
        ::syscall(SYS_close_range, unsigned(keep + 1), ~0u, 0u);
        struct sigaction fallback{};
        fallback.sa_handler = SIG_DFL;
        ::sigaction(SIGPIPE, &fallback, nullptr);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execv(argv[0], argv.data());
        const int code = errno;
        [[maybe_unused]] const ssize_t written = ::write(keep, &code, sizeof code);
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    ::close(report[1]);
    if (pid < 0) {
        LastError = std::string("fork: ") + std::strerror(errno);
        ::close(input[1]);
        ::close(output[0]);
        ::close(report[0]);
        return false;
    }
    int code = 0;
    ssize_t got;
    while ((got = ::read(report[0], &code, sizeof code)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    Pid = pid;
    ToEngine = input[1];
    FromEngine = output[0];
    Pending.clear();
    if (got > 0) {
        LastError = "cannot run " + program + ": " + std::strerror(code);
        Stop();
        return false;
    }
    return true;
}

bool TGtpProcess::WriteAll(const std::string& text) {
    TSigpipeGuard guard;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(ToEngine, text.data() + done, text.size() - done);
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EPIPE)
                guard.Raised();
            LastError = std::string("the engine's input is closed: ") + std::strerror(errno);
            return false;
        }
        done += std::size_t(wrote);
    }
    return true;
}

bool TGtpProcess::ReadReply(std::string& text) {
    for (;;) {
        // A reply ends with an empty line; lines may end in "\r\n".
        std::string normal;
        for (char c : Pending)
            if (c != '\r')
                normal += c;
        Pending = normal;
        const auto end = Pending.find("\n\n");
        if (end != std::string::npos) {
            text = Pending.substr(0, end);
            Pending.erase(0, end + 2);
            // Blank lines before a reply are not replies.
            if (Trimmed(text).empty())
                continue;
            return true;
        }
        char buffer[4096];
        const ssize_t got = ::read(FromEngine, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            LastError = "the engine ended its output";
            if (!Trimmed(Pending).empty())
                LastError += " after \"" + Trimmed(Pending) + "\"";
            return false;
        }
        Pending.append(buffer, std::size_t(got));
    }
}

bool TGtpProcess::Command(const std::string& command, std::string& reply) {
    reply.clear();
    if (!IsRunning()) {
        LastError = "the engine is not running";
        return false;
    }
    std::string text;
    if (!WriteAll(command + "\n") || !ReadReply(text))
        return false;
    const std::string answer = Trimmed(text);
    reply = Trimmed(answer.substr(1));
    if (answer[0] == '=')
        return true;
    LastError = "the engine answered \"" + answer + "\" to \"" + command + "\"";
    return false;
}

void TGtpProcess::Stop() {
    if (Pid <= 0) {
        CloseFd(ToEngine);
        CloseFd(FromEngine);
        return;
    }
    if (ToEngine >= 0)
        WriteAll("quit\n");
    CloseFd(ToEngine);
    // The engine's output closes when it ends: wait for that, a little.
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long spent = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (FromEngine < 0 || spent >= QuitMilliseconds)
            break;
        pollfd wait{FromEngine, POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(QuitMilliseconds - spent));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[4096];
        const ssize_t got = ::read(FromEngine, buffer, sizeof buffer);
        if (got == 0 || (got < 0 && errno != EINTR))
            CloseFd(FromEngine);
    }
    // Output still open: the engine did not end in time.
    if (FromEngine >= 0)
        ::kill(Pid, SIGKILL);
    int status = 0;
    while (::waitpid(Pid, &status, 0) < 0 && errno == EINTR) {
    }
    CloseFd(FromEngine);
    Pid = -1;
    Pending.clear();
}

}  // namespace gtpbridge
