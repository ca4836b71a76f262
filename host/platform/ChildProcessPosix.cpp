#if !defined(_WIN32)

#include "host/platform/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#if defined(__linux__)
#include <sys/prctl.h>
#include <sys/syscall.h>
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

// One recv of at most size bytes; false at the end of the channel.
bool ReadSome(int fd, char*& bytes, std::size_t& size) {
    const ssize_t got = recv(fd, bytes, size, 0);
    if (got < 0 && errno == EINTR)
        return true;
    if (got <= 0)
        return false;
    bytes += got;
    size -= std::size_t(got);
    return true;
}

bool ReadAll(int fd, void* data, std::size_t size) {
    char* bytes = static_cast<char*>(data);
    while (size > 0)
        if (!ReadSome(fd, bytes, size))
            return false;
    return true;
}

TChildEnd EndOf(int status) {
    if (WIFSIGNALED(status))
        return {TChildEnd::TKind::Signal, std::uint32_t(WTERMSIG(status))};
    if (WIFEXITED(status))
        return {TChildEnd::TKind::Exited, std::uint32_t(WEXITSTATUS(status))};
    return {};
}

// A file descriptor that becomes readable when process pid ends, or -1
// where the kernel has none (before Linux 5.3, or another system).
int WatchProcess(pid_t pid) {
#if defined(__linux__) && defined(SYS_pidfd_open)
    const long fd = syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        fcntl(int(fd), F_SETFD, FD_CLOEXEC);
        return int(fd);
    }
#else
    (void)pid;
#endif
    return -1;
}

// True once pid has ended (it stays uncollected).
bool HasEnded(pid_t pid) {
    siginfo_t info{};
    while (waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) < 0)
        if (errno != EINTR)
            return true;  // nothing to wait for: gone
    return info.si_pid == pid;
}

struct TSpawn {
    posix_spawn_file_actions_t Actions;
    posix_spawnattr_t Attributes;
    TSpawn(pid_t group) {
        posix_spawn_file_actions_init(&Actions);
        posix_spawnattr_init(&Attributes);
        // Whatever the spawning thread blocks or ignores, the child starts
        // clean; in the process group named (0: a new one it leads).
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&Attributes, &none);
        posix_spawnattr_setsigdefault(&Attributes, &all);
        posix_spawnattr_setpgroup(&Attributes, group);
        posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
        // No terminal input for a library; none of the parent's.
        posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0);
    }
    ~TSpawn() {
        posix_spawnattr_destroy(&Attributes);
        posix_spawn_file_actions_destroy(&Actions);
    }
    pid_t Run(const std::string& program, std::vector<std::string> arguments) {
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        return posix_spawn(&pid, program.c_str(), &Actions, &Attributes, argv.data(), environ) == 0 ? pid : -1;
    }
};

}  // namespace

TChildProcess::~TChildProcess() {
    CloseChannel();
    if (Pid > 0) {
        Kill();
        TChildEnd ignored;
        Wait(-1, ignored);
    }
    if (Watch >= 0)
        close(Watch);
}

bool TChildProcess::IsStarted() const { return Pid > 0; }

bool TChildProcess::Start(const std::string& program, std::intptr_t handed, const TChildSetup& setup) {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return false;
    // Copies above the numbers the child gets, so that no dup2 below lands
    // on its own source; all are closed on exec but for the targets.
    const int channelCopy = fcntl(pair[1], F_DUPFD_CLOEXEC, 10);
    const int handedCopy = fcntl(int(handed), F_DUPFD_CLOEXEC, 10);
    const int outputCopy = Output.Open() ? fcntl(int(Output.ChildEnd()), F_DUPFD_CLOEXEC, 10) : -1;
    close(pair[1]);
    pid_t pid = -1;
    if (channelCopy >= 0 && handedCopy >= 0 && outputCopy >= 0) {
        TSpawn spawn(0);
        posix_spawn_file_actions_adddup2(&spawn.Actions, channelCopy, ChildChannelFd);
        posix_spawn_file_actions_adddup2(&spawn.Actions, handedCopy, ChildHandedFd);
        posix_spawn_file_actions_adddup2(&spawn.Actions, outputCopy, 1);
        posix_spawn_file_actions_adddup2(&spawn.Actions, outputCopy, 2);
        pid = spawn.Run(program, {program, std::to_string(ChildChannelFd), std::to_string(ChildHandedFd),
                                  std::to_string(getpid())});
    }
    for (const int copy : {channelCopy, handedCopy, outputCopy})
        if (copy >= 0)
            close(copy);
    if (pid <= 0) {
        close(pair[0]);
        return false;
    }
    {
        const std::lock_guard lock(Lock);  // Kill may come from another thread
        Pid = pid;
        if (Killed) {
            // Ended before it had started (a deadline that came first).
            kill(-Pid, SIGKILL);
            kill(Pid, SIGKILL);
        }
    }
    Channel = pair[0];
    Watch = WatchProcess(pid);
#if defined(__linux__)
    // The guard joins the child's group; it needs nothing of the child's.
    TSpawn guard(pid);
    posix_spawn_file_actions_addopen(&guard.Actions, 1, "/dev/null", O_WRONLY, 0);
    const pid_t guardPid = guard.Run(program, {program, GuardArgument, std::to_string(pid), std::to_string(getpid())});
    const std::lock_guard lock(Lock);
    Guard = guardPid;
#endif
    Output.Forward(setup.OutputLabel);
    return true;
}

