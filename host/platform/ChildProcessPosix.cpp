#if !defined(_WIN32)

#include "host/platform/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

extern char** environ;

namespace {

// The child finds its channel and the handed block at these numbers.
constexpr int ChildChannelFd = 3, ChildHandedFd = 4;

bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // No SIGPIPE when the other side has gone: the failure is the answer.
        const ssize_t sent = send(fd, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes += sent;
        size -= std::size_t(sent);
    }
    return true;
}

bool ReadAll(int fd, void* data, std::size_t size) {
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = recv(fd, bytes, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= std::size_t(got);
    }
    return true;
}

TChildEnd EndOf(int status) {
    if (WIFSIGNALED(status))
        return {TChildEnd::TKind::Signal, std::uint32_t(WTERMSIG(status))};
    if (WIFEXITED(status))
        return {TChildEnd::TKind::Exited, std::uint32_t(WEXITSTATUS(status))};
    return {};
}

}  // namespace

TChildProcess::~TChildProcess() {
    CloseChannel();
    if (Pid > 0) {
        Kill();
        TChildEnd ignored;
        Wait(-1, ignored);
    }
}

bool TChildProcess::IsStarted() const { return Pid > 0; }

bool TChildProcess::Start(const std::string& program, std::intptr_t handed) {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return false;
    // Copies above the numbers the child gets, so that no dup2 below lands
    // on its own source; all are closed on exec but for the two targets.
    const int channelCopy = fcntl(pair[1], F_DUPFD_CLOEXEC, 10);
    const int handedCopy = fcntl(int(handed), F_DUPFD_CLOEXEC, 10);
    close(pair[1]);
    bool started = false;
    if (channelCopy >= 0 && handedCopy >= 0) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, channelCopy, ChildChannelFd);
        posix_spawn_file_actions_adddup2(&actions, handedCopy, ChildHandedFd);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // Whatever the spawning thread blocks or ignores, the child starts clean.
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        std::vector<std::string> arguments{program, std::to_string(ChildChannelFd), std::to_string(ChildHandedFd),
                                           std::to_string(getpid())};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        started = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ) == 0;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (started) {
            const std::lock_guard lock(Lock);  // Kill may come from another thread
            Pid = pid;
        }
    }
    if (channelCopy >= 0)
        close(channelCopy);
    if (handedCopy >= 0)
        close(handedCopy);
    if (!started) {
        close(pair[0]);
        return false;
    }
    Channel = pair[0];
    return true;
}

bool TChildProcess::Send(const void* data, std::size_t size) { return Channel >= 0 && WriteAll(Channel, data, size); }

bool TChildProcess::Receive(void* data, std::size_t size) { return Channel >= 0 && ReadAll(Channel, data, size); }

void TChildProcess::CloseChannel() {
    if (Channel >= 0)
        close(Channel);
    Channel = -1;
}

void TChildProcess::Kill() {
    const std::lock_guard lock(Lock);
    // Never a process id that has been collected: it may be another's now.
    if (Pid <= 0 || Collected)
        return;
    Killed = true;
    kill(Pid, SIGKILL);
}

bool TChildProcess::WasKilled() const {
    const std::lock_guard lock(Lock);
    return Killed;
}

bool TChildProcess::Wait(int milliseconds, TChildEnd& end) {
    {
        const std::lock_guard lock(Lock);
        if (Collected || Pid <= 0) {
            end = Ending;
            return true;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        int status = 0;
        // Looked at without collecting it, so that Kill never races a reuse
        // of the id; collected under the lock below.
        siginfo_t info{};
        const int waited = waitid(P_PID, id_t(Pid), &info, WEXITED | WNOWAIT | (milliseconds < 0 ? 0 : WNOHANG));
        if (waited < 0 && errno == EINTR)
            continue;
        if (waited < 0)
            return false;
        if (info.si_pid == Pid) {
            const std::lock_guard lock(Lock);
            while (waitpid(Pid, &status, 0) < 0 && errno == EINTR) {
            }
            Collected = true;
            Ending = EndOf(status);
            end = Ending;
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TParentChannel::~TParentChannel() {
    if (Channel >= 0)
        close(Channel);
}

bool TParentChannel::Open(const std::string& name) {
    char* end = nullptr;
    const long fd = std::strtol(name.c_str(), &end, 10);
    if (name.empty() || *end || fd < 0 || fcntl(int(fd), F_GETFD) < 0)
        return false;
    Channel = int(fd);
    fcntl(Channel, F_SETFD, FD_CLOEXEC);  // the library's own children do not hold it
    return true;
}

bool TParentChannel::Send(const void* data, std::size_t size) { return WriteAll(Channel, data, size); }

bool TParentChannel::Receive(void* data, std::size_t size) { return ReadAll(Channel, data, size); }

bool PrepareChildProcess(const std::string& parent) {
#if defined(__linux__)
    // Ended with the thread that started it: its player is gone.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    return std::to_string(getppid()) == parent;
}

#endif