bool TChildProcess::Send(const void* data, std::size_t size) { return Channel >= 0 && WriteAll(Channel, data, size); }

bool TChildProcess::Receive(void* data, std::size_t size) {
    if (Channel < 0)
        return false;
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        // The channel and the child at once: the channel's end may never
        // come while a process the child started holds it. Without a pidfd
        // the child is looked at ten times a second.
        pollfd watched[2] = {{Channel, POLLIN, 0}, {Watch, POLLIN, 0}};
        const int ready = poll(watched, Watch >= 0 ? 2 : 1, Watch >= 0 ? -1 : 100);
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready > 0 && watched[0].revents) {
            if (!ReadSome(Channel, bytes, size))
                return false;
            continue;
        }
        const bool ended = Watch >= 0 ? ready > 0 && watched[1].revents : ready == 0 && HasEnded(Pid);
        if (ended) {
            // What it wrote before it ended is in the channel already.
            pollfd left{Channel, POLLIN, 0};
            if (poll(&left, 1, 0) > 0 && (left.revents & POLLIN))
                continue;
            return false;
        }
    }
    return true;
}

void TChildProcess::CloseChannel() {
    if (Channel >= 0)
        close(Channel);
    Channel = -1;
}

void TChildProcess::Kill() {
    const std::lock_guard lock(Lock);
    // Never a process id that has been collected: it may be another's now.
    // Until then the child's id names its group too, guard included. A child
    // not started yet is ended as it starts.
    if (Collected)
        return;
    Killed = true;
    if (Pid <= 0)
        return;
    kill(-Pid, SIGKILL);
    kill(Pid, SIGKILL);
}

bool TChildProcess::WasKilled() const {
    const std::lock_guard lock(Lock);
    return Killed;
}

bool TChildProcess::Collect(TChildEnd& end) {
    {
        const std::lock_guard lock(Lock);
        // The group goes before its leader is collected, while its id
        // cannot be anybody else's.
        kill(-Pid, SIGKILL);
        int status = 0;
        while (waitpid(Pid, &status, 0) < 0 && errno == EINTR) {
        }
        Collected = true;
        Ending = EndOf(status);
        end = Ending;
    }
    if (Guard > 0) {
        kill(Guard, SIGKILL);  // in the group, unless it could not join it
        while (waitpid(Guard, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    Output.Stop();
    return true;
}

bool TChildProcess::Wait(int milliseconds, TChildEnd& end) {
    {
        const std::lock_guard lock(Lock);
        if (Collected || Pid <= 0) {
            end = Ending;
            return true;
        }
    }
    if (Watch >= 0) {
        pollfd watched{Watch, POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            int left = -1;
            if (milliseconds >= 0)
                left = int(std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                      deadline - std::chrono::steady_clock::now())
                                                      .count()));
            const int ready = poll(&watched, 1, left);
            if (ready > 0)
                return Collect(end);
            if (ready == 0)
                return false;
            if (errno != EINTR)
                break;  // looked at below instead
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        // Looked at without collecting it, so that Kill never races a reuse
        // of the id; collected under the lock.
        siginfo_t info{};
        const int waited = waitid(P_PID, id_t(Pid), &info, WEXITED | WNOWAIT | (milliseconds < 0 ? 0 : WNOHANG));
        if (waited < 0 && errno == EINTR)
            continue;
        if (waited < 0)
            return false;
        if (info.si_pid == Pid)
            return Collect(end);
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
